// The largest board PCBoard allows, 65,536 conferences, through the built
// program: whatever makes a run fast must leave its outputs right.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/board_fixture.h"
#include "support/posix_child_process.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Conference numbers run from 0 to 65535, so the count is one more than 16 bits can hold.
constexpr uint32_t kConferences = 65536;
constexpr int kScreens = 1821;  // 65,536 / 36 + 1
// A dBASE header is 32 bytes, then 32 for each of the table's 20 fields and one terminator: 32 +
// 640 + 1 = 673.
constexpr std::size_t kDbfHeader = 673;
// Includes the deletion flag, the byte that starts each dBASE record.
constexpr std::size_t kDbfRecord = 362;
constexpr const char* kPython = "/usr/bin/python3";

// The box around a footer: frame characters of code page 437.
const std::string kTopEdge = "\xD5" + std::string(76, '\xCD') + "\xB8";
const std::string kBottomEdge = "\xD4" + std::string(76, '\xCD') + "\xBE";

// The inner text must fill the 76 columns between the corners: 1 + 26 + 21 + 12 + 15 + 1. The
// screen text is padded to 26, so "Screen 1821 of 1821", 19 characters, gets 7 spaces. A text
// longer than 26 would make the unsigned subtraction wrap.
std::string footer_box(int screen) {
  std::string screen_text = "Screen " + std::to_string(screen) + " of " + std::to_string(kScreens);
  std::string inner = " " + screen_text + std::string(26 - screen_text.size(), ' ') +
                      "Available Conferences" + std::string(12, ' ') + " TALVORIN v.1.4" + " ";
  return kTopEdge + "\r\n\xB3" + inner + "\xB3\r\n" + kBottomEdge + "\r\n";
}

std::vector<std::size_t> positions_of(const std::string& text, const std::string& needle) {
  std::vector<std::size_t> found;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1)) {
    found.push_back(at);
  }
  return found;
}

// Error output is merged in, so a Python failure shows up in the comparison that fails.
std::string dbfread_output(const ScopedTempDir& dir) {
  const std::string script =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp437', char_decode_errors='strict')\n"
      "rows = list(t)\n"
      "print(len(t), len(rows))\n"
      "for r in (rows[0], rows[-1]):\n"
      "    print(r['CONF_NUM'], r['CONF_NAME'], r['REQ_SEC'], r['DIR_LST'])\n";
  dir.write_file("read.py", script);
  return output_of(std::string(kPython) + " '" + dir.file("read.py") + "' '" +
                   dir.file("CNAMES.DBF") + "' 2>&1");
}

// One test, so that CI builds and runs the board once.
TEST(LargestBoardTest, OutputsAreRight) {
  ScopedTempDir dir;
  BoardFixture board;
  add_numbered_conferences(board, kConferences);
  board.text_files.push_back(
      {"TALVORIN.CFG", {"PCBOARD=PCBOARD.DAT", "CNFN=CNFN", "BBSNAME=The Largest Board"}});
  // The configuration has to be in text_files by now, since the run below is given its name.
  write_board(board, dir.path());
  ProgramRun run = run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("\r\nCNFN file (CNFN) has been created...\r\n\r\nDone!"),
            std::string::npos)
      << run.output;

  std::string table = dir.read_file("CNAMES.DBF");
  // An exact size: nothing may follow the last record. The assertion also guards the fixed offsets
  // read below.
  ASSERT_EQ(table.size(), kDbfHeader + kDbfRecord * kConferences);
  // The header keeps the count in bytes 4 to 7, low byte first. 65,536 is 00 00 01 00, so a count
  // cut to 16 bits would read as 0. The uint8_t casts stop sign extension, and the top byte is
  // widened before its shift to keep it out of an int's sign bit.
  uint32_t count = static_cast<uint8_t>(table[4]) | static_cast<uint8_t>(table[5]) << 8 |
                   static_cast<uint8_t>(table[6]) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(table[7])) << 24;
  EXPECT_EQ(count, kConferences);
  // One blank deletion flag, the number right-aligned in 5 columns, then the first 14 bytes of the
  // name.
  EXPECT_EQ(table.substr(kDbfHeader, 20), "     0Main Board    ");
  EXPECT_EQ(table.substr(kDbfHeader + kDbfRecord * (kConferences - 1), 20), " 65535Conf 65535    ");

  std::string cnfn = dir.read_file("CNFN");
  EXPECT_EQ(positions_of(cnfn, "@CLS@\r\n").size(), static_cast<std::size_t>(kScreens));
  // One fewer than the screens, because the last one ends in @POFF@ instead.
  EXPECT_EQ(positions_of(cnfn, "\r\n@MORE@\r\n").size(), static_cast<std::size_t>(kScreens - 1));
  EXPECT_EQ(positions_of(cnfn, "Available Conferences").size(), static_cast<std::size_t>(kScreens));
  const std::string first = footer_box(1) + "@MORE@\r\n";
  const std::string last = footer_box(kScreens) + "@POFF@\r\n";
  // Without this, a short file would make the subtraction below wrap and substr throw.
  ASSERT_GE(cnfn.size(), last.size());
  EXPECT_NE(cnfn.find(first), std::string::npos);
  EXPECT_EQ(cnfn.substr(cnfn.size() - last.size()), last);
  // Name order: "Main Board" (private, with the main file list) sorts after
  // every "CONF n", so it ends the last screen, which holds 65,536 mod 36 =
  // 16 entries.
  std::string tail = cnfn.substr(cnfn.rfind("@CLS@\r\n"));
  EXPECT_NE(tail.find(" Main Board      (0)[-P*]"), std::string::npos);
  EXPECT_EQ(positions_of(tail, "[").size(), 16u + 3u);  // the entries and the legend's three

  std::string probe = std::string(kPython) + " -c 'import dbfread' 2>/dev/null";
  // The skip comes last, so the checks above count even where the reader is not installed.
  if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no dbfread for " << kPython;
  // The table is in conference number order, unlike the display file, so Main Board is its first
  // row.
  EXPECT_EQ(dbfread_output(dir),
            "65536 65536\n"
            "0 Main Board 0 C:\\PCB\\DIR\\D0.LST\n"
            "65535 Conf 65535 85 C:\\PCB\\DIR\\D65535.LST\n");
}

}  // namespace
}  // namespace talvorin
