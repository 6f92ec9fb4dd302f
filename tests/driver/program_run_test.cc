// Runs of the built program, one for each message of the stages before the
// database build.
#include <gtest/gtest.h>

#include <string>

#include "support/board_fixture.h"
#include "support/held_by_another.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kBanner =
    "\r\nTALVORIN v.1.4 - Conference Directory Generator for PCBoard(tm) v.14.5a"
    "\r\nWrites the conference join menu of a board from its conference files."
    "\r\n";
const std::string kUsage =
    "\r\nusage: TALVORIN [filename.ext] [/B]"
    "\r\n"
    "\r\nwhere: [filename.ext] = name of configuration file"
    "\r\n                 [/B] = switch to build CNAMES datafile"
    "\r\n";
const std::string kLoadingConfig = "\r\nLoading configuration file...";
const std::string kLoadingDat = "\r\nLoading PCBOARD.DAT options...";

class ProgramRunTest : public ::testing::Test {
 protected:
  ProgramRun run(const std::vector<std::string>& arguments) {
    return run_talvorin(dir_.path(), arguments);
  }
  // A run while this process holds a file of the folder with a deny-all
  // lock.
  ProgramRun run_holding(const std::string& file, const std::vector<std::string>& arguments) {
    HeldByAnother held(dir_.file(file));
    EXPECT_EQ(held.error(), kDosOk);
    return run(arguments);
  }

  ScopedTempDir dir_;
};

TEST_F(ProgramRunTest, UsageByteForByte) {
  dir_.make_dir("DIR.CFG");
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"/B"}, {"none.cfg", "/b"}, {"DIR.CFG"}}) {
    ProgramRun result = run(arguments);
    EXPECT_EQ(result.output, kBanner + kUsage);
    EXPECT_EQ(result.status, 1);
  }
}

// The host's own options answer without the banner, and succeed.
TEST_F(ProgramRunTest, HelpAndVersionOptions) {
  for (const char* option : {"--help", "-h"}) {
    ProgramRun result = run({option});
    // The usage text's lines in the host's line ends, then the options.
    EXPECT_EQ(result.output.rfind(
                  "usage: TALVORIN [filename.ext] [/B]\n\nwhere: [filename.ext] = name of "
                  "configuration file\n                 [/B] = switch to build CNAMES datafile\n\n",
                  0),
              0u)
        << option;
    for (const char* listed : {"--check", "--if-changed", "--wait=SECONDS", "man talvorin"}) {
      EXPECT_NE(result.output.find(listed), std::string::npos) << listed;
    }
    EXPECT_EQ(result.output.find('\r'), std::string::npos) << option;
    EXPECT_EQ(result.errors, "") << option;
    EXPECT_EQ(result.status, 0) << option;
  }
  for (const char* option : {"--version", "-V"}) {
    ProgramRun result = run({option});
    EXPECT_EQ(result.output, "TALVORIN 1.4\r\n") << option;
    EXPECT_EQ(result.errors, "") << option;
    EXPECT_EQ(result.status, 0) << option;
  }
  // Short options in another case, or any after the name, are DOS words
  // like any other.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-H"}, {"-v"}}) {
    ProgramRun result = run(arguments);
    EXPECT_EQ(result.output, kBanner + kUsage) << arguments[0];
    EXPECT_EQ(result.status, 1) << arguments[0];
  }
  dir_.write_file("CONF.CFG", "PCBOARD=\r\n");
  ProgramRun result = run({"CONF.CFG", "--version"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + "\r\nError, PCBOARD.DAT filename does not exist.");
}

TEST_F(ProgramRunTest, TabBetweenNameAndSwitchMakesOneName) {
  dir_.write_file("CONF.CFG", "");
  ProgramRun result = run({"CONF.CFG\t/B"});
  EXPECT_EQ(result.output, kBanner + kUsage);
  EXPECT_EQ(result.status, 1);
}

