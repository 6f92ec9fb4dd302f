/*
 * Measures the part of a screen worth writing, scanning back from the right edge and up from the
 * bottom row.
 */
#include "viewer/screen.h"

namespace talvorin {

namespace {

bool shows_nothing(const Cell& cell, bool ice_colors) {
  return shows_blank(cell) && (cell.attribute & background_bits(ice_colors)) == 0;
}

}  // namespace

// Gives 0 for a row that shows nothing, the mark by which used_rows drops it.
int used_columns(const Screen& screen, int row) {
  int columns = kScreenColumns;
  while (columns > 0 && shows_nothing(screen.at(row, columns - 1), screen.ice_colors)) --columns;
  return columns;
}

int used_rows(const Screen& screen) {
  int rows = kScreenRows;
  while (rows > 0 && used_columns(screen, rows - 1) == 0) --rows;
  return rows;
}

}  // namespace talvorin
