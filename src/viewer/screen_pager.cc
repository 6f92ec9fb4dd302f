#include "viewer/screen_pager.h"

#include <string>

#include "viewer/terminal_text.h"

namespace talvorin {

namespace {

constexpr int kEscape = 0x1B;
constexpr int kControlC = 0x03;

}  // namespace

PromptKey prompt_key(int key) {
  switch (key) {
    case '\r':
    case '\n':
      return PromptKey::next;
    case 'N':
    case 'n':
      return PromptKey::nonstop;
    case 'Q':
    case 'q':
    case kEscape:
    case kControlC:
    case ViewerTerminal::kNoMoreKeys:
      return PromptKey::quit;
    default:
      return PromptKey::ignored;
  }
}

bool ScreenPager::show(const Screen& screen, bool wait) {
  std::string drawn;
  append_terminal_screen(drawn, screen, colors_);
  terminal_.write(drawn);
  last_ = screen;
  shown_ = true;
  if (!wait || nonstop_ || !screen.at_prompt) return true;
  for (;;) {
    switch (prompt_key(terminal_.read_key())) {
      case PromptKey::next:
        return true;
      case PromptKey::nonstop:
        nonstop_ = true;
        return true;
      case PromptKey::quit:
        return false;
      case PromptKey::ignored:
        break;
    }
  }
}

void ScreenPager::finish() {
  if (!shown_) return;
  std::string end;
  append_terminal_end(end, last_);
  terminal_.write(end);
}

}  // namespace talvorin
