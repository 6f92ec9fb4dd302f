#ifndef TALVORIN_DATABASE_STORED_RECORD_H_
#define TALVORIN_DATABASE_STORED_RECORD_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "database/conference_record.h"
#include "database/dbf_header.h"
#include "database/field_codec.h"

namespace talvorin {

// Where the first NUL of width bytes lies, width for none. A vector or a
// word at a time, the last one overlapping the one before: a field is 1 to
// 33 bytes, fewer than the library's search pays off for. The lowest byte
// the word test flags is the first NUL; bytes above it may be flagged
// falsely, bytes below never.
inline std::size_t first_nul(const uint8_t* bytes, std::size_t width) {
  constexpr std::size_t kWord = 8;
  if (std::endian::native != std::endian::little || width < kWord) {
    const void* nul = std::memchr(bytes, '\0', width);
    return nul == nullptr ? width
                          : static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - bytes);
  }
#if defined(__SSE2__)
  // A file list's 33 bytes in three vectors instead of five words.
  constexpr std::size_t kVector = 16;
  for (std::size_t at = 0; width >= kVector; at = std::min(at + kVector, width - kVector)) {
    const __m128i vector = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(vector, _mm_setzero_si128()));
    if (nuls != 0) return at + static_cast<std::size_t>(std::countr_zero(unsigned(nuls)));
    if (at + kVector >= width) return width;
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (std::size_t at = 0;; at = std::min(at + kWord, width - kWord)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + at, kWord);
    const uint64_t flagged = (word - kOnes) & ~word & kHighBits;
    if (flagged != 0) return at + static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
    if (at + kWord >= width) return width;
  }
}

// One record of a walk as the table holds it. A field is read where it lies
// when it is asked for: a walk reads only the fields its visit uses, and
// copies none of them.
class StoredRecord {
 public:
  StoredRecord(const uint8_t* bytes, const FieldOffsets& offsets)
      : bytes_(bytes), offsets_(&offsets) {}

  // The field's field_def(field).width bytes.
  const uint8_t* field(Field field) const { return bytes_ + (*offsets_)[static_cast<int>(field)]; }
  // A number field as load_fields reads it: conf_num, or req_sec's 16 bits.
  uint16_t number(Field field) const {
    return decode_number(this->field(field), field_def(field).width);
  }
  // A character field as load_fields reads it, seen where it lies: the
  // bytes up to the first NUL.
  std::string_view text(Field field) const {
    const uint8_t* bytes = this->field(field);
    const std::size_t width = field_def(field).width;
    // The flag fields are one byte.
    const std::size_t length = width == 1 ? bytes[0] != '\0' : first_nul(bytes, width);
    return std::string_view(reinterpret_cast<const char*>(bytes), length);
  }

 private:
  const uint8_t* bytes_;
  const FieldOffsets* offsets_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_STORED_RECORD_H_
