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

}  // namespace
}  // namespace talvorin
