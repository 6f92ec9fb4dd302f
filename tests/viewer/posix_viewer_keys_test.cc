// The built cnfnview on a pseudo-terminal: it waits at each prompt and does
// what the key says, and gives the terminal back as it found it.
#include <signal.h>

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

// A delay shows the screen as it stands and waits; a key cuts it short,
// and Ctrl-C in it stops the program. A bell goes out as BEL.
TEST_F(ViewerKeysTest, AKeyCutsADelayShort) {
  dir_.write_file("SLOW", "before@BEEP@@DELAY:999@after\r\n@MORE@\r\n@CLS@again@DELAY:999@end");
  TerminalRun run(dir_.path(), {.arguments = {"SLOW"}});
  ASSERT_TRUE(run.wait_for("before")) << run.output();
  EXPECT_NE(run.output().find('\a'), std::string::npos);
  EXPECT_FALSE(run.wait_for("after", std::chrono::milliseconds(300)));
  run.press("x");
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  run.press("\r");
  ASSERT_TRUE(run.wait_for("again")) << run.output();
  run.press("\x03");
  EXPECT_EQ(run.exit_status(), 128 + SIGINT);
  EXPECT_EQ(run.output().find("end"), std::string::npos);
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

// Q and Esc end the run; Ctrl-C ends it as Ctrl-C ends a program, killed by
// SIGINT (130 in a shell), and so does a SIGINT sent to it. Each leaves the
// terminal below the screen, its line discipline as it was.
TEST_F(ViewerKeysTest, QEscAndCtrlCStop) {
  struct Case {
    const char* keys;  // nullptr: SIGINT sent
    int status;
  };
  const Case cases[] = {
      {"q", 0}, {"Q", 0}, {"\x1b", 0}, {"\x03", 128 + SIGINT}, {nullptr, 128 + SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys != nullptr ? static_cast<int>(c.keys[0]) : -SIGINT);
    TerminalRun run(dir_.path(), {.arguments = {"SCREENS"}});
    ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
    const std::size_t drawn = run.output().size();
    if (c.keys != nullptr) {
      run.press(c.keys);
    } else {
      kill(run.pid(), SIGINT);
    }
    EXPECT_EQ(run.exit_status(), c.status);
    EXPECT_EQ(run.output().find("two"), std::string::npos);
    EXPECT_TRUE(run.echoes_whole_lines());
    if (c.keys != nullptr) {
      EXPECT_NE(run.output().find("\x1b[J", drawn), std::string::npos);
    }
  }
}

// Going on without stopping, it still heeds Ctrl-C.
TEST_F(ViewerKeysTest, CtrlCStopsTheScreensGoingBy) {
  TerminalRun run(dir_.path(), {.arguments = {"SCREENS"}});
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  run.press("n\x03");
  EXPECT_EQ(run.exit_status(), 128 + SIGINT);
  EXPECT_EQ(run.output().find("two"), std::string::npos);
  EXPECT_TRUE(run.echoes_whole_lines());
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
