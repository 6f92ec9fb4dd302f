#include "viewer/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/terminal_emulator.h"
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
  // With iCE colours the top bit is a bright background.
  EXPECT_EQ(ansi_colors(0x8E, true), "\x1b[0;93;100m");
  EXPECT_EQ(ansi_colors(0xCF, true), "\x1b[0;97;101m");
  EXPECT_EQ(ansi_colors(0x1F, true), "\x1b[0;97;44m");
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

TEST(TerminalTextTest, TerminalScreenInTheColoursTheCodesName) {
  const Screen screen =
      screens_of("\r\n  @X0Fhi @X1Ebox\xb3 @X8Cblink@X07 grey\r\n@X70\tblack on grey\r\n@MORE@")[0];
  for (bool colors : {true, false}) {
    SCOPED_TRACE(colors ? "colours" : "none");
    std::string drawn = "\x1b[0;94;41mleft over";
    append_terminal_screen(drawn, screen, colors, TerminalSize{});
    TerminalEmulator terminal(kScreenColumns, kScreenRows);
    terminal.feed(drawn);
    EXPECT_EQ(wrong_cells(terminal, screen, colors, {}), "");
    EXPECT_EQ(terminal.cursor_row(), 3);
    EXPECT_EQ(terminal.cursor_column(), static_cast<int>(kMorePrompt.size()));
    EXPECT_EQ(terminal.scrolled(), 0);
    EXPECT_TRUE(terminal.unknown().empty());
  }
}

// The same with the first row empty, as a conference menu has it.
std::string menu_screen_text() {
  std::string text = "@POFF@\r\n";
  for (int row = 2; row <= 24; ++row) text += "row " + std::to_string(row) + "\r\n";
  return text + "@MORE@";
}

// Text on every row, the last without a line end.
std::string filled_screen_text() {
  std::string text = "@POFF@";
  for (int row = 1; row <= 25; ++row)
    text += "row " + std::to_string(row) + (row < 25 ? "\r\n" : "");
  return text;
}

// Text on 24 rows and a line end after the last: the cursor on the last row.
std::string cursor_on_last_row_text() {
  std::string text = "@POFF@";
  for (int row = 1; row <= 24; ++row) text += "row " + std::to_string(row) + "\r\n";
  return text;
}

// On a terminal too small the screen shows its last rows, up to the cursor's,
// and its first columns; when the viewer ends every row that shows anything
// stays, its answered prompt gone, and the rows below are the terminal's.
TEST(TerminalTextTest, WhatATerminalOfEachSizeShowsAndKeeps) {
  struct Case {
    const char* name;
    std::string text;
    TerminalSize size;
    int first_row;  // the screen's row at the terminal's top
    bool fits;
    int end_row;  // where the cursor is left; -1: the end scrolls by one row
  };
  const Case cases[] = {
      {"full", full_screen_text(), {60, 20}, 5, false, 19},
      {"full", full_screen_text(), {80, 24}, 1, false, 23},
      {"full", full_screen_text(), {80, 25}, 0, true, 24},
      {"full", full_screen_text(), {100, 30}, 0, true, 24},
      {"full", full_screen_text(), {}, 0, true, 24},
      {"menu", menu_screen_text(), {80, 24}, 1, true, 23},
      {"cursor on the last row", cursor_on_last_row_text(), {80, 25}, 0, true, 24},
      {"filled", filled_screen_text(), {80, 25}, 0, true, -1},
      {"filled", filled_screen_text(), {80, 26}, 0, true, 25},
  };
  for (const Case& c : cases) {
    for (bool colors : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.size.columns) + " x " +
                   std::to_string(c.size.rows) + (colors ? " in colour" : ""));
      const Screen screen = screens_of(c.text)[0];
      const int columns = c.size.columns > 0 ? c.size.columns : kScreenColumns;
      const int rows = c.size.rows > 0 ? c.size.rows : kScreenRows;
      const TerminalWindow window{c.first_row, std::min(rows, kScreenRows),
                                  std::min(columns, kScreenColumns)};
      EXPECT_EQ(fits_terminal(screen, colors, c.size), c.fits);
      std::string drawn;
      append_terminal_screen(drawn, screen, colors, c.size);
      TerminalEmulator terminal(columns, rows);
      terminal.feed(drawn);
      EXPECT_EQ(wrong_cells(terminal, screen, colors, window), "");
      EXPECT_EQ(terminal.cursor_row(), screen.cursor_row - c.first_row);
      EXPECT_EQ(terminal.scrolled(), 0);
      EXPECT_TRUE(terminal.unknown().empty());

      Screen answered = screen;
      if (answered.at_prompt) answer_prompt(answered);
      std::string end;
      append_terminal_end(end, answered, colors, c.size);
      terminal.feed(end);
      if (c.end_row < 0) {
        EXPECT_EQ(terminal.scrolled(), 1);
        continue;
      }
      EXPECT_EQ(terminal.scrolled(), 0);
      EXPECT_EQ(terminal.cursor_row(), c.end_row);
      EXPECT_EQ(terminal.cursor_column(), 0);
      EXPECT_EQ(wrong_cells(terminal, answered, colors, {c.first_row, c.end_row, window.columns}),
                "");
      for (int row = c.end_row; row < rows; ++row) {
        EXPECT_EQ(terminal.row_text(row), "") << row;
        EXPECT_EQ(terminal.at(row, 0).background, TerminalEmulator::kDefaultColor) << row;
      }
    }
  }
}

}  // namespace
}  // namespace talvorin
