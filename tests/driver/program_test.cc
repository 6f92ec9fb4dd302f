#include "driver/program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/settings.h"
#include "database/conference_table.h"
#include "host/native_host.h"
#include "support/arguments.h"
#include "support/board_fixture.h"
#include "support/faulty_dos_services.h"
#include "support/string_console.h"
#include "support/table_state.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// run_program in this process, as a harness runs it: it gives the status
// and returns, run after run.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : faulty_(make_native_dos_services()), here_(dir_.path()) {}

  int run(const std::string& tail) {
    console_.clear();
    return run_program(arguments_of(tail), faulty_, console_);
  }

  ScopedTempDir dir_;
  FaultyDosServices faulty_;
  ScopedCurrentDirectory here_;
  StringConsole console_;
};

TEST_F(ProgramTest, ScreenIsClearedOnATerminalOnly) {
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(console_.output().rfind("\r\nTALVORIN v.1.4", 0), 0u);
  console_.set_terminal(true);
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(console_.output().rfind("\x1b[2J\x1b[H\r\nTALVORIN v.1.4", 0), 0u);
}

TEST_F(ProgramTest, EachRunStartsFromEmptySettings) {
  dir_.write_file("A.CFG", "CONFDBF=DB\r\nPCBOARD=NONE.DAT\r\n");
  EXPECT_EQ(run("A.CFG /B"), 1);
  EXPECT_EQ(settings.conf_dbf_dir.str(), "DB\\");
  EXPECT_TRUE(settings.build_requested);
  dir_.write_file("B.CFG", "PCBOARD=NONE.DAT\r\n");
  EXPECT_EQ(run("B.CFG"), 1);
  EXPECT_TRUE(settings.conf_dbf_dir.empty());
  EXPECT_FALSE(settings.build_requested);
  EXPECT_EQ(settings.config_file.str(), "B.CFG");
}

// The read failures no run of the binary can provoke.
TEST_F(ProgramTest, ReadFailuresEndTheRun) {
  dir_.write_file("A.CFG", "PCBOARD=PCBOARD.DAT\r\n");
  std::string dat = "14.5\r\n";
  for (int line = 2; line <= 200; ++line) dat += "x\r\n";
  dir_.write_file("PCBOARD.DAT", dat);
  faulty_.fail_from(DosService::kRead, 1, kDosGeneralFailure);
  EXPECT_EQ(run("a.cfg"), 1);
  EXPECT_NE(
      console_.output().find("\r\nLoading configuration file...\r\nError reading A.CFG, #31."),
      std::string::npos);

  faulty_.clear_faults();
  // The configuration file takes fewer reads than this; PCBOARD.DAT the rest.
  faulty_.fail_from(DosService::kRead, faulty_.calls(DosService::kRead) + 30, kDosGeneralFailure);
  EXPECT_EQ(run("a.cfg"), 1);
  EXPECT_NE(console_.output().find(
                "\r\nLoading PCBOARD.DAT options...\r\nError reading PCBOARD.DAT, #31."),
            std::string::npos);
  EXPECT_EQ(faulty_.open_handles(), 0);
}

// A write failing anywhere in the database build: whether the build reports
// it itself or raises a run-time error, the run ends with 1, at most one
// report, and nothing left open.
TEST_F(ProgramTest, FailedBuildLeavesNothingOpen) {
  BoardFixture board;
  add_numbered_conferences(board, 40);
  write_board(board, dir_.path());
  dir_.make_dir("DB");
  dir_.write_file("A.CFG", "PCBOARD=PCBOARD.DAT\r\nCONFDBF=DB\r\nCNFN=CNFN\r\n");
  int before = faulty_.calls(DosService::kWrite);
  ASSERT_EQ(run("A.CFG /B"), 0) << console_.output();
  int writes = faulty_.calls(DosService::kWrite) - before;
  ASSERT_GT(writes, 0);
  for (int nth = 1; nth <= writes; nth += 1 + writes / 20) {
    faulty_.clear_faults();
    faulty_.fail_once(DosService::kWrite, faulty_.calls(DosService::kWrite) + nth, kDosDiskFull);
    EXPECT_EQ(run("A.CFG /B"), 1) << nth;
    const std::string& output = console_.output();
    std::size_t report = output.find("\r\nRuntime: Error #");
    if (report != std::string::npos) {
      EXPECT_EQ(output.substr(report), "\r\nRuntime: Error #000039\r\n") << nth;
    }
    EXPECT_FALSE(table_is_open()) << nth;
    EXPECT_EQ(faulty_.open_handles(), 0) << nth;
  }
}

// The walks read the table through a mapped view when the host gives one and
// record by record when it does not; the outputs are the same.
TEST_F(ProgramTest, SameOutputsWithoutAMappedView) {
  BoardFixture board;
  add_numbered_conferences(board, 100);
  board.text_files.push_back({"A.CFG", {"PCBOARD=PCBOARD.DAT", "CNFN=CNFN", "FRAMECOLOR=@X09"}});
  write_board(board, dir_.path());
  ASSERT_EQ(run("A.CFG /B"), 0);
  const std::string console = console_.output();
  const std::string cnfn = dir_.read_file("CNFN");
  const std::string table = dir_.read_file("CNAMES.DBF");
  faulty_.fail_from(DosService::kMapView, 1, kDosGeneralFailure);
  EXPECT_EQ(run("A.CFG /B"), 0);
  EXPECT_EQ(console_.output(), console);
  EXPECT_EQ(dir_.read_file("CNAMES.DBF"), table);
  EXPECT_EQ(dir_.read_file("CNFN"), cnfn);
  EXPECT_EQ(run("A.CFG"), 0);  // the display run alone
  EXPECT_EQ(dir_.read_file("CNFN"), cnfn);
  EXPECT_GT(faulty_.calls(DosService::kMapView), 0);
}

}  // namespace
}  // namespace talvorin
