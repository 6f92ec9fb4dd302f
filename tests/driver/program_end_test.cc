#include "driver/program_end.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/string_console.h"
#include "text/run_time_error.h"

namespace talvorin {
namespace {

// Stands in for the conference table: counts its closes, and can fail the
// first one with a run-time error as the table layer does.
struct StandInTable {
  bool open = true;
  int closes = 0;
  uint16_t close_error = 0;

  void close_on_exit() {
    ++closes;
    if (!open) return;
    // Marked closed before the error is raised, so a repeated call returns quietly instead of
    // failing again.
    open = false;
    if (close_error != 0) raise_run_time_error(close_error);
  }
};

class ProgramEndTest : public ::testing::Test {
 protected:
  int run(const std::function<int()>& stages) {
    return run_to_end(
        console_, stages, [this] { table_.close_on_exit(); },
        [this](const RunTimeError& error) { explained_.push_back(error.number()); });
  }

  StringConsole console_;
  StandInTable table_;
  std::vector<uint16_t> explained_;
};

TEST_F(ProgramEndTest, StatusOfTheStagesWithTheTableClosed) {
  for (int status : {0, 1}) {
    // Each round needs a fresh table, for the last one was left closed with its count at 1.
    table_ = StandInTable();
    EXPECT_EQ(run([status] { return status; }), status);
    EXPECT_FALSE(table_.open);
    EXPECT_EQ(table_.closes, 1);
  }
  EXPECT_EQ(console_.output(), "");
  EXPECT_TRUE(explained_.empty());
}

TEST_F(ProgramEndTest, RunTimeErrorIsReportedOnceAndClosesTheTable) {
  EXPECT_EQ(run([]() -> int { raise_run_time_error(303); }), 1);
  EXPECT_EQ(console_.output(), "\r\nRuntime: Error #000303\r\n");
  EXPECT_EQ(explained_, std::vector<uint16_t>{303});
  EXPECT_FALSE(table_.open);
  EXPECT_EQ(table_.closes, 1);
}

TEST_F(ProgramEndTest, ErrorWhileClosingAfterAReportAddsNothing) {
  table_.close_error = 297;
  // The first error, 303, is the one reported; 297 from the close must not replace it or follow
  // it.
  EXPECT_EQ(run([]() -> int { raise_run_time_error(303); }), 1);
  EXPECT_EQ(console_.output(), "\r\nRuntime: Error #000303\r\n");
  EXPECT_EQ(explained_, std::vector<uint16_t>{303});
  EXPECT_FALSE(table_.open);
}

// A close that fails after the stages succeeded is the run's one report,
// and the run is a failure.
TEST_F(ProgramEndTest, ErrorWhileClosingAfterSuccessIsReported) {
  table_.close_error = 297;
  EXPECT_EQ(run([] { return 0; }), 1);
  EXPECT_EQ(console_.output(), "\r\nRuntime: Error #000297\r\n");
  EXPECT_EQ(explained_, std::vector<uint16_t>{297});
  EXPECT_FALSE(table_.open);
}

TEST_F(ProgramEndTest, ReportNumberHasSixDigits) {
  // Covers both ends of the 16-bit range; 65535 has five digits, so even the largest number gets a
  // leading zero.
  for (uint16_t number : {0, 5, 65535}) {
    console_.clear();
    run([number]() -> int { raise_run_time_error(number); });
    EXPECT_EQ(console_.output(), "\r\n" + run_time_error_text(number).str() + "\r\n");
  }
  EXPECT_EQ(run_time_error_text(65535).str(), "Runtime: Error #065535");
}

}  // namespace
}  // namespace talvorin
