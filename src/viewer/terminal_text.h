#ifndef TALVORIN_VIEWER_TERMINAL_TEXT_H_
#define TALVORIN_VIEWER_TERMINAL_TEXT_H_

#include <string>

#include "viewer/screen.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// The ANSI sequence (SGR) that sets the colours of an attribute, from a
// reset: bright foregrounds as 90-97, blink as 5, with iCE colours a
// bright background as 100-107. Black and light grey are named too (30,
// 37, 40): a terminal's own colours may be dark on light.
std::string ansi_colors(Attribute attribute, bool ice_colors = false);

// The screen as lines of UTF-8 for a pipe or a file: its rows up to the last
// that shows anything, each ending in LF, without the blanks at its end;
// colours as ANSI sequences when colors is true, reset at the end of a line.
void append_screen_lines(std::string& out, const Screen& screen, bool colors);

// What stands between two screens in a pipe.
void append_screen_separator(std::string& out);

// Whether a terminal of the size shows all that the screen shows.
bool fits_terminal(const Screen& screen, bool colors, TerminalSize size);

// The screen drawn on a cleared terminal, the cursor left where the
// screen's cursor stands; in colour, all of its cells. A terminal smaller
// than 80 x 25 shows the last rows, up to the cursor's, and the first
// columns, as many as it holds.
void append_terminal_screen(std::string& out, const Screen& screen, bool colors, TerminalSize size);

// Leaves a terminal after the screen last drawn on it, with the same size
// (a prompt that was answered taken away): colours reset, the cursor at the
// start of the first row below what the screen shows and the rows from
// there cleared, every row above kept. Only a screen that fills the
// terminal to its last row scrolls it by one.
void append_terminal_end(std::string& out, const Screen& screen, bool colors, TerminalSize size);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_TERMINAL_TEXT_H_
