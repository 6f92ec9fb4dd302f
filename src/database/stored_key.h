#ifndef TALVORIN_DATABASE_STORED_KEY_H_
#define TALVORIN_DATABASE_STORED_KEY_H_

#include <cstdint>
#include <cstring>

#include "database/conference_record.h"
#include "database/field_codec.h"

namespace talvorin {

// Whether an index key is the key of a record, compared where the record
// holds the field. Inline: a walk checks every record it reaches.

// Eight bytes with a-z upper-cased, as the name key has them: a byte is a
// lower-case letter when its low seven bits lie in 'a'..'z' and its high bit
// is clear. No sum below carries into the next byte.
inline uint64_t upper_cased_word(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  const uint64_t low7 = bytes & ~kHighBits;
  const uint64_t from_a = low7 + kOnes * (0x80 - 'a');
  const uint64_t beyond_z = low7 + kOnes * (0x80 - 'z' - 1);
  const uint64_t lower = from_a & ~beyond_z & ~bytes & kHighBits;
  return bytes ^ (lower >> 2);  // 0x80 >> 2 is the case bit 0x20
}

inline uint64_t word_at(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The 2-byte key, high byte first, against conf_num's field.
inline bool is_number_key_of(const uint8_t* key, const uint8_t* field) {
  const uint16_t number = decode_number(field, field_def(Field::conf_num).width);
  return key[0] == number >> 8 && key[1] == (number & 0xFF);
}

// The 15-byte key against conf_name's field: its 14 bytes as two words that
// overlap, then the blank.
inline bool is_name_key_of(const uint8_t* key, const uint8_t* field) {
  static_assert(kFieldDefs[static_cast<int>(Field::conf_name)].width == 14);
  return upper_cased_word(word_at(field)) == word_at(key) &&
         upper_cased_word(word_at(field + 6)) == word_at(key + 6) && key[14] == ' ';
}

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_STORED_KEY_H_
