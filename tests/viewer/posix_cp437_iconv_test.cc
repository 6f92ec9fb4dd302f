// The viewer's code page against the C library's own IBM437 table, where
// that table gives characters rather than controls (20h to 7Eh, 80h to FFh).
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "viewer/cp437.h"

namespace talvorin {
namespace {

std::string iconv_utf8(uint8_t byte) {
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  const std::size_t done = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) return "";
  return std::string(out, sizeof out - out_left);
}

TEST(Cp437IconvTest, MatchesTheCLibrary) {
  ASSERT_NE(iconv_utf8('A'), "") << "the C library has no IBM437";
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte == 0x7F) continue;  // a control there, the house glyph on a screen
    EXPECT_EQ(std::string(cp437_utf8(static_cast<uint8_t>(byte))),
              iconv_utf8(static_cast<uint8_t>(byte)))
        << "byte " << std::hex << byte;
  }
}

}  // namespace
}  // namespace talvorin
