/*
 * Turns display text into screens and checks their characters, colours, cursor and number. A table
 * of short texts covers the @ codes by comparing the first row of the last screen, split into runs
 * of one colour. The separate tests cover what needs more rows: wrapping, scrolling, page breaks
 * and clearing. Screens come from screens_of, or from read_screens where the sink itself is under
 * test.
 */
#include "viewer/display_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer_test_util.h"

namespace talvorin {
namespace {

// A run of characters in one colour.
struct Run {
  std::string text;
  Attribute attribute;
  friend bool operator==(const Run&, const Run&) = default;
};

// The colour is written in hex, as the digits of an @X code are: 1f for @X1F.
void PrintTo(const Run& run, std::ostream* out) {
  *out << '"' << run.text << "\" in " << std::hex << static_cast<int>(run.attribute);
}

// The first row of a screen as runs, up to its last character that is not a
// grey blank.
std::vector<Run> first_row(const Screen& screen) {
  // Only grey blanks are trimmed. A blank in another colour differs from Cell{} and stays, so a
  // stray coloured blank at the end of a row fails the comparison.
  int columns = kScreenColumns;
  while (columns > 0 && screen.at(0, columns - 1) == Cell{}) --columns;
  std::vector<Run> runs;
  for (int column = 0; column < columns; ++column) {
    const Cell& cell = screen.at(0, column);
    // A new run begins at the first cell and at each change of colour: "@X4Ea@X07b" gives "a" in
    // 4E, then "b" in 07.
    if (runs.empty() || runs.back().attribute != cell.attribute)
      runs.push_back({"", cell.attribute});
    runs.back().text += static_cast<char>(cell.character);
  }
  return runs;
}

// A std::string, so that tests can join it, cut it and use it as the text of a run.
const std::string kPrompt(kMorePrompt);

struct CodeCase {
  const char* what;
  std::string text;
  std::vector<Run> last_screen_row;  // the first row of the last screen
  // More than 1 only where a code ends a screen with further text behind it.
  int screens = 1;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
  *out << c.what;
}

class CodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(CodeTest, ShowsWhatTheBoardShows) {
  const CodeCase& c = GetParam();
  const std::vector<Screen> screens = screens_of(c.text);
  // Fatal, so that back() below is not called on an empty list.
  ASSERT_EQ(static_cast<int>(screens.size()), c.screens);
  EXPECT_EQ(first_row(screens.back()), c.last_screen_row);
}

// Tab stops lie at columns 0, 8, 16 and so on: in "a\tb\tc" the b lands in column 8 and the c in
// column 16, with 7 blanks before each. After a@MORE@ the screen with the prompt has already been
// handed over, so the @CLS@ that follows with nothing new written adds no screen, and the b makes
// the second.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeTest,
    testing::Values(
        CodeCase{"plain text", "Hello", {{"Hello", 0x07}}},
        CodeCase{"colour", "@X1Fab", {{"ab", 0x1F}}},
        CodeCase{"colour, hex digits in lower case", "@X1fab", {{"ab", 0x1F}}},
        CodeCase{"colour back to grey", "@X4Ea@X07b", {{"a", 0x4E}, {"b", 0x07}}},
        CodeCase{"bright foreground", "@X0Ea", {{"a", 0x0E}}},
        CodeCase{"blinking background", "@X8Fa@XF0b", {{"a", 0x8F}, {"b", 0xF0}}},
        CodeCase{"black on black", "@X00a", {{"a", 0x00}}},
        CodeCase{"@x in lower case is text", "@x1Fab", {{"@x1Fab", 0x07}}},
        CodeCase{"a background that is no hex digit", "@XG1ab", {{"@XG1ab", 0x07}}},
        CodeCase{"a foreground that is no hex digit", "@X1Gab", {{"@X1Gab", 0x07}}},
        CodeCase{"one digit at the end", "ab@X1", {{"ab@X1", 0x07}}},
        CodeCase{"no digit at the end", "ab@X", {{"ab@X", 0x07}}},
        CodeCase{"an @ before a code", "@@X0Ea", {{"@", 0x07}, {"a", 0x0E}}},
        CodeCase{"a broken code before a code", "@X@X0Ea", {{"@X", 0x07}, {"a", 0x0E}}},
        CodeCase{"@ alone", "a@b@", {{"a@b@", 0x07}}},
        CodeCase{"page breaks off and on show nothing", "a@POFF@b@PON@c", {{"abc", 0x07}}},
        CodeCase{"@POF@ is text", "a@POF@b", {{"a@POF@b", 0x07}}},
        CodeCase{"@PONY@ is text", "a@PONY@", {{"a@PONY@", 0x07}}},
        CodeCase{"@cls@ in lower case is text", "@cls@a", {{"@cls@a", 0x07}}},
        CodeCase{"@CLS without its end is text", "@CLSa", {{"@CLSa", 0x07}}},
        CodeCase{"@MORE without its end is text", "a@MORE", {{"a@MORE", 0x07}}},
        CodeCase{"@CLS@ makes a screen of what was written", "a@CLS@b", {{"b", 0x07}}, 2},
        CodeCase{"@CLS@ on an empty screen makes none", "\r\n@CLS@@CLS@b", {{"b", 0x07}}},
        CodeCase{"@CLS@ alone: one blank screen", "@CLS@", {}},
        CodeCase{"@MORE@ ends a screen; the text goes on where the prompt stood",
                 "a@MORE@b",
                 {{"ab", 0x07}},
                 2},
        CodeCase{"@MORE@ at the end: its screen is the last",
                 "a@MORE@",
                 {{"a", 0x07}, {kPrompt, kPromptAttribute}}},
        CodeCase{"@MORE@ then @CLS@ make one screen", "a@MORE@\r\n@CLS@b", {{"b", 0x07}}, 2},
        CodeCase{"the colour stays over a prompt", "@X1Fa@MORE@b", {{"ab", 0x1F}}, 2},
        CodeCase{"CR goes back to the first column", "abc\rX", {{"Xbc", 0x07}}},
        CodeCase{"a tab goes to the next of every eighth column",
                 "a\tb\tc",
                 {{"a       b       c", 0x07}}},
        CodeCase{"an empty file: one blank screen", "", {}},
        CodeCase{"control bytes are glyphs", "\x01\x1a\x7f", {{"\x01\x1a\x7f", 0x07}}}),
    [](const testing::TestParamInfo<CodeCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// Numbered lines from first to last, each with its line end, so the cursor is left on the row
// below the last one. Without page breaks the text begins with @POFF@.
std::string lines(int first, int last, bool page_breaks = true) {
  std::string text = page_breaks ? "" : "@POFF@";
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// The cursor wraps only when a character needs the next row. So 80 characters and a line end take
// one row, with no empty row after them, and the x with its 81 dashes, 82 characters in all,
// leaves 2 for the third row.
TEST(DisplayScreensTest, LineOfEightyCharactersTakesOneRow) {
  const std::vector<Screen> screens =
      screens_of(std::string(80, '=') + "\r\nx" + std::string(81, '-'));
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(row_text(screens[0], 0), std::string(80, '='));
  EXPECT_EQ(row_text(screens[0], 1), "x" + std::string(79, '-'));
  // The 81st character of a row begins the next.
  EXPECT_EQ(row_text(screens[0], 2), "--");
}

TEST(DisplayScreensTest, PageBreaksOffTheTextScrolls) {
  const std::vector<Screen> screens = screens_of(lines(1, 30, false));
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_FALSE(screens[0].at_prompt);
  // The cursor stands on row 25, below line 30.
  EXPECT_EQ(row_text(screens[0], 0), "line 7");
  EXPECT_EQ(row_text(screens[0], 23), "line 30");
  EXPECT_EQ(row_text(screens[0], 24), "");
  EXPECT_EQ(screens[0].cursor_row, 24);
}

TEST(DisplayScreensTest, PageBreaksOnTheBoardStopsAfterTwentyThreeLines) {
  const std::vector<Screen> screens = screens_of(lines(1, 30));
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_TRUE(screens[0].at_prompt);
  EXPECT_EQ(row_text(screens[0], 22), "line 23");
  EXPECT_EQ(row_text(screens[0], 23), kPrompt);
  EXPECT_EQ(screens[0].at(23, 0).attribute, kPromptAttribute);
  EXPECT_EQ(screens[0].cursor_row, 23);
  EXPECT_EQ(screens[0].cursor_column, static_cast<int>(kPrompt.size()));
  // After the key the text goes on at the prompt's place and scrolls.
  EXPECT_FALSE(screens[1].at_prompt);
  EXPECT_EQ(row_text(screens[1], 0), "line 7");
  EXPECT_EQ(row_text(screens[1], 23), "line 30");
}

TEST(DisplayScreensTest, PageBreakOnlyWhenMoreFollows) {
  EXPECT_EQ(screens_of(lines(1, 23)).size(), 1u);
  EXPECT_EQ(screens_of(lines(1, 23) + "x").size(), 2u);
  EXPECT_EQ(screens_of(lines(1, 23) + "@X1F@POFF@").size(), 1u);
  // Turned on again, the board counts from there.
  EXPECT_EQ(screens_of(lines(1, 30, false) + "@PON@" + lines(31, 53)).size(), 1u);
  EXPECT_EQ(screens_of(lines(1, 30, false) + "@PON@" + lines(31, 54)).size(), 2u);
}

// 70 dots leave 10 columns for the prompt. The rest of it is dropped rather than wrapped, and the
// cursor stays in the last column.
TEST(DisplayScreensTest, PromptIsCutAtTheLastColumn) {
  const std::vector<Screen> screens = screens_of(std::string(70, '.') + "@MORE@");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(row_text(screens[0], 0), std::string(70, '.') + kPrompt.substr(0, 10));
  EXPECT_EQ(screens[0].cursor_column, kScreenColumns - 1);
}

TEST(DisplayScreensTest, ClearedScreenStartsAtTheTop) {
  const std::vector<Screen> screens = screens_of("one\r\ntwo\r\n@CLS@\r\nthree");
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(row_text(screens[0], 1), "two");
  EXPECT_FALSE(screens[0].at_prompt);
  // @CLS@'s own line end leaves its first row empty.
  EXPECT_EQ(row_text(screens[1], 0), "");
  EXPECT_EQ(row_text(screens[1], 1), "three");
  EXPECT_EQ(row_text(screens[1], 2), "");
}

// The sink refuses at its second call. That screen still counts, and the one with the c is never
// handed over.
TEST(DisplayScreensTest, SinkStopsTheReading) {
  int handed = 0;
  const int count = read_screens("a@MORE@b@MORE@c", [&handed](const Screen&) {
    ++handed;
    return handed < 2;
  });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(handed, 2);
}

}  // namespace
}  // namespace talvorin
