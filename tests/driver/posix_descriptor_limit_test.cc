// The real program under a descriptor limit (ulimit -n, RLIMIT_NOFILE) too
// low for a whole rebuild: whatever limit, the run ends with one of its
// messages, and the previous database is there byte for byte or the new one
// whole, the previous menu in place or in the backup, no temporary file left.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/board_snapshot.h"
#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kOldDisplayFile = "an older menu\r\n";
const char* const kDatabaseNames[] = {"CNAMES.DBF", "CN_NUMB.FDX", "CN_NAME.FDX"};
constexpr int kRunsPerLimit = 4;

bool is_program_ending(const std::string& message) {
  return message == "Done!" || message.rfind("Runtime: Error #", 0) == 0 ||
         (message.rfind("Error ", 0) == 0 && message.back() == '.');
}

BoardFiles database_of(const BoardFiles& files) {
  BoardFiles database;
  for (const char* name : kDatabaseNames) {
    auto found = files.find(name);
    if (found != files.end()) database.insert(*found);
  }
  return database;
}

TEST(DescriptorLimitTest, ARebuildUnderEveryLowLimitLosesNothing) {
#if defined(TALVORIN_ADDRESS_SANITIZER)
  // The in-process sweep of descriptors that run out covers this build.
  GTEST_SKIP() << "the sanitizers' own checks need descriptors (a pipe to probe memory)";
#endif
  ScopedTempDir board_dir;
  ScopedTempDir output_dir;
  ReliabilityBoard old_board = make_reliability_board(board_dir.path(), 2000);
  old_board.write();
  ChildResult first = run_child(old_board.run_options(true, output_dir.file("first")));
  ASSERT_EQ(last_message(first.output), "Done!") << first.output;
  ReliabilityBoard board = make_reliability_board(board_dir.path(), 3000);
  board.write();
  board_dir.write_file("CNFN", kOldDisplayFile);
  const BoardFiles initial = take_snapshot(board_dir.path());
  const std::vector<std::string> names = board_dir.list();

  std::map<std::string, int> tally;
  // Below 4 the loader itself cannot start the program.
  for (rlim_t limit = 4; limit <= 12; ++limit) {
    for (int round = 0; round < kRunsPerLimit; ++round) {
      SCOPED_TRACE("limit " + std::to_string(limit) + ", run " + std::to_string(round));
      restore_snapshot(board_dir.path(), initial);
      ChildOptions options = board.run_options(true, output_dir.file("run"));
      options.open_file_limit = limit;
      ChildResult run = run_child(options);
      ASSERT_TRUE(run.exited) << describe(run);
      const std::string ending = last_message(run.output);
      EXPECT_TRUE(is_program_ending(ending)) << run.output;
      EXPECT_EQ(run.status == 0, ending == "Done!") << run.output;
      ++tally[std::to_string(limit) + ": " + ending];

      const BoardFiles after = take_snapshot(board_dir.path());
      const bool replaced = database_of(after) != database_of(initial);
      if (replaced) {
        EXPECT_EQ(database_mismatch(board_dir.path(), board.fixture), "");
      }
      const std::string cnfn = board_dir.read_file("CNFN");
      EXPECT_TRUE(cnfn == kOldDisplayFile || (board_dir.exists("CNFN.BAK") &&
                                              board_dir.read_file("CNFN.BAK") == kOldDisplayFile))
          << "the previous menu is lost";
      std::vector<std::string> left = board_dir.list();
      std::erase(left, "CNFN.BAK");
      EXPECT_EQ(left, names) << "a temporary file is left";
    }
  }
  for (const auto& [ending, count] : tally) std::printf("%3d x limit %s\n", count, ending.c_str());
}

}  // namespace
}  // namespace talvorin
