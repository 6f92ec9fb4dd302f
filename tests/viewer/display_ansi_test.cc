// ANSI's escape sequences on the caller's screen, with the @ codes, each
// case one behaviour of a caller's terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/display_screens.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

// A cell's colours, checked.
struct Colours {
  int row;
  int column;
  // Foreground in the low four bits, 8 of them the bright bit; background in the next three; blink
  // in the top bit. The colours have PC numbers, so SGR 31 (red) is 4 here and SGR 44 (blue) is 1
  // in the upper digit.
  Attribute attribute;
};

struct AnsiCase {
  const char* what;
  // A std::string, since it can hold NUL bytes, as one of the cases does.
  std::string text;
  std::vector<std::string> rows;  // of the last screen, from the top; the rest blank
  std::vector<Colours> colours = {};
  // Only a case whose text completes an earlier screen has to give another number.
  int screens = 1;
};

// GoogleTest finds this overload by the argument's namespace and prints the description for a
// failed case, not the raw bytes of the struct.
void PrintTo(const AnsiCase& c, std::ostream* out) {
  *out << c.what;
}

class AnsiTest : public testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiTest, ShowsWhatACallersTerminalShows) {
  const AnsiCase& c = GetParam();
  const std::vector<Screen> screens = display_screens_of(c.text);
  // Stops the case here on a wrong count, so back() below is not called on an empty vector.
  ASSERT_EQ(static_cast<int>(screens.size()), c.screens);
  const Screen& last = screens.back();
  for (int row = 0; row < kScreenRows; ++row) {
    // Rows past the end of the list are expected to be blank, so text that lands on a wrong row
    // fails even when the listed rows are right.
    const std::string expected = row < static_cast<int>(c.rows.size()) ? c.rows[row] : "";
    EXPECT_EQ(row_text(last, row), expected) << "row " << row + 1;
  }
  for (const Colours& cell : c.colours) {
    // Rows and columns count from 0 in the cases but from 1 in the message, as the escape
    // sequences count them.
    EXPECT_EQ(static_cast<int>(last.at(cell.row, cell.column).attribute), cell.attribute)
        << "row " << cell.row + 1 << ", column " << cell.column + 1;
  }
}

// Joined with + to what follows. Where a case writes \x1b itself before a digit or a letter from a
// to f, the literal has to be split, because a \x escape takes in all the hex digits after it:
// "\x1b" "8b" is ESC, 8, b.
const std::string E = "\x1b[";

