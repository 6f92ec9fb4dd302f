#ifndef TALVORIN_DATABASE_FIELD_CODEC_H_
#define TALVORIN_DATABASE_FIELD_CODEC_H_

#include <cstdint>
#include <string_view>

#include "database/conference_record.h"
#include "text/bytes.h"
#include "text/text.h"

namespace talvorin {

// How a field's working value and its bytes in a record turn into each
// other: the one place for both directions.

// The working value of a character field; nullptr for the two number fields.
Text* text_value(ConferenceRecord& record, Field field);
const Text* text_value(const ConferenceRecord& record, Field field);

// The number right-aligned in width bytes at out, blanks in front; false,
// with out left as it was, when its digits and sign need more than width.
// Inline: the build writes two numbers a record.
inline bool encode_number(int32_t number, uint8_t width, uint8_t* out) {
  char digits[kMostDecimalChars];
  const auto length = static_cast<std::size_t>(put_decimal(digits, number) - digits);
  if (length > width) return false;
  for (std::size_t i = 0; i < width - length; ++i) out[i] = ' ';
  for (std::size_t i = 0; i < length; ++i) out[width - length + i] = digits[i];
  return true;
}

// Writes the field's working value into its width bytes at out: characters
// left-aligned and blank-filled, numbers right-aligned. A number too wide for
// the field raises 297 and leaves out as it was.
void encode_field(const ConferenceRecord& record, Field field, uint8_t* out);

// A character field's width bytes read as a text: those before the first NUL.
inline std::string_view decode_text(const uint8_t* in, uint8_t width) {
  return std::string_view(reinterpret_cast<const char*>(in), nul_at(in, width));
}

// A number field's width bytes read as text_to_number reads their text,
// kept in 16 bits. The reading stops at a NUL as at any other byte that is
// no blank, sign or digit, so the bytes are not cut at one first.
inline uint16_t decode_number(const uint8_t* in, uint8_t width) {
  return static_cast<uint16_t>(
      number_in(std::string_view(reinterpret_cast<const char*>(in), width)));
}

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_FIELD_CODEC_H_
