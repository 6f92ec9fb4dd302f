// A run that SIGINT, SIGTERM or SIGHUP ends while it waits, its new files
// made whole beside the files they are to replace, removes them on the way
// out and ends killed by that signal: nothing of the board changes and no
// temporary file is left.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/board_snapshot.h"
#include "support/held_by_another.h"
#include "support/posix_child_process.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct SignalCase {
  int signal;
  // What this process holds, as a reader of it would, so that the run
  // waits: the table (a rebuild, its three new files made) or the backup (a
  // display run, the copy of the menu made).
  const char* held;
  bool rebuild;
  std::size_t new_files;  // how many the run has made when it waits
};

std::size_t count_new_files(const ScopedTempDir& dir) {
  std::size_t count = 0;
  for (const std::string& name : dir.list()) {
    if (name.starts_with("~TV") && name.ends_with(".NEW")) ++count;
  }
  return count;
}

using SignalEndingTest = ReliabilityBoardTest<>;

TEST_F(SignalEndingTest, ARunEndedWhileItWaitsRemovesItsNewFiles) {
  board_.write();
  ChildResult first = run_child(board_.run_options(true, output_dir_.file("first")));
  ASSERT_EQ(last_message(first.output), "Done!") << first.output;
  ChildResult second = run_child(board_.run_options(false, output_dir_.file("second")));
  ASSERT_EQ(last_message(second.output), "Done!") << second.output;
  const BoardFiles before = take_snapshot(board_dir_.path());

  const SignalCase cases[] = {
      {SIGTERM, "CNAMES.DBF", true, 3},
      {SIGINT, "CNAMES.DBF", true, 3},
      {SIGHUP, "CNAMES.DBF", true, 3},
      {SIGTERM, "CNFN.BAK", false, 1},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " while " + c.held + " is held");
    HeldByAnother reader(board_dir_.file(c.held));
    ASSERT_EQ(reader.error(), kDosOk);
    ChildOptions options = board_.run_options(c.rebuild, output_dir_.file("waiting"));
    options.arguments.insert(options.arguments.begin(), "--wait=60");
    ChildProcess run(options);
    // It waits once its new files are there; they are whole by then.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (count_new_files(board_dir_) < c.new_files &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(count_new_files(board_dir_), c.new_files);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(run.pid(), c.signal), 0);
    const ChildResult result = run.wait(std::chrono::seconds(30));
    EXPECT_EQ(describe(result), "signal " + std::to_string(c.signal)) << result.output;
    // Nothing said of it but the board's warning (its CONFDBF= is empty).
    EXPECT_EQ(result.errors.find("talvorin: ", result.errors.find('\n')), std::string::npos)
        << result.errors;
    EXPECT_EQ(
        board_dir_.list(),
        (std::vector<std::string>{"CNAMES.@@@", "CNAMES.DBF", "CNFN", "CNFN.BAK", "CN_NAME.FDX",
                                  "CN_NUMB.FDX", "PCBOARD.DAT", "TALVORIN.CFG", "TALVORIN.RUN"}));
    EXPECT_EQ(names_missing_from(before, take_snapshot(board_dir_.path())), "");
    EXPECT_TRUE(take_snapshot(board_dir_.path()) == before);
  }
}

}  // namespace
}  // namespace talvorin
