#include "driver/run_console.h"

#include "dos/note_lines.h"

namespace talvorin {

void RunConsole::write(std::string_view bytes) {
  if (bytes.empty()) return;
  target().write(bytes);
  line_open_ = bytes.back() != '\n';
}

void RunConsole::note(const Note& note) {
  if (!said_on_standard_error(note)) return;
  before_note();
  target().note(note);
}

void RunConsole::write_note(std::string_view line) {
  before_note();
  target().write_note(line);
}

void RunConsole::before_note() {
  end_open_line();
  // An empty note is a line end on the notes' side; the console's bytes
  // stay as they are.
  if (!target().notes_join_output()) return;
  if (line_open_) target().write_note("");
  line_open_ = false;
}

void RunConsole::finish() {
  end_open_line();
}

void RunConsole::end_open_line() {
  if (!line_open_ || !target().is_terminal()) return;
  target().write("\r\n");
  line_open_ = false;
}

}  // namespace talvorin
