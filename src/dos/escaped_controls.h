#ifndef TALVORIN_DOS_ESCAPED_CONTROLS_H_
#define TALVORIN_DOS_ESCAPED_CONTROLS_H_

#include <string>
#include <string_view>

namespace talvorin {

// The bytes as standard error may show them: every control byte, below 20h
// but the tab and 7Fh to 9Fh, written out ("\e" for ESC, "\x07" for the
// others), so that a name or a quoted line cannot retitle or clear the
// sysop's terminal. A backslash stays as it is, since DOS names are full of
// them, and so does a UTF-8 character of a host path ("ß" is C3h 9Fh);
// one that stands for a control character (C2h 80h to C2h 9Fh) does not.
std::string escaped_controls(std::string_view bytes);

}  // namespace talvorin

#endif  // TALVORIN_DOS_ESCAPED_CONTROLS_H_
