/*
 * Checks which part of a file the viewer shows and whether the file counts as a display file. Each
 * case passes its bytes to shown_text and is_display_file. The text ends at the first Ctrl-Z, and
 * a NUL rules the file out unless it lies in a SAUCE record after that Ctrl-Z.
 */
#include "viewer/display_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

using namespace std::string_literals;

// A SAUCE record as drawing programs append it: "SAUCE00", text fields and
// binary numbers, 128 bytes in all.
std::string sauce_record() {
  // 7 + 75 + 8 = 90 bytes; the size adds four, and resize fills the last 34 with NULs, which must
  // not make the file a binary one.
  std::string record = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "19960402";
  // The s suffix keeps the two NULs, at which a plain literal would end.
  record += "\x10\x02\x00\x00"s;  // the file's size
  record.resize(128, '\0');
  return record;
}

struct BytesCase {
  const char* what;
  std::string file;
  std::string shown;
  bool display_file;
};

void PrintTo(const BytesCase& c, std::ostream* out) {
  *out << c.what;
}

class DisplayBytesTest : public testing::TestWithParam<BytesCase> {};

TEST_P(DisplayBytesTest, ShownTextAndKind) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(shown_text(c.file), c.shown);
  EXPECT_EQ(is_display_file(c.file), c.display_file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DisplayBytesTest,
    testing::Values(
        BytesCase{"text", "@CLS@\r\nhello\r\n", "@CLS@\r\nhello\r\n", true},
        BytesCase{"empty", "", "", true},
        BytesCase{"Ctrl-Z ends the text", "hello\x1a", "hello", true},
        BytesCase{"what follows a Ctrl-Z is not shown", "hello\x1aworld\x1a", "hello", true},
        BytesCase{"a NUL in the text", "hel\0lo"s, "hel\0lo"s, false},
        BytesCase{"a SAUCE record after the Ctrl-Z", "art\x1a" + sauce_record(), "art", true},
        BytesCase{"a SAUCE record does not excuse a NUL in the text", "a\0rt\x1a"s + sauce_record(),
                  "a\0rt"s, false},
        BytesCase{"NUL bytes after a Ctrl-Z without SAUCE: a binary file",
                  "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "\x89PNG\r\n", false},
        BytesCase{"a CNAMES file", "\x24\x02Main Board\0\0\0"s, "\x24\x02Main Board\0\0\0"s,
                  false}),
    [](const testing::TestParamInfo<BytesCase>& info) {
      // Test names allow only letters, digits and underscores, so the index is used instead of
      // what.
      return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace talvorin
