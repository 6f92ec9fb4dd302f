/*
 * Escapes the message before the closing newline is added, which so stays a real line end.
 */
#include "viewer/viewer_note.h"

#include <string>

#include "dos/escaped_controls.h"

namespace talvorin {

void write_viewer_note(ViewerTerminal& terminal, std::string_view line) {
  terminal.write_error("cnfnview: " + escaped_controls(line) + "\n");
}

}  // namespace talvorin
