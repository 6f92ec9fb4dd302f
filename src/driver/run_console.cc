#include "driver/run_console.h"

namespace talvorin {

void RunConsole::write(std::string_view bytes) {
  if (bytes.empty()) return;
  target_.write(bytes);
  line_open_ = bytes.back() != '\n';
}

void RunConsole::write_note(std::string_view line) {
  end_open_line();
  const bool joined = target_.notes_join_output();
  // An empty note is a line end on the notes' side; the console's bytes
  // stay as they are.
  if (line_open_ && joined) target_.write_note("");
  target_.write_note(line);
  if (joined) line_open_ = false;
}

void RunConsole::finish() {
  end_open_line();
}

void RunConsole::end_open_line() {
  if (!line_open_ || !target_.is_terminal()) return;
  target_.write("\r\n");
  line_open_ = false;
}

}  // namespace talvorin