// The attributes follow from the bits: 31 gives 0x04, then 1;44 adds bright 0x08 and blue behind
// 0x10, which makes 0x1C. Reverse on 0x1E (yellow on blue) puts blue in front, keeps the bright
// bit there and moves 6 behind, hence 0x69. In the iCE case the stored value still has the top
// bit, 0x97; the record's flag is what makes it a bright background.
INSTANTIATE_TEST_SUITE_P(
    Colours, AnsiTest,
    testing::Values(
        AnsiCase{"SGR colours",
                 E + "31ma" + E + "1;44mb" + E + "0mc",
                 {"abc"},
                 {{0, 0, 0x04}, {0, 1, 0x1C}, {0, 2, 0x07}}},
        AnsiCase{"an empty SGR resets", E + "1;31ma" + E + "mb", {"ab"}, {{0, 1, 0x07}}},
        AnsiCase{"@X and SGR change one state",
                 "@X1Fa" + E + "31mb@X0Ec" + E + "44md",
                 {"abcd"},
                 {{0, 0, 0x1F}, {0, 1, 0x1C}, {0, 2, 0x0E}, {0, 3, 0x1E}}},
        AnsiCase{"bright stays over a colour, 22 ends it",
                 E + "1ma" + E + "32mb" + E + "22mc",
                 {"abc"},
                 {{0, 0, 0x0F}, {0, 1, 0x0A}, {0, 2, 0x02}}},
        AnsiCase{
            "blink and its end", E + "5;31ma" + E + "25mb", {"ab"}, {{0, 0, 0x84}, {0, 1, 0x04}}},
        AnsiCase{"reverse swaps the colours, bright stays in front",
                 E + "1;33;44ma" + E + "7mb" + E + "27mc",
                 {"abc"},
                 {{0, 0, 0x1E}, {0, 1, 0x69}, {0, 2, 0x1E}}},
        AnsiCase{"conceal shows the background's colour",
                 E + "31;42m" + E + "8ma" + E + "28mb",
                 {"ab"},
                 {{0, 0, 0x22}, {0, 1, 0x24}}},
        AnsiCase{"39 and 49: the default colours",
                 E + "1;31;44ma" + E + "39mb" + E + "49mc",
                 {"abc"},
                 {{0, 0, 0x1C}, {0, 1, 0x1F}, {0, 2, 0x0F}}},
        AnsiCase{"90 to 97 bright, 100 to 107 the background without its blink",
                 E + "91ma" + E + "104mb",
                 {"ab"},
                 {{0, 0, 0x0C}, {0, 1, 0x1C}}},
        AnsiCase{"256 colours: the nearest of 16, of 8 behind",
                 E + "38;5;226ma" + E + "38;5;21mb" + E + "48;5;231mc" + E + "38;5;9md",
                 {"abcd"},
                 {{0, 0, 0x0E}, {0, 1, 0x01}, {0, 2, 0x71}, {0, 3, 0x7C}}},
        AnsiCase{"24-bit colours: the nearest of 16",
                 E + "38;2;250;90;90ma" + E + "48;2;0;0;160mb",
                 {"ab"},
                 {{0, 0, 0x0C}, {0, 1, 0x1C}}},
        AnsiCase{"colours with colons", E + "38:5:10ma", {"a"}, {{0, 0, 0x0A}}},
        AnsiCase{"a colour cut short ends the sequence's numbers",
                 E + "38;5m" + "a",
                 {"a"},
                 {{0, 0, 0x07}}},
        AnsiCase{"iCE colours: the blink is a bright background",
                 E + "5;44ma" + E + "0m\x1a" + sauce_record(80, true),
                 {"a"},
                 {{0, 0, 0x97}}}),
    [](const testing::TestParamInfo<AnsiCase>& info) {
      // Test names may hold only letters, digits and underscores, so the descriptions with their
      // blanks and commas cannot serve. The number is the place in the list from 0; a case
      // inserted in the middle renumbers those after it.
      return "Case" + std::to_string(info.index);
    });

