/*
 * Turns a note, or plain text wrapped as one, into a line for standard error, unless
 * said_on_standard_error holds the note back.
 */
#include "viewer/viewer_note.h"

#include <string>

#include "dos/note_lines.h"

namespace talvorin {

void write_viewer_note(ViewerTerminal& terminal, const Note& note) {
  if (said_on_standard_error(note)) terminal.write_error(note_line("cnfnview", note) + "\n");
}

void write_viewer_note(ViewerTerminal& terminal, std::string_view line) {
  write_viewer_note(terminal, reason("", std::string(line)));
}

}  // namespace talvorin
