#include "viewer/screen_pager.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer/terminal_text.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

TEST(ScreenPagerTest, KeysAtAPrompt) {
  struct Case {
    int key;
    PromptKey does;
  };
  const Case cases[] = {
      {'\r', PromptKey::kNext},
      {'\n', PromptKey::kNext},
      {'n', PromptKey::kNonstop},
      {'N', PromptKey::kNonstop},
      {'q', PromptKey::kQuit},
      {'Q', PromptKey::kQuit},
      {0x1B, PromptKey::kQuit},
      {0x03, PromptKey::kInterrupt},
      {ViewerTerminal::kNoMoreKeys, PromptKey::kQuit},
      {ViewerTerminal::kOtherKey, PromptKey::kIgnored},
      {' ', PromptKey::kIgnored},
      {'y', PromptKey::kIgnored},
  };
  for (const Case& c : cases) EXPECT_EQ(prompt_key(c.key), c.does) << c.key;
}

// Shows each screen of text through a pager, as the program does; gives
// how many were shown.
int page(StringTerminal& terminal, std::string_view text) {
  ScreenPager pager(terminal, false);
  int shown = 0;
  read_screens(text, [&](const Screen& screen) {
    ++shown;
    return pager.show(screen, true);
  });
  pager.finish();
  return shown;
}

const char* const kFourScreens = "one@MORE@\r\n@CLS@two@MORE@\r\n@CLS@three@MORE@\r\n@CLS@four";

TEST(ScreenPagerTest, EnterShowsTheNextScreen) {
  StringTerminal terminal(true, "x\r\r\r");
  EXPECT_EQ(page(terminal, kFourScreens), 4);
  // The x is ignored; the last screen has no prompt to wait at.
  EXPECT_EQ(terminal.keys_read(), 4);
  EXPECT_NE(terminal.output().find("four"), std::string::npos);
}

TEST(ScreenPagerTest, NGoesOnWithoutStopping) {
  StringTerminal terminal(true, "\rn");
  EXPECT_EQ(page(terminal, kFourScreens), 4);
  EXPECT_EQ(terminal.keys_read(), 2);
}

TEST(ScreenPagerTest, QAndCtrlCStop) {
  struct Case {
    const char* keys;
    bool interrupted;
    const char* last_drawn;
    const char* not_drawn;
  };
  // Going on without stopping, a Ctrl-C typed stops it before the next screen.
  const Case cases[] = {
      {"q", false, "one", "two"}, {"\x03", true, "one", "two"}, {"\rn\x03", true, "two", "three"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.keys[0]));
    StringTerminal terminal(true, c.keys);
    ScreenPager pager(terminal, false);
    read_screens(kFourScreens, [&](const Screen& screen) { return pager.show(screen, true); });
    pager.finish();
    EXPECT_NE(terminal.output().find(c.last_drawn), std::string::npos);
    EXPECT_EQ(terminal.output().find(c.not_drawn), std::string::npos);
    EXPECT_EQ(pager.interrupted(), c.interrupted);
  }
}

// The terminal is left below what the last screen shows; a prompt answered
// shows no more, and its row is the terminal's again.
TEST(ScreenPagerTest, LeavesTheTerminalBelowTheLastScreen) {
  struct Case {
    const char* text;
    const char* keys;
    const char* end;
  };
  const Case cases[] = {
      {"one@MORE@\r\n@CLS@two", "q", "\x1b[0m\x1b[2;1H\x1b[J"},
      {"one\r\n@MORE@\r\n@CLS@two", "q", "\x1b[0m\x1b[2;1H\x1b[J"},
      {"one\r\n@MORE@", "\r", "\x1b[0m\x1b[2;1H\x1b[J"},
      {"one\r\ntwo\r\n", "", "\x1b[0m\x1b[3;1H\x1b[J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StringTerminal terminal(true, c.keys);
    page(terminal, c.text);
    EXPECT_TRUE(terminal.output().ends_with(c.end)) << terminal.output();
  }
}

// Once, after the last screen, so that the screens do not clear it away.
TEST(ScreenPagerTest, SaysOnceThatATerminalIsTooSmall) {
  const std::string wide = "@CLS@" + std::string(70, '=') + "@MORE@\r\n";
  for (TerminalSize size : {TerminalSize{60, 20}, TerminalSize{80, 25}, TerminalSize{}}) {
    SCOPED_TRACE(size.columns);
    StringTerminal terminal(true, "\r\r");
    terminal.set_size(size);
    EXPECT_EQ(page(terminal, wide + wide + wide), 3);
    EXPECT_EQ(terminal.errors(),
              size.columns == 60 ? "cnfnview: the terminal is 60 x 20, smaller than the caller's "
                                   "80 x 25: what did not fit was left out (a larger terminal, or "
                                   "--html, shows every screen whole)\n"
                                 : "");
  }
}

// A key pressed while the first screen is drawn must reach the prompt, not
// the terminal's signals or echo.
TEST(ScreenPagerTest, KeysAreHeldBeforeTheFirstScreen) {
  StringTerminal terminal(true, "q");
  page(terminal, kFourScreens);
  EXPECT_EQ(terminal.held_after(), 0);
}

TEST(ScreenPagerTest, EndOfInputStops) {
  StringTerminal terminal(true, "");
  EXPECT_EQ(page(terminal, kFourScreens), 1);
}

}  // namespace
}  // namespace talvorin
