// --wait=SECONDS: a run that meets another's lock waits for it, blocked,
// and goes on when it is let go, or ends as without the option.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/example_board.h"
#include "support/held_by_another.h"
#include "support/posix_child_process.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What this process holds while the run starts: the configuration file in
// a mode that keeps readers out, or the database folder's lock.
enum class Held { kConfigFile, kDatabaseFolder };

struct Waited {
  ChildResult result;
  milliseconds took;
};

// Runs the program with --wait=seconds while the lock is held; lets it go
// after let_go unless that is zero.
Waited run_waiting(Held held, int seconds, milliseconds let_go) {
  ScopedTempDir board;
  ScopedTempDir logs;
  copy_example(board);
  const bool file = held == Held::kConfigFile;
  HeldByAnother other(board.file(file ? "TALVORIN.CFG" : "PCB/TALVORIN"),
                      file ? HeldByAnother::kFile : HeldByAnother::kFolder);
  EXPECT_EQ(other.error(), kDosOk);
  const auto start = steady_clock::now();
  ChildOptions options;
  options.program = TALVORIN_BINARY;
  options.arguments = {"--wait=" + std::to_string(seconds), "TALVORIN.CFG", "/B"};
  options.directory = board.path();
  options.output_file = logs.file("out");
  ChildProcess child(options);
  if (let_go.count() != 0) {
    std::this_thread::sleep_for(let_go);
    EXPECT_EQ(other.let_go(), kDosOk);
  }
  Waited waited{child.wait(std::chrono::seconds(120)), milliseconds(0)};
  waited.took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
  return waited;
}

TEST(LockWaitTest, GoesOnWhenTheOtherLetsGo) {
  for (Held held : {Held::kConfigFile, Held::kDatabaseFolder}) {
    const Waited waited = run_waiting(held, 60, milliseconds(1500));
    EXPECT_EQ(describe(waited.result), "exit 0") << waited.result.output;
    EXPECT_NE(waited.result.output.find("\r\nDone!"), std::string::npos);
    EXPECT_EQ(waited.result.errors, "");
    // It waited for the lock, not for its own deadline.
    EXPECT_GE(waited.took, milliseconds(1400));
    EXPECT_LT(waited.took, milliseconds(50000));
  }
}

TEST(LockWaitTest, GivesUpAfterTheSeconds) {
  const Waited file = run_waiting(Held::kConfigFile, 1, milliseconds(0));
  EXPECT_EQ(describe(file.result), "exit 1");
  EXPECT_NE(file.result.output.find("\r\nError opening TALVORIN.CFG, #32."), std::string::npos)
      << file.result.output;
  EXPECT_GE(file.took, milliseconds(950));
  const Waited folder = run_waiting(Held::kDatabaseFolder, 1, milliseconds(0));
  EXPECT_EQ(describe(folder.result), "exit 1");
  EXPECT_NE(folder.result.output.find("\r\nRuntime: Error #000032"), std::string::npos)
      << folder.result.output;
  EXPECT_GE(folder.took, milliseconds(950));
}

}  // namespace
}  // namespace talvorin
