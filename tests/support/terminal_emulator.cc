/*
 * Plays a program's output into a grid of cells that tests can inspect. feed() is a byte-driven
 * state machine: printable characters go to put(), control bytes to control(), and finished escape
 * sequences to sequence(), which moves the cursor, erases, or passes colours to select_graphics().
 * The cursor, the pen and the pending wrap are shared by these steps, and the parser state lasts
 * between calls, so output may be fed in pieces of any size. Input that is not understood is
 * collected instead of stopping the parse.
 */
#include "support/terminal_emulator.h"

#include <algorithm>

namespace talvorin {

namespace {

constexpr char kEscape = '\x1b';
// ANSI numbers red, green, blue; the PC blue, green, red.
constexpr int kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The high bits of a character's first byte give its length in bytes: 0xC4 is 11000100, so one
// more byte follows.
int utf8_length(unsigned char first) {
  if (first < 0x80) return 1;
  if ((first & 0xE0) == 0xC0) return 2;
  if ((first & 0xF0) == 0xE0) return 3;
  return 4;
}

// The list starts with one 0, so numbers[0] exists even for empty parameters. "1;31" gives {1,
// 31}, "5;" gives {5, 0}. Other characters are passed over here; sequence() refuses them with its
// own check.
std::vector<int> numbers_of(const std::string& parameters) {
  std::vector<int> numbers(1, 0);
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

void TerminalEmulator::feed(std::string_view bytes) {
  for (char byte : bytes) {
    switch (state_) {
      case State::escape:
        if (byte == '[') {
          state_ = State::sequence;
        } else {
          unknown_.push_back(std::string{kEscape, byte});
          state_ = State::text;
        }
        continue;
      case State::sequence:
        // Bytes from 0x40 to 0x7E end a sequence; those before it are collected as its parameters.
        if (byte >= 0x40 && byte <= 0x7E) {
          sequence(pending_, byte);
          pending_.clear();
          state_ = State::text;
        } else {
          pending_ += byte;
        }
        continue;
      case State::text:
        break;
    }
    // pending_ serves both characters and sequences. An escape byte is looked for only when no
    // character is half read, so the two uses do not mix.
    if (utf8_left_ > 0) {
      pending_ += byte;
      if (--utf8_left_ == 0) {
        put(pending_);
        pending_.clear();
      }
    } else if (byte == kEscape) {
      state_ = State::escape;
    } else if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
      control(byte);
    } else {
      pending_ = std::string(1, byte);
      utf8_left_ = utf8_length(static_cast<unsigned char>(byte)) - 1;
      if (utf8_left_ == 0) {
        put(pending_);
        pending_.clear();
      }
    }
  }
}

std::string TerminalEmulator::row_text(int row) const {
  int end = columns_;
  while (end > 0 && at(row, end - 1).glyph == " ") --end;
  std::string text;
  for (int column = 0; column < end; ++column) text += at(row, column).glyph;
  return text;
}

void TerminalEmulator::put(const std::string& glyph) {
  // The wrap was put off when the last column was filled. Doing it only now lets a full last row
  // stay on the screen without scrolling.
  if (wrap_pending_) {
    column_ = 0;
    line_feed();
  }
  Cell& cell = cells_[row_ * columns_ + column_];
  // Copies the colours and blink of the pen; its own glyph, a blank, is replaced next.
  cell = pen_;
  cell.glyph = glyph;
  if (column_ == columns_ - 1) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void TerminalEmulator::control(char byte) {
  switch (byte) {
    case '\r':
      column_ = 0;
      wrap_pending_ = false;
      break;
    case '\n':
      line_feed();
      break;
    default:
      unknown_.push_back(std::string(1, byte));
  }
}

void TerminalEmulator::line_feed() {
  wrap_pending_ = false;
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // Moves each row up by one. The copy runs forward to a lower place, so the overlap does no harm.
  std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), Cell{});
  ++scrolled_;
}

// Erased cells take the background of the pen, as xterm's do.
void TerminalEmulator::erase(int from, int to) {
  Cell blank;
  blank.background = pen_.background;
  std::fill(cells_.begin() + from, cells_.begin() + to, blank);
}

void TerminalEmulator::sequence(const std::string& parameters, char final_byte) {
  const std::vector<int> numbers = numbers_of(parameters);
  const bool plain = parameters.find_first_not_of("0123456789;") == std::string::npos;
  // Cells lie row by row: on 80 columns, row 2, column 5 is index 165.
  const int here = row_ * columns_ + column_;
  if (plain && final_byte == 'H') {
    // Positions count from 1, and a missing or zero one means 1: "5;10" gives row 4, column 9.
    // Positions past the edge stop at the last row or column.
    row_ = std::clamp(std::max(numbers[0], 1) - 1, 0, rows_ - 1);
    column_ = std::clamp(std::max(numbers.size() > 1 ? numbers[1] : 1, 1) - 1, 0, columns_ - 1);
    wrap_pending_ = false;
  } else if (plain && final_byte == 'J' && (numbers[0] == 0 || numbers[0] == 2)) {
    erase(numbers[0] == 2 ? 0 : here, columns_ * rows_);
  } else if (plain && final_byte == 'K' && numbers[0] == 0) {
    erase(here, (row_ + 1) * columns_);
  } else if (plain && final_byte == 'm') {
    select_graphics(numbers, parameters);
  } else {
    unknown_.push_back("\x1b[" + parameters + final_byte);
  }
}

void TerminalEmulator::select_graphics(const std::vector<int>& numbers,
                                       const std::string& parameters) {
  // Numbers apply from left to right, so "0;31" resets the pen before setting red. Empty
  // parameters arrive as a single 0 and reset it too.
  for (int number : numbers) {
    if (number == 0) {
      pen_ = Cell{};
    } else if (number == 5) {
      pen_.blink = true;
    } else if (number == 25) {
      pen_.blink = false;
    } else if (number >= 30 && number <= 37) {
      pen_.foreground = kPcColor[number - 30];
    } else if (number >= 90 && number <= 97) {
      // The bright half starts at 8: 94 gives kPcColor[4] + 8, which is 9.
      pen_.foreground = kPcColor[number - 90] + 8;
    } else if (number == 39) {
      pen_.foreground = kDefaultColor;
    } else if (number >= 40 && number <= 47) {
      pen_.background = kPcColor[number - 40];
    } else if (number == 49) {
      pen_.background = kDefaultColor;
    } else {
      unknown_.push_back("\x1b[" + parameters + "m");
    }
  }
}

}  // namespace talvorin
