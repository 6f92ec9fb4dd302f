#ifndef TALVORIN_VIEWER_SCREEN_PAGER_H_
#define TALVORIN_VIEWER_SCREEN_PAGER_H_

#include <optional>

#include "viewer/screen.h"
#include "viewer/screen_painter.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// What a key does at a "more" prompt.
enum class PromptKey { kNext, kNonstop, kQuit, kInterrupt, kIgnored };

// Enter goes on, N goes on without stopping again, Q, Esc and the end of
// the input stop, Ctrl-C stops the program; any other key is ignored.
PromptKey prompt_key(int key);

// Draws screens on an interactive terminal, each on a cleared screen, and
// waits at every prompt for a key. A terminal smaller than the caller's
// screen shows what it can hold, and once the pager is done a line on
// standard error says so.
class ScreenPager {
 public:
  ScreenPager(ViewerTerminal& terminal, bool colors) : terminal_(terminal), colors_(colors) {
    terminal_.hold_keys();
  }

  // Draws the screen; false when the caller's key says to stop. Going on
  // without stopping, it still heeds a Ctrl-C that has come.
  bool show(const Screen& screen, bool wait);
  // Draws the screen as it stands at a bell or a wait, rings the bell or
  // waits: a key cuts the wait short, and Ctrl-C stops (false).
  bool show_moment(const Screen& screen, const Moment& moment);
  // Whether Ctrl-C stopped it.
  bool interrupted() const { return interrupted_; }
  // Leaves the terminal below the screen last drawn.
  void finish();

 private:
  void draw(const Screen& screen);
  bool wait_for_key();
  bool interrupt_waiting();

  ViewerTerminal& terminal_;
  bool colors_;
  bool nonstop_ = false;
  bool interrupted_ = false;
  bool shown_ = false;
  Screen last_;  // as the caller sees it now: its prompt gone once answered
  TerminalSize last_size_;
  std::optional<TerminalSize> cut_at_;  // the first size that cut a screen
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_SCREEN_PAGER_H_
