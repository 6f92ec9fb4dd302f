#include "database/stored_record.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

// The search by words against the library's, for every width a field may
// have and a NUL at each place or none, the bytes around it a high-bit
// byte, 01h and blanks (which the word test could take for NUL).
TEST(StoredRecordTest, FirstNulAgreesWithTheLibrarySearch) {
  for (std::size_t width = 1; width <= 40; ++width) {
    for (std::size_t nul = 0; nul <= width; ++nul) {
      for (char filler : {' ', '\x01', '\x80', '\xFF'}) {
        std::string bytes(width, filler);
        if (nul < width) bytes[nul] = '\0';
        if (nul + 1 < width) bytes[nul + 1] = '\0';  // a second NUL changes nothing
        const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
        ASSERT_EQ(first_nul(in, width), bytes.find('\0') == std::string::npos ? width : nul)
            << "width " << width << ", NUL at " << nul;
      }
    }
  }
}

// Each field read where it lies is what decode_field makes of it.
TEST(StoredRecordTest, FieldsReadAsDecodeFieldReadsThem) {
  FieldOffsets offsets{};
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
    bytes.replace(offsets[static_cast<int>(Field::conf_num)], 5, c[0]);
    bytes.replace(offsets[static_cast<int>(Field::conf_name)], 14, c[1]);
    bytes.replace(offsets[static_cast<int>(Field::echo_mail)], 1, c[2]);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    const StoredRecord stored(in, offsets);
    for (int k = 0; k < kFieldCount; ++k) {
      const auto field = static_cast<Field>(k);
      ConferenceRecord record;
      decode_field(stored.field(field), field, record);
      if (const Text* text = text_value(record, field)) {
        EXPECT_EQ(stored.text(field), text->view()) << field_def(field).name;
      } else {
        const uint16_t expected =
            field == Field::conf_num ? record.conf_num : static_cast<uint16_t>(record.req_sec);
        EXPECT_EQ(stored.number(field), expected) << field_def(field).name;
      }
    }
  }
}

}  // namespace
}  // namespace talvorin
