#ifndef TALVORIN_VIEWER_DISPLAY_BYTES_H_
#define TALVORIN_VIEWER_DISPLAY_BYTES_H_

#include <string_view>

namespace talvorin {

// The part of a file that the board shows: the bytes before the first
// Ctrl-Z (1Ah), which ends a DOS text file, or all of them.
std::string_view shown_text(std::string_view file);

// False for a file that is no display file: one that holds a NUL byte (00h),
// which text never does. NUL bytes after the Ctrl-Z of a file that ends in a
// SAUCE record (the 128-byte description that drawing programs append) are
// that record's numbers and do not count.
bool is_display_file(std::string_view file);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_BYTES_H_
