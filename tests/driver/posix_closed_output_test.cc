// Standard output that nobody reads any more (| head -c 1, a closed pipe)
// is a console whose writes count as written: the run finishes its files,
// ends normally and leaves no temporary file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kOldDisplayFile = "an older menu\r\n";

class ClosedOutputTest : public ReliabilityBoardTest<testing::TestWithParam<bool>> {
 protected:
  void SetUp() override {
    board_.write();
    ChildResult first = run_child(board_.run_options(true, output_dir_.file("first")));
    ASSERT_TRUE(first.exited && first.status == 0) << describe(first) << first.output;
    reference_ = board_dir_.read_file("CNFN");
    board_dir_.write_file("CNFN", kOldDisplayFile);
  }

  void expect_finished(const ChildResult& result) {
    EXPECT_TRUE(result.exited) << describe(result);
    EXPECT_EQ(result.status, 0) << describe(result);
    EXPECT_EQ(board_dir_.read_file("CNFN"), reference_);
    EXPECT_EQ(board_dir_.read_file("CNFN.BAK"), kOldDisplayFile);
    EXPECT_EQ(database_mismatch(board_dir_.path(), board_.fixture), "");
    EXPECT_EQ(
        board_dir_.list(),
        (std::vector<std::string>{"CNAMES.@@@", "CNAMES.DBF", "CNFN", "CNFN.BAK", "CN_NAME.FDX",
                                  "CN_NUMB.FDX", "PCBOARD.DAT", "TALVORIN.CFG", "TALVORIN.RUN"}));
  }

  std::string reference_;
};

TEST_P(ClosedOutputTest, APipeWithoutAReader) {
  ChildOptions options = board_.run_options(GetParam(), output_dir_.file("run"));
  options.output_reader_gone = true;
  ChildResult result = run_child(options);
  expect_finished(result);
  // Standard error stays silent: nothing went wrong that the sysop must hear.
  EXPECT_EQ(result.output, "");
}

// The shell's own pipe, whose reader goes after the first byte; the
// pipeline's status is the program's.
TEST_P(ClosedOutputTest, HeadTakesOneByte) {
  ChildOptions options = board_.run_options(GetParam(), output_dir_.file("run"));
  std::string command = "set -o pipefail; \"$0\"";
  for (const std::string& argument : options.arguments) command += " " + argument;
  command += " | head -c 1 >/dev/null";
  options.arguments = {"-c", command, options.program};
  options.program = "/bin/bash";
  expect_finished(run_child(options));
}

INSTANTIATE_TEST_SUITE_P(Runs, ClosedOutputTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Rebuild" : "Display");
                         });

}  // namespace
}  // namespace talvorin
