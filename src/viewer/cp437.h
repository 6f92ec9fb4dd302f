#ifndef TALVORIN_VIEWER_CP437_H_
#define TALVORIN_VIEWER_CP437_H_

#include <cstdint>
#include <string_view>

namespace talvorin {

// The character a code page 437 byte shows on a VGA screen, in UTF-8 (one
// to three bytes): the control bytes too show their glyphs (01h is a
// smiling face), 00h a blank.
std::string_view cp437_utf8(uint8_t byte);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_CP437_H_
