/*
 * Checks the exact bytes write_screen puts out for one screen: a @CLS@ line, a five-line heading
 * in a frame 78 characters wide, an empty line, the entries three to a line, another empty line
 * and a three-line footer. The fixture fills the global settings, a test adjusts them before it
 * builds and writes its entries, and a ScratchFile captures the bytes. Entries come from
 * conference records through format_entry where their text matters, and carry just their slot
 * number where their position does. The last two tests break off in the middle of a screen.
 */
#include "display/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "display/display_test_util.h"
#include "display/entry_format.h"
#include "support/fresh_settings.h"
#include "text/run_time_error.h"

namespace talvorin {
namespace {

// The expected bytes are built from the layout's own description, piece by
// piece, not from the program's output.
std::string blanks(int n) {
  // A negative n would turn into a huge unsigned size and make the constructor throw, so n must be
  // zero or more.
  return std::string(n, ' ');
}
std::string times(int n, char c) {
  return std::string(n, c);
}

// An edge has 76 bytes inside and one at either end. Text between two kSide bytes must fill the
// same 76, as the 54 characters of the legend do with 11 blanks on both sides.
const std::string kTopEdge = "\xD5" + times(76, '\xCD') + "\xB8";
const std::string kRule = "\xC3" + times(76, '\xC4') + "\xB4";
const std::string kBottomEdge = "\xD4" + times(76, '\xCD') + "\xBE";
const std::string kSide = "\xB3";
const std::string kLegend = "Legend:  [E] Echoed, [P] Private, [*] Additional Files";

// The length of screen_text plus blanks_after must be 26, so that the inside comes to 1 + 26 + 21
// + 13 + 14 + 1 = 76.
std::string footer(const std::string& screen_text, int blanks_after) {
  return kSide + blanks(1) + screen_text + blanks(blanks_after) + "Available Conferences" +
         blanks(13) + "TALVORIN v.1.4" + blanks(1) + kSide;
}

// The board of the worked example: Harbour Light BBS with three conferences.
const std::string kMainList = "C:\\PCB\\DIR.LST";

// The third argument brings the E flag, and a false fourth one the P. Conferences 0 and 1 name the
// same list, yet the tests expect the asterisk for 0 alone.
std::vector<ConferenceRecord> harbour_light() {
  return {
      make_conference(0, "Main Board", false, true, kMainList),
      make_conference(1, "Support", true, true, kMainList),
      make_conference(2, "Sysops", false, false, ""),
  };
}

ScreenEntries entries_of(const std::vector<ConferenceRecord>& records) {
  ScreenEntries entries;
  for (const ConferenceRecord& record : records) {
    // entry_count is also the index of the next free slot, so the records must not outnumber the
    // slots.
    entries.slots[entries.entry_count++] = format_entry(record, Text(kMainList));
  }
  return entries;
}

class ScreenLayoutTest : public ::testing::Test {
 protected:
  // Runs after the members below are constructed, so these values are laid over the fresh
  // settings.
  void SetUp() override {
    settings.bbs_name = "Harbour Light BBS";
    settings.sort_mode = "1";
    settings.max_sec = 999;
  }

  // The bytes write_screen writes, between the "@POFF@" lines of a file.
  std::string written(const ScreenEntries& entries, uint16_t screen_number = 1,
                      uint16_t screen_count = 1) {
    return file_.write([&](DosServices& dos, TextFile file, FileError* error) {
      return write_screen(dos, file, entries, screen_number, screen_count, error);
    });
  }

