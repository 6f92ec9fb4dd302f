#ifndef TALVORIN_TESTS_SUPPORT_BOARD_FIXTURE_H_
#define TALVORIN_TESTS_SUPPORT_BOARD_FIXTURE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvorin {

// One conference of PCBoard's CNAMES record file. Texts are the bytes stored,
// NUL-filled to their size (a text as long as its size has no NUL); the
// dropped items are written as NUL bytes.
struct FixtureConference {
  std::string conf_name;  // 14
  uint8_t pub_conf = 0;
  uint8_t priv_upld = 0;
  uint8_t priv_msgs = 0;
  uint8_t echo_mail = 0;
  int16_t req_sec = 0;
  std::string msg_file;    // 32
  std::string user_menu;   // 32
  std::string sysop_menu;  // 32
  std::string news_file;   // 32
  uint8_t pubupldsrt = 0;
  std::string pubuplddir;  // 29
  std::string pubupldloc;  // 26
  uint8_t priupldsrt = 0;
  std::string priuplddir;  // 29
  std::string priupldloc;  // 26
  std::string dir_menu;    // 29
  std::string dir_lst;     // 33
  std::string dir_path;    // 33
};

inline constexpr std::size_t kCnamesRecordSize = 548;

// A board's PCBoard files as the tests, benchmarks and the example board
// need them: PCBOARD.DAT and the CNAMES record file.
struct BoardFixture {
  std::string pcboard_dat_file = "PCBOARD.DAT";
  std::string version_line = "*** PCBoard Version 14.5 & 15.0 data file ***";
  std::string cnames_path = "CNAMES";  // line 31; the record file is this + ".@@@"
  // Line 108; the highest conference described when not given.
  std::optional<std::string> highest_conf;
  // Further PCBOARD.DAT lines by number (1 to 179); they win over the above.
  std::map<int, std::string> lines;

  // The record file's host name, relative to the output directory; empty:
  // the base name of cnames_path plus ".@@@".
  std::string cnames_file;
  uint16_t head = 0;
  // Conferences by number; numbers between them get records of NUL bytes.
  std::map<uint32_t, FixtureConference> conferences;
  // Records written: conferences 0 to records - 1; when not given, up to the
  // highest described.
  std::optional<uint32_t> records;
  // Cuts the record file to this many bytes (a short file).
  std::optional<uint64_t> cnames_length;

  // Further text files written as they stand, lines ended by CR LF.
  std::vector<std::pair<std::string, std::vector<std::string>>> text_files;
};

// Conferences 0 to count - 1 with ordinary values, for large boards.
void add_numbered_conferences(BoardFixture& board, uint32_t count);

std::string cnames_record_bytes(const FixtureConference& conference);
std::string cnames_file_bytes(const BoardFixture& board);
// 179 lines, CR LF after each.
std::string pcboard_dat_bytes(const BoardFixture& board);
std::string cnames_file_name(const BoardFixture& board);

// Reads a description (see tests/tools/make_board.cc for its form). Throws
// std::runtime_error naming the line of a mistake.
BoardFixture parse_board_description(std::string_view description);

// Writes PCBOARD.DAT, the CNAMES record file and the text files into the host
// directory. Throws std::runtime_error when a file cannot be written.
void write_board(const BoardFixture& board, const std::string& directory);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_BOARD_FIXTURE_H_
