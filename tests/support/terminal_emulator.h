#ifndef TALVORIN_TESTS_SUPPORT_TERMINAL_EMULATOR_H_
#define TALVORIN_TESTS_SUPPORT_TERMINAL_EMULATOR_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

// What a terminal of a size shows after a program's output, as xterm and
// the terminals like it show it: UTF-8 characters, CR and LF, the cursor
// sequences (CUP), the erases (ED, EL) and the colours (SGR) of ANSI. A
// character written in the last column leaves the cursor waiting there, and
// the next one starts a new line; a new line below the last row scrolls the
// screen up. Anything else is kept in unknown() for the test to see.
class TerminalEmulator {
 public:
  // A colour the output did not set: the terminal's own.
  static constexpr int kDefaultColor = -1;

  // Colours by PC number (0 black, 1 blue, ... 7 light grey, 8 to 15 the
  // bright ones), converted from ANSI's order (1 red, ... 4 blue).
  struct Cell {
    std::string glyph = " ";
    int foreground = kDefaultColor;
    int background = kDefaultColor;
    bool blink = false;
  };

  TerminalEmulator(int columns, int rows);

  // Takes the next bytes; a sequence may be cut between two calls.
  void feed(std::string_view bytes);

  const Cell& at(int row, int column) const { return cells_[row * columns_ + column]; }
  // The row's glyphs without the blanks at its end.
  std::string row_text(int row) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  // How many lines went off the top.
  int scrolled() const { return scrolled_; }
  // Sequences and control bytes it does not know, as they came.
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void put(const std::string& glyph);
  void control(char byte);
  void sequence(const std::string& parameters, char final_byte);
  void select_graphics(const std::vector<int>& numbers, const std::string& parameters);
  void line_feed();
  void erase(int from, int to);  // cells by index, to not included

  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  Cell pen_;  // the colours that come next
  int scrolled_ = 0;
  std::vector<std::string> unknown_;
  // Parsing across calls.
  enum class State { text, escape, sequence } state_ = State::text;
  std::string pending_;  // a sequence's parameters, or a character's first bytes
  int utf8_left_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_TERMINAL_EMULATOR_H_
