// The viewer's reading of a display file: any bytes shown as screens, and
// every screen written as lines, for a terminal and as HTML.
#include <string>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "viewer/display_bytes.h"
#include "viewer/display_screens.h"
#include "viewer/html_page.h"
#include "viewer/terminal_text.h"

namespace talvorin::fuzz {

namespace {

bool cursor_on_screen(const Screen& screen) {
  return screen.cursor_row >= 0 && screen.cursor_row < kScreenRows && screen.cursor_column >= 0 &&
         screen.cursor_column < kScreenColumns;
}

// The prompt's first character in its colours, left of the cursor.
bool shows_prompt(const Screen& screen) {
  for (int column = 0; column <= screen.cursor_column; ++column) {
    const Cell& cell = screen.at(screen.cursor_row, column);
    if (cell.character == kMorePrompt[0] && cell.attribute == kPromptAttribute) return true;
  }
  return false;
}

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void check_lines(const Screen& screen) {
  for (bool colors : {true, false}) {
    std::string lines;
    append_screen_lines(lines, screen, colors);
    fuzz_check(count_of(lines, "\n") <= kScreenRows, "more lines than a screen has rows");
  }
  // On terminals of the caller's size, smaller ones and one of a single cell.
  for (TerminalSize size : {TerminalSize{}, TerminalSize{60, 20}, TerminalSize{1, 1}}) {
    std::string drawn;
    append_terminal_screen(drawn, screen, true, size);
    Screen answered = screen;
    if (answered.at_prompt) answer_prompt(answered);
    append_terminal_end(drawn, answered, true, size);
    fits_terminal(screen, false, size);
  }
}

}  // namespace

void fuzz_display_screens(const uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  fuzz_check(shown_text(file).size() <= size, "the shown text is longer than the file");
  display_text(file);

  HtmlPage page("fuzz");
  int handed = 0;
  const int count = read_screens(file, [&](const Screen& screen) {
    ++handed;
    fuzz_check(cursor_on_screen(screen), "the cursor is off the screen");
    fuzz_check(!screen.at_prompt || shows_prompt(screen), "a prompt screen shows no prompt");
    check_lines(screen);
    page.add_screen(screen);
    return true;
  });
  fuzz_check(count == handed, "the count is not the screens handed over");
  fuzz_check(count >= 1, "no screen at all");
  fuzz_check(static_cast<std::size_t>(count) <= size + 1, "more screens than bytes");
  fuzz_check(count_of(page.finish(), "<pre") == static_cast<std::size_t>(count),
             "the page has not one grid a screen");

  // Stopping after the first screen stops the reading there.
  const int stopped = read_screens(file, [](const Screen&) { return false; });
  fuzz_check(stopped == 1, "a stopped reading went on");
}

}  // namespace talvorin::fuzz
