#ifndef TALVORIN_VIEWER_ANSI_SEQUENCE_H_
#define TALVORIN_VIEWER_ANSI_SEQUENCE_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace talvorin {

// One escape sequence of a display file, as a caller's ANSI terminal takes
// it: ESC [ (CSI) with its numbers and final byte, ESC and one byte (ESC 7),
// or a string (ESC ] ... BEL or ESC \) that shows nothing.
struct AnsiSequence {
  static constexpr int kMostParameters = 16;
  static constexpr int kLargestNumber = 9999;

  std::size_t length = 0;  // the bytes it takes, its ESC included
  bool control = false;    // ESC [ ... final
  // A CSI sequence with a private marker (ESC [ ? 7 h) or intermediate
  // bytes: none this viewer carries out.
  bool private_use = false;
  char final_byte = 0;  // of a CSI sequence, or the byte after a lone ESC
  // The numbers, in order; one left out counts as 0 (kLeftOut).
  std::array<int, kMostParameters> numbers{};
  int count = 0;

  // The number at index, or fallback where it is left out or 0, as most
  // sequences read it (ESC [ A moves one row up, as ESC [ 1 A does).
  int number_or(int index, int fallback) const {
    return index < count && numbers[index] > 0 ? numbers[index] : fallback;
  }
};

// The sequence at text[at], an ESC. A sequence cut short by a byte that
// cannot be in it ends before that byte, which then shows as it would
// without the ESC; one cut short by the end of the text takes the rest.
AnsiSequence read_ansi_sequence(std::string_view text, std::size_t at);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_ANSI_SEQUENCE_H_
