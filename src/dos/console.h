#ifndef TALVORIN_DOS_CONSOLE_H_
#define TALVORIN_DOS_CONSOLE_H_

#include <string_view>

#include "dos/note.h"
#include "text/text.h"

namespace talvorin {

// Standard output of the program, the DOS console, and apart from it the
// host's own voice (standard error on the hosts). Abstract so tests can
// capture both.
class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view bytes) = 0;
  // True when the output is a terminal.
  virtual bool is_terminal() const = 0;
  // True when the output is a terminal that can be cleared: the banner
  // clears it only then (not where TERM says the terminal is dumb).
  virtual bool can_clear_screen() const = 0;
  // A note of the host's voice: said as a line of the program's voice
  // (note_lines.h), unless standard error says nothing of its kind. A
  // console in front of another may hold notes, join them or keep them.
  virtual void note(const Note& note);
  // One line of the host's own voice as it stands; the host adds its line
  // end.
  virtual void write_note(std::string_view line) = 0;
  // True when the notes go to the same file or pipe as the console's bytes
  // (a log of both outputs, 2>&1), where a note would run on after a
  // message line the console left open.
  virtual bool notes_join_output() const = 0;
};

// Every message: CR LF, then the text, no line break after it.
void print_message(Console& console, const Text& text);

}  // namespace talvorin

#endif  // TALVORIN_DOS_CONSOLE_H_