  FreshSettings fresh_settings_;
  ScratchFile file_;
};

// Centring leaves the odd blank on the right: the board name of 17 characters leaves 59 blanks, 29
// before it and 30 after.
TEST_F(ScreenLayoutTest, WorkedExampleByteForByte) {
  const std::string slot0 = blanks(2) + "(0)" + blanks(1) + "Main Board" + blanks(4) + "[--*]";
  const std::string slot1 = blanks(2) + "(1)" + blanks(1) + "Support" + blanks(7) + "[E--]";
  const std::string slot2 = blanks(2) + "(2)" + blanks(1) + "Sysops" + blanks(8) + "[-P-]";
  const std::vector<std::string> lines = {
      "@CLS@",
      kTopEdge,
      kSide + blanks(29) + "Harbour Light BBS" + blanks(30) + kSide,
      kRule,
      kSide + blanks(11) + kLegend + blanks(11) + kSide,
      kBottomEdge,
      "",
      slot0 + blanks(1) + slot1 + blanks(1) + slot2,
      "",
      kTopEdge,
      footer("Screen 1 of 1", 13),
      kBottomEdge,
  };
  EXPECT_EQ(written(entries_of(harbour_light())), crlf_lines(lines));
  // Three entries of 25 characters with single blanks between them: 3 * 25 + 2 = 77.
  EXPECT_EQ(lines[7].size(), 77u);
}

// An empty sort mode puts the number after the name, but an entry keeps its width: 1 + 14 + 2 + 3
// + 5 = 25.
TEST_F(ScreenLayoutTest, WorkedExampleInNameOrder) {
  settings.sort_mode = "";
  const std::string slot0 = blanks(1) + "Main Board" + blanks(4) + blanks(2) + "(0)" + "[--*]";
  const std::string slot1 = blanks(1) + "Support" + blanks(7) + blanks(2) + "(1)" + "[E--]";
  const std::string slot2 = blanks(1) + "Sysops" + blanks(8) + blanks(2) + "(2)" + "[-P-]";
  std::vector<std::string> lines = split_crlf(written(entries_of(harbour_light())));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[7], slot0 + blanks(1) + slot1 + blanks(1) + slot2);
}

TEST_F(ScreenLayoutTest, ColoursInTheirPlaces) {
  settings.colors_on = true;
  settings.frame_color = "@X09";
  settings.bbs_name_color = "@X0F";
  settings.name_color = "@X0B";
  settings.numb_color = "@X0E";
  settings.bracket_color = "@X09";
  // Colours the flags inside an entry's brackets. The legend line itself takes bbs_name_color, as
  // the footer does.
  settings.legend_color = "@X0C";
  settings.reset_color = "@X07";
  std::vector<ConferenceRecord> board = harbour_light();
  std::vector<std::string> lines = split_crlf(written(entries_of({board[1], board[2]})));
  ASSERT_EQ(lines.size(), 12u);
  const std::string fc = "@X09";
  const std::string rc = "@X07";
  EXPECT_EQ(lines[1], fc + kTopEdge + rc);
  EXPECT_EQ(lines[2],
            fc + kSide + "@X0F" + blanks(29) + "Harbour Light BBS" + blanks(30) + fc + kSide + rc);
  EXPECT_EQ(lines[3], fc + kRule + rc);
  EXPECT_EQ(lines[4], fc + kSide + "@X0F" + blanks(11) + kLegend + blanks(11) + fc + kSide + rc);
  EXPECT_EQ(lines[5], fc + kBottomEdge + rc);
  const std::string slot1 =
      blanks(2) + "@X0B(@X0E1@X0B)" + blanks(1) + "Support" + blanks(7) + "@X09[@X0CE--@X09]";
  const std::string slot2 =
      blanks(2) + "@X0B(@X0E2@X0B)" + blanks(1) + "Sysops" + blanks(8) + "@X09[@X0C-P-@X09]";
  // Colour codes do not count towards the padding: 25 visible characters and six codes of four
  // make 49.
  ASSERT_EQ(slot1.size(), 49u);
  EXPECT_EQ(lines[7], slot1 + blanks(1) + slot2);
  EXPECT_EQ(lines[9], fc + kTopEdge + rc);
  EXPECT_EQ(lines[10],
            fc + kSide + "@X0F" + footer("Screen 1 of 1", 13).substr(1, 76) + fc + kSide + rc);
  EXPECT_EQ(lines[11], fc + kBottomEdge + rc);
}

TEST_F(ScreenLayoutTest, NoColourCodeWithoutColours) {
  std::string bytes = written(entries_of(harbour_light()), 2, 3);
  EXPECT_EQ(bytes.find("@X"), std::string::npos);
  EXPECT_NE(bytes.find(footer("Screen 2 of 3", 13)), std::string::npos);
}

// Entries named by their slot, so that their places show.
ScreenEntries numbered_entries(int count) {
  ScreenEntries entries;
  for (int i = 0; i < count; ++i) entries.slots[i] = "E" + number_to_text(i);
  entries.entry_count = count;
  return entries;
}

// Pads each label to 26, an entry's 25 characters and the blank after it, then drops the blanks at
// the end of the line. Slots 1 and 4 give E1, 24 blanks and E4.
std::string entry_line(std::initializer_list<int> slots) {
  std::string line;
  for (int slot : slots) {
    std::string text(1, 'E');  // not "E" + ...: GCC 12 -O2 warns falsely (-Wrestrict)
    text += std::to_string(slot);
    line += text + blanks(26 - static_cast<int>(text.size()));
  }
  return line.erase(line.find_last_not_of(' ') + 1);
}

// The entry lines of a written screen: between the two empty lines.
std::vector<std::string> entry_lines(const std::string& bytes) {
  std::vector<std::string> lines = split_crlf(bytes);
  // Skips the seven lines up to the first empty one and the last four, from the second empty line
  // on. The screen must have at least 11 lines, which is what one without entries has.
  return std::vector<std::string>(lines.begin() + 7, lines.end() - 4);
}

TEST_F(ScreenLayoutTest, SevenEntriesInBothArrangements) {
  settings.list_mode = "V";
  EXPECT_EQ(
      entry_lines(written(numbered_entries(7))),
      (std::vector<std::string>{entry_line({0, 3, 6}), entry_line({1, 4}), entry_line({2, 5})}));
  // Only a capital V lists down the columns; a small v counts as across, like the empty value.
  for (const char* across : {"", "v", "H"}) {
    settings.list_mode = across;
    EXPECT_EQ(
        entry_lines(written(numbered_entries(7))),
        (std::vector<std::string>{entry_line({0, 1, 2}), entry_line({3, 4, 5}), entry_line({6})}))
        << across;
  }
}

TEST_F(ScreenLayoutTest, ThirtyFourEntriesInBothArrangements) {
  settings.list_mode = "V";
  std::vector<std::string> down;
  // 34 entries need 12 lines, so a column starts every 12 slots. The third holds slots 24 to 33
  // and ends after ten lines.
  for (int r = 0; r < 12; ++r) {
    down.push_back(r < 10 ? entry_line({r, r + 12, r + 24}) : entry_line({r, r + 12}));
  }
  EXPECT_EQ(entry_lines(written(numbered_entries(34))), down);
  settings.list_mode = "";
  std::vector<std::string> across;
  for (int r = 0; r < 11; ++r) across.push_back(entry_line({3 * r, 3 * r + 1, 3 * r + 2}));
  across.push_back(entry_line({33}));
  EXPECT_EQ(entry_lines(written(numbered_entries(34))), across);
}

TEST_F(ScreenLayoutTest, FullScreenIsTwentyThreeLines) {
  // 36 entries fill 12 lines, and the heading, footer and empty lines add 11.
  EXPECT_EQ(split_crlf(written(numbered_entries(36))).size(), 23u);
}

TEST_F(ScreenLayoutTest, EmptyScreenAndEmptyBoardName) {
  settings.bbs_name = "";
  std::vector<std::string> lines = split_crlf(written(ScreenEntries{}, 2, 2));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[2], kSide + blanks(76) + kSide);
  // With no entries the two empty lines meet, with no entry line between them.
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[9], footer("Screen 2 of 2", 13));
}

