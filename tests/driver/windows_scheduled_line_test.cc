// The Task Scheduler line of the zip's README.txt, as written, on a DOSBox
// board at C:\DOSBox\c (under wine, the prefix's drive_c), started from
// another folder; then hidden, system and held files of a Windows board.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/example_board.h"
#include "support/held_by_another.h"
#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

bool done(const ProgramRun& run) {
  return run.status == 0 && run.output.ends_with("\r\nDone!\r\n");
}

bool rebuilt(const ProgramRun& run) {
  return run.output.find("\r\nBuilding (") != std::string::npos;
}

// The time of the file's last write, in ticks.
uint64_t written(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
  return static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
         data.ftLastWriteTime.dwLowDateTime;
}

// A DOSBox board whose drive C: is the Windows folder drive_folder, which
// holds PCBoard in PCB and TALVORIN.CFG there, as README.txt shows it; gone
// with this.
class DosboxBoard {
 public:
  explicit DosboxBoard(const std::string& drive_folder) : folder_(drive_folder) {
    ok_ = GetFileAttributesA(folder_.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (!ok_) return;  // not ours: left alone
    for (const char* sub : {"\\PCB\\TALVORIN", "\\PCB\\GEN"}) {
      std::filesystem::create_directories(folder_ + sub);
    }
    write("PCB\\PCBOARD.DAT", example_file("PCB/PCBOARD.DAT"));
    write("PCB\\CNAMES.@@@", example_file("PCB/CNAMES.@@@"));
    write("PCB\\TALVORIN.CFG",
          "DRIVEC=" + folder_ +
              "\r\nPCBOARD=C:\\PCB\\PCBOARD.DAT\r\nCONFDBF=C:\\PCB\\TALVORIN\r\n"
              "CNFN=C:\\PCB\\GEN\\CNFN\r\nBBSNAME=The Example Board\r\n");
  }
  ~DosboxBoard() {
    std::error_code ignored;
    if (ok_) std::filesystem::remove_all(folder_, ignored);
  }
  bool ok() const { return ok_; }
  std::string config() const { return folder_ + "\\PCB\\TALVORIN.CFG"; }
  std::string file(const std::string& name) const { return folder_ + "\\" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    write_whole_file(file(name), bytes);
  }

 private:
  std::string folder_;
  bool ok_;
};

// The line runs talvorin.exe --if-changed --wait=60 on the board's
// configuration file by its full path, from wherever the Task Scheduler
// starts it, also from a folder with a blank in its path.
TEST(WindowsScheduledLineTest, TheReadmeLineKeepsItsBoardUpToDate) {
  for (const std::string& drive : {std::string("C:\\DOSBox\\c"), std::string("C:\\My Board")}) {
    DosboxBoard board(drive);
    if (!board.ok()) GTEST_SKIP() << drive << " is there already";
    ScopedTempDir elsewhere;
    const std::vector<std::string> line = {"--if-changed", "--wait=60", board.config()};
    ProgramRun first = run_talvorin(elsewhere.path(), line);
    EXPECT_TRUE(done(first)) << drive << "\n" << first.output << first.errors;
    EXPECT_TRUE(rebuilt(first)) << drive;
    EXPECT_EQ(first.errors, "") << drive;
    ProgramRun quiet = run_talvorin(elsewhere.path(), line);
    EXPECT_EQ(quiet.status, 0) << drive;
    EXPECT_EQ(quiet.output, "") << drive;
    EXPECT_EQ(quiet.errors, "") << drive;
    // --check on the same line: its last line and its status agree.
    ProgramRun check = run_talvorin(elsewhere.path(), {"--check", "--if-changed", board.config()});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(check.output.ends_with(
        "result: a run now writes nothing and says nothing (exit status 0)\n"))
        << check.output;
    // PCBoard saves its CNAMES file anew: the next line rebuilds.
    std::string cnames = example_file("PCB/CNAMES.@@@");
    cnames[cnames.size() - 3] ^= 0x01;
    board.write("PCB\\CNAMES.@@@", cnames);
    ProgramRun changed = run_talvorin(elsewhere.path(), line);
    EXPECT_TRUE(done(changed)) << drive << "\n" << changed.output << changed.errors;
    EXPECT_TRUE(rebuilt(changed)) << drive;
  }
}

// A hidden or system old menu is replaced and keeps the attribute; a hidden
// table is the database, not rebuilt at every run.
TEST(WindowsScheduledLineTest, HiddenAndSystemFilesAreFilesToo) {
  for (DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    ScopedTempDir dir;
    write_mapped_board(dir);
    ASSERT_TRUE(done(run_talvorin(dir.file("elsewhere"), {"talvorin.cfg", "/B"})));
    const std::string menu = dir.file("c/pcb/gen/CNFN");
    const std::string table = dir.file("c/pcb/talvorin/CNAMES.DBF");
    ASSERT_TRUE(SetFileAttributesA(menu.c_str(), attribute));
    ASSERT_TRUE(SetFileAttributesA(table.c_str(), attribute));
    ProgramRun run = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
    EXPECT_TRUE(done(run)) << attribute << "\n" << run.output << run.errors;
    EXPECT_FALSE(rebuilt(run)) << attribute;
    EXPECT_EQ(run.errors, "") << attribute;
    EXPECT_NE(GetFileAttributesA(menu.c_str()) & attribute, 0u) << attribute;
    ProgramRun check = run_talvorin(dir.file("elsewhere"), {"--check", "talvorin.cfg"});
    EXPECT_NE(check.output.find("CNAMES.DBF: the run uses the database as it is\n"),
              std::string::npos)
        << check.output;
    SetFileAttributesA(menu.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(table.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// While another program holds the menu, an up-to-date board is up to date
// at once; an out-of-date one waits for the menu once, then says the menu
// is held and that the wait was in vain.
TEST(WindowsScheduledLineTest, AHeldMenuIsHeldNotMissing) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  const std::vector<std::string> line = {"--if-changed", "--wait=2", "talvorin.cfg"};
  ASSERT_TRUE(done(run_talvorin(dir.file("elsewhere"), {"talvorin.cfg", "/B"})));
  // Every run that opens the table writes its header again: an up-to-date
  // one does not open it.
  const std::string table = dir.file("c/pcb/talvorin/CNAMES.DBF");
  const uint64_t table_written = written(table);
  HeldByAnother held(dir.file("c/pcb/gen/CNFN"));
  ASSERT_EQ(held.error(), kDosOk);
  auto started = std::chrono::steady_clock::now();
  ProgramRun quiet = run_talvorin(dir.file("elsewhere"), line);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.output, "");
  EXPECT_EQ(quiet.errors, "");
  EXPECT_EQ(written(table), table_written);

  dir.write_file("elsewhere/talvorin.cfg", dir.read_file("elsewhere/talvorin.cfg") + "\r\n");
  started = std::chrono::steady_clock::now();
  ProgramRun run = run_talvorin(dir.file("elsewhere"), line);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::seconds(2));
  EXPECT_LT(waited, std::chrono::seconds(4));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.output.ends_with("\r\nError backing up C:\\PCB\\GEN\\CNFN, #32.")) << run.output;
  EXPECT_NE(run.errors.find("a file that another program holds open"), std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("CNFN.BAK"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("--wait=2 waited 2 seconds for it in vain"), std::string::npos)
      << run.errors;
}

}  // namespace
}  // namespace talvorin
