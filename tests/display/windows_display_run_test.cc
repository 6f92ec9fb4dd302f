// Runs of the real program on boards in temporary directories of a Windows
// host: its read-only attribute and its names without case.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kMenuWritten =
    "\r\nBacking up (C:\\PCB\\GEN\\CNFN) CNFN file...\r\nCreating (C:\\PCB\\GEN\\CNFN) CNFN "
    "file...\r\nCNFN file (C:\\PCB\\GEN\\CNFN) has been created...\r\n\r\nDone!\r\n";

// A file of the temporary folder by its Windows name.
std::string windows_name(const ScopedTempDir& dir, std::string_view file) {
  std::string name = dir.file(file);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

TEST(WindowsDisplayRunTest, BoardOnAMappedDriveWithDosNames) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  dir.write_file("c/pcb/gen/cnfn", "old menu\r\n");
  ProgramRun result = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.output.ends_with(kMenuWritten)) << result.output;
  // One menu and its backup: no twin of the old file in another case (which
  // case the menu keeps is the file system's choice).
  std::vector<std::string> menus = dir.list("c/pcb/gen");
  EXPECT_EQ(menus.size(), 2u);
  EXPECT_NE(std::find(menus.begin(), menus.end(), "CNFN.BAK"), menus.end());
  EXPECT_EQ(dir.read_file("c/pcb/gen/CNFN.BAK"), "old menu\r\n");
  EXPECT_NE(dir.read_file("c/pcb/gen/cnfn").find("(0) Main Board    [--*]"), std::string::npos);
  EXPECT_EQ(dir.list("c/pcb/talvorin"),
            (std::vector<std::string>{"CNAMES.DBF", "CN_NAME.FDX", "CN_NUMB.FDX", "TALVORIN.RUN"}));
}

// Neither the file nor the older backup changes, and standard error says
// why in Windows terms.
TEST(WindowsDisplayRunTest, ReadOnlyOldFileIsKept) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  dir.write_file("c/pcb/gen/CNFN", "old menu\r\n");
  dir.write_file("c/pcb/gen/CNFN.BAK", "older menu\r\n");
  const std::string old_menu = dir.file("c/pcb/gen/CNFN");
  ASSERT_TRUE(SetFileAttributesA(old_menu.c_str(), FILE_ATTRIBUTE_READONLY));
  ProgramRun result = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg", "/b"});
  SetFileAttributesA(old_menu.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(
      result.output.ends_with("\r\nBacking up (C:\\PCB\\GEN\\CNFN) CNFN file...\r\n"
                              "Error creating C:\\PCB\\GEN\\CNFN, #80."))
      << result.output;
  EXPECT_EQ(result.errors, "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in " +
                               windows_name(dir, "elsewhere/talvorin.cfg") + ", is " +
                               windows_name(dir, "c/PCB/GEN/CNFN") +
                               " on the host: a read-only file.\r\n"
                               "talvorin: file exists (DOS error 80): make it writable, which DOS "
                               "asks of a file it replaces: attrib -r " +
                               windows_name(dir, "c/PCB/GEN/CNFN") + ".\r\n");
  EXPECT_EQ(dir.read_file("c/pcb/gen/CNFN"), "old menu\r\n");
  EXPECT_EQ(dir.read_file("c/pcb/gen/CNFN.BAK"), "older menu\r\n");
  EXPECT_EQ(dir.list("c/pcb/gen"), (std::vector<std::string>{"CNFN", "CNFN.BAK"}))
      << "no temporary file left";
}

// Where a name leads, in Windows terms: a drive without a DRIVE line is the
// machine's own.
TEST(WindowsDisplayRunTest, FailuresExplainedInWindowsTerms) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  ASSERT_TRUE(RemoveDirectoryA(dir.file("c/pcb/gen").c_str()));
  ProgramRun result = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.output.ends_with("\r\nError creating C:\\PCB\\GEN\\CNFN, #3."))
      << result.output;
  EXPECT_EQ(result.errors, "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in " +
                               windows_name(dir, "elsewhere/talvorin.cfg") + ", is " +
                               windows_name(dir, "c/PCB/GEN/CNFN") + " on the host: the folder " +
                               windows_name(dir, "c/PCB/GEN") +
                               " does not exist.\r\n"
                               "talvorin: path not found (DOS error 3): create the missing folder, "
                               "map the drive with a DRIVE line, or correct the name.\r\n");

  // Without its DRIVE line, C: is the machine's drive C:.
  dir.write_file("elsewhere/talvorin.cfg",
                 "PCBOARD=C:\\TALVORIN-NONE\\PCBOARD.DAT\r\nCONFDBF=DB\r\nCNFN=CNFN\r\n");
  result = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.errors,
      "talvorin: C:\\TALVORIN-NONE\\PCBOARD.DAT, named by PCBOARD= in " +
          windows_name(dir, "elsewhere/talvorin.cfg") +
          ": the folder C:\\TALVORIN-NONE does not exist.\r\n"
          "talvorin: create the missing folder, map the drive with a DRIVE line, or correct the "
          "name.\r\n");
}

}  // namespace
}  // namespace talvorin