// Writing a character moves the cursor on by one, which the relative moves start from: a at row 3,
// column 3 leaves column 4, so up one puts b at row 2, column 4. The 80th character does not wrap
// by itself; the line breaks when another character follows, and so a full line with its CR LF
// takes one row, not two.
INSTANTIATE_TEST_SUITE_P(
    Cursor, AnsiTest,
    testing::Values(
        AnsiCase{"H and f place the cursor", E + "2;5Ha" + E + "1;2fb" + E + "Hc", {"cb", "    a"}},
        AnsiCase{"places off the screen are kept on it",
                 E + "99;99Ha" + E + "0;0Hb",
                 {"b", "", "", "", "",
                  "",  "", "", "", "",
                  "",  "", "", "", "",
                  "",  "", "", "", "",
                  "",  "", "", "", std::string(79, ' ') + "a"}},
        AnsiCase{"up, down, forward, back",
                 E + "3;3Ha" + E + "Ab" + E + "2Bc" + E + "3Cd" + E + "2De",
                 {"", "   b", "  a", "    c  ed"}},
        AnsiCase{"next and previous line", "ab" + E + "2Ec" + E + "Fd", {"ab", "d", "c"}},
        AnsiCase{"column and row", "ab" + E + "6Gc" + E + "3dd", {"ab   c", "", "      d"}},
        AnsiCase{"s and u keep the place",
                 "ab" + E + "s" + E + "5;5Hx" + E + "uc",
                 {"abc", "", "", "", "    x"}},
        AnsiCase{"ESC 7 and 8 keep the colours too",
                 E +
                     "31ma\x1b"
                     "7" +
                     E + "3;1H" + E +
                     "32mx\x1b"
                     "8b",
                 {"ab", "", "x"},
                 {{0, 1, 0x04}}},
        AnsiCase{"a tab goes to the next of every eighth column", "a\tb", {"a       b"}},
        AnsiCase{"CR goes back, LF down at the first column", "abc\rd\ne", {"dbc", "e"}},
        AnsiCase{
            "a line wraps after 80 columns", std::string(81, 'x'), {std::string(80, 'x'), "x"}},
        AnsiCase{"a line of 80 and its line end take one row",
                 std::string(80, 'x') + "\r\ny",
                 {std::string(80, 'x'), "y"}},
        AnsiCase{"a SAUCE width wraps the lines there",
                 std::string(12, 'x') + sauce_record(10, false),
                 {std::string(10, 'x'), "xx"}}),
    [](const testing::TestParamInfo<AnsiCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// After abcdef and three steps back the cursor stands on d. K clears from d on and leaves abc; 1K
// clears up to and including d and leaves ef in place. Cleared cells take the current colours, so
// their attributes are checked as far as column 80. 2J also sends the cursor to the top left,
// where two begins, and @POS:2@ with the cursor already past column 2 moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Erases, AnsiTest,
    testing::Values(
        AnsiCase{"K: to the line's end, in the current colours",
                 "abcdef" + E + "3D" + E + "44m" + E + "K",
                 {"abc"},
                 {{0, 2, 0x07}, {0, 3, 0x17}, {0, 79, 0x17}}},
        AnsiCase{"1K: from the line's start", "abcdef" + E + "3D" + E + "1K", {"    ef"}},
        AnsiCase{"2K: the whole line", "abcdef" + E + "2K", {""}},
        AnsiCase{"J: to the screen's end", "ab\r\ncd\r\nef" + E + "2;2H" + E + "J", {"ab", "c"}},
        AnsiCase{"1J: from the screen's start",
                 "ab\r\ncd\r\nef" + E + "2;1H" + E + "1J",
                 {"", " d", "ef"}},
        AnsiCase{"2J makes a screen of what was written and clears in the colours",
                 "one" + E + "44m" + E + "2Jtwo",
                 {"two"},
                 {{0, 0, 0x17}, {24, 79, 0x17}},
                 2},
        AnsiCase{"2J on an empty screen makes none", E + "2J" + E + "2Ja", {"a"}},
        AnsiCase{"@CLREOL@ clears to the line's end",
                 "abcdef\r@X1Fab@CLREOL@",
                 {"ab"},
                 {{0, 2, 0x1F}, {0, 79, 0x1F}}},
        AnsiCase{"@POS:nn@ writes blanks up to column nn",
                 "ab@X1F@POS:6@c@POS:2@d",
                 {"ab   cd"},
                 {{0, 2, 0x1F}}}),
    [](const testing::TestParamInfo<AnsiCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// Rows 1 to 5 numbered, the cursor then placed.
std::string five_rows() {
  // No line end after the 5, so the cursor stays on row 5 until the case moves it.
  return "1\r\n2\r\n3\r\n4\r\n5";
}

// With rows 2 to 4 as the region, a line feed on row 4 drops the 2, moves 3 and 4 up and leaves 1
// and 5 alone. An inserted line in the same region pushes the 4 out at its lower edge, while
// without a region the 5 simply moves further down. Setting a region sends the cursor to the top
// left of the screen, not of the region, so a lands on row 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, AnsiTest,
    testing::Values(AnsiCase{"a scroll region scrolls only its rows",
                             five_rows() + E + "2;4r" + E + "4;1H\nx",
                             {"1", "3", "4", "x", "5"}},
                    AnsiCase{"the region set puts the cursor at the top left", E + "2;4ra", {"a"}},
                    AnsiCase{"a region of one row is the whole screen",
                             five_rows() + E + "3;3r" + E + "Ha",
                             {"a", "2", "3", "4", "5"}},
                    AnsiCase{"insert line: the rows below move down",
                             five_rows() + E + "2;1H" + E + "2Lx",
                             {"1", "x", "", "2", "3", "4", "5"}},
                    AnsiCase{"delete line: the rows below move up",
                             five_rows() + E + "2;1H" + E + "2M",
                             {"1", "4", "5"}},
                    AnsiCase{"lines within the region only",
                             five_rows() + E + "2;4r" + E + "2;1H" + E + "L",
                             {"1", "", "2", "3", "5"}}),
    [](const testing::TestParamInfo<AnsiCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// Letters around each sequence show that it was swallowed whole and that nothing after it went
// with it. The line end that cuts a sequence short still counts, so ab is on row 2. The row number
// too long for an int ends on the last row, with column 5 still read. The NUL case passes its
// length, 6, because the string would otherwise end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Consumed, AnsiTest,
    testing::Values(
        AnsiCase{"private modes show nothing", E + "?7h" + E + "?25la" + E + "=5hb", {"ab"}},
        AnsiCase{
            "sequences not carried out show nothing", E + "5na" + E + "2 qb" + E + "3Jc", {"abc"}},
        AnsiCase{"a title string to BEL or ESC \\",
                 "\x1b]0;title\x07"
                 "a\x1b]2;t\x1b\\b",
                 {"ab"}},
        AnsiCase{"ESC and one byte",
                 "\x1b(Ba\x1b"
                 "cb\x1b=c",
                 {"abc"}},
        AnsiCase{"a sequence cut short by a line end", E + "1;2\r\nab", {"", "ab"}},
        AnsiCase{"ESC at the end", "ab\x1b", {"ab"}},
        AnsiCase{"long numbers",
                 E + "99999999999999999;5Ha",
                 {"", "", "", "", "", "", "", "", "", "", "", "",     "",
                  "", "", "", "", "", "", "", "", "", "", "", "    a"}},
        AnsiCase{"NUL bytes show nothing", std::string("a\0b\0\0c", 6), {"abc"}},
        AnsiCase{"a SAUCE record amid the text shows nothing",
                 "ab" + sauce_record(80, false) + "cd",
                 {"abcd"}},
        AnsiCase{"its comment block neither",
                 "ab" + sauce_comments(1) + sauce_record(80, false, 1) + "cd",
                 {"abcd"}}),
    [](const testing::TestParamInfo<AnsiCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// Art drawn wider than the caller's screen wraps at 80, and a note says so.
TEST(AnsiWidthTest, WiderThanTheScreenWrapsAtItsEdge) {
  // The record says 132, but 100 characters already pass the edge at 80, which leaves 20 for the
  // second row.
  const std::string art = std::string(100, 'x') + "\x1a" + sauce_record(132, false);
  std::vector<Screen> screens;
  const DisplayReport report =
      read_display("WIDE.ANS", art, DisplayContext{}, [&screens](const Screen& screen) {
        // push_back keeps a copy, so the screens can be checked after read_display has returned.
        screens.push_back(screen);
        return true;
      });
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(row_text(screens[0], 1), std::string(20, 'x'));
  // Compares the whole list, so a further note would fail the test as well as a missing one.
  EXPECT_EQ(report.notes, std::vector<std::string>{
                              "WIDE.ANS was drawn 132 columns wide (its SAUCE record says so); "
                              "the caller's screen of 80 wraps its lines"});
}

}  // namespace
}  // namespace talvorin
