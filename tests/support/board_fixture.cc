/*
 * Turns a BoardFixture into the bytes of PCBOARD.DAT and the CNAMES record file, and can fill that
 * fixture from a text description. parse_board_description splits the text into sections and hands
 * each key and value to the setter of its section; write_board then calls the byte builders and
 * writes the results to disk. The table kItems serves both sides: setters find a conference item
 * by name in it, and records are laid out in its order. Mistakes in a description end in fail,
 * which throws with the line number.
 */
#include "support/board_fixture.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <variant>

namespace talvorin {

namespace {

constexpr int kPcboardDatLines = 179;
constexpr int kCnamesLine = 31;
constexpr int kHighestConfLine = 108;

using TextMember = std::string FixtureConference::*;
using ByteMember = uint8_t FixtureConference::*;
struct ReqSec {};
struct Dropped {};

// The items of a CNAMES record in file order.
struct RecordItem {
  const char* name;
  std::size_t size;
  // The kind held here decides how the item is parsed and stored: text, one byte, the req_sec
  // word, or filler that has no field.
  std::variant<TextMember, ByteMember, ReqSec, Dropped> member;
};

// The order and sizes are the record layout, so moving or resizing an entry shifts everything
// after it. The sizes add up to kCnamesRecordSize: req_sec starts at byte 20, dir_menu at 453, and
// dir_path ends at 548.
const RecordItem kItems[] = {
    {"conf_name", 14, &FixtureConference::conf_name},
    {"pub_conf", 1, &FixtureConference::pub_conf},
    {"", 2, Dropped{}},
    {"priv_upld", 1, &FixtureConference::priv_upld},
    {"priv_msgs", 1, &FixtureConference::priv_msgs},
    {"echo_mail", 1, &FixtureConference::echo_mail},
    {"req_sec", 2, ReqSec{}},
    {"", 5, Dropped{}},
    {"msg_file", 32, &FixtureConference::msg_file},
    {"user_menu", 32, &FixtureConference::user_menu},
    {"sysop_menu", 32, &FixtureConference::sysop_menu},
    {"news_file", 32, &FixtureConference::news_file},
    {"pubupldsrt", 1, &FixtureConference::pubupldsrt},
    {"pubuplddir", 29, &FixtureConference::pubuplddir},
    {"pubupldloc", 26, &FixtureConference::pubupldloc},
    {"priupldsrt", 1, &FixtureConference::priupldsrt},
    {"priuplddir", 29, &FixtureConference::priuplddir},
    {"priupldloc", 26, &FixtureConference::priupldloc},
    {"", 186, Dropped{}},
    {"dir_menu", 29, &FixtureConference::dir_menu},
    {"dir_lst", 33, &FixtureConference::dir_lst},
    {"dir_path", 33, &FixtureConference::dir_path},
};

[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A CR is dropped at the end only, where a CR LF line leaves it.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" is the byte XX, "%%" a percent sign; a value in double quotes keeps
// its blanks.
std::string unescape(std::string_view value, int line) {
  // The quotes go before the escapes are read, so a quote written as %22 stays in the value.
  // Callers pass trimmed values, which makes quotes the way to keep outer blanks.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
    } else if (i + 1 < value.size() && value[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (i + 2 < value.size() && hex_digit(value[i + 1]) >= 0 &&
               hex_digit(value[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. The loop's own step passes the percent sign and
      // the 2 added below passes the digits.
      out += static_cast<char>(hex_digit(value[i + 1]) * 16 + hex_digit(value[i + 2]));
      i += 2;
    } else {
      fail(line, "a % not followed by two hex digits or another %");
    }
  }
  return out;
}

int64_t number(std::string_view value, int line, int64_t low, int64_t high) {
  int64_t result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  // The whole value must be a number: "12x" stops early, and an empty value or one too big for 64
  // bits sets the error.
  if (error != std::errc() || end != value.data() + value.size() || result < low || result > high) {
    fail(line, "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return result;
}

void set_conference_item(FixtureConference& conference, std::string_view key,
                         std::string_view value, int line) {
  for (const RecordItem& item : kItems) {
    // Filler entries have an empty name, so a line such as "= 5" would match one of them without
    // the test for an empty key.
    if (item.name != key || key.empty()) continue;
    if (auto* text = std::get_if<TextMember>(&item.member)) {
      std::string bytes = unescape(value, line);
      // Checked after unescaping, so "%00" counts as one byte. A longer text would make the record
      // longer than its fixed size.
      if (bytes.size() > item.size) fail(line, std::string(key) + " is longer than its size");
      conference.*(*text) = bytes;
    } else if (auto* byte = std::get_if<ByteMember>(&item.member)) {
      conference.*(*byte) = static_cast<uint8_t>(number(value, line, 0, 255));
    } else {
      // Filler never gets here, so this is req_sec. It can be given signed or unsigned: 65535 and
      // -1 are stored as the same two bytes.
      conference.req_sec = static_cast<int16_t>(number(value, line, -32768, 65535));
    }
    return;
  }
  fail(line, "unknown conference item " + std::string(key));
}

void set_pcboard_item(BoardFixture& board, std::string_view key, std::string_view value, int line) {
  if (key == "file") {
    board.pcboard_dat_file = unescape(value, line);
  } else if (key == "version") {
    board.version_line = unescape(value, line);
  } else if (key == "cnames") {
    board.cnames_path = unescape(value, line);
  } else if (key == "highest_conf") {
    board.highest_conf = unescape(value, line);
  } else if (key.substr(0, 5) == "line ") {
    int number_of_line = static_cast<int>(number(trim(key.substr(5)), line, 1, kPcboardDatLines));
    board.lines[number_of_line] = unescape(value, line);
  } else {
    fail(line, "unknown pcboard item " + std::string(key));
  }
}

void set_cnames_item(BoardFixture& board, std::string_view key, std::string_view value, int line) {
  if (key == "file") {
    board.cnames_file = unescape(value, line);
  } else if (key == "head") {
    board.head = static_cast<uint16_t>(number(value, line, 0, 65535));
  } else if (key == "records") {
    // 65536 records are conferences 0 to 65535, the full range of section numbers.
    board.records = static_cast<uint32_t>(number(value, line, 0, 65536));
  } else if (key == "length") {
    board.cnames_length = static_cast<uint64_t>(number(value, line, 0, INT32_MAX));
  } else if (key == "generate") {
    // Takes effect where it stands: it overwrites the fields it sets in conferences described
    // above it, while sections below can still change the generated ones.
    add_numbered_conferences(board, static_cast<uint32_t>(number(value, line, 0, 65536)));
  } else {
    fail(line, "unknown cnames item " + std::string(key));
  }
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, so this one test after the flush
  // covers those as well.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Values follow from the number, so a test can work out what to expect: conference 112 has
// pub_conf 1, echo_mail 0 and req_sec 112 - 110 = 2. Fields not set here keep what they had.
void add_numbered_conferences(BoardFixture& board, uint32_t count) {
  for (uint32_t n = 0; n < count; ++n) {
    FixtureConference& c = board.conferences[n];
    std::string number_text = std::to_string(n);
    c.conf_name = n == 0 ? "Main Board" : "Conf " + number_text;
    c.pub_conf = n % 3 != 0 ? 1 : 0;
    c.echo_mail = n % 2;
    c.req_sec = static_cast<int16_t>(n % 110);
    c.msg_file = "C:\\PCB\\MSGS\\C" + number_text;
    c.dir_lst = "C:\\PCB\\DIR\\D" + number_text + ".LST";
    c.dir_path = "C:\\PCB\\FILES\\" + number_text + "\\";
  }
}

std::string cnames_record_bytes(const FixtureConference& conference) {
  std::string bytes;
  bytes.reserve(kCnamesRecordSize);
  for (const RecordItem& item : kItems) {
    // Starting from NUL bytes fills the rest of short texts and the whole of filler items.
    std::string value(item.size, '\0');
    if (auto* text = std::get_if<TextMember>(&item.member)) {
      // Overwrites as many bytes as the text has, so the size stays the same. This needs a text no
      // longer than its item, which fixtures filled in code must see to themselves.
      value.replace(0, (conference.*(*text)).size(), conference.*(*text));
    } else if (auto* byte = std::get_if<ByteMember>(&item.member)) {
      value[0] = static_cast<char>(conference.*(*byte));
    } else if (std::holds_alternative<ReqSec>(item.member)) {
      auto word = static_cast<uint16_t>(conference.req_sec);
      // Low byte first: 300 is 0x012C and is stored as 2C 01.
      value[0] = static_cast<char>(word & 0xFF);
      value[1] = static_cast<char>(word >> 8);
    }
    bytes += value;
  }
  return bytes;
}

std::string cnames_file_bytes(const BoardFixture& board) {
  // The map is sorted, so its last key is the highest conference: 0 and 5 alone give 6 records.
  // With no conferences only the two head bytes are written.
  uint32_t records =
      board.records.value_or(board.conferences.empty() ? 0 : board.conferences.rbegin()->first + 1);
  std::string bytes;
  bytes.reserve(2 + std::size_t{records} * kCnamesRecordSize);
  bytes += static_cast<char>(board.head & 0xFF);
  bytes += static_cast<char>(board.head >> 8);
  for (uint32_t n = 0; n < records; ++n) {
    auto found = board.conferences.find(n);
    bytes += found == board.conferences.end() ? std::string(kCnamesRecordSize, '\0')
                                              : cnames_record_bytes(found->second);
  }
  // Applied last, to the whole file including the head. One record makes 2 + 548 = 550 bytes, so a
  // length of 300 ends inside it, and a length above 550 adds NUL bytes.
  if (board.cnames_length) bytes.resize(*board.cnames_length, '\0');
  return bytes;
}

std::string pcboard_dat_bytes(const BoardFixture& board) {
  std::map<int, std::string> lines;
  lines[1] = board.version_line;
  lines[kCnamesLine] = board.cnames_path;
  uint32_t highest = board.conferences.empty() ? 0 : board.conferences.rbegin()->first;
  lines[kHighestConfLine] = board.highest_conf.value_or(std::to_string(highest));
  for (const auto& [number, text] : board.lines) lines[number] = text;
  std::string bytes;
  for (int n = 1; n <= kPcboardDatLines; ++n) {
    auto found = lines.find(n);
    if (found != lines.end()) bytes += found->second;
    bytes += "\r\n";
  }
  return bytes;
}

// The base name starts after the last backslash, slash or colon, so both "C:\PCB\CNAMES" and
// "C:CNAMES" give "CNAMES.@@@".
std::string cnames_file_name(const BoardFixture& board) {
  if (!board.cnames_file.empty()) return board.cnames_file;
  std::size_t cut = board.cnames_path.find_last_of("\\/:");
  std::string base =
      cut == std::string::npos ? board.cnames_path : board.cnames_path.substr(cut + 1);
  return base + ".@@@";
}

BoardFixture parse_board_description(std::string_view description) {
  BoardFixture board;
  enum class Section { none, pcboard, cnames, conference, text } section = Section::none;
  // Points into the map, whose elements stay in place when more conferences are added.
  FixtureConference* conference = nullptr;
  // Points into the last element of a vector that may move as it grows, so it is set again after
  // each new text section.
  std::vector<std::string>* text_lines = nullptr;
  int line = 0;
  while (!description.empty()) {
    ++line;
    std::size_t end = description.find('\n');
    std::string_view raw = description.substr(0, end);
    description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
    // write_board adds CR LF itself; a CR kept here would be doubled in text files.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view s = trim(raw);
    // Inside a text section blank lines and lines starting with ; or # are content and keep their
    // indentation. Only a line whose first nonblank character is [ ends the section.
    if (section == Section::text && (s.empty() || s.front() != '[')) {
      text_lines->emplace_back(raw);
      continue;
    }
    if (s.empty() || s.front() == ';' || s.front() == '#') continue;
    if (s.front() == '[') {
      // Also turns down a lone "[", so the name below can be cut out of at least two characters.
      if (s.back() != ']') fail(line, "a section name without ]");
      std::string_view name = trim(s.substr(1, s.size() - 2));
      if (name == "pcboard") {
        section = Section::pcboard;
      } else if (name == "cnames") {
        section = Section::cnames;
      } else if (name.substr(0, 11) == "conference ") {
        section = Section::conference;
        auto n = static_cast<uint32_t>(number(trim(name.substr(11)), line, 0, 65535));
        // Creates the conference if it is new, so a section without items still yields a record,
        // and a repeated section goes on with the same one.
        conference = &board.conferences[n];
      } else if (name.substr(0, 5) == "text ") {
        section = Section::text;
        board.text_files.emplace_back(std::string(trim(name.substr(5))),
                                      std::vector<std::string>());
        text_lines = &board.text_files.back().second;
      } else {
        fail(line, "unknown section " + std::string(name));
      }
      continue;
    }
    // Splits at the first equals sign; later ones belong to the value.
    std::size_t equals = s.find('=');
    if (equals == std::string_view::npos) fail(line, "expected key = value");
    std::string_view key = trim(s.substr(0, equals));
    std::string_view value = trim(s.substr(equals + 1));
    switch (section) {
      case Section::pcboard:
        set_pcboard_item(board, key, value, line);
        break;
      case Section::cnames:
        set_cnames_item(board, key, value, line);
        break;
      case Section::conference:
        set_conference_item(*conference, key, value, line);
        break;
      default:
        // Text lines were taken above, so this is reached only before the first section.
        fail(line, "a value outside a section");
    }
  }
  // A text file's trailing empty lines separate it from what follows.
  for (auto& [name, lines] : board.text_files) {
    while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
  }
  return board;
}

void write_board(const BoardFixture& board, const std::string& directory) {
  std::filesystem::path base(directory);
  write_file(base / board.pcboard_dat_file, pcboard_dat_bytes(board));
  write_file(base / cnames_file_name(board), cnames_file_bytes(board));
  for (const auto& [name, lines] : board.text_files) {
    std::string bytes;
    for (const std::string& text : lines) bytes += text + "\r\n";
    write_file(base / name, bytes);
  }
}

}  // namespace talvorin
