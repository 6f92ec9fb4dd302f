#include "viewer/terminal_text.h"

#include <algorithm>
#include <optional>

#include "viewer/cp437.h"

namespace talvorin {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kClearBelow = "\x1b[J";
constexpr int kSeparatorWidth = kScreenColumns;
// The PC numbers its colours blue, green, red; ANSI red, green, blue.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours sent on a row so far; none: the terminal's own, which need
// not be the caller's grey on black.
using SentColors = std::optional<Attribute>;

// Without colours a blank is nothing at all.
int written_columns(const Screen& screen, int row, bool colors) {
  if (colors) return used_columns(screen, row);
  int columns = kScreenColumns;
  while (columns > 0 && shows_blank(screen.at(row, columns - 1))) --columns;
  return columns;
}

int written_rows(const Screen& screen, bool colors) {
  int rows = kScreenRows;
  while (rows > 0 && written_columns(screen, rows - 1, colors) == 0) --rows;
  return rows;
}

// The row's first cells, in their colours when colors is true.
void append_cells(std::string& out, const Screen& screen, int row, int columns, bool colors) {
  SentColors current;
  for (int column = 0; column < columns; ++column) {
    const Cell& cell = screen.at(row, column);
    if (colors && !(current && looks_alike(*current, cell, screen.ice_colors))) {
      current = cell.attribute;
      out += ansi_colors(cell.attribute, screen.ice_colors);
    }
    out += cp437_utf8(cell.character);
  }
  if (current) out += kReset;
}

// The rows of a screen that a terminal shows and how many columns of them.
struct TerminalWindow {
  int first_row = 0;
  int rows = kScreenRows;
  int columns = kScreenColumns;
  int terminal_rows = kScreenRows;
};

// A terminal too small shows the last rows, those up to the cursor (a
// terminal that scrolled would show them too, and the prompt is there), and
// the first columns. A size not known is taken as the caller's.
TerminalWindow terminal_window(const Screen& screen, bool colors, TerminalSize size) {
  TerminalWindow window;
  if (size.columns > 0) window.columns = std::min(size.columns, kScreenColumns);
  if (size.rows > 0) window.terminal_rows = size.rows;
  window.rows = std::min(window.terminal_rows, kScreenRows);
  const int needed = std::max(written_rows(screen, colors), screen.cursor_row + 1);
  window.first_row = std::clamp(needed - window.rows, 0, screen.cursor_row);
  return window;
}

void append_number(std::string& out, int number) {
  out += std::to_string(number);
}

void move_cursor(std::string& out, int row, int column) {
  out += "\x1b[";
  append_number(out, row + 1);
  out += ';';
  append_number(out, column + 1);
  out += 'H';
}

}  // namespace

std::string ansi_colors(Attribute attribute, bool ice_colors) {
  const int foreground = foreground_of(attribute);
  const int background = background_of(attribute, ice_colors);
  std::string sequence = "\x1b[0;";
  append_number(sequence, (foreground < 8 ? 30 : 90) + kAnsiColor[foreground & 7]);
  sequence += ';';
  append_number(sequence, (background < 8 ? 40 : 100) + kAnsiColor[background & 7]);
  if (blinks(attribute, ice_colors)) sequence += ";5";
  sequence += 'm';
  return sequence;
}

void append_screen_lines(std::string& out, const Screen& screen, bool colors) {
  const int rows = written_rows(screen, colors);
  for (int row = 0; row < rows; ++row) {
    append_cells(out, screen, row, written_columns(screen, row, colors), colors);
    out += '\n';
  }
}

void append_screen_separator(std::string& out) {
  for (int i = 0; i < kSeparatorWidth; ++i) out += cp437_utf8(0xC4);
  out += '\n';
}

bool fits_terminal(const Screen& screen, bool colors, TerminalSize size) {
  const TerminalWindow window = terminal_window(screen, colors, size);
  for (int row = 0; row < kScreenRows; ++row) {
    const bool inside = row >= window.first_row && row < window.first_row + window.rows;
    if (written_columns(screen, row, colors) > (inside ? window.columns : 0)) return false;
  }
  return true;
}

void append_terminal_screen(std::string& out, const Screen& screen, bool colors,
                            TerminalSize size) {
  const TerminalWindow window = terminal_window(screen, colors, size);
  out += kClearScreen;
  for (int i = 0; i < window.rows; ++i) {
    const int row = window.first_row + i;
    // In colour every cell goes out, the blanks too: the caller's screen is
    // black where the terminal's own may be light.
    const int columns =
        colors ? window.columns : std::min(written_columns(screen, row, colors), window.columns);
    if (columns == 0) continue;
    move_cursor(out, i, 0);
    append_cells(out, screen, row, columns, colors);
  }
  move_cursor(out, screen.cursor_row - window.first_row,
              std::min(screen.cursor_column, window.columns - 1));
}

void append_terminal_end(std::string& out, const Screen& screen, bool colors, TerminalSize size) {
  const TerminalWindow window = terminal_window(screen, colors, size);
  const int below = std::max(written_rows(screen, colors) - window.first_row, 0);
  out += kReset;
  if (below < window.terminal_rows) {
    // The blanks drawn there are the terminal's again.
    move_cursor(out, below, 0);
    out += kClearBelow;
  } else {
    // A screen that fills the terminal makes room by one row.
    move_cursor(out, window.terminal_rows - 1, 0);
    out += "\r\n";
  }
}

}  // namespace talvorin
