/*
 * Lays out raw record bytes by the widths in kFieldDefs and checks that StoredRecord, given those
 * bytes and the offsets, reads each field as a plain string computation does.
 */
#include "database/stored_record.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

// Each field read where it lies: a text up to its first NUL, a number as
// text_to_number reads that text.
TEST(StoredRecordTest, FieldsReadWhereTheyLie) {
  FieldOffsets offsets{};
  // Byte 0 stays outside the fields, which follow without gaps: a width of 5 at 1 puts the next at
  // 6. After the loop, at is the record length.
  uint16_t at = 1;
  for (int k = 0; k < kFieldCount; ++k) {
    offsets[k] = at;
    at = static_cast<uint16_t>(at + kFieldDefs[k].width);
  }
  const std::string cases[][3] = {
      // conf_num, conf_name, echo_mail
      {"   12", "Name          ", "\x01"},
      {"00012", std::string("Na\0me         ", 14), std::string(1, '\0')},
      {"  -5 ", std::string("\0ame          ", 14), " "},
      {"99999", "              ", "\xFF"},
  };
  for (const auto& c : cases) {
    std::string bytes(at, ' ');
    // Each replacement is as long as its field, so later offsets still hold.
    bytes.replace(offsets[static_cast<int>(Field::conf_num)], 5, c[0]);
    bytes.replace(offsets[static_cast<int>(Field::conf_name)], 14, c[1]);
    bytes.replace(offsets[static_cast<int>(Field::echo_mail)], 1, c[2]);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    const StoredRecord stored(in, offsets);
    for (int k = 0; k < kFieldCount; ++k) {
      const auto field = static_cast<Field>(k);
      const std::string field_bytes = bytes.substr(offsets[k], kFieldDefs[k].width);
      // Without a NUL, find gives npos and the whole width stays, trailing blanks included.
      const std::string text = field_bytes.substr(0, field_bytes.find('\0'));
      if (kFieldDefs[k].type == 'C') {
        EXPECT_EQ(stored.text(field), text) << field_def(field).name;
      } else {
        // The cast wraps negatives: -5 compares as 65531.
        EXPECT_EQ(stored.number(field), static_cast<uint16_t>(text_to_number(Text(text))))
            << field_def(field).name;
      }
    }
  }
}

}  // namespace
}  // namespace talvorin
