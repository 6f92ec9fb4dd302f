// The built cnfnview on a pseudo-terminal: it waits at each prompt and does
// what the key says, and gives the terminal back as it found it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "posix_terminal_run.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "viewer/display_screens.h"

namespace talvorin {
namespace {

const char* const kFourScreens =
    "@CLS@one\r\n@MORE@\r\n@CLS@two\r\n@MORE@\r\n@CLS@three\r\n@MORE@\r\n@CLS@four\r\n";

const std::string kPrompt(kMorePrompt);

class ViewerKeysTest : public testing::Test {
 protected:
  void SetUp() override { dir_.write_file("SCREENS", kFourScreens); }
  ScopedTempDir dir_;
};

TEST_F(ViewerKeysTest, EnterShowsTheNextScreen) {
  TerminalRun run(dir_.path(), {.arguments = {"SCREENS"}});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  // A key it does not know changes nothing.
  run.press("x");
  EXPECT_FALSE(run.wait_for("two", std::chrono::milliseconds(300)));
  for (const char* next : {"two", "three", "four"}) {
    run.press("\r");
    EXPECT_TRUE(run.wait_for(next)) << next << " in " << run.output();
  }
  EXPECT_EQ(run.exit_status(), 0);
  EXPECT_TRUE(run.echoes_whole_lines());
}

TEST_F(ViewerKeysTest, NShowsTheRestWithoutStopping) {
  TerminalRun run(dir_.path(), {.arguments = {"SCREENS"}});
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  run.press("n");
  EXPECT_EQ(run.exit_status(), 0);
  EXPECT_NE(run.output().find("four"), std::string::npos) << run.output();
  EXPECT_TRUE(run.echoes_whole_lines());
}

TEST_F(ViewerKeysTest, QEscAndCtrlCStop) {
  for (const char* key : {"q", "Q", "\x1b", "\x03"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    TerminalRun run(dir_.path(), {.arguments = {"SCREENS"}});
    ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
    run.press(key);
    EXPECT_EQ(run.exit_status(), 0);
    EXPECT_EQ(run.output().find("two"), std::string::npos);
    EXPECT_TRUE(run.echoes_whole_lines());
  }
}

TEST_F(ViewerKeysTest, AnArrowKeyIsNoEsc) {
  TerminalRun run(dir_.path(), {.arguments = {"SCREENS"}});
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  run.press("\x1b[B");
  EXPECT_FALSE(run.wait_for("two", std::chrono::milliseconds(300)));
  run.press("\r");
  EXPECT_TRUE(run.wait_for("two")) << run.output();
  run.press("q");
  EXPECT_EQ(run.exit_status(), 0);
}

// Through a pipe, with nothing to read keys from, every screen in turn.
TEST_F(ViewerKeysTest, ThroughAPipeItNeverWaits) {
  const ProgramRun run = run_binary(CNFNVIEW_BINARY, dir_.path(), {"SCREENS", "--no-color"});
  EXPECT_EQ(run.status, 0);
  for (const char* screen : {"one", "two", "three", "four"}) {
    EXPECT_NE(run.output.find(screen), std::string::npos) << screen;
  }
  EXPECT_EQ(run.output.find("\x1b"), std::string::npos);
}

}  // namespace
}  // namespace talvorin
