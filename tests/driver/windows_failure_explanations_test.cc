// The real program on a Windows host where the notes on standard error
// must say what the host found: a log of both outputs, DOS device names,
// names too long for the host.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/shared_log.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// The host's name of a file under dir, with Windows' separators.
std::string host_name(const ScopedTempDir& dir, std::string_view file) {
  std::string name = dir.file(file);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

// Both outputs on one pipe and appended to one file, each through a second
// handle as a shell's 2>&1 makes it: every note on a line of its own.
TEST(WindowsFailureExplanationsTest, ALogOfBothOutputsHasOneMessageALine) {
  for (bool appended : {false, true}) {
    SCOPED_TRACE(appended ? "appended to a file" : "one pipe");
    ScopedTempDir dir;
    write_mapped_board(dir);
    ASSERT_TRUE(RemoveDirectoryA(dir.file("c/pcb/gen").c_str()));
    // The database is built by the first run only.
    run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
    const ProgramRun apart = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
    ASSERT_NE(apart.errors, "");
    const std::string before = appended ? "an earlier run's last line\r\n" : "";
    if (appended) dir.write_file("run.log", before);
    const ProgramRun logged =
        run_binary_with_one_log(TALVORIN_BINARY, dir.file("elsewhere"), {"talvorin.cfg"},
                                appended ? dir.file("run.log") : "");
    EXPECT_TRUE(one_message_a_line(logged.output, before, apart));
    EXPECT_EQ(logged.status, 1);
  }
}

// The configuration file with its CNFN= line naming cnfn.
void name_the_menu(const ScopedTempDir& dir, const std::string& cnfn) {
  dir.replace_in_file("elsewhere/talvorin.cfg", "CNFN=C:\\PCB\\GEN\\CNFN", "CNFN=" + cnfn);
}

// Windows keeps DOS's device names in every folder: such a name is said to
// be the device, whichever number Windows gave for it, with the remedy that
// fits, not "report it".
TEST(WindowsFailureExplanationsTest, DeviceNamesAreSaidToBeDevices) {
  const std::pair<const char*, const char*> names[] = {
      {"NUL", "NUL"},   {"CON", "CON"},   {"AUX", "AUX"},     {"PRN", "PRN"},
      {"COM1", "COM1"}, {"LPT1", "LPT1"}, {"NUL.TXT", "NUL"}, {"C:\\PCB\\GEN\\NUL", "NUL"},
  };
  for (const auto& [name, device] : names) {
    SCOPED_TRACE(name);
    ScopedTempDir dir;
    write_mapped_board(dir);
    name_the_menu(dir, name);
    const ProgramRun run = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Error "), std::string::npos) << run.output;
    const std::size_t second = run.errors.find("\r\ntalvorin: ");
    ASSERT_NE(second, std::string::npos) << run.errors;
    const std::string first = run.errors.substr(0, second);
    EXPECT_TRUE(first.starts_with("talvorin: " + std::string(name) + ", named by CNFN= in " +
                                  host_name(dir, "elsewhere/talvorin.cfg")))
        << first;
    EXPECT_NE(first.find(": the DOS device " + std::string(device) + ", not a file"),
              std::string::npos)
        << first;
    EXPECT_EQ(run.errors.substr(run.errors.find(':', second + 12)),
              std::string(": choose another name: NUL, CON, AUX, PRN, COM1 to COM9 and LPT1 to "
                          "LPT9 name DOS devices in every folder and with any extension.\r\n"))
        << run.errors;
  }
}

// A name that fits the host, in a folder whose path leaves no room for the
// temporary file made beside it: that is what is too long, not a folder
// that is missing.
TEST(WindowsFailureExplanationsTest, NoRoomForTheTemporaryFileBesideTheMenu) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  // The menu's host path 258 characters long, its folder 253: a drive's
  // folder of 200 and a folder of 52 in it.
  std::string drive = dir.file("deep");
  for (char& c : drive) {
    if (c == '/') c = '\\';
  }
  const std::string deep = drive;
  drive += '\\' + std::string(200 - drive.size() - 1, 'd');
  const std::string menus(52, 'm');
  const std::string folder = drive + '\\' + menus;
  if (!CreateDirectoryA(deep.c_str(), nullptr) || !CreateDirectoryA(drive.c_str(), nullptr) ||
      !CreateDirectoryA(folder.c_str(), nullptr)) {
    GTEST_SKIP() << "the host cannot make a folder of 253 characters";
  }
  std::string config = dir.read_file("elsewhere/talvorin.cfg");
  dir.write_file("elsewhere/talvorin.cfg", "DRIVEE=" + drive + "\r\n" + config);
  name_the_menu(dir, "E:\\" + menus + "\\CNFN");
  const ProgramRun run = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  EXPECT_EQ(run.status, 1);
  const std::string name = "E:\\" + menus + "\\CNFN";
  EXPECT_NE(run.output.find("Error creating " + name + ", #3."), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "talvorin: " + name + ", named by CNFN= in " +
                            host_name(dir, "elsewhere/talvorin.cfg") + ", is " + folder +
                            "\\CNFN on the host: the temporary file made beside it would have "
                            "too long a name for the host.\r\n"
                            "talvorin: path not found (DOS error 3): shorten the path of its "
                            "folder (its DRIVE line, or the name) by a few characters.\r\n");
}

// A folder at the name of the file that locks a folder while a run replaces
// files there keeps every run out: the note says so, not that the file is
// read-only.
TEST(WindowsFailureExplanationsTest, AFolderAtTheLockFilesNameIsNamed) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  ASSERT_TRUE(CreateDirectoryA(dir.file("c/pcb/gen/~DIRLOCK.$$$").c_str(), nullptr));
  const ProgramRun run = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.output.ends_with("\r\nError backing up C:\\PCB\\GEN\\CNFN, #5.")) << run.output;
  EXPECT_NE(run.errors.find("in a folder that no run can lock, for a folder stands at the name of "
                            "its lock file, "),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("~DIRLOCK.$$$: a run makes a file of that name while it replaces "
                            "files in its folder.\r\n"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("read-only"), std::string::npos) << run.errors;
  EXPECT_EQ(dir.list("c/pcb/gen"), (std::vector<std::string>{"CNFN", "~DIRLOCK.$$$"}));
}

}  // namespace
}  // namespace talvorin
