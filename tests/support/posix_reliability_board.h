#ifndef TALVORIN_TESTS_SUPPORT_POSIX_RELIABILITY_BOARD_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_RELIABILITY_BOARD_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/board_fixture.h"
#include "support/posix_child_process.h"
#include "support/temp_dir.h"

namespace talvorin {

// A board of conferences for runs of the real program: PCBOARD.DAT,
// CNAMES.@@@ and TALVORIN.CFG in one host directory, with the database in
// database_dir and the display file cnfn_file (DOS names relative to it).
struct ReliabilityBoard {
  BoardFixture fixture;
  std::string directory;
  std::string config_name = "TALVORIN.CFG";

  // Writes the files; database_dir is empty or ends in a backslash.
  void write(const std::string& database_dir = "", const std::string& cnfn_file = "CNFN") const;
  // The options of one run of the program in the board's directory.
  ChildOptions run_options(bool rebuild, const std::string& output_file) const;
};

ReliabilityBoard make_reliability_board(const std::string& directory, uint32_t conferences = 40);

// A board of the test's own and a folder for the outputs of its runs.
template <typename Base = ::testing::Test>
class ReliabilityBoardTest : public Base {
 protected:
  ScopedTempDir board_dir_;
  ScopedTempDir output_dir_;
  ReliabilityBoard board_ = make_reliability_board(board_dir_.path());
};

// The last message of a run: the text after the last CR LF that is followed
// by more than an empty message.
std::string last_message(const std::string& output);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_RELIABILITY_BOARD_H_
