/*
 * Checks that a board description turns into the exact bytes of PCBOARD.DAT and of the CNAMES
 * file. parse_board_description reads text into a BoardFixture, from which pcboard_dat_bytes and
 * cnames_file_bytes build the two files in memory. Other tests fill the fixture or a single record
 * directly, and one expects errors that name the mistaken line.
 */
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace talvorin {
namespace {

// The line of PCBOARD.DAT with that number (from 1), without its CR LF.
std::string dat_line(const std::string& bytes, int number) {
  std::size_t at = 0;
  for (int n = 1; n < number; ++n) at = bytes.find("\r\n", at) + 2;
  return bytes.substr(at, bytes.find("\r\n", at) - at);
}

TEST(BoardFixtureTest, RecordItemsAtTheirOffsets) {
  FixtureConference c;
  c.conf_name = "Main";
  c.pub_conf = 1;
  c.echo_mail = 2;
  c.req_sec = -2;
  c.msg_file = "M";
  c.pubupldsrt = 3;
  c.priupldloc = "L";
  c.dir_menu = "D";
  c.dir_path = std::string(33, 'P');
  std::string bytes = cnames_record_bytes(c);
  ASSERT_EQ(bytes.size(), kCnamesRecordSize);
  // The name fills 14 bytes, so Main takes ten NULs and pub_conf follows at 14; the explicit
  // length 15 keeps the literal from ending at its first NUL.
  EXPECT_EQ(bytes.substr(0, 15), std::string("Main\0\0\0\0\0\0\0\0\0\0\x01", 15));
  EXPECT_EQ(bytes[19], 2);
  // -2 is FFFEh in 16 bits, stored low byte first.
  EXPECT_EQ(bytes.substr(20, 2), "\xFE\xFF");
  EXPECT_EQ(bytes[27], 'M');
  EXPECT_EQ(bytes[155], 3);
  EXPECT_EQ(bytes[241], 'L');
  EXPECT_EQ(bytes[453], 'D');
  EXPECT_EQ(bytes.substr(515), std::string(33, 'P'));
}

TEST(BoardFixtureTest, ParsesADescription) {
  BoardFixture board = parse_board_description(
      "[pcboard]\n"
      "cnames = C:\\PCB\\CNAMES\r\n"
      "line 94 = %AEBoard%AF\n"
      "; a comment\n"
      "[cnames]\n"
      "head = 513\n"
      "[conference 2]\n"
      "conf_name = \" 100%% x\"\n"
      "pub_conf = 1\n"
      "[text TALVORIN.CFG]\n"
      "BOARD_NAME=  Kept as is\n"
      "\n"
      "[conference 0]\n"
      "conf_name = Main\n");
  EXPECT_EQ(board.conferences.size(), 2u);
  EXPECT_EQ(board.conferences[2].conf_name, " 100% x");
  EXPECT_EQ(board.conferences[2].pub_conf, 1);
  ASSERT_EQ(board.text_files.size(), 1u);
  EXPECT_EQ(board.text_files[0].first, "TALVORIN.CFG");
  // The text keeps the blanks after the =, but not the empty line before the next section.
  EXPECT_EQ(board.text_files[0].second, std::vector<std::string>{"BOARD_NAME=  Kept as is"});
  EXPECT_EQ(cnames_file_name(board), "CNAMES.@@@");

  std::string dat = pcboard_dat_bytes(board);
  EXPECT_EQ(dat_line(dat, 1), "*** PCBoard Version 14.5 & 15.0 data file ***");
  EXPECT_EQ(dat_line(dat, 31), "C:\\PCB\\CNAMES");
  EXPECT_EQ(dat_line(dat, 94),
            "\xAE"
            "Board\xAF");
  EXPECT_EQ(dat_line(dat, 108), "2");
  EXPECT_EQ(dat.size(), 179 * 2 + 45 + 13 + 7 + 1);

  std::string cnames = cnames_file_bytes(board);
  ASSERT_EQ(cnames.size(), 2 + 3 * kCnamesRecordSize);
  EXPECT_EQ(cnames.substr(0, 2), "\x01\x02");
  EXPECT_EQ(cnames.substr(2, 4), "Main");
  // Conference 1 is not described, yet its record holds the place, so that conference 2 is found
  // by its number.
  EXPECT_EQ(cnames.substr(2 + kCnamesRecordSize, kCnamesRecordSize),
            std::string(kCnamesRecordSize, '\0'));
  EXPECT_EQ(cnames[2 + 2 * kCnamesRecordSize + 1], '1');
}

TEST(BoardFixtureTest, MistakesNameTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"[conference 0]\nconf_name = Fifteen letters\n", "line 2"},
      {"[conference 0]\npub_conf = 256\n", "line 2"},
      {"[conference 0]\ncolour = red\n", "line 2"},
      {"\n[pcboard]\nline 180 = x\n", "line 3"},
      {"conf_name = x\n", "line 1"},
      {"[board]\n", "line 1"},
      {"[conference 0]\nconf_name = 50%\n", "line 2"},
  };
  for (const auto& [description, where] : cases) {
    SCOPED_TRACE(description);
    try {
      parse_board_description(description);
      ADD_FAILURE() << "no mistake found";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0u) << error.what();
    }
  }
}

TEST(BoardFixtureTest, ShortAndGeneratedFiles) {
  BoardFixture board;
  add_numbered_conferences(board, 5);
  board.records = 3;
  board.cnames_length = 100;
  EXPECT_EQ(cnames_file_bytes(board).size(), 100u);
  board.cnames_length.reset();
  EXPECT_EQ(cnames_file_bytes(board).size(), 2 + 3 * kCnamesRecordSize);
  EXPECT_EQ(dat_line(pcboard_dat_bytes(board), 108), "4");
}

}  // namespace
}  // namespace talvorin
