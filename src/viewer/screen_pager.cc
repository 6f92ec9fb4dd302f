/*
 * Draws screens on an interactive terminal and turns the keys pressed into going on, going on
 * without stopping, or ending. Both show and show_moment go through draw, which keeps the screen
 * and the terminal size for finish to work from. nonstop_, set by a key at one prompt, holds for
 * all later screens: show then no longer waits, but looks for a Ctrl-C before it draws.
 */
#include "viewer/screen_pager.h"

#include <string>

#include "text/bytes.h"
#include "viewer/display_screens.h"
#include "viewer/terminal_text.h"
#include "viewer/viewer_note.h"

namespace talvorin {

namespace {

constexpr int kControlC = 0x03;
constexpr int kMillisecondsPerTenth = 100;

}  // namespace

PromptKey prompt_key(int key) {
  switch (key) {
    case '\r':
    case '\n':
      return PromptKey::kNext;
    case 'N':
    case 'n':
      return PromptKey::kNonstop;
    case 'Q':
    case 'q':
    case kEscape:
    // The end of the input must not be ignored: wait_for_key would read it again without end.
    case ViewerTerminal::kNoMoreKeys:
      return PromptKey::kQuit;
    case kControlC:
      return PromptKey::kInterrupt;
    default:
      return PromptKey::kIgnored;
  }
}

bool ScreenPager::show(const Screen& screen, bool wait) {
  if (nonstop_ && interrupt_waiting()) return false;
  draw(screen);
  if (!wait || nonstop_ || !screen.at_prompt) return true;
  const bool go_on = wait_for_key();
  // Only the kept copy loses its prompt, whichever way the key went; nothing is written to the
  // terminal here.
  answer_prompt(last_);
  return go_on;
}

// The key that cuts a wait short is taken, so that it answers no prompt.
bool ScreenPager::show_moment(const Screen& screen, const Moment& moment) {
  draw(screen);
  if (moment.bell) terminal_.write("\a");
  // 5 tenths wait up to 500 milliseconds; with 0 a bell goes by without a wait, and no key is
  // read.
  if (moment.tenths > 0 && terminal_.wait_for_key(moment.tenths * kMillisecondsPerTenth)) {
    interrupted_ = prompt_key(terminal_.read_key()) == PromptKey::kInterrupt;
  }
  return !interrupted_;
}

void ScreenPager::draw(const Screen& screen) {
  const TerminalSize size = terminal_.size();
  // The first size that cut a screen is kept, so finish writes one note however many screens were
  // cut.
  if (!cut_at_ && !fits_terminal(screen, colors_, size)) cut_at_ = size;
  std::string drawn;
  append_terminal_screen(drawn, screen, colors_, size);
  terminal_.write(drawn);
  last_ = screen;
  last_size_ = size;
  shown_ = true;
}

bool ScreenPager::wait_for_key() {
  for (;;) {
    switch (prompt_key(terminal_.read_key())) {
      case PromptKey::kNext:
        return true;
      case PromptKey::kNonstop:
        nonstop_ = true;
        return true;
      case PromptKey::kQuit:
        return false;
      case PromptKey::kInterrupt:
        interrupted_ = true;
        return false;
      case PromptKey::kIgnored:
        break;
    }
  }
}

// Keys that come while the screens go by unasked are read, and all but
// Ctrl-C left unheeded.
bool ScreenPager::interrupt_waiting() {
  while (!interrupted_ && terminal_.key_waiting()) {
    const int key = terminal_.read_key();
    // At the end of the input a key may seem to be waiting for ever, so this has to leave the
    // loop.
    if (key == ViewerTerminal::kNoMoreKeys) break;
    interrupted_ = prompt_key(key) == PromptKey::kInterrupt;
  }
  return interrupted_;
}

void ScreenPager::finish() {
  // With no screen drawn there is nothing to move below, and the terminal is left alone.
  if (!shown_) return;
  std::string end;
  append_terminal_end(end, last_, colors_, last_size_);
  terminal_.write(end);
  if (!cut_at_) return;
  write_viewer_note(terminal_, "the terminal is " + std::to_string(cut_at_->columns) + " x " +
                                   std::to_string(cut_at_->rows) + ", smaller than the caller's " +
                                   std::to_string(kScreenColumns) + " x " +
                                   std::to_string(kScreenRows) +
                                   ": what did not fit was left out (a larger terminal, or --html, "
                                   "shows every screen whole)");
}

}  // namespace talvorin
