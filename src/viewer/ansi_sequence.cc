/*
 * Measures the escape sequence that begins at a given byte and takes out what is needed to act on
 * it. read_ansi_sequence picks a reader by the byte after ESC: read_control for ESC [, read_string
 * for the string kinds, and its own loop for the short escapes. Each stops at the end of the text,
 * so a sequence cut short gets the length that is there.
 */
#include "viewer/ansi_sequence.h"

#include <algorithm>

#include "text/bytes.h"

namespace talvorin {

namespace {

constexpr char kBell = '\x07';
constexpr char kEscapeByte = static_cast<char>(kEscape);

bool is_parameter_byte(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate_byte(char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_final_byte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// ESC [ parameters intermediates final.
AnsiSequence read_control(std::string_view text, std::size_t at) {
  AnsiSequence sequence;
  sequence.control = true;
  std::size_t i = at + 2;
  if (i < text.size() && text[i] >= 0x3C && text[i] <= 0x3F) sequence.private_use = true;
  bool in_number = false;
  for (; i < text.size() && is_parameter_byte(text[i]); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // In ESC [;5H the separator counts an empty first number and the 5 starts the second, so
      // count ends at 2.
      if (!in_number && sequence.count < AnsiSequence::kMostParameters) ++sequence.count;
      in_number = true;
      int& number = sequence.numbers[sequence.count - 1];
      number = std::min(number * 10 + (c - '0'), AnsiSequence::kLargestNumber);
    } else if (c == ';' || c == ':') {
      // A number left out between two separators is 0.
      if (!in_number && sequence.count < AnsiSequence::kMostParameters) ++sequence.count;
      in_number = false;
    }
  }
  // An intermediate gives the final byte another meaning, so carry_out must not act on it.
  for (; i < text.size() && is_intermediate_byte(text[i]); ++i) sequence.private_use = true;
  if (i < text.size() && is_final_byte(text[i])) {
    sequence.final_byte = text[i];
    ++i;
  } else {
    // Cut short or broken by another byte: the flag makes carry_out ignore it, and that byte stays
    // outside the length.
    sequence.private_use = true;
  }
  sequence.length = std::min(i, text.size()) - at;
  return sequence;
}

// ESC ] and the other strings run to BEL or to ESC \; an ESC that begins
// anything else ends them before it.
AnsiSequence read_string(std::string_view text, std::size_t at) {
  AnsiSequence sequence;
  std::size_t i = at + 2;
  while (i < text.size() && text[i] != kBell && text[i] != kEscapeByte) ++i;
  if (i < text.size() && text[i] == kBell) {
    ++i;
  } else if (i + 1 < text.size() && text[i + 1] == '\\') {
    i += 2;
  }
  sequence.length = i - at;
  return sequence;
}

}  // namespace

AnsiSequence read_ansi_sequence(std::string_view text, std::size_t at) {
  // A lone ESC at the end has length 1. The caller keeps at within the text, or the subtraction
  // wraps.
  if (at + 1 >= text.size()) return AnsiSequence{.length = text.size() - at};
  const char next = text[at + 1];
  if (next == '[') return read_control(text, at);
  if (next == ']' || next == 'P' || next == 'X' || next == '^' || next == '_') {
    return read_string(text, at);
  }
  AnsiSequence sequence;
  std::size_t i = at + 1;
  // ESC ( B and the like: intermediates, then the final byte.
  while (i < text.size() && is_intermediate_byte(text[i])) ++i;
  if (i < text.size() && text[i] >= 0x30 && text[i] <= 0x7E) {
    // Set only without intermediates, so that ESC ( 7 is not taken for ESC 7.
    if (i == at + 1) sequence.final_byte = text[i];
    ++i;
  }
  sequence.length = i - at;
  return sequence;
}

}  // namespace talvorin
