#include "database/field_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

// A number field reads as text_to_number reads its text.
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
// (blank, tab, signs, digits, the x of 0x, a letter, a high-bit byte, NUL).
TEST(DecodeNumberTest, EveryFieldOfTrickyBytesAgreesWithTextToNumber) {
  const std::string alphabet(" \t-+0179xA\xB0\0", 12);
  for (uint8_t width : {uint8_t{3}, uint8_t{4}, uint8_t{5}}) {
    for_each_field(alphabet, width, [&](const std::string& bytes) {
      auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
      const auto expected = static_cast<uint16_t>(text_to_number(Text(bytes)));
      ASSERT_EQ(decode_number(in, width), expected) << '"' << bytes << '"';
    });
  }
}

TEST(EncodeNumberTest, RightAlignedOrRefused) {
  struct Case {
    int32_t number;
    uint8_t width;
    const char* stored;  // nullptr: does not fit, the bytes stay
  };
  const Case cases[] = {{0, 3, "  0"},      {-99, 3, "-99"},    {999, 3, "999"},
                        {1000, 3, nullptr}, {-100, 3, nullptr}, {65535, 5, "65535"},
                        {7, 5, "    7"},    {-1, 1, nullptr}};
  for (const Case& c : cases) {
    std::string out(c.width, '#');
    const bool fits = encode_number(c.number, c.width, reinterpret_cast<uint8_t*>(out.data()));
    EXPECT_EQ(fits, c.stored != nullptr) << c.number;
    EXPECT_EQ(out, c.stored != nullptr ? std::string(c.stored) : std::string(c.width, '#'))
        << c.number;
  }
}

}  // namespace
}  // namespace talvorin
