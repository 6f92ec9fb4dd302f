#include "viewer/terminal_text.h"

#include <algorithm>

#include "viewer/cp437.h"

namespace talvorin {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
constexpr int kSeparatorWidth = kScreenColumns;
// The PC numbers its colours blue, green, red; ANSI red, green, blue.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A blank shows only its background, so any foreground will do for it.
bool looks_alike(Attribute current, const Cell& cell) {
  if (current == cell.attribute) return true;
  return shows_blank(cell) && background_of(current) == background_of(cell.attribute);
}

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

void append_row(std::string& out, const Screen& screen, int row, bool colors) {
  Attribute current = kLightGreyOnBlack;
  const int columns = written_columns(screen, row, colors);
  for (int column = 0; column < columns; ++column) {
    const Cell& cell = screen.at(row, column);
    if (colors && !looks_alike(current, cell)) {
      current = cell.attribute;
      out += ansi_colors(current);
    }
    out += cp437_utf8(cell.character);
  }
  if (current != kLightGreyOnBlack) out += kReset;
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

std::string ansi_colors(Attribute attribute) {
  if (attribute == kLightGreyOnBlack) return std::string(kReset);
  const int foreground = foreground_of(attribute);
  std::string sequence = "\x1b[0;";
  append_number(sequence, (foreground < 8 ? 30 : 90) + kAnsiColor[foreground & 7]);
  if (background_of(attribute) != 0) {
    sequence += ";4";
    append_number(sequence, kAnsiColor[background_of(attribute)]);
  }
  if (blinks(attribute)) sequence += ";5";
  sequence += 'm';
  return sequence;
}

void append_screen_lines(std::string& out, const Screen& screen, bool colors) {
  const int rows = written_rows(screen, colors);
  for (int row = 0; row < rows; ++row) {
    append_row(out, screen, row, colors);
    out += '\n';
  }
}

void append_screen_separator(std::string& out) {
  for (int i = 0; i < kSeparatorWidth; ++i) out += cp437_utf8(0xC4);
  out += '\n';
}

void append_terminal_screen(std::string& out, const Screen& screen, bool colors) {
  out += kClearScreen;
  const int rows = written_rows(screen, colors);
  for (int row = 0; row < rows; ++row) {
    if (written_columns(screen, row, colors) == 0) continue;
    move_cursor(out, row, 0);
    append_row(out, screen, row, colors);
  }
  move_cursor(out, screen.cursor_row, screen.cursor_column);
}

void append_terminal_end(std::string& out, const Screen& screen) {
  out += kReset;
  move_cursor(out, std::max(used_rows(screen), screen.cursor_row + 1) - 1, 0);
  out += "\r\n";
}

}  // namespace talvorin
