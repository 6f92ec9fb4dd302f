#ifndef TALVORIN_VIEWER_VIEWER_NOTE_H_
#define TALVORIN_VIEWER_VIEWER_NOTE_H_

#include <string_view>

#include "viewer/viewer_terminal.h"

namespace talvorin {

// One line of cnfnview's own voice on standard error: its name, then the
// line with its control bytes written out (escaped_controls.h), so that a
// name from a file cannot retitle or clear the terminal.
void write_viewer_note(ViewerTerminal& terminal, std::string_view line);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_VIEWER_NOTE_H_
