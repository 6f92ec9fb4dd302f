#ifndef TALVORIN_HOST_POSIX_POSIX_CONSOLE_H_
#define TALVORIN_HOST_POSIX_POSIX_CONSOLE_H_

#include <string_view>

#include "dos/console.h"

namespace talvorin {

// Standard output (descriptor 1), unbuffered: every byte is out when write
// returns, so messages and the run-time error report keep their order. The
// host's notes go to standard error (descriptor 2), a line each.
class PosixConsole : public Console {
 public:
  void write(std::string_view bytes) override;
  bool is_terminal() const override;
  // A terminal whose TERM names a kind that knows the clear: not unset,
  // empty or "dumb".
  bool can_clear_screen() const override;
  void write_note(std::string_view line) override;
  bool notes_join_output() const override;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_CONSOLE_H_
