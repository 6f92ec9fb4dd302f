/*
 * Checks which bytes of a display file are its text and what a SAUCE record behind them says of
 * it. Each case is a whole file, run through display_text for its text, width and iCE colours,
 * then through shown_text, which is held to a simpler rule.
 */
#include "viewer/display_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer_test_util.h"

namespace talvorin {
namespace {

using namespace std::string_literals;

struct BytesCase {
  const char* what;
  std::string file;
  std::string shown;
  // 0 is what a file without a width in columns reports: one with no record, or a RIPscrip one.
  int width = 0;
  bool ice_colors = false;
};

void PrintTo(const BytesCase& c, std::ostream* out) {
  *out << c.what;
}

class DisplayBytesTest : public testing::TestWithParam<BytesCase> {};

TEST_P(DisplayBytesTest, ShownTextAndWhatItsRecordSays) {
  const BytesCase& c = GetParam();
  const DisplayText shown = display_text(c.file);
  EXPECT_EQ(shown.text, c.shown);
  EXPECT_EQ(shown.width, c.width);
  EXPECT_EQ(shown.ice_colors, c.ice_colors);
  // With no Ctrl-Z, find gives npos and substr keeps the whole file, so here a SAUCE record may
  // remain that display_text takes off.
  EXPECT_EQ(shown_text(c.file), c.file.substr(0, c.file.find('\x1a')));
}

// The s suffix keeps the NUL case whole; a plain literal would end at "hel".
INSTANTIATE_TEST_SUITE_P(
    Files, DisplayBytesTest,
    testing::Values(BytesCase{"text", "@CLS@\r\nhello\r\n", "@CLS@\r\nhello\r\n"},
                    BytesCase{"empty", "", ""},
                    BytesCase{"Ctrl-Z ends the text", "hello\x1a", "hello"},
                    BytesCase{"what follows a Ctrl-Z is not shown", "hello\x1aworld\x1a", "hello"},
                    BytesCase{"NUL bytes are the text's, which the screen skips", "hel\0lo"s,
                              "hel\0lo"s},
                    BytesCase{"a SAUCE record after the Ctrl-Z",
                              "art\x1a" + sauce_record(80, false), "art", 80},
                    BytesCase{"a SAUCE record without a Ctrl-Z", "art" + sauce_record(40, true),
                              "art", 40, true},
                    BytesCase{"its comment block too",
                              "art" + sauce_comments(2) + sauce_record(80, false, 2), "art", 80},
                    BytesCase{"a comment block the record does not count is text",
                              "art" + sauce_comments(1) + sauce_record(80, false),
                              "art" + sauce_comments(1), 80},
                    BytesCase{"a RIPscrip record's width is in pixels",
                              "art" + sauce_record(640, true, 0, 3), "art"},
                    BytesCase{"binary text: its file type is half its width",
                              "art" + sauce_record(0, true, 0, 40, 5), "art", 80, true}),
    [](const testing::TestParamInfo<BytesCase>& info) {
      // Test names allow no blanks or punctuation, so the index names the case and PrintTo gives
      // its description.
      return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace talvorin
