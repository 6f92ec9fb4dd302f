#ifndef TALVORIN_VIEWER_TERMINAL_TEXT_H_
#define TALVORIN_VIEWER_TERMINAL_TEXT_H_

#include <string>

#include "viewer/screen.h"

namespace talvorin {

// The ANSI sequence (SGR) that sets the colours of an attribute, from a
// reset: bright foregrounds as 90-97, blink as 5. Black and light grey are
// named too (30, 37, 40): a terminal's own colours may be dark on light.
std::string ansi_colors(Attribute attribute);

// The screen as lines of UTF-8 for a pipe or a file: its rows up to the last
// that shows anything, each ending in LF, without the blanks at its end;
// colours as ANSI sequences when colors is true, reset at the end of a line.
void append_screen_lines(std::string& out, const Screen& screen, bool colors);

// What stands between two screens in a pipe.
void append_screen_separator(std::string& out);

// The screen drawn on a cleared terminal of at least 80 x 25, the cursor
// left where the screen's cursor stands; in colour, all of its cells.
void append_terminal_screen(std::string& out, const Screen& screen, bool colors);

// Leaves a terminal after the screen last drawn: colours reset, the cursor on
// a new line below what the screen shows.
void append_terminal_end(std::string& out, const Screen& screen);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_TERMINAL_TEXT_H_
