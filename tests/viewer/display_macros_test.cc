// The macros, display controls and line commands of a display file, shown
// to the sample caller on a fixed day.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "viewer/caller_values.h"
#include "viewer/display_screens.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

using namespace std::string_literals;

// The expected dates hang on this day: 01-04-27 09:05 is the clock itself, and 30 days on from
// January 4 is 02-03-27.
const DosClock kNow{2027, 1, 4, 9, 5, 0};

// The screens of a file shown to the sample caller, the files of % lines
// taken from files; what the reading noted, and the moments only a
// terminal shows ("bell", "wait 15").
struct Shown {
  std::vector<Screen> screens;
  std::vector<std::string> notes;
  std::vector<std::string> moments;
};

// Reads file under the name FILE, which is why the expected notes begin with that word. Screens
// and moments are gathered by callbacks while the reading runs; the notes are taken from its
// report at the end.
Shown show(const std::string& file, const std::map<std::string, std::string>& files = {}) {
  // Built once and kept for all calls, since the context holds only a pointer to it.
  static const CallerValues caller = sample_caller(kNow);
  Shown shown;
  DisplayContext context;
  context.caller = &caller;
  // Stands in for the disk: names are looked up in the map exactly as the % line gives them. The
  // error text set here comes back inside a note, as in "%GONE is not shown: cannot open GONE".
  context.load = [&files](std::string_view name, ShownFile* found, std::string* error) {
    const auto it = files.find(std::string(name));
    if (it == files.end()) {
      *error = "cannot open " + std::string(name);
      return false;
    }
    *found = {it->first, it->second};
    return true;
  };
  // Called in the midst of the reading, so row 0 holds only what was written before the bell:
  // "ab@BEEP@c" gives "bell at ab", without the c.
  context.moments = [&shown](const Screen& screen, const Moment& moment) {
    shown.moments.push_back(moment.bell ? "bell at " + row_text(screen, 0)
                                        : "wait " + std::to_string(moment.tenths));
    return true;
  };
  const DisplayReport report = read_display("FILE", file, context, [&shown](const Screen& s) {
    shown.screens.push_back(s);
    return true;
  });
  // The sink never stops the reading, so the count reported must equal the number of screens
  // handed over.
  EXPECT_EQ(report.screens, static_cast<int>(shown.screens.size()));
  shown.notes = report.notes;
  return shown;
}

struct MacroCase {
  const char* what;
  std::string text;
  std::string first_row;  // of the last screen
};

void PrintTo(const MacroCase& c, std::ostream* out) {
  *out << c.what;
}

class MacroTest : public testing::TestWithParam<MacroCase> {};

TEST_P(MacroTest, FilledAsTheBoardFillsThem) {
  const MacroCase& c = GetParam();
  const Shown shown = show(c.text);
  // Must be fatal: the next line reads screens[0]. It also shows that nothing after @HANGUP@ is
  // read, as the @MORE@ there would make a second screen.
  ASSERT_EQ(shown.screens.size(), 1u);
  EXPECT_EQ(row_text(shown.screens[0], 0), c.first_row);
}

