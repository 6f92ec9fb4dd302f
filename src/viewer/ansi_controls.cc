/*
 * Turns one parsed AnsiSequence into calls on the ScreenPainter. A sequence without the control
 * flag goes to carry_out_escape, which acts on two final bytes; one marked private_use is dropped;
 * the rest are chosen by final byte. Sequences count rows and columns from 1 and the painter from
 * 0, so absolute positions lose 1 on the way.
 */
#include "viewer/ansi_controls.h"

namespace talvorin {

namespace {

void carry_out_escape(char final_byte, ScreenPainter& painter) {
  if (final_byte == '7') painter.save_cursor();
  if (final_byte == '8') painter.restore_cursor(true);
}

void erase_display(int mode, ScreenPainter& painter) {
  if (mode == 2) {
    painter.clear(painter.colors().attribute());
  } else if (mode == 0 || mode == 1) {
    painter.erase_below_or_above(mode);
  }
}

}  // namespace

void carry_out(const AnsiSequence& sequence, ScreenPainter& painter) {
  if (!sequence.control) return carry_out_escape(sequence.final_byte, painter);
  if (sequence.private_use) return;
  const int n = sequence.number_or(0, 1);
  const int row = painter.row();
  const int column = painter.column();
  switch (sequence.final_byte) {
    case 'm':
      return painter.colors().select_graphics(sequence);
    case 'H':
    case 'f':
      // ESC [5;10H passes row 4 and column 9.
      return painter.move_to(n - 1, sequence.number_or(1, 1) - 1);
    case 'A':
      return painter.move_rows(-n);
    case 'B':
      return painter.move_rows(n);
    case 'C':
      return painter.move_to(row, column + n);
    // No limit is applied here: 5 to the left of column 2 passes -3.
    case 'D':
      return painter.move_to(row, column - n);
    case 'E':
    case 'F':
      painter.move_rows(sequence.final_byte == 'E' ? n : -n);
      return painter.carriage_return();
    case 'G':
      return painter.move_to(row, n - 1);
    case 'd':
      return painter.move_to(n - 1, column);
    case 'J':
      // Takes the first number as sent, not n, whose fallback of 1 would turn a bare ESC [J into
      // mode 1.
      return erase_display(sequence.count > 0 ? sequence.numbers[0] : 0, painter);
    case 'K':
      if (sequence.count == 0 || sequence.numbers[0] <= 2) {
        painter.erase_line(sequence.count > 0 ? sequence.numbers[0] : 0);
      }
      return;
    case 's':
      if (sequence.count == 0) painter.save_cursor();
      return;
    case 'u':
      return painter.restore_cursor(false);
    case 'r':
      // Without numbers the region runs from row 0 to kScreenRows - 1.
      return painter.set_scroll_region(sequence.number_or(0, 1) - 1,
                                       sequence.number_or(1, kScreenRows) - 1);
    case 'L':
      return painter.insert_lines(n);
    case 'M':
      return painter.delete_lines(n);
    default:
      return;
  }
}

}  // namespace talvorin
