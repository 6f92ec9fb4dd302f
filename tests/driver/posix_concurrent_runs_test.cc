// Sixteen runs of the real program at once on one board, some rebuilding the
// database, for several rounds: each ends with "Done!" or with the error that
// a sharing conflict gives, none crashes or hangs, and what they leave is one
// correct database and one complete display file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr int kRunsAtOnce = 16;
constexpr int kRounds = 20;
const std::string kOldDisplayFile = "an older menu\r\n";

// The endings a run may have beside "Done!" when another run holds the
// board's folder: a rebuild meets it as run-time error 32, a display run as
// its backup copy would. A run takes the folder before it opens the table,
// so the table is never found held (261) or moved away by a rebuild between
// the check for it and the open (302), nor an index file being replaced
// (281).
bool is_sharing_ending(const std::string& message) {
  static const std::set<std::string> endings = {
      "Runtime: Error #000032",
      "Error backing up CNFN, #32.",
  };
  return endings.count(message) > 0;
}

using ConcurrentRunsTest = ReliabilityBoardTest<>;

TEST_F(ConcurrentRunsTest, SixteenRunsAtOnceLeaveOneCorrectDatabaseAndDisplayFile) {
  board_.write();
  ChildResult solo = run_child(board_.run_options(true, output_dir_.file("solo")));
  ASSERT_TRUE(solo.exited && solo.status == 0) << describe(solo) << solo.output;
  const std::string reference = board_dir_.read_file("CNFN");
  board_dir_.write_file("CNFN", kOldDisplayFile);

  std::map<std::string, int> tally;
  for (int round = 1; round <= kRounds; ++round) {
    std::vector<ChildProcess> runs;
    for (int i = 0; i < kRunsAtOnce; ++i) {
      const std::string output = output_dir_.file("run" + std::to_string(i));
      runs.emplace_back(board_.run_options(i % 3 == 0, output));
    }
    for (int i = 0; i < kRunsAtOnce; ++i) {
      ChildResult result = runs[i].wait(std::chrono::seconds(60));
      const std::string message = last_message(result.output);
      SCOPED_TRACE("round " + std::to_string(round) + ", run " + std::to_string(i));
      ASSERT_TRUE(result.exited) << describe(result) << result.output;
      if (message == "Done!") {
        EXPECT_EQ(result.status, 0) << result.output;
      } else {
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_TRUE(is_sharing_ending(message)) << result.output;
      }
      ++tally[message];
    }
  }
  for (const auto& [message, count] : tally) std::printf("%4d x %s\n", count, message.c_str());
  EXPECT_GT(tally["Done!"], 0);

  // A run that ended between the removal of the old table and the move of
  // the new one leaves no table; the next run builds it.
  if (!board_dir_.exists("CNAMES.DBF")) {
    ChildResult rebuild = run_child(board_.run_options(false, output_dir_.file("last")));
    ASSERT_TRUE(rebuild.exited && rebuild.status == 0) << rebuild.output;
  }
  EXPECT_EQ(database_mismatch(board_dir_.path(), board_.fixture), "");
  const std::string read_by_dbfread = dbfread_mismatch(board_dir_.path(), board_.fixture);
  EXPECT_TRUE(read_by_dbfread.empty() || read_by_dbfread == "no dbfread") << read_by_dbfread;
  EXPECT_EQ(board_dir_.read_file("CNFN"), reference);
  const std::string backup = board_dir_.read_file("CNFN.BAK");
  EXPECT_TRUE(backup == reference || backup == kOldDisplayFile) << backup;
  // No run, whatever its ending, leaves a temporary file behind.
  EXPECT_EQ(board_dir_.list(), (std::vector<std::string>{
                                   "CNAMES.@@@", "CNAMES.DBF", "CNFN", "CNFN.BAK", "CN_NAME.FDX",
                                   "CN_NUMB.FDX", "PCBOARD.DAT", "TALVORIN.CFG", "TALVORIN.RUN"}));
}

}  // namespace
}  // namespace talvorin