// SAMPLE CALLER has 13 characters, so a width of 16 leaves 3 blanks: all behind it by default, 1
// before and 2 after when centred. In "@FOO@X1Fa" the second @ is not used up by the unknown name;
// it begins the colour code @X1F, which leaves "@FOOa" on the screen.
INSTANTIATE_TEST_SUITE_P(
    Values, MacroTest,
    testing::Values(
        MacroCase{"the caller's name", "Hello @USER@!", "Hello SAMPLE CALLER!"},
        MacroCase{"first names", "@FIRST@ @FIRSTU@", "Sample SAMPLE"},
        MacroCase{"the board, its calls and conferences", "@BOARDNAME@ @NUMCALLS@ @NUMCONF@",
                  "Sample Board 12345 9"},
        MacroCase{"date and time from the clock", "@SYSDATE@ @SYSTIME@", "01-04-27 09:05"},
        MacroCase{"the expiry 30 days on", "@EXPDATE@ @EXPDAYS@", "02-03-27 30"},
        MacroCase{"the rest of the caller",
                  "@CITY@|@SECURITY@|@TIMELEFT@|@NUMTIMESON@|@LASTDATEON@|@CONFNAME@",
                  "ANYTOWN, USA|10|60|25|01-03-27|Main Board"},
        MacroCase{"a width pads", "[@USER:16@]", "[SAMPLE CALLER   ]"},
        MacroCase{"centred, the odd blank after", "[@USER:16C@]", "[ SAMPLE CALLER  ]"},
        MacroCase{"right-aligned", "[@EXPDAYS:4R@]", "[  30]"},
        MacroCase{"a value longer than its width is cut", "[@USER:6@]", "[SAMPLE]"},
        MacroCase{"a width without digits is text", "@USER:@", "@USER:@"},
        MacroCase{"macros are capitals", "@user@", "@user@"},
        MacroCase{"a control takes no width", "a@CLS:5@", "a@CLS:5@"},
        MacroCase{"an unknown macro is text, its @ may begin a code", "@FOO@X1Fa", "@FOOa"},
        MacroCase{"flow controls show nothing", "a@QON@@QOFF@@XON@@XOFF@b", "ab"},
        MacroCase{"@HANGUP@ ends the display", "a@HANGUP@b@MORE@c", "a"}),
    [](const testing::TestParamInfo<MacroCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// Each unknown macro is listed once, in the order of its first appearance and with its width, so
// the second @FOO@ adds nothing. @cls@ counts as unknown because of its lower case, while the
// single @ in the last word encloses no name and is left out.
TEST(DisplayMacrosTest, UnknownMacrosAreListedInOneNote) {
  const Shown shown = show("@FOO@ @BAR:3@ @FOO@ @USER@ @cls@ user@example.org");
  EXPECT_EQ(shown.notes,
            std::vector<std::string>{"FILE holds macros that cnfnview does not know, shown as they "
                                     "stand: @FOO@, @BAR:3@ and @cls@"});
  EXPECT_TRUE(show("@USER@ @CLS@").notes.empty());
}

TEST(DisplayMacrosTest, WaitAndPauseStopWithTheMorePrompt) {
  for (const char* macro : {"@WAIT@", "@PAUSE@", "@MORE@"}) {
    SCOPED_TRACE(macro);
    const Shown shown = show("one "s + macro + "two");
    ASSERT_EQ(shown.screens.size(), 2u);
    EXPECT_TRUE(shown.screens[0].at_prompt);
    EXPECT_EQ(row_text(shown.screens[0], 0), "one " + std::string(kMorePrompt));
    // The prompt is gone from the second screen, and "two" stands where it began.
    EXPECT_EQ(row_text(shown.screens[1], 0), "one two");
  }
}

// @DELAY:15@ is handed over as 15 tenths. The R in @DELAY:5R@ makes it no delay at all, so it
// gives no moment and stays in the text.
TEST(DisplayMacrosTest, BellsAndWaitsAreMomentsOfTheTerminal) {
  const Shown shown = show("ab@BEEP@c@DELAY:15@d@DELAY:5R@");
  EXPECT_EQ(shown.moments, (std::vector<std::string>{"bell at ab", "wait 15"}));
  ASSERT_EQ(shown.screens.size(), 1u);
  EXPECT_EQ(row_text(shown.screens[0], 0), "abcd@DELAY:5R@");
}

struct LineCase {
  const char* what;
  std::string text;
  // Compared from the top row down; rows beyond the list are not looked at, so an empty string at
  // the end is what checks that a row is blank.
  std::vector<std::string> rows;
  // Left out, it means that the reading must note nothing.
  std::vector<std::string> notes = {};
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.what;
}

class LineCommandTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineCommandTest, ShownAsTheBoardShowsThem) {
  const LineCase& c = GetParam();
  // The files that % lines can name. INC and ART end their text with a line end, so what follows
  // the % line starts on a new row; NESTED does not need one, being last in its case. SELF writes
  // a row before it names itself, which makes each level countable.
  const std::map<std::string, std::string> files = {
      {"INC", "@X1Finside\r\n"},          {"ART", "art\r\n\x1a" + sauce_record(80, false)},
      {"NESTED", "%INC\r\nnested"},       {"SELF", "x%\r\n%SELF\r\n"},
      {"NOTES", "\r\n!RUN.PPE\r\n@ZAP@"},
  };
  const Shown shown = show(c.text, files);
  ASSERT_EQ(shown.screens.size(), 1u);
  for (std::size_t row = 0; row < c.rows.size(); ++row) {
    EXPECT_EQ(row_text(shown.screens[0], static_cast<int>(row)), c.rows[row]) << row + 1;
  }
  EXPECT_EQ(shown.notes, c.notes);
}

// With CR alone a line ends for the commands, yet the cursor only returns to the first column, so
// "inside" overwrites the "a". In the %SELF case FILE is the first of the 8 levels, which leaves 7
// copies of SELF, each writing one "x%" before the last one's own % line is refused. A program
// note names the file that holds the line, but the note on macros names the outer FILE even for
// @ZAP@ in NOTES.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCommandTest,
    testing::Values(
        LineCase{"! runs a program: not shown, noted",
                 "a\r\n!U:\\PCB\\PPL\\SETACT.PPE Main Menu\r\nb",
                 {"a", "b"},
                 {"FILE line 2 runs U:\\PCB\\PPL\\SETACT.PPE (with Main Menu) for a caller; "
                  "cnfnview runs no program"}},
        LineCase{"lines that end in CR alone",
                 "a\r!RUN.PPE\r%INC\rb",
                 {"inside", "b"},
                 {"FILE line 2 runs RUN.PPE for a caller; cnfnview runs no program"}},
        LineCase{"only in the first column", "a !X\r\n 50% off\r\n", {"a !X", " 50% off"}, {}},
        LineCase{"! or % alone or before a blank is text", "!\r\n% INC\r\n", {"!", "% INC"}, {}},
        LineCase{"% shows the file in the line's place, colours going on",
                 "a\r\n%INC\r\nb",
                 {"a", "inside", "b"}},
        LineCase{"the file's Ctrl-Z and SAUCE record are not shown", "%ART\r\nb", {"art", "b"}},
        LineCase{"files inside one another", "%NESTED\r\n", {"inside", "nested"}},
        LineCase{"a file that cannot be read is noted",
                 "%GONE\r\nb",
                 {"b"},
                 {"FILE line 1: %GONE is not shown: cannot open GONE"}},
        LineCase{"a file that shows itself ends",
                 "%SELF",
                 {"x%", "x%", "x%", "x%", "x%", "x%", "x%", ""},
                 {"SELF line 2: %SELF is not shown: files shown by % lines inside one another go "
                  "no deeper than 8"}},
        LineCase{"the notes of a file name it",
                 "a\r\n%NOTES\r\n",
                 {"a", ""},
                 {"NOTES line 2 runs RUN.PPE for a caller; cnfnview runs no program",
                  "FILE holds macros that cnfnview does not know, shown as they stand: @ZAP@"}}),
    [](const testing::TestParamInfo<LineCase>& info) {
      return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace talvorin
