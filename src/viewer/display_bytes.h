#ifndef TALVORIN_VIEWER_DISPLAY_BYTES_H_
#define TALVORIN_VIEWER_DISPLAY_BYTES_H_

#include <cstddef>
#include <string_view>

namespace talvorin {

// The part of a file that the board shows: the bytes before the first
// Ctrl-Z (1Ah), which ends a DOS text file, or all of them.
std::string_view shown_text(std::string_view file);

// A display file as it is shown, with what its SAUCE record (the 128-byte
// description drawing programs append, after a Ctrl-Z or not) says of it.
struct DisplayText {
  std::string_view text;  // up to the first Ctrl-Z, the record and its comments left out
  int width = 0;          // the columns it was drawn in; 0 where no record says
  bool ice_colors = false;
};
DisplayText display_text(std::string_view file);

// The bytes a SAUCE block takes at text[at]: a record ("SAUCE00" and 120
// more), or a comment block ("COMNT" and lines of 64) with the record that
// counts its lines right after it; 0 where none begins. Such a block is
// never shown, wherever it stands.
std::size_t sauce_block_at(std::string_view text, std::size_t at);
// Where the first such block at or after from begins; npos for none.
std::size_t next_sauce_block(std::string_view text, std::size_t from);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_BYTES_H_
