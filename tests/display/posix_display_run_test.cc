// Runs of the real program on boards in temporary directories of the host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "display/display_file.h"
#include "display/display_test_util.h"
#include "host/native_host.h"
#include "support/example_board.h"
#include "support/faulty_dos_services.h"
#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

std::string ending(const std::string& path) {
  return "\r\nBacking up (" + path + ") CNFN file...\r\nCreating (" + path +
         ") CNFN file...\r\nCNFN file (" + path + ") has been created...\r\n\r\nDone!\r\n";
}

const std::vector<std::string> kMenuAndBackup = {"CNFN", "CNFN.BAK"};

TEST(DisplayRunTest, ExampleBoard) {
  ScopedTempDir dir;
  copy_example(dir);
  ProgramRun first = run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.errors, "") << "a good run says nothing on standard error";
  EXPECT_TRUE(first.output.ends_with(ending("C:\\PCB\\GEN\\CNFN"))) << first.output;
  const std::string menu = dir.read_file("PCB/GEN/CNFN");
  std::vector<std::string> lines = split_crlf(menu);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines.front(), "@POFF@");
  EXPECT_EQ(lines.back(), "@POFF@");
  // Eleven of the fourteen are within the limit of 100, down the columns.
  EXPECT_EQ(lines[8].substr(0, 50), "  @X0B(@X0E0@X0B) Main Board    @X03[@X0C--*@X03] ");
  EXPECT_EQ(lines[9].substr(0, 49), "  @X0B(@X0E1@X0B) Support       @X03[@X0CE--@X03]");
  EXPECT_NE(lines[11].find("(@X0E9@X0B) Beta Testers  @X03[@X0C-P*@X03]"), std::string::npos);
  for (const char* unlisted : {"Sysops", "Co-Sysops", "Remote Sysop"}) {
    EXPECT_EQ(menu.find(unlisted), std::string::npos) << unlisted;
  }
  EXPECT_NE(lines[14].find(" Screen 1 of 1 "), std::string::npos);
  EXPECT_FALSE(dir.exists("PCB/GEN/CNFN.BAK"));
  // The package test compares the installed program's menu with this file.
  EXPECT_EQ(menu, read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/examples/expected/CNFN"));

  // The next run, without /B, keeps this menu as the backup with its time,
  // to the nanosecond, where DOS would keep two seconds.
  const time_t last_write = 978350405;  // 1 January 2001, 12:00:05 UTC
  const struct timespec times[2] = {{last_write, 0}, {last_write, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file("PCB/GEN/CNFN").c_str(), times, 0), 0);
  ProgramRun second = run_talvorin(dir.path(), {"TALVORIN.CFG"});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.errors, "");
  EXPECT_EQ(second.output.find("Building"), std::string::npos);
  EXPECT_EQ(dir.read_file("PCB/GEN/CNFN.BAK"), menu);
  EXPECT_EQ(dir.read_file("PCB/GEN/CNFN"), menu);
  struct stat backup {};
  ASSERT_EQ(stat(dir.file("PCB/GEN/CNFN.BAK").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_mtim.tv_sec, last_write);
  EXPECT_EQ(backup.st_mtim.tv_nsec, 123456789);
  EXPECT_EQ(dir.list("PCB/GEN"), kMenuAndBackup);
  EXPECT_EQ(dir.list("PCB/TALVORIN"),
            (std::vector<std::string>{"CNAMES.DBF", "CN_NAME.FDX", "CN_NUMB.FDX", "TALVORIN.RUN"}));
}

// Its DRIVEC=. is the configuration file's folder: the same run, the same
// menu, from the root folder by the file's full path.
TEST(DisplayRunTest, ExampleBoardFromAnotherFolder) {
  ScopedTempDir dir;
  copy_example(dir, "site");
  ProgramRun run = run_talvorin("/", {dir.file("site/TALVORIN.CFG"), "/B"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output.ends_with(ending("C:\\PCB\\GEN\\CNFN"))) << run.output;
  EXPECT_EQ(dir.read_file("site/PCB/GEN/CNFN"),
            read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/examples/expected/CNFN"));
}

TEST(DisplayRunTest, BoardOnAMappedDriveWithDosNames) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  dir.write_file("c/pcb/gen/cnfn", "old menu\r\n");
  ProgramRun result = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(result.output.ends_with(ending("C:\\PCB\\GEN\\CNFN"))) << result.output;
  // The old file of the same name in small letters is the one replaced.
  EXPECT_EQ(dir.list("c/pcb/gen"), (std::vector<std::string>{"CNFN.BAK", "cnfn"}));
  EXPECT_EQ(dir.read_file("c/pcb/gen/CNFN.BAK"), "old menu\r\n");
  std::vector<std::string> lines = split_crlf(dir.read_file("c/pcb/gen/cnfn"));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[8], "  (0) Main Board    [--*]   (1) Support       [E--]");
  EXPECT_EQ(dir.list("c/pcb/talvorin"),
            (std::vector<std::string>{"CNAMES.DBF", "CN_NAME.FDX", "CN_NUMB.FDX", "TALVORIN.RUN"}));
}

// Neither the file nor the older backup changes.
TEST(DisplayRunTest, ReadOnlyOldFileIsKept) {
  ScopedTempDir dir;
  copy_example(dir);
  dir.write_file("PCB/GEN/CNFN", "old menu\r\n");
  dir.write_file("PCB/GEN/CNFN.BAK", "older menu\r\n");
  ASSERT_EQ(chmod(dir.file("PCB/GEN/CNFN").c_str(), 0444), 0);
  ProgramRun result = run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(
      result.output.ends_with("\r\nBacking up (C:\\PCB\\GEN\\CNFN) CNFN file...\r\n"
                              "Error creating C:\\PCB\\GEN\\CNFN, #80."))
      << result.output;
  EXPECT_EQ(dir.read_file("PCB/GEN/CNFN"), "old menu\r\n");
  EXPECT_EQ(dir.read_file("PCB/GEN/CNFN.BAK"), "older menu\r\n");
  EXPECT_EQ(dir.list("PCB/GEN"), kMenuAndBackup) << "no temporary file left";
}

// A full disk while the new file is written, on the host's own files.
TEST(DisplayRunTest, WriteFailureOnTheHost) {
  ScopedTempDir dir;
  ScopedCurrentDirectory in_dir(dir.path());
  std::unique_ptr<DosServices> native = make_native_dos_services();
  make_table(*native, "", {make_conference(0, "Main Board", false, true, "C:\\PCB\\DIR.LST")});
  dir.write_file("CNFN", "old menu\r\n");
  const Settings saved = settings;
  settings = Settings{};
  settings.sort_mode = "1";
  settings.max_sec = 999;
  for (int failing : {2, 6, 10}) {
    FaultyDosServices faulty(*native);
    // The first write is the backup copy's; the new file's lines follow.
    faulty.fail_once(DosService::kWrite, failing, kDosDiskFull);
    StringConsole console;
    Machine machine{faulty, console};
    ReplaceFolders folders(machine);
    EXPECT_FALSE(write_display_file(machine, folders, "CNFN")) << failing;
    close_table_on_exit();
    EXPECT_TRUE(console.output().ends_with("\r\nError writing to CNFN, #39.")) << failing;
    EXPECT_EQ(dir.read_file("CNFN"), "old menu\r\n");
    EXPECT_EQ(dir.read_file("CNFN.BAK"), "old menu\r\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"CNAMES.DBF", "CNFN", "CNFN.BAK", "CN_NAME.FDX",
                                                    "CN_NUMB.FDX"}));
  }
  settings = saved;
}

}  // namespace
}  // namespace talvorin
