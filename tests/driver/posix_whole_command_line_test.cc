// The command line read whole, as the host gives the arguments, through the
// real program: nothing past DOS's 255 bytes is lost, an argument is one
// word whatever blanks it holds, a long path is opened whole, and a host
// path's "/b" is no switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_board.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

bool rebuilt(const ProgramRun& run) {
  return run.output.find("\r\nBuilding (") != std::string::npos;
}

bool done(const ProgramRun& run) {
  return run.status == 0 && run.output.find("\r\nDone!") != std::string::npos;
}

// The example board in folder of dir, its database built.
void built_board(const ScopedTempDir& dir, const std::string& folder) {
  copy_example(dir, folder);
  ProgramRun build = run_talvorin(dir.file(folder), {"TALVORIN.CFG", "/B"});
  ASSERT_TRUE(done(build)) << build.output << build.errors;
}

TEST(WholeCommandLineTest, TheSwitchPastByte255StillRebuilds) {
  ScopedTempDir dir;
  built_board(dir, "board");
  ProgramRun run = run_talvorin(dir.file("board"), {"TALVORIN.CFG", std::string(300, 'x'), "/B"});
  EXPECT_TRUE(done(run)) << run.output << run.errors;
  EXPECT_TRUE(rebuilt(run)) << run.output;
  EXPECT_EQ(run.errors, "");
}

TEST(WholeCommandLineTest, AQuotedWaitWithABlankIsRefusedWhole) {
  ScopedTempDir dir;
  built_board(dir, "board");
  ProgramRun run = run_talvorin(dir.file("board"), {"--wait=6 0", "TALVORIN.CFG"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "talvorin: --wait=6 0: SECONDS is a whole number from 0 to 86400, as in --wait=60.\n");
}

// From another folder, by a path that holds a blank, one that is longer
// than DOS's 65 characters, and one with "/b" in it: each is opened whole,
// the relative DRIVE line taken from its folder, and none rebuilds.
TEST(WholeCommandLineTest, AConfigurationPathIsOpenedWhole) {
  const std::string folders[] = {
      "my board",
      std::string(40, 'd') + "/" + std::string(30, 'e'),
      "home/sysop/bbs",
  };
  for (const std::string& folder : folders) {
    ScopedTempDir dir;
    built_board(dir, folder);
    dir.make_dir("elsewhere");
    ProgramRun run = run_talvorin(dir.file("elsewhere"), {dir.file(folder + "/TALVORIN.CFG")});
    EXPECT_TRUE(done(run)) << folder << "\n" << run.output << run.errors;
    EXPECT_FALSE(rebuilt(run)) << folder;
    EXPECT_EQ(run.errors, "") << folder;
  }
}

}  // namespace
}  // namespace talvorin