TEST_F(ScreenLayoutTest, LongBoardNameAndScreenNumbers) {
  settings.bbs_name = Text(std::string(75, 'B'));
  std::vector<std::string> lines = split_crlf(written(ScreenEntries{}, 1821, 1821));
  EXPECT_EQ(lines[2], kSide + times(75, 'B') + blanks(1) + kSide);
  // The longer numbers take their room from the blanks after them: 19 + 7 is still 26.
  EXPECT_EQ(lines[9], footer("Screen 1821 of 1821", 7));
}

TEST_F(ScreenLayoutTest, AFrameLineTooLongRaises303WhereTheScreenFirstUsesIt) {
  settings.colors_on = true;
  settings.frame_color = Text(std::string(100, '#'));
  settings.reset_color = Text(std::string(100, '#'));
  // Stands outside the try block, so an error raised while the frame is made would fail the test.
  // Its edges come to 100 + 78 + 100 = 278 characters.
  const ScreenFrame frame;  // made without raising
  try {
    file_.write([&](DosServices& dos, TextFile file, FileError* error) {
      return write_screen(dos, file, frame, entries_of(harbour_light()), 1, 1, error);
    });
    ADD_FAILURE() << "no run-time error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 303);
  }
  // The clear-screen line was already written when the top edge raised the error.
  EXPECT_EQ(file_.bytes(), "@CLS@\r\n");
}

TEST_F(ScreenLayoutTest, StopsAtTheFirstFailedLine) {
  // The fifth line of the screen (the legend) cannot be written.
  file_.fail_write(5, kDosDiskFull);
  FileError error = 0;
  bool result = true;
  std::string bytes = file_.write([&](DosServices& dos, TextFile file, FileError* e) {
    // The outcome is kept in captured variables and the callback returns true, so the checks below
    // see what write_screen itself reported.
    result = write_screen(dos, file, entries_of(harbour_light()), 1, 1, e);
    error = *e;
    return true;
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(error, kDosDiskFull);
  EXPECT_EQ(split_crlf(bytes).size(), 4u);
}

}  // namespace
}  // namespace talvorin
