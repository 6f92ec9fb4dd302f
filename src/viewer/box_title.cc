/*
 * Scans the screen row by row from the top for a corner with a side right below it, and gives the
 * text of that lower row.
 */
#include "viewer/box_title.h"

#include "viewer/cp437.h"

namespace talvorin {

namespace {

bool is_top_left_corner(uint8_t character) {
  return character == 0xDA || character == 0xD5 || character == 0xD6 || character == 0xC9;
}

bool is_side(uint8_t character) {
  return character == 0xB3 || character == 0xBA;
}

// Searches from the right edge, so sides within the row stay part of the text; with no side after
// left, the row runs to the screen's edge.
std::string row_between(const Screen& screen, int row, int left) {
  int end = kScreenColumns;
  for (int column = kScreenColumns - 1; column > left; --column) {
    if (is_side(screen.at(row, column).character)) {
      end = column;
      break;
    }
  }
  int start = left + 1;
  while (start < end && shows_blank(screen.at(row, start))) ++start;
  while (end > start && shows_blank(screen.at(row, end - 1))) --end;
  // Converted after trimming, as a cell may take up to three bytes.
  std::string text;
  for (int column = start; column < end; ++column)
    text += cp437_utf8(screen.at(row, column).character);
  return text;
}

}  // namespace

std::optional<std::string> box_title(const Screen& screen) {
  // Stops one row early, since the row below is read too.
  for (int row = 0; row + 1 < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (is_top_left_corner(screen.at(row, column).character) &&
          is_side(screen.at(row + 1, column).character)) {
        return row_between(screen, row + 1, column);
      }
    }
  }
  return std::nullopt;
}

}  // namespace talvorin
