#ifndef TALVORIN_TESTS_VIEWER_VIEWER_TEST_UTIL_H_
#define TALVORIN_TESTS_VIEWER_VIEWER_TEST_UTIL_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_emulator.h"
#include "viewer/cp437.h"
#include "viewer/display_screens.h"
#include "viewer/screen.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// Every screen of a display text.
inline std::vector<Screen> screens_of(std::string_view text) {
  std::vector<Screen> screens;
  read_screens(text, [&screens](const Screen& screen) {
    screens.push_back(screen);
    return true;
  });
  return screens;
}

// A SAUCE record as drawing programs append it: "SAUCE00", text fields and
// binary numbers, 128 bytes in all; for character data (1) of a file type
// (1: ANSI) drawn width columns wide, its comment lines counted, iCE colours
// flagged.
inline std::string sauce_record(int width, bool ice_colors, int comment_lines = 0,
                                int file_type = 1, int data_type = 1) {
  std::string record = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "19960402";
  record += std::string("\x10\x02\x00\x00", 4);  // the file's size
  record += static_cast<char>(data_type);
  record += static_cast<char>(file_type);
  record += static_cast<char>(width & 0xFF);
  record += static_cast<char>(width >> 8);
  record.resize(104, '\0');
  record += static_cast<char>(comment_lines);
  record += static_cast<char>(ice_colors ? 1 : 0);
  record.resize(128, '\0');
  return record;
}

// The comment block before a record: "COMNT" and lines of 64 characters.
inline std::string sauce_comments(int lines) {
  return "COMNT" + std::string(64 * lines, 'c');
}

// Every screen of a display file, its SAUCE record read, shown in context.
inline std::vector<Screen> display_screens_of(std::string_view file,
                                              const DisplayContext& context = {}) {
  std::vector<Screen> screens;
  read_display("FILE", file, context, [&screens](const Screen& screen) {
    screens.push_back(screen);
    return true;
  });
  return screens;
}

// A screen of 25 rows: text on the first 24, 80 columns on the third, the
// prompt on the last.
inline std::string full_screen_text() {
  std::string text = "@POFF@";
  for (int row = 1; row <= 24; ++row) {
    text += row == 3 ? std::string(80, '=') : "row " + std::to_string(row) + "\r\n";
  }
  return text + "@MORE@";
}

// The characters of a row, as the file's bytes, without the blanks at its end.
inline std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    text += static_cast<char>(screen.at(row, column).character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The part of a screen a terminal shows from its top left: the screen's
// rows from first_row on.
struct TerminalWindow {
  int first_row = 0;
  int rows = kScreenRows;
  int columns = kScreenColumns;
};

inline constexpr int kMostWrongCells = 12;

// What a terminal shows wrong of the screen's window, one line a cell (the
// first few); empty when every cell shows its character, and in colour its
// colours, none of them left to the terminal's own (a blank shows only its
// background).
inline std::string wrong_cells(const TerminalEmulator& terminal, const Screen& screen, bool colors,
                               const TerminalWindow& window) {
  std::string wrong;
  int count = 0;
  for (int row = 0; row < window.rows && count < kMostWrongCells; ++row) {
    for (int column = 0; column < window.columns && count < kMostWrongCells; ++column) {
      const Cell& cell = screen.at(window.first_row + row, column);
      const TerminalEmulator::Cell& shown = terminal.at(row, column);
      const bool blank = shows_blank(cell);
      const std::string where = std::to_string(row + 1) + "," + std::to_string(column + 1) + ": ";
      if (shown.glyph != (blank ? " " : std::string(cp437_utf8(cell.character)))) {
        wrong += where + "\"" + shown.glyph + "\"\n";
        ++count;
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
        ++count;
      }
    }
  }
  return wrong;
}

// A terminal that keeps what is written to it and hands out keys given in
// advance; with none left, the input has ended. Its output is a terminal
// when it is interactive.
class StringTerminal : public ViewerTerminal {
 public:
  explicit StringTerminal(bool interactive = false, std::string keys = "")
      : interactive_(interactive), keys_(keys.begin(), keys.end()) {}

  void write(std::string_view bytes) override { output_.append(bytes); }
  void write_error(std::string_view bytes) override { errors_.append(bytes); }
  bool interactive() const override { return interactive_; }
  bool output_is_terminal() const override { return interactive_; }
  TerminalSize size() const override { return size_; }
  void hold_keys() override {
    if (held_after_ < 0) held_after_ = static_cast<int>(output_.size());
  }
  int read_key() override {
    ++keys_read_;
    if (keys_.empty()) return kNoMoreKeys;
    const int key = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    return key;
  }
  // The keys given are typed ahead: all of them have come.
  bool key_waiting() override { return !keys_.empty(); }
  bool wait_for_key(int milliseconds) override {
    waits_.push_back(milliseconds);
    return !keys_.empty();
  }
  void end_interrupted() override { ended_interrupted_ = true; }

  void set_size(TerminalSize size) { size_ = size; }
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  int keys_read() const { return keys_read_; }
  // How many bytes were written when keys were first held; -1: never.
  int held_after() const { return held_after_; }
  bool ended_interrupted() const { return ended_interrupted_; }
  // The waits asked for, in milliseconds.
  const std::vector<int>& waits() const { return waits_; }

 private:
  bool interactive_;
  TerminalSize size_;
  std::deque<char> keys_;
  std::string output_;
  std::string errors_;
  int held_after_ = -1;
  int keys_read_ = 0;
  bool ended_interrupted_ = false;
  std::vector<int> waits_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_VIEWER_VIEWER_TEST_UTIL_H_
