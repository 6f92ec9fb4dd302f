#include "text/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace talvorin {
namespace {

// Every width a field may have, a NUL at each place or none, the bytes
// around it a high-bit byte, 01h and blanks; a second NUL changes nothing.
TEST(BytesTest, NulAtFindsTheFirstNul) {
  EXPECT_EQ(nul_at(nullptr, 0), 0u);
  for (std::size_t width = 1; width <= 40; ++width) {
    for (std::size_t nul = 0; nul <= width; ++nul) {
      for (char filler : {' ', '\x01', '\x80', '\xFF'}) {
        std::string bytes(width, filler);
        if (nul < width) bytes[nul] = '\0';
        if (nul + 1 < width) bytes[nul + 1] = '\0';
        ASSERT_EQ(nul_at(bytes.data(), width), nul) << "width " << width << ", NUL at " << nul;
      }
    }
  }
}

TEST(BytesTest, UpperCaseChangesOnlyAToZ) {
  for (int c = 0; c < 256; ++c) {
    const char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c);
    EXPECT_EQ(upper_case(static_cast<char>(c)), expected) << c;
  }
}

// Each byte value at each place of a word, beside neighbours that are
// letters of both cases, high-bit bytes and the bytes next to 'a' and 'z':
// no byte's case may carry into another.
TEST(BytesTest, UpperCaseWordIsUpperCaseOfEachByte) {
  const uint8_t neighbours[] = {'a', 'z', 'A', '`', '{', 0x80, 0xE1, 0xFF, 0x00};
  for (int place = 0; place < 8; ++place) {
    for (int c = 0; c < 256; ++c) {
      for (uint8_t n : neighbours) {
        uint8_t bytes[8];
        std::memset(bytes, n, sizeof bytes);
        bytes[place] = static_cast<uint8_t>(c);
        uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        word = upper_case_word(word);
        uint8_t out[8];
        std::memcpy(out, &word, 8);
        for (int i = 0; i < 8; ++i) {
          ASSERT_EQ(out[i], static_cast<uint8_t>(upper_case(static_cast<char>(bytes[i]))))
              << "place " << place << ", byte " << c << ", neighbour " << int{n};
        }
      }
    }
  }
}

TEST(BytesTest, LittleEndianLoadsAndStores) {
  uint8_t bytes[4] = {};
  store_le32(bytes, 0x12345678);
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(load_le32(bytes), 0x12345678u);
  EXPECT_EQ(load_le16(bytes + 2), 0x1234);
  store_le16(bytes, 0xFFFE);
  EXPECT_EQ(load_le16(bytes), 0xFFFE);
  EXPECT_EQ(load_le32(bytes), 0x1234FFFEu);
}

TEST(BytesTest, PutDecimal) {
  const std::pair<int32_t, const char*> cases[] = {{0, "0"},
                                                   {7, "7"},
                                                   {-1, "-1"},
                                                   {65535, "65535"},
                                                   {INT32_MIN, "-2147483648"},
                                                   {INT32_MAX, "2147483647"}};
  for (const auto& [number, text] : cases) {
    char out[kMostDecimalChars];
    EXPECT_EQ(std::string(out, put_decimal(out, number)), text);
  }
}

}  // namespace
}  // namespace talvorin
