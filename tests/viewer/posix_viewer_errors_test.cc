// cnfnview itself on what is not a display file to show: one line on
// standard error, in words that say what it found, and nothing raw that a
// terminal would take for a command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct ErrorCase {
  const char* title;
  std::vector<std::string> arguments;
  const char* error;  // standard error
};

TEST(ViewerErrorsTest, OneLineInWordsWithoutRawControlBytes) {
  ScopedTempDir dir;
  dir.write_file("BOARD.CFG", "CNFN=GEN\\\x1b]0;owned\x07\r\n");
  dir.write_file("FIFO.CFG", "CNFN=MENU\r\n");
  dir.make_dir("MENUS");
  ASSERT_EQ(mkfifo(dir.file("MENU").c_str(), 0666), 0);
  const ErrorCase cases[] = {
      {"a name with control bytes",
       {"menu\x1b[2J\x9b"
        "1m"},
       "cnfnview: cannot open menu\\e[2J\\x9b1m: file not found (DOS error 2): correct the name, "
       "or put the file there\n"},
      {"CNFN= with control bytes",
       {"--config", "BOARD.CFG"},
       "cnfnview: cannot open GEN\\\\e]0;owned\\x07 (CNFN= in BOARD.CFG): path not found (DOS "
       "error 3): create the missing folder, map the drive with a DRIVE line, or correct the "
       "name\n"},
      // Refused as a read-only file is (DOS error 5), a FIFO is said to be one,
      // in the main program's words, not sent after an attribute.
      {"a FIFO", {"MENU"}, "cnfnview: MENU is a FIFO, socket or device, not a file\n"},
      {"a FIFO that CNFN= names",
       {"--config", "FIFO.CFG"},
       "cnfnview: MENU (CNFN= in FIFO.CFG) is a FIFO, socket or device, not a file\n"},
      {"a folder", {"MENUS"}, "cnfnview: MENUS is a folder, not a file\n"},
  };
  for (const ErrorCase& c : cases) {
    ProgramRun run = run_binary(CNFNVIEW_BINARY, dir.path(), c.arguments);
    EXPECT_EQ(run.status, 1) << c.title;
    EXPECT_EQ(run.output, "") << c.title;
    EXPECT_EQ(run.errors, c.error) << c.title;
  }
}

// A warning about an output (here: its old page had another name) writes
// out the control bytes of its name too.
TEST(ViewerErrorsTest, AnOutputsWarningWritesOutControlBytes) {
  ScopedTempDir dir;
  dir.write_file("MENU", "@CLS@Hello\r\n");
  const std::string page = "page\x1b[2J.html";
  dir.write_file(page, "old page");
  ASSERT_EQ(::link(dir.file(page).c_str(), dir.file("OTHER.HTML").c_str()), 0);
  ProgramRun run = run_binary(CNFNVIEW_BINARY, dir.path(), {"MENU", "--html", page});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("page\\e[2J.html"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\x1b'), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace talvorin
