#include "database/field_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

// Numbers as the table stores them are read directly; every other form must
// read as text_to_number reads it.
TEST(DecodeNumberTest, AgreesWithTextToNumber) {
  const char* cases[] = {"  123", "   -5", "    0", "  -99", "65535", "00012", " 0x1f",   "  12a",
                         "     ", "  1 2", "    -", "   -0", "  +7 ", "-1000", "  9\x01", "\0   5"};
  for (const char* c : cases) {
    std::string bytes(c, 5);
    auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(decode_number(in, 5), static_cast<uint16_t>(text_to_number(Text(bytes))))
        << '"' << bytes << '"';
  }
  EXPECT_EQ(decode_number(reinterpret_cast<const uint8_t*>("  -5"), 4), 0xFFFB);
  EXPECT_EQ(decode_number(reinterpret_cast<const uint8_t*>("65535"), 5), 65535);
}

// Calls check with every field of width bytes drawn from alphabet.
template <typename Check>
void for_each_field(const std::string& alphabet, uint8_t width, Check check) {
  std::string bytes(width, ' ');
  std::size_t combinations = 1;
  for (int i = 0; i < width; ++i) combinations *= alphabet.size();
  for (std::size_t n = 0; n < combinations; ++n) {
    for (std::size_t i = 0, rest = n; i < width; ++i, rest /= alphabet.size()) {
      bytes[i] = alphabet[rest % alphabet.size()];
    }
    check(bytes);
  }
}

// Every field of the number widths over the bytes that matter to the reading
// (blank, tab, signs, digits, the x of 0x, a letter, NUL), through both number
// fields: the widths the table uses take a path of their own, 4 the general
// one.
TEST(DecodeNumberTest, EveryFieldOfTrickyBytesAgreesWithTextToNumber) {
  const std::string alphabet(" \t-+0179xA\0", 11);
  for (uint8_t width : {uint8_t{3}, uint8_t{4}, uint8_t{5}}) {
    for_each_field(alphabet, width, [&](const std::string& bytes) {
      auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
      const auto expected = static_cast<uint16_t>(text_to_number(Text(bytes)));
      ASSERT_EQ(decode_number(in, width), expected) << '"' << bytes << '"';
      ConferenceRecord record;
      if (width == field_def(Field::conf_num).width) {
        decode_field(in, Field::conf_num, record);
        ASSERT_EQ(record.conf_num, expected) << '"' << bytes << '"';
      }
      if (width == field_def(Field::req_sec).width) {
        decode_field(in, Field::req_sec, record);
        ASSERT_EQ(static_cast<uint16_t>(record.req_sec), expected) << '"' << bytes << '"';
      }
    });
  }
}

// The inline reading of the plain form against the general one, over bytes
// next to the digits and the blank (with and without the high bit), for the
// widths that take it.
TEST(DecodeNumberTest, PlainReadingAgreesWithTheGeneralOne) {
  const std::string alphabet(" /0:19\xB0\xA0-\0", 10);
  for (uint8_t width : {uint8_t{3}, uint8_t{5}}) {
    for_each_field(alphabet, width, [&](const std::string& bytes) {
      auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
      ASSERT_EQ(decode_number(in, width), decode_other_number(in, width)) << '"' << bytes << '"';
    });
  }
  uint16_t value = 0;
  EXPECT_TRUE(read_plain_number(reinterpret_cast<const uint8_t*>("99999"), 5, &value));
  EXPECT_EQ(value, static_cast<uint16_t>(99999));
  EXPECT_FALSE(read_plain_number(reinterpret_cast<const uint8_t*>("  -5"), 4, &value));
}

}  // namespace
}  // namespace talvorin
