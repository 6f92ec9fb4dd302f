#include "viewer/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer_test_util.h"

namespace talvorin {
namespace {

TEST(TerminalTextTest, ColoursAsAnsiSequences) {
  struct Case {
    Attribute attribute;
    const char* sequence;
  };
  // The PC's order of colours is not ANSI's: PC 1 is blue, ANSI 1 red.
  const Case cases[] = {
      {0x07, "\x1b[0m"},       {0x00, "\x1b[0;30m"},    {0x01, "\x1b[0;34m"},
      {0x04, "\x1b[0;31m"},    {0x06, "\x1b[0;33m"},    {0x03, "\x1b[0;36m"},
      {0x08, "\x1b[0;90m"},    {0x09, "\x1b[0;94m"},    {0x0E, "\x1b[0;93m"},
      {0x0F, "\x1b[0;97m"},    {0x1F, "\x1b[0;97;44m"}, {0x47, "\x1b[0;37;41m"},
      {0x70, "\x1b[0;30;47m"}, {0x8E, "\x1b[0;93;5m"},  {0xCF, "\x1b[0;97;41;5m"},
      {0x87, "\x1b[0;37;5m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi_colors(c.attribute), c.sequence) << std::hex << int{c.attribute};
  }
}

TEST(TerminalTextTest, LinesInUtf8WithColours) {
  const Screen screen = screens_of("\r\n@X09\xc9\xcd\xbb@X07 x @X1E  @X0Eab\r\n")[0];
  std::string lines;
  append_screen_lines(lines, screen, true);
  // A blank takes the colours already set when its background is theirs;
  // the blanks at the end of a line are left out unless they have one.
  EXPECT_EQ(lines, "\n\x1b[0;94m╔═╗ \x1b[0mx \x1b[0;93;44m  \x1b[0;93mab\x1b[0m\n");
  std::string plain;
  append_screen_lines(plain, screen, false);
  EXPECT_EQ(plain, "\n╔═╗ x   ab\n");
}

TEST(TerminalTextTest, BlanksOnAColourCountOnlyWithColours) {
  const Screen screen = screens_of("a@X10   \r\n@X40 ")[0];
  std::string lines;
  append_screen_lines(lines, screen, true);
  EXPECT_EQ(lines, "a\x1b[0;30;44m   \x1b[0m\n\x1b[0;30;41m \x1b[0m\n");
  std::string plain;
  append_screen_lines(plain, screen, false);
  EXPECT_EQ(plain, "a\n");
}

TEST(TerminalTextTest, SeparatorIsOneRule) {
  std::string separator;
  append_screen_separator(separator);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "─";
  EXPECT_EQ(separator, rule + "\n");
}

TEST(TerminalTextTest, TerminalScreenIsDrawnOnAClearedScreen) {
  const Screen screen = screens_of("\r\n  @X0Fhi\r\n@MORE@")[0];
  std::string drawn;
  append_terminal_screen(drawn, screen, true);
  EXPECT_EQ(drawn, "\x1b[0m\x1b[H\x1b[2J\x1b[2;1H  \x1b[0;97mhi\x1b[0m\x1b[3;1H\x1b[0;93m" +
                       std::string(kMorePrompt) + "\x1b[0m\x1b[3;33H");
  std::string end;
  append_terminal_end(end, screen);
  EXPECT_EQ(end, "\x1b[0m\x1b[3;1H\r\n");
}

}  // namespace
}  // namespace talvorin
