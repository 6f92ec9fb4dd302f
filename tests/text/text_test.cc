/*
 * Pins down the text functions, mostly with tables of inputs and wanted results that one loop runs
 * through. The rows concentrate on the edges: empty texts, zero and negative counts, positions
 * just past the end, and the lengths 254 and 255, where functions cap, cut or raise. Texts are
 * bytes, so high-bit characters appear throughout to catch signed-char mistakes. Each check prints
 * its inputs, so a failing row can be found from the message.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text/run_time_error.h"

namespace talvorin {
namespace {

// The view carries its own length, so a NUL inside the bytes reaches Text instead of ending the
// literal early.
Text bytes(std::string_view v) {
  return Text(v);
}
// Text holds at most 255 characters, so a larger n gives a text of 255.
Text repeated(char c, std::size_t n) {
  return Text(std::string(n, c));
}

TEST(TextTest, StopsAtNulAndAtCapacity) {
  // The explicit length 5 puts the NUL and "cd" into the view; without it the view would end at
  // "ab" and the check would prove nothing.
  EXPECT_EQ(bytes(std::string_view("ab\0cd", 5)).str(), "ab");
  EXPECT_EQ(repeated('x', 300).length(), 255u);
  EXPECT_EQ(Text(static_cast<const char*>(nullptr)).length(), 0u);
  // Bytes above 127 are characters like any other.
  EXPECT_EQ(bytes("\xC4\xB3\xFF").length(), 3u);
}

// Short texts are searched for their NUL eight bytes at a time, the last
// eight overlapping: every length up to past that path's end, with a NUL at
// every place, high bytes and bytes just above NUL around it (which a word's
// test for a zero byte may take for one), and a text reused with a longer one
// before it.
TEST(TextTest, TakesTheBytesUpToTheFirstNulAtEveryLengthAndPlace) {
  for (std::size_t length = 0; length <= 70; ++length) {
    // When nul equals length no NUL is written, and the whole source is expected back.
    for (std::size_t nul = 0; nul <= length; ++nul) {
      std::string source(length, '\x01');
      for (std::size_t i = 0; i < length; ++i) {
        // With i at most 69 the value stays below 0x100, so no filler byte becomes a NUL by
        // accident.
        if (i % 3 == 1) source[i] = static_cast<char>(0x80 + i);
      }
      if (nul < length) source[nul] = '\0';
      // A second NUL straight after the first shows that the search reports the first of them.
      if (nul + 1 < length) source[nul + 1] = '\0';
      // 90 characters are more than any source here, so leftovers of the old text would show if
      // assign() did not end the new one properly.
      Text text(std::string(90, 'z'));
      text.assign(source);
      ASSERT_EQ(text.str(), source.substr(0, nul)) << length << " " << nul;
    }
  }
}

TEST(ConcatTest, JoinsUpTo254) {
  EXPECT_EQ(concat(repeated('a', 200), repeated('b', 54)).length(), 254u);
  EXPECT_EQ(concat(Text(), repeated('b', 254)).length(), 254u);
  EXPECT_EQ(concat(bytes("\xC9\xCD"), bytes("ab")).str(),
            "\xC9\xCD"
            "ab");
  EXPECT_EQ((Text("a") + Text("b")).str(), "ab");
}

TEST(ConcatTest, At255RaisesRunTimeError303) {
  struct Case {
    std::size_t a, b;
  };
  // The first four pairs add up to exactly 255, the smallest sum that must raise, including those
  // with one empty side. The last checks a sum of 510.
  for (Case c : {Case{200, 55}, Case{255, 0}, Case{0, 255}, Case{128, 127}, Case{255, 255}}) {
    try {
      concat(repeated('a', c.a), repeated('b', c.b));
      // Reached only when concat() returns, so a missing exception fails the test instead of
      // passing unnoticed.
      ADD_FAILURE() << c.a << " + " << c.b << " did not raise";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number(), 303) << c.a << " + " << c.b;
    }
  }
}

TEST(JoinTest, GivesWhatConcatInTurnGives) {
  const Text colour = "@X0E";
  // No parts at all give an empty text, not an error.
  EXPECT_EQ(join({}).str(), "");
  EXPECT_EQ(join({colour, "(", Text("12"), colour, ")"}).str(), "@X0E(12@X0E)");
  // 200 + 0 + 54 is 254, the longest result allowed; the empty part in the middle adds nothing.
  EXPECT_EQ(join({repeated('a', 200), "", repeated('b', 54)}).length(), 254u);
  // The first two parts make 200, which still fits, so it is the third that crosses the limit: 255
  // with 55, and 400 with 200.
  for (std::size_t b : {55u, 200u}) {
    try {
      join({repeated('a', 100), repeated('a', 100), repeated('b', b)});
      ADD_FAILURE() << "200 + " << b << " did not raise";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number(), 303);
    }
  }
}

TEST(SubstringTest, Table) {
  // Positions count from 1, so start 2 with count 2 takes "bc". A start of 0, below 0 or past the
  // end gives an empty text, and a count beyond the end takes what is left.
  struct Case {
    const char* text;
    int16_t start;
    uint16_t count;
    const char* want;
  } cases[] = {
      {"abcde", 6, 1, ""},          {"abcde", 0, 3, ""},   {"abcde", -1, 3, ""},
      {"abcde", 2, 99, "bcde"},     {"abcde", 2, 0, ""},   {"abcde", 5, 1, "e"},
      {"abcde", 1, 5, "abcde"},     {"abcde", 2, 2, "bc"}, {"", 1, 1, ""},
      {"abcde", 1, 65535, "abcde"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(substring(c.text, c.start, c.count).str(), c.want)
        << c.text << " " << c.start << " " << c.count;
  }
}

TEST(LeftPartTest, CapsAt254) {
  Text long_text = repeated('x', 255);
  // 254 is the cap even when the text and the count are both larger; a count of 255 still loses
  // the last character.
  EXPECT_EQ(left_part(long_text, 300).length(), 254u);
  EXPECT_EQ(left_part(long_text, 255).length(), 254u);
  EXPECT_EQ(left_part(long_text, 254).length(), 254u);
  EXPECT_EQ(left_part("abc", 0).str(), "");
  EXPECT_EQ(left_part("abc", -5).str(), "");
  EXPECT_EQ(left_part("abc", 2).str(), "ab");
  EXPECT_EQ(left_part("abc", 10).str(), "abc");
}

TEST(FindTest, Table) {
  // Results are positions from 1, with 0 for not found, and an empty needle counts as not found.
  // Matches may overlap: "aa" in "aaa" is first at 1 and last at 2.
  struct Case {
    const char* needle;
    const char* text;
    int first, last;
  } cases[] = {
      {"", "abc", 0, 0},    {"A", "ABA", 1, 3},    {"A", "", 0, 0},       {"", "", 0, 0},
      {"x", "abc", 0, 0},   {"abcd", "abc", 0, 0}, {"bc", "abcbc", 2, 4}, {"aa", "aaa", 1, 2},
      {"abc", "abc", 1, 1}, {"a", "A", 0, 0},  // letter case counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_text(c.needle, c.text), c.first) << c.needle << " in " << c.text;
    EXPECT_EQ(find_last(c.needle, c.text), c.last) << c.needle << " in " << c.text;
  }
}

TEST(ToUpperTest, OnlyAsciiLetters) {
  // The characters ` { @ [ stand directly beside the letter ranges, so a range check that is off
  // by one changes them.
  EXPECT_EQ(to_upper("az AZ 09 `{@[").str(), "AZ AZ 09 `{@[");
  // Code page 437 letters such as 0x81 and 0xE1 stay as they are.
  EXPECT_EQ(to_upper("\x81\xE1x").str(), "\x81\xE1X");
}

TEST(TrimTest, BlanksAgainstTabs) {
  // trim_left drops blanks and tabs, while trim_right drops blanks only. all_trim does both, so
  // "\tA\t" keeps its last tab. trimmed_length is the length of trim_right's result: " \t " gives
  // 2.
  struct Case {
    const char* text;
    const char* left;
    const char* right;
    const char* all;
    int trimmed_length;
  } cases[] = {
      {"\t abc", "abc", "\t abc", "abc", 5},
      {"abc \t", "abc \t", "abc \t", "abc \t", 5},
      {"\tA\t", "A\t", "\tA\t", "A\t", 3},
      {"  a b  ", "a b  ", "  a b", "a b", 5},
      {"   ", "", "", "", 0},
      {"", "", "", "", 0},
      {"\t", "", "\t", "", 1},
      {" \t ", "", " \t", "", 2},
      // Blanks at the end are dropped eight at a time, as a file list's are.
      {"DIR.LST                          ", "DIR.LST                          ", "DIR.LST",
       "DIR.LST", 7},
      {"x\t              ", "x\t              ", "x\t", "x\t", 2},
      {"abcdefgh        ", "abcdefgh        ", "abcdefgh", "abcdefgh", 8},
      {"                ", "", "", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_left(c.text).str(), c.left) << '"' << c.text << '"';
    EXPECT_EQ(trim_right(c.text).str(), c.right) << '"' << c.text << '"';
    EXPECT_EQ(all_trim(c.text).str(), c.all) << '"' << c.text << '"';
    EXPECT_EQ(trimmed_length(c.text), c.trimmed_length) << '"' << c.text << '"';
  }
}

TEST(LengthTest, CountsBytes) {
  EXPECT_EQ(text_length(""), 0);
  // High-bit bytes count one each, and the blank at the end is counted as well.
  EXPECT_EQ(text_length("\xC4\xC4 "), 3);
  EXPECT_EQ(text_length(repeated('x', 255)), 255);
}

TEST(SpacesTest, Table) {
  EXPECT_EQ(spaces(0).str(), "");
  EXPECT_EQ(spaces(3).str(), "   ");
  EXPECT_EQ(spaces(255).str(), std::string(255, ' '));
  // A count above 255 is cut to the capacity, and a negative one gives no blanks.
  EXPECT_EQ(spaces(300).length(), 255u);
  EXPECT_EQ(spaces(-1).str(), "");
}

TEST(RepeatTextTest, WholeRepetitionsOnly) {
  // The result is the largest whole number of copies that fits 255, up to n. For length 4, 64
  // copies would be 256, so 63 are made and the length is 252.
  struct Case {
    std::size_t length;
    int n;
    std::size_t want;
  } cases[] = {
      {3, 100, 255},                 // 85 repetitions
      {1, 300, 255}, {2, 200, 254},  // 127 whole repetitions, not a half one
      {4, 64, 252},  {255, 2, 255}, {3, 2, 6}, {3, 0, 0}, {3, -1, 0}, {0, 10, 0},
  };
  for (const Case& c : cases) {
    Text got = repeat_text(repeated('z', c.length), c.n);
    EXPECT_EQ(got.length(), c.want) << c.length << " x " << c.n;
  }
  EXPECT_EQ(repeat_text("ab", 3).str(), "ababab");
}

TEST(CenterTextTest, Table) {
  // An odd blank goes to the right: "abc" in 8 leaves 5 blanks, 2 before and 3 after. A text wider
  // than the field keeps its first characters.
  struct Case {
    const char* text;
    int width;
    const char* want;
  } cases[] = {
      {"abc", 8, "  abc   "}, {"abc", 7, "  abc  "}, {"abc", 4, "abc "}, {"abc", 3, "abc"},
      {"abcdef", 3, "abc"},   {"abc", 0, ""},        {"", 3, "   "},     {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(center_text(c.text, c.width).str(), c.want) << c.text << " in " << c.width;
  }
  EXPECT_EQ(center_text("a", 255).length(), 255u);
}

TEST(PadToWidthTest, Table) {
  // The padding character is the low 8 bits of code: 0x141 becomes 0x41, which is "A". A width
  // below the text's length cuts the text.
  struct Case {
    const char* text;
    int width;
    int code;
    const char* want;
  } cases[] = {
      {"abc", 6, 196, "abc\xC4\xC4\xC4"},
      {"abc", 2, 196, "ab"},
      {"abc", 3, 196, "abc"},
      {"", 2, ' ', "  "},
      {"abc", 6, 0, "abc"},    // char_of(0) is empty: nothing to pad with
      {"abc", 6, 256, "abc"},  // low 8 bits are 0
      {"abc", 5, 0x141, "abcAA"},
      {"abc", 0, '.', ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pad_to_width(c.text, c.width, c.code).str(), c.want)
        << c.text << " " << c.width << " " << c.code;
  }
  EXPECT_EQ(pad_to_width("", 255, '-').length(), 255u);
}

TEST(JustifyTest, Table) {
  // The text is trimmed with all_trim first, then cut to the width, then filled: " 12 " becomes
  // "12" and gets 3 blanks for width 5.
  struct Case {
    const char* text;
    int width;
    const char* left;
    const char* right;
  } cases[] = {
      {" 12 ", 5, "12   ", "   12"},
      {"\t12\t", 5, "12\t  ", "  12\t"},  // all_trim keeps a trailing tab
      {"abcdef", 3, "abc", "abc"},
      {"abc", 3, "abc", "abc"},
      {"", 2, "  ", "  "},
      {"abc", 0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(left_justify(c.text, c.width).str(), c.left) << '"' << c.text << '"';
    EXPECT_EQ(right_justify(c.text, c.width).str(), c.right) << '"' << c.text << '"';
  }
  // left_part keeps 254 characters; the blanks fill the width.
  Text full = repeated('x', 255);
  EXPECT_EQ(left_justify(full, 255).str(), std::string(254, 'x') + " ");
  EXPECT_EQ(right_justify(full, 255).str(), " " + std::string(254, 'x'));
  // A width of 300 acts as 255, so two characters leave 253 blanks.
  EXPECT_EQ(right_justify("ab", 300).str(), std::string(253, ' ') + "ab");
  EXPECT_EQ(left_justify("ab", 300).str(), "ab" + std::string(253, ' '));
}

TEST(ReplacePartTest, Table) {
  // start counts from 1: from "abcdef", start 3 and count 2 take out "cd" and put "XY" in its
  // place. A start beyond the end appends the insertion directly, without filling the gap with
  // blanks.
  struct Case {
    const char* text;
    int start, count;
    const char* insertion;
    const char* want;
  } cases[] = {
      {"   ", 1, 1, "E", "E  "},          {"abcdef", 3, 2, "XY", "abXYef"},
      {"abcdef", 3, 0, "XY", "abXYcdef"},  // count 0 inserts
      {"abcdef", 3, 2, "", "abef"},        // empty insertion deletes
      {"abc", 6, 1, "X", "abcX"},          // text ends before start
      {"abc", 4, 1, "X", "abcX"},          // start just past the end
      {"abcdef", 5, 10, "X", "abcdX"},     // text ends within the count
      {"abcdef", 5, 2, "X", "abcdX"},      // count reaches the end exactly
      {"abcdef", 1, 6, "", ""},           {"", 1, 1, "X", "X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replace_part(c.text, c.start, c.count, c.insertion).str(), c.want)
        << c.text << " " << c.start << " " << c.count << " " << c.insertion;
  }
}

TEST(CharCodeTest, Table) {
  // Only the low 8 bits count, so -1 gives 0xFF. When they are 0 the result is empty, because a
  // NUL ends a text.
  struct Case {
    int code;
    const char* want;
  } cases[] = {
      {65, "A"}, {0, ""}, {256, ""}, {0x141, "A"}, {255, "\xFF"}, {196, "\xC4"}, {-1, "\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(char_of(c.code).str(), c.want) << c.code;
  // code_of looks at the first byte alone, and an empty text gives 0.
  EXPECT_EQ(code_of(""), 0);
  EXPECT_EQ(code_of("AB"), 65);
  EXPECT_EQ(code_of("\xC4"), 196);  // unsigned, not -60
}

TEST(TextToNumberTest, Table) {
  // The order of the rows' parts matters: blanks, then a leading 0 or 0x, then a sign, then digits
  // up to the first character that is none. Overflow keeps the low 32 bits: 4294967297 is 2^32 + 1
  // and gives 1.
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"  -12a", -12},
      {"   ", 0},
      {"", 0},
      {"- 0", 0},
      {"-", 0},
      {"0x1f", 31},
      {"0X1F", 0},  // upper-case X is no hex prefix; the 0 is the number
      {"0x1F", 1},  // upper-case F is no hex digit
      {"0xff", 255},
      {"0x", 0},
      {"0xg", 0},
      {"0x-1f", -31},  // the sign follows the prefix
      {"0-5", -5},     // a leading 0 is consumed before the sign
      {"007", 7},
      {"+42", 42},
      {"+-5", 0},
      {"\t5", 0},  // only blanks are skipped
      {" 5 6", 5},
      {"65535", 65535},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MIN},  // 32-bit wrap
      {"4294967296", 0},
      {"4294967297", 1},
      {"-2147483648", INT32_MIN},
      {"0xffffffff", -1},
      {"0x100000001", 1},
      {"12abc", 12},
      {"1a", 1},  // a to f are hex digits only after 0x
  };
  for (const Case& c : cases) EXPECT_EQ(text_to_number(c.text), c.want) << '"' << c.text << '"';
}

TEST(NumberToTextTest, Table) {
  // INT32_MIN is the edge case, since its positive value does not fit in 32 bits and plain
  // negation would overflow.
  struct Case {
    int32_t number;
    const char* want;
  } cases[] = {
      {0, "0"},
      {-7, "-7"},
      {80, "80"},
      {65535, "65535"},
      {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_to_text(c.number).str(), c.want) << c.number;
}

TEST(TextEqualsTest, Table) {
  // Blanks at the end are ignored, but tabs and leading blanks count. The sides are not alike: an
  // empty left differs from a right of one blank, while a blank left equals an empty right.
  // Swapping the arguments can therefore change the result.
  struct Case {
    const char* left;
    const char* right;
    bool want;
  } cases[] = {
      {"A  ", "A", true},  {"A", "A  ", true},      {"", " ", false},    {" ", "", true},
      {"AB", "A", false},  {"A", "AB", false},      {"", "", true},      {"", "A", false},
      {"a", "A", false},   {"AB", "AC", false},     {"A\t", "A", false}, {"A", "A\t", false},
      {"A B", "A", false}, {"A", "A B", false},     {"   ", "", true},   {"NUMBER", "NUMBER", true},
      {" A", "A", false},  {"\xC4 ", "\xC4", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_equals(c.left, c.right), c.want)
        << '"' << c.left << "\" vs \"" << c.right << '"';
  }
}

}  // namespace
}  // namespace talvorin
