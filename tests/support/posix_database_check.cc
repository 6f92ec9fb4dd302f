/*
 * Compares the conference table on disk with a board, once through the program's own database code
 * and once through Python's dbfread. Both checks take their expected rows from expected_records
 * and give a text of what differs, empty for a match. The database calls name no table or index
 * handle to walk, so they work on shared current state: walk_both opens one table, and
 * compare_walk swaps the attached index for each order.
 */
#include "support/posix_database_check.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "database/conference_table.h"
#include "host/native_host.h"
#include "support/posix_child_process.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

struct Expected {
  uint16_t conf_num;
  std::string conf_name;  // as stored: 14 characters
  int16_t req_sec;
  std::string dir_lst;  // 33
};

// Fills up with spaces and also cuts: at width 14, "MAIN" gains ten spaces and a text of 20
// characters loses six.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Keeps the order of board.conferences, which walk_both takes as the order by number.
std::vector<Expected> expected_records(const BoardFixture& board) {
  std::vector<Expected> records;
  for (const auto& [number, conference] : board.conferences) {
    records.push_back({static_cast<uint16_t>(number),
                       padded(conference.conf_name.substr(0, conference.conf_name.find('\0')), 14),
                       conference.req_sec, padded(conference.dir_lst, 33)});
  }
  return records;
}

// Changes only a to z; other characters, such as accented ones, sort by their byte values.
std::string upper_key(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

std::string compare_walk(IndexDef& index, const std::vector<Expected>& expected) {
  clear_indexes();
  attach_index(index);
  std::size_t position = 0;
  for (go_top(); !at_end(); skip_record(1), ++position) {
    // Keeps expected[position] in range when the walk gives too many records; too few are caught
    // after the loop.
    if (position >= expected.size()) return "more records than the board has";
    ConferenceRecord record;
    load_fields(record, {Field::conf_num, Field::conf_name, Field::req_sec, Field::dir_lst});
    const Expected& want = expected[position];
    // The message names number and name even when req_sec or dir_lst is what differs.
    if (record.conf_num != want.conf_num || record.conf_name.str() != want.conf_name ||
        record.req_sec != want.req_sec || record.dir_lst.str() != want.dir_lst) {
      return "record " + std::to_string(position + 1) + " of the walk is conference " +
             std::to_string(record.conf_num) + " '" + record.conf_name.str() + "', not " +
             std::to_string(want.conf_num) + " '" + want.conf_name + "'";
    }
  }
  if (position != expected.size()) {
    return std::to_string(position) + " records of " + std::to_string(expected.size());
  }
  return "";
}

std::string walk_both(DosServices& dos, const BoardFixture& board) {
  std::vector<Expected> by_number = expected_records(board);
  std::vector<Expected> by_name = by_number;
  // A stable sort leaves names that differ only in case, such as "Main" and "MAIN", in their order
  // by number.
  std::stable_sort(by_name.begin(), by_name.end(), [](const Expected& a, const Expected& b) {
    return upper_key(a.conf_name) < upper_key(b.conf_name);
  });
  set_index_file(number_index(), "C:\\CN_NUMB.FDX");
  set_index_file(name_index(), "C:\\CN_NAME.FDX");
  open_table(dos, "C:\\CNAMES.DBF");
  std::string mismatch = compare_walk(number_index(), by_number);
  if (mismatch.empty()) mismatch = compare_walk(name_index(), by_name);
  close_table();
  return mismatch.empty() ? "" : mismatch;
}

}  // namespace

std::string database_mismatch(const std::string& directory, const BoardFixture& board) {
  std::unique_ptr<DosServices> dos = make_native_dos_services();
  dos->map_drive('C', directory, "");
  std::string mismatch;
  try {
    mismatch = walk_both(*dos, board);
  } catch (const RunTimeError& error) {
    mismatch = "run-time error " + std::to_string(error.number());
  }
  // A run-time error in walk_both skips its close_table, so the table is closed here while dos
  // still exists. A second error is dropped to keep the first mismatch.
  try {
    close_table_on_exit();
  } catch (const RunTimeError&) {
  }
  return mismatch;
}

std::string dbfread_mismatch(const std::string& directory, const BoardFixture& board) {
  const std::string script =
      "import sys\n"
      "try:\n"
      "    import dbfread\n"
      "except ImportError:\n"
      "    print('no dbfread'); sys.exit(0)\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp437', char_decode_errors='strict')\n"
      "for r in t: print(r['CONF_NUM'], r['CONF_NAME'].rstrip())\n";
  // The shell expands the script from the environment without parsing its quotes again. 2>&1
  // brings a Python traceback into the output, where it counts as a mismatch.
  const std::string command =
      "/usr/bin/python3 -c \"$TALVORIN_SCRIPT\" '" + directory + "/CNAMES.DBF' 2>&1";
  setenv("TALVORIN_SCRIPT", script.c_str(), 1);
  const std::string output = output_of(command);
  if (output == "no dbfread\n") return "no dbfread";
  std::ostringstream expected;
  for (const Expected& record : expected_records(board)) {
    std::string name = record.conf_name;
    // For a name of spaces only, find_last_not_of gives npos, and npos + 1 is 0, so the whole name
    // goes.
    name.erase(name.find_last_not_of(' ') + 1);
    expected << record.conf_num << ' ' << name << '\n';
  }
  if (output != expected.str()) return "dbfread reads:\n" + output;
  return "";
}

}  // namespace talvorin
