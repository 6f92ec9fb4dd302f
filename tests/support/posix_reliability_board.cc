/*
 * Sets up a board whose files are written afresh before runs of the real program. The fixture
 * holds the conferences, write adds a configuration file and puts everything in the directory, and
 * run_options then names that same file as the first argument.
 */
#include "support/posix_reliability_board.h"

namespace talvorin {

ReliabilityBoard make_reliability_board(const std::string& directory, uint32_t conferences) {
  ReliabilityBoard board;
  board.directory = directory;
  add_numbered_conferences(board.fixture, conferences);
  return board;
}

void ReliabilityBoard::write(const std::string& database_dir, const std::string& cnfn_file) const {
  // Works on a copy, so repeated calls with other paths never pile up configuration files in the
  // fixture.
  BoardFixture files = fixture;
  files.text_files.push_back(
      {config_name,
       {"PCBOARD=PCBOARD.DAT", "CONFDBF=" + database_dir, "CNFN=" + cnfn_file,
        "BBSNAME=The Reliability Board", "SORT=2", "NAMECOLOR=@X0E"}});
  write_board(files, directory);
}

ChildOptions ReliabilityBoard::run_options(bool rebuild, const std::string& output_file) const {
  ChildOptions options;
  options.program = TALVORIN_BINARY;
  options.arguments = {config_name};
  if (rebuild) options.arguments.push_back("/B");
  options.directory = directory;
  options.output_file = output_file;
  return options;
}

std::string last_message(const std::string& output) {
  std::string text = output;
  // "A\r\nB\r\n\r\n" loses both trailing pairs and gives "B".
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
    text.resize(text.size() - 2);
  }
  std::size_t start = text.rfind("\r\n");
  return start == std::string::npos ? text : text.substr(start + 2);
}

}  // namespace talvorin
