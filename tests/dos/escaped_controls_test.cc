/*
 * Checks that control bytes come out as visible text, ESC as \e and the others as \x with two hex
 * digits, while tabs, backslashes, code page 437 letters and whole UTF-8 characters pass
 * unchanged.
 */
#include "dos/escaped_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

TEST(EscapedControlsTest, ControlBytesAreWrittenOutAndTheRestStays) {
  struct Case {
    const char* title;
    std::string bytes;
    std::string shown;
  };
  // Literals are split where a hex digit follows a hex escape, since "\x9b1" would be read as one
  // escape. In the cut character E2h stays as a letter above 9Fh, but 82h, no longer part of a
  // character, is written out.
  const Case cases[] = {
      {"a terminal's title and clear", "C:\\PCB\\\x1b]2;owned\x07\x1b[2J",
       "C:\\PCB\\\\e]2;owned\\x07\\e[2J"},
      {"line ends, NUL-free controls and DEL", "a\r\nb\x01\x1f\x7f", "a\\x0d\\x0ab\\x01\\x1f\\x7f"},
      {"a tab and backslashes stay", "C:\\PCB\tX", "C:\\PCB\tX"},
      {"lone bytes 80h to 9Fh (CSI among them)",
       "\x80\x9b"
       "1m\x9f",
       "\\x80\\x9b1m\\x9f"},
      {"code page 437 letters above 9Fh stay", "\xa0\xc9\xcd\xbb", "\xa0\xc9\xcd\xbb"},
      {"UTF-8 of a host path stays, 9Fh inside it too",
       "/home/Gr\xc3\x9f"
       "e/\xe2\x82\xac",
       "/home/Gr\xc3\x9f"
       "e/\xe2\x82\xac"},
      {"a C1 control in UTF-8",
       "a\xc2\x9b"
       "2J",
       "a\\xc2\\x9b2J"},
      {"a cut UTF-8 character at the end", "x\xe2\x82", "x\xe2\\x82"},
      {"a lead byte before a line end", "\xc2\n", "\xc2\\x0a"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escaped_controls(c.bytes), c.shown) << c.title;
  }
}

}  // namespace
}  // namespace talvorin
