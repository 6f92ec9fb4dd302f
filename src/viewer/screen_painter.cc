/*
 * Keeps an 80 x 25 screen in step with the text written to it and passes it to a sink at each
 * stop. Characters go through put_run, which settles a pending wrap and a due page break before it
 * stores cells; wraps and line feeds meet in next_line, which counts lines and scrolls. prompt,
 * clear and finish pass the screen on through hand_over. drawn_ tells whether there is something
 * new to pass on; stopped_, set when a sink gives false, silences both sinks, though the cells can
 * still change.
 */
#include "viewer/screen_painter.h"

#include <algorithm>

namespace talvorin {

namespace {

constexpr int kTabWidth = 8;

// The prompt's length from a column: all of it, or up to the row's end.
int prompt_length(int start) {
  // Of the prompt's 32 characters, 20 fit from column 60. prompt and answer_prompt both measure
  // here, so exactly what was written is erased.
  return std::min(static_cast<int>(kMorePrompt.size()), kScreenColumns - start);
}

int cell_index(int row, int column) {
  return row * kScreenColumns + column;
}

}  // namespace

void answer_prompt(Screen& screen) {
  const int start = screen.prompt_column;
  const int length = prompt_length(start);
  // The place turns light grey on black; the cells the prompt covered do not come back.
  for (int i = 0; i < length; ++i) screen.at(screen.cursor_row, start + i) = Cell{};
  screen.at_prompt = false;
  screen.cursor_column = start;
}

ScreenPainter::ScreenPainter(const ScreenSink& sink, const MomentSink& moments, int wrap_columns,
                             bool ice_colors)
    : sink_(sink),
      moments_(moments),
      wrap_columns_(std::clamp(wrap_columns, 1, kScreenColumns)),
      colors_(ice_colors) {
  screen_.ice_colors = ice_colors;
  // A restore before any save thus goes to the top left in the starting colours.
  saved_.colors = colors_;
}

void ScreenPainter::put(uint8_t character) {
  const char one = static_cast<char>(character);
  put_run(std::string_view(&one, 1));
}

// A row's part at a time: only the first character of a row can meet a
// page break or a wrap.
void ScreenPainter::put_run(std::string_view run) {
  while (!run.empty()) {
    if (wrap_pending_) {
      page_break_if_due();
      next_line();
    }
    page_break_if_due();
    // Never 0, since column_ is below wrap_columns_ here. With a wrap at 80 and the cursor at 75,
    // a run of 12 stores 5, wraps, then stores 7.
    const std::size_t count =
        std::min(run.size(), static_cast<std::size_t>(wrap_columns_ - column_));
    Cell* cells = &screen_.at(row_, column_);
    const Attribute attribute = colors_.attribute();
    for (std::size_t i = 0; i < count; ++i) {
      cells[i] = Cell{static_cast<uint8_t>(run[i]), attribute};
    }
    drawn_ = true;
    column_ += static_cast<int>(count);
    if (column_ >= wrap_columns_) {
      // The cursor waits at the last column, so a line of 80 characters and
      // its line end take one row, not two.
      column_ = wrap_columns_ - 1;
      wrap_pending_ = true;
    }
    run.remove_prefix(count);
  }
}

void ScreenPainter::tab() {
  // At least one blank: column 8 goes on to 16. From 72 the cursor ends held at 79, no multiple of
  // 8, so only the pending wrap ends the loop.
  do put(' ');
  while (column_ % kTabWidth != 0 && !wrap_pending_);
}

void ScreenPainter::line_feed() {
  page_break_if_due();
  // This also returns to column 0, with no carriage return needed.
  next_line();
}

void ScreenPainter::carriage_return() {
  column_ = 0;
  wrap_pending_ = false;
}

void ScreenPainter::set_page_breaks(bool on) {
  if (on && !page_breaks_) lines_ = 0;
  page_breaks_ = on;
}

void ScreenPainter::clear(Attribute fill_attribute) {
  // Two clears in a row hand over one screen at most. The scroll region, the colours and the saved
  // cursor outlast a clear.
  if (drawn_) hand_over(false);
  screen_.cells.fill(Cell{' ', fill_attribute});
  row_ = 0;
  column_ = 0;
  wrap_pending_ = false;
  lines_ = 0;
  drawn_ = false;
}

void ScreenPainter::prompt() {
  if (wrap_pending_) next_line();
  const int start = column_;
  const int length = prompt_length(start);
  for (int i = 0; i < length; ++i) {
    screen_.at(row_, start + i) = Cell{static_cast<uint8_t>(kMorePrompt[i]), kPromptAttribute};
  }
  // From column 70 the prompt shows 10 characters and would leave the cursor at 80, off the row,
  // so it is held at 79.
  column_ = std::min(start + length, kScreenColumns - 1);
  screen_.prompt_column = start;
  hand_over(true);
  answer_prompt(screen_);
  // answer_prompt moves only the screen's own cursor; the painter's has to follow.
  column_ = start;
  lines_ = 0;
  // The text above stays in the cells but has been handed over, so finish does not give it again
  // unless more is written.
  drawn_ = false;
}

void ScreenPainter::erase_line(int mode) {
  const int from = mode == 0 ? column_ : 0;
  const int to = mode == 1 ? column_ + 1 : kScreenColumns;
  fill(cell_index(row_, from), cell_index(row_, to), blank());
}

void ScreenPainter::erase_below_or_above(int mode) {
  const int cursor = cell_index(row_, column_);
  if (mode == 0) {
    fill(cursor, kScreenColumns * kScreenRows, blank());
  } else {
    // Any mode but 0 comes here and is taken as 1.
    fill(0, cursor + 1, blank());
  }
}

void ScreenPainter::pad_to(int column) {
  while (column_ < std::min(column, wrap_columns_) && !wrap_pending_ && !stopped_) put(' ');
}

void ScreenPainter::move_to(int row, int column) {
  row_ = std::clamp(row, 0, kScreenRows - 1);
  column_ = std::clamp(column, 0, wrap_columns_ - 1);
  wrap_pending_ = false;
}

void ScreenPainter::move_rows(int rows) {
  const bool in_region = row_ >= top_ && row_ <= bottom_;
  // With a region of rows 5 to 10, 20 rows up from row 7 stops at 5, but from row 12 at 0.
  const int low = in_region ? top_ : 0;
  const int high = in_region ? bottom_ : kScreenRows - 1;
  row_ = std::clamp(row_ + rows, low, high);
  wrap_pending_ = false;
}

void ScreenPainter::save_cursor() {
  saved_ = {row_, column_, colors_};
}

void ScreenPainter::restore_cursor(bool with_colors) {
  move_to(saved_.row, saved_.column);
  if (with_colors) colors_ = saved_.colors;
}

void ScreenPainter::set_scroll_region(int top, int bottom) {
  top = std::clamp(top, 0, kScreenRows - 1);
  bottom = std::clamp(bottom, 0, kScreenRows - 1);
  if (bottom <= top) {
    top = 0;
    bottom = kScreenRows - 1;
  }
  top_ = top;
  bottom_ = bottom;
  move_to(0, 0);
}

void ScreenPainter::insert_lines(int count) {
  if (row_ < top_ || row_ > bottom_) return;
  // With the cursor on row 8 and the region ending at 10, at most 3 rows go in; more would reach
  // past the region.
  count = std::min(count, bottom_ - row_ + 1);
  auto cells = screen_.cells.begin();
  // The rows move down onto themselves, so the copy runs from the end; forwards it would overwrite
  // rows not yet moved.
  std::copy_backward(cells + cell_index(row_, 0), cells + cell_index(bottom_ + 1 - count, 0),
                     cells + cell_index(bottom_ + 1, 0));
  fill(cell_index(row_, 0), cell_index(row_ + count, 0), blank());
  carriage_return();
}

void ScreenPainter::delete_lines(int count) {
  if (row_ < top_ || row_ > bottom_) return;
  count = std::min(count, bottom_ - row_ + 1);
  scroll_up(row_, bottom_, count);
  fill(cell_index(bottom_ + 1 - count, 0), cell_index(bottom_ + 1, 0), blank());
  carriage_return();
}

// Neither screens_ nor drawn_ changes, so what is shown at a moment is still handed over at the
// next stop.
void ScreenPainter::moment(const Moment& moment) {
  if (stopped_ || !moments_) return;
  screen_.at_prompt = false;
  screen_.cursor_row = row_;
  screen_.cursor_column = column_;
  if (!moments_(screen_, moment)) stopped_ = true;
}

void ScreenPainter::finish() {
  // A file that draws nothing still gives one empty screen.
  if (drawn_ || screens_ == 0) hand_over(false);
}

void ScreenPainter::page_break_if_due() {
  // The 23rd line break only makes the prompt due; the next character or line feed brings it, so a
  // file ending there gets none.
  if (page_breaks_ && lines_ >= kPageLines) prompt();
}

void ScreenPainter::next_line() {
  wrap_pending_ = false;
  column_ = 0;
  ++lines_;
  // Only the region's bottom row scrolls. Below the region, the cursor stays on the screen's last
  // row and writes over it.
  if (row_ == bottom_) {
    // Scrolling alone writes nothing: a screen of line ends is still empty.
    scroll_up(top_, bottom_, 1);
    std::fill(screen_.cells.begin() + cell_index(bottom_, 0),
              screen_.cells.begin() + cell_index(bottom_ + 1, 0), Cell{});
  } else if (row_ < kScreenRows - 1) {
    ++row_;
  }
}

// Rows top + count to bottom move up by count; the rows they leave keep
// what they held until filled.
void ScreenPainter::scroll_up(int top, int bottom, int count) {
  auto cells = screen_.cells.begin();
  std::copy(cells + cell_index(top + count, 0), cells + cell_index(bottom + 1, 0),
            cells + cell_index(top, 0));
}

void ScreenPainter::fill(int from, int to, Cell blank) {
  std::fill(screen_.cells.begin() + from, screen_.cells.begin() + to, blank);
  drawn_ = true;
}

void ScreenPainter::hand_over(bool at_prompt) {
  if (stopped_) return;
  screen_.at_prompt = at_prompt;
  // row_ and column_ are the working cursor; the screen's copy is set as it goes out.
  screen_.cursor_row = row_;
  screen_.cursor_column = column_;
  ++screens_;
  if (!sink_(screen_)) stopped_ = true;
}

}  // namespace talvorin
