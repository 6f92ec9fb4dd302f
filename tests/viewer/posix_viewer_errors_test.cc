// cnfnview itself on what is not a display file to show: one line on
// standard error, in words that say what it found, and nothing raw that a
// terminal would take for a command.
#include <gtest/gtest.h>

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
  };
  for (const ErrorCase& c : cases) {
    ProgramRun run = run_binary(CNFNVIEW_BINARY, dir.path(), c.arguments);
    EXPECT_EQ(run.status, 1) << c.title;
    EXPECT_EQ(run.output, "") << c.title;
    EXPECT_EQ(run.errors, c.error) << c.title;
  }
}

}  // namespace
}  // namespace talvorin