// Arguments joined by single blanks: the name, then the switch in small letters.
TEST_F(ProgramRunTest, NameAndSwitchReachTheConfiguration) {
  dir_.write_file("conf.cfg", "PCBOARD=\r\n");
  ProgramRun result = run({"conf.cfg", "/b"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + "\r\nError, PCBOARD.DAT filename does not exist.");
  EXPECT_EQ(result.status, 1);
}

// The configuration file held with a deny-all lock in this process: the
// program's open is refused with a sharing violation.
TEST_F(ProgramRunTest, ConfigurationLockedGivesErrorOpening) {
  dir_.write_file("CONF.CFG", "PCBOARD=PCBOARD.DAT\r\n");
  ProgramRun result = run_holding("CONF.CFG", {"conf.cfg"});
  EXPECT_EQ(result.output, kBanner + "\r\nError opening CONF.CFG, #32.");
  EXPECT_EQ(result.status, 1);
}

TEST_F(ProgramRunTest, PcboardDatLockedGivesErrorOpening) {
  dir_.write_file("CONF.CFG", "PCBOARD=pcboard.dat\r\n");
  dir_.write_file("PCBOARD.DAT", "14.5\r\n");
  ProgramRun result = run_holding("PCBOARD.DAT", {"CONF.CFG"});
  EXPECT_EQ(result.output, kBanner + kLoadingConfig + "\r\nError opening pcboard.dat, #32.");
  EXPECT_EQ(result.status, 1);
}

TEST_F(ProgramRunTest, WrongVersion) {
  dir_.write_file("CONF.CFG", "PCBOARD=PCBOARD.DAT\r\n");
  dir_.write_file("PCBOARD.DAT", "PCBoard 15.0\r\n");
  ProgramRun result = run({"CONF.CFG"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + kLoadingDat + "\r\nError, incorrect PCBoard(tm) version.");
  EXPECT_EQ(result.status, 1);
}

// A DRIVE line makes C: the board's directory; the file named there is
// the one read (its version line is refused, which ends the run here).
TEST_F(ProgramRunTest, DriveLineReachesTheBoard) {
  dir_.make_dir("dosbox/c/PCB");
  dir_.write_file("dosbox/c/PCB/PCBOARD.DAT", "PCBoard 15.0\r\n");
  dir_.write_file("TALVORIN.CFG",
                  "DRIVEC=" + dir_.path() + "/dosbox/c\r\nPCBOARD=C:\\PCB\\PCBOARD.DAT\r\n");
  ProgramRun result = run({"TALVORIN.CFG"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + kLoadingDat + "\r\nError, incorrect PCBoard(tm) version.");
  EXPECT_EQ(result.status, 1);

  dir_.write_file("TALVORIN.CFG", "PCBOARD=C:\\PCB\\PCBOARD.DAT\r\n");
  result = run({"TALVORIN.CFG"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + "\r\nError, PCBOARD.DAT filename does not exist.");
}

// A binary file as configuration, then as PCBOARD.DAT: read as lines, never a
// crash.
TEST_F(ProgramRunTest, BinaryFilesEndWithTheirMessage) {
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary += static_cast<char>((i * 61 + 3) & 0xFF);
  dir_.write_file("BIN.CFG", binary);
  ProgramRun result = run({"BIN.CFG"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + "\r\nError, PCBOARD.DAT filename does not exist.");
  EXPECT_EQ(result.status, 1);

  dir_.write_file("CONF.CFG", "PCBOARD=BIN.CFG\r\n");
  result = run({"CONF.CFG"});
  EXPECT_EQ(result.output,
            kBanner + kLoadingConfig + kLoadingDat + "\r\nError, incorrect PCBoard(tm) version.");
  EXPECT_EQ(result.status, 1);
}

// The database directory does not exist: the table cannot be created, and
// the run ends with the run-time error report on standard output.
TEST_F(ProgramRunTest, RunTimeErrorReportEndsTheRun) {
  BoardFixture board;
  add_numbered_conferences(board, 3);
  write_board(board, dir_.path());
  dir_.write_file("CONF.CFG", "PCBOARD=PCBOARD.DAT\r\nCONFDBF=NODIR\r\nCNFN=CNFN\r\n");
  ProgramRun result = run({"CONF.CFG", "/B"});
  EXPECT_EQ(result.output, kBanner + kLoadingConfig + kLoadingDat +
                               "\r\nBuilding (NODIR\\CNAMES.DBF) datafile..."
                               "\r\nRuntime: Error #000003\r\n");
  EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace talvorin
