#include "viewer/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/terminal_emulator.h"
#include "viewer/cp437.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

TEST(TerminalTextTest, ColoursAsAnsiSequences) {
  struct Case {
    Attribute attribute;
    const char* sequence;
  };
  // The PC's order of colours is not ANSI's: PC 1 is blue, ANSI 1 red.
  // Black and grey are named, not left to the terminal's own colours.
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},   {0x00, "\x1b[0;30;40m"},   {0x01, "\x1b[0;34;40m"},
      {0x04, "\x1b[0;31;40m"},   {0x06, "\x1b[0;33;40m"},   {0x03, "\x1b[0;36;40m"},
      {0x08, "\x1b[0;90;40m"},   {0x09, "\x1b[0;94;40m"},   {0x0E, "\x1b[0;93;40m"},
      {0x0F, "\x1b[0;97;40m"},   {0x1F, "\x1b[0;97;44m"},   {0x47, "\x1b[0;37;41m"},
      {0x70, "\x1b[0;30;47m"},   {0x8E, "\x1b[0;93;40;5m"}, {0xCF, "\x1b[0;97;41;5m"},
      {0x87, "\x1b[0;37;40;5m"},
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
  EXPECT_EQ(lines, "\n\x1b[0;94;40m╔═╗ \x1b[0;37;40mx \x1b[0;93;44m  \x1b[0;93;40mab\x1b[0m\n");
  std::string plain;
  append_screen_lines(plain, screen, false);
  EXPECT_EQ(plain, "\n╔═╗ x   ab\n");
}

TEST(TerminalTextTest, BlanksOnAColourCountOnlyWithColours) {
  const Screen screen = screens_of("a@X10   \r\n@X40 ")[0];
  std::string lines;
  append_screen_lines(lines, screen, true);
  EXPECT_EQ(lines, "\x1b[0;37;40ma\x1b[0;30;44m   \x1b[0m\n\x1b[0;30;41m \x1b[0m\n");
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

// What a terminal shows wrong of the screen, one line a cell; empty when
// every cell shows its character, and in colour its colours, none of them
// left to the terminal's own (a blank shows only its background).
std::string wrong_cells(const TerminalEmulator& terminal, const Screen& screen, bool colors) {
  std::string wrong;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      const TerminalEmulator::Cell& shown = terminal.at(row, column);
      const bool blank = shows_blank(cell);
      const std::string where = std::to_string(row + 1) + "," + std::to_string(column + 1) + ": ";
      if (shown.glyph != (blank ? " " : std::string(cp437_utf8(cell.character)))) {
        wrong += where + "\"" + shown.glyph + "\"\n";
      }
      const int foreground = colors && !blank ? foreground_of(cell.attribute)
                             : colors         ? shown.foreground
                                              : TerminalEmulator::kDefaultColor;
      const int background =
          colors ? background_of(cell.attribute) : TerminalEmulator::kDefaultColor;
      if (shown.foreground != foreground || shown.background != background ||
          (!blank && shown.blink != (colors && blinks(cell.attribute)))) {
        wrong += where + "colours " + std::to_string(shown.foreground) + " on " +
                 std::to_string(shown.background) + "\n";
      }
    }
  }
  return wrong;
}

TEST(TerminalTextTest, TerminalScreenInTheColoursTheCodesName) {
  const Screen screen =
      screens_of("\r\n  @X0Fhi @X1Ebox\xb3 @X8Cblink@X07 grey\r\n@X70\tblack on grey\r\n@MORE@")[0];
  for (bool colors : {true, false}) {
    SCOPED_TRACE(colors ? "colours" : "none");
    std::string drawn = "\x1b[0;94;41mleft over";
    append_terminal_screen(drawn, screen, colors);
    TerminalEmulator terminal(kScreenColumns, kScreenRows);
    terminal.feed(drawn);
    EXPECT_EQ(wrong_cells(terminal, screen, colors), "");
    EXPECT_EQ(terminal.cursor_row(), 3);
    EXPECT_EQ(terminal.cursor_column(), static_cast<int>(kMorePrompt.size()));
    EXPECT_EQ(terminal.scrolled(), 0);
    EXPECT_TRUE(terminal.unknown().empty());
  }
}

}  // namespace
}  // namespace talvorin
