#ifndef TALVORIN_VIEWER_SCREEN_PAINTER_H_
#define TALVORIN_VIEWER_SCREEN_PAINTER_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "viewer/screen.h"
#include "viewer/text_colors.h"

namespace talvorin {

// What the board shows at a "more" prompt, and in which colours. The board's
// own words come from its text file, which a viewer does not have.
inline constexpr std::string_view kMorePrompt = "(Enter) more, (N)onstop, (Q)uit?";
inline constexpr Attribute kPromptAttribute = 0x0E;
// With page breaks on, the board stops after this many lines.
inline constexpr int kPageLines = 23;

// Takes each screen in turn; false stops the reading.
using ScreenSink = std::function<bool(const Screen&)>;

// A moment of the display that only a terminal shows: a bell, or a wait of
// tenths of a second, with the screen as it stands then.
struct Moment {
  bool bell = false;
  int tenths = 0;
};
// Takes each moment; false stops the reading.
using MomentSink = std::function<bool(const Screen&, const Moment&)>;

// What the caller's screen shows after a key answers its prompt: the
// prompt erased, the cursor where it began.
void answer_prompt(Screen& screen);

// The caller's screen, written to as the board sends a file, and handed
// over where it stops: at a prompt, before it is cleared, and at the end.
class ScreenPainter {
 public:
  // Lines wrap after wrap_columns (up to the screen's 80).
  ScreenPainter(const ScreenSink& sink, const MomentSink& moments, int wrap_columns,
                bool ice_colors);

  bool stopped() const { return stopped_; }
  int screens() const { return screens_; }
  TextColors& colors() { return colors_; }
  int row() const { return row_; }
  int column() const { return column_; }

  void put(uint8_t character);
  // The characters of run, one after the other.
  void put_run(std::string_view run);
  void tab();
  void line_feed();
  void carriage_return();
  // Turned on again, the board counts lines from there.
  void set_page_breaks(bool on);

  // Clears the screen to blanks in fill, the cursor at the top left; what
  // was written since the last stop is handed over first.
  void clear(Attribute fill);
  // The prompt at the cursor, the screen handed over, then the prompt
  // erased and the text going on from where it began.
  void prompt();
  // ANSI's erases, in the current colours: 0 from the cursor to the end, 1
  // from the start to the cursor, 2 all (of the line; the screen is
  // cleared by clear).
  void erase_line(int mode);
  void erase_below_or_above(int mode);
  // Blanks in the current colours up to column (from 0), when the cursor
  // stands before it.
  void pad_to(int column);
  // The cursor to a place on the screen, kept inside it.
  void move_to(int row, int column);
  // Up or down within the scroll region when the cursor is in it.
  void move_rows(int rows);
  // ESC 7 also keeps the colours; ESC [ s only the place.
  void save_cursor();
  void restore_cursor(bool with_colors);
  // Rows top to bottom (from 0) scroll on a line feed at the bottom; the
  // cursor goes to the top left. A region of less than two rows is the
  // whole screen.
  void set_scroll_region(int top, int bottom);
  // Blank rows in at the cursor's row, the rows below moving down within
  // the scroll region; or rows taken out there, the rows below moving up.
  void insert_lines(int count);
  void delete_lines(int count);
  void moment(const Moment& moment);
  void finish();

 private:
  void page_break_if_due();
  void next_line();
  void scroll_up(int top, int bottom, int count);
  void fill(int from, int to, Cell blank);  // cells by index, to not included
  Cell blank() const { return Cell{' ', colors_.attribute()}; }
  void hand_over(bool at_prompt);

  const ScreenSink& sink_;
  const MomentSink& moments_;
  Screen screen_;
  int wrap_columns_;
  TextColors colors_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  int top_ = 0;  // the scroll region
  int bottom_ = kScreenRows - 1;
  struct Saved {
    int row = 0;
    int column = 0;
    TextColors colors{false};
  } saved_;
  bool page_breaks_ = true;
  int lines_ = 0;       // line breaks since the screen began
  bool drawn_ = false;  // a change made since the screen began
  int screens_ = 0;
  bool stopped_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_SCREEN_PAINTER_H_
