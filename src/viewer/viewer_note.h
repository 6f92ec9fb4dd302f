#ifndef TALVORIN_VIEWER_VIEWER_NOTE_H_
#define TALVORIN_VIEWER_VIEWER_NOTE_H_

#include <string_view>

#include "dos/note.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// One line of cnfnview's own voice on standard error, said as talvorin's
// notes are (note_lines.h): its name, then the line with its control bytes
// written out, so that a name from a file cannot retitle or clear the
// terminal.
void write_viewer_note(ViewerTerminal& terminal, const Note& note);
// A line of its own words: an error or a remark.
void write_viewer_note(ViewerTerminal& terminal, std::string_view line);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_VIEWER_NOTE_H_
