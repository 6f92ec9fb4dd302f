#ifndef TALVORIN_DATABASE_FIELD_CODEC_H_
#define TALVORIN_DATABASE_FIELD_CODEC_H_

#include <cstdint>
#include <string_view>

#include "database/conference_record.h"
#include "database/plain_number.h"
#include "text/text.h"

namespace talvorin {

// The working value of a character field; nullptr for the two number fields.
Text* text_value(ConferenceRecord& record, Field field);
const Text* text_value(const ConferenceRecord& record, Field field);

// Writes the field's working value into its width bytes at out: characters
// left-aligned and blank-filled, numbers right-aligned. A number too wide for
// the field raises 297 and leaves out as it was.
void encode_field(const ConferenceRecord& record, Field field, uint8_t* out);

// Sets the field's working value from its width bytes at in.
void decode_field(const uint8_t* in, Field field, ConferenceRecord& record);

// A number field's bytes read as a number (blanks skipped, sign, digits),
// kept in 16 bits. Inline for the walks; what the plain reading does not
// take goes to decode_other_number.
uint16_t decode_other_number(const uint8_t* in, uint8_t width);
inline uint16_t decode_number(const uint8_t* in, uint8_t width) {
  uint16_t value = 0;
  return read_plain_number(in, width, &value) ? value : decode_other_number(in, width);
}

// The working value with no current record: empty text, 0.
void clear_field(Field field, ConferenceRecord& record);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_FIELD_CODEC_H_
