#include "viewer/display_screens.h"

#include <algorithm>
#include <cstring>

namespace talvorin {

namespace {

constexpr int kTabWidth = 8;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The prompt's length from a column: all of it, or up to the row's end.
int prompt_length(int start) {
  return std::min(static_cast<int>(kMorePrompt.size()), kScreenColumns - start);
}

// The caller's screen, written to as the board sends the file.
class Painter {
 public:
  explicit Painter(const ScreenSink& sink) : sink_(sink) {}

  bool stopped() const { return stopped_; }
  int screens() const { return screens_; }

  void put(uint8_t character) {
    if (wrap_pending_) {
      page_break_if_due();
      next_line();
    }
    page_break_if_due();
    screen_.at(row_, column_) = Cell{character, attribute_};
    drawn_ = true;
    if (column_ == kScreenColumns - 1) {
      // The cursor waits at the last column, so a line of 80 characters and
      // its line end take one row, not two.
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }

  void tab() {
    do put(' ');
    while (column_ % kTabWidth != 0 && !wrap_pending_);
  }

  void line_feed() {
    page_break_if_due();
    next_line();
  }

  void carriage_return() {
    column_ = 0;
    wrap_pending_ = false;
  }

  void set_attribute(Attribute attribute) { attribute_ = attribute; }
  // Turned on again, the board counts lines from there.
  void set_page_breaks(bool on) {
    if (on && !page_breaks_) lines_ = 0;
    page_breaks_ = on;
  }

  void clear() {
    if (drawn_) hand_over(false);
    screen_.cells.fill(Cell{});
    row_ = 0;
    column_ = 0;
    wrap_pending_ = false;
    lines_ = 0;
    drawn_ = false;
  }

  // The prompt at the cursor, the screen handed over, then the prompt erased
  // and the text going on from where it began.
  void more_prompt() {
    if (wrap_pending_) next_line();
    const int start = column_;
    const int length = prompt_length(start);
    for (int i = 0; i < length; ++i) {
      screen_.at(row_, start + i) = Cell{static_cast<uint8_t>(kMorePrompt[i]), kPromptAttribute};
    }
    column_ = std::min(start + length, kScreenColumns - 1);
    screen_.prompt_column = start;
    hand_over(true);
    answer_prompt(screen_);
    column_ = start;
    lines_ = 0;
    drawn_ = false;
  }

  void finish() {
    if (drawn_ || screens_ == 0) hand_over(false);
  }

 private:
  void page_break_if_due() {
    if (page_breaks_ && lines_ >= kPageLines) more_prompt();
  }

  void next_line() {
    wrap_pending_ = false;
    column_ = 0;
    ++lines_;
    if (row_ < kScreenRows - 1) {
      ++row_;
      return;
    }
    std::copy(screen_.cells.begin() + kScreenColumns, screen_.cells.end(), screen_.cells.begin());
    std::fill(screen_.cells.end() - kScreenColumns, screen_.cells.end(), Cell{});
  }

  void hand_over(bool at_prompt) {
    if (stopped_) return;
    screen_.at_prompt = at_prompt;
    screen_.cursor_row = row_;
    screen_.cursor_column = column_;
    ++screens_;
    if (!sink_(screen_)) stopped_ = true;
  }

  const ScreenSink& sink_;
  Screen screen_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  Attribute attribute_ = kLightGreyOnBlack;
  bool page_breaks_ = true;
  int lines_ = 0;       // line breaks since the screen began
  bool drawn_ = false;  // a character written since the screen began
  int screens_ = 0;
  bool stopped_ = false;
};

bool starts_with(std::string_view text, std::size_t at, std::string_view word) {
  return text.compare(at, word.size(), word) == 0;
}

// The code at text[at] (an '@') applied to the screen: the number of bytes it
// takes, 0 when it is no code.
std::size_t apply_code(std::string_view text, std::size_t at, Painter& painter) {
  if (starts_with(text, at, "@X") && at + 3 < text.size()) {
    const int background = hex_digit(text[at + 2]);
    const int foreground = hex_digit(text[at + 3]);
    if (background < 0 || foreground < 0) return 0;
    painter.set_attribute(static_cast<Attribute>(background << 4 | foreground));
    return 4;
  }
  if (starts_with(text, at, "@CLS@")) {
    painter.clear();
    return 5;
  }
  if (starts_with(text, at, "@MORE@")) {
    painter.more_prompt();
    return 6;
  }
  if (starts_with(text, at, "@POFF@")) {
    painter.set_page_breaks(false);
    return 6;
  }
  if (starts_with(text, at, "@PON@")) {
    painter.set_page_breaks(true);
    return 5;
  }
  return 0;
}

}  // namespace

void answer_prompt(Screen& screen) {
  const int start = screen.prompt_column;
  const int length = prompt_length(start);
  for (int i = 0; i < length; ++i) screen.at(screen.cursor_row, start + i) = Cell{};
  screen.at_prompt = false;
  screen.cursor_column = start;
}

int read_screens(std::string_view text, const ScreenSink& sink) {
  Painter painter(sink);
  std::size_t at = 0;
  while (at < text.size() && !painter.stopped()) {
    const char c = text[at];
    if (c == '@') {
      const std::size_t taken = apply_code(text, at, painter);
      if (taken > 0) {
        at += taken;
        continue;
      }
    }
    switch (c) {
      case '\r':
        painter.carriage_return();
        break;
      case '\n':
        // A line end of LF alone starts the next line at its first column too.
        painter.carriage_return();
        painter.line_feed();
        break;
      case '\t':
        painter.tab();
        break;
      default:
        painter.put(static_cast<uint8_t>(c));
    }
    ++at;
  }
  painter.finish();
  return painter.screens();
}

}  // namespace talvorin
