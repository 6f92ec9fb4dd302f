// A FIFO at any name the program reads or replaces is no file: the run ends
// at once with what DOS gives for a name that cannot be opened (5), or with
// what it gives for a name that holds no file, and waits for nobody.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/board_snapshot.h"
#include "support/posix_child_process.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct FifoCase {
  const char* name;  // the file a FIFO takes the place of
  bool rebuild;
  const char* ending;
  bool backed_up = false;  // the name index is met after the backup copy
};

std::ostream& operator<<(std::ostream& out, const FifoCase& c) {
  return out << c.name << (c.rebuild ? " /B" : "");
}

// clang-format off
const FifoCase kCases[] = {
    // Looked for as files first: a FIFO is none.
    {"TALVORIN.CFG", false, "                 [/B] = switch to build CNAMES datafile"},
    {"PCBOARD.DAT", false, "Error, PCBOARD.DAT filename does not exist."},
    {"CNAMES.@@@", true, "Error opening CNAMES.@@@, #5."},
    // No table is found, so one is built, but the FIFO is not moved aside.
    {"CNAMES.DBF", false, "Runtime: Error #000005"},
    {"CNAMES.DBF", true, "Runtime: Error #000005"},
    {"CN_NUMB.FDX", false, "Runtime: Error #000281"},
    {"CN_NUMB.FDX", true, "Runtime: Error #000005"},
    {"CN_NAME.FDX", false, "Runtime: Error #000281", true},
    {"CN_NAME.FDX", true, "Runtime: Error #000005"},
    // No old menu is found, and the name is taken.
    {"CNFN", false, "Error creating CNFN, #80."},
    {"CNFN.BAK", false, "Error backing up CNFN, #5."},
};
// clang-format on

using NonRegularInputTest = ReliabilityBoardTest<testing::TestWithParam<FifoCase>>;

TEST_P(NonRegularInputTest, AFifoEndsTheRunAtOnce) {
  const FifoCase& c = GetParam();
  board_.write();
  ChildResult first = run_child(board_.run_options(true, output_dir_.file("first")));
  ASSERT_TRUE(first.exited && first.status == 0) << describe(first) << first.output;
  board_dir_.write_file("CNFN.BAK", "an older backup\r\n");
  const std::string fifo = board_dir_.file(c.name);
  ASSERT_EQ(std::remove(fifo.c_str()), 0);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  BoardFiles before = take_snapshot(board_dir_.path());
  const std::vector<std::string> names = board_dir_.list();

  ChildResult run =
      run_child(board_.run_options(c.rebuild, output_dir_.file("run")), std::chrono::seconds(20));
  ASSERT_TRUE(run.exited) << describe(run);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_message(run.output), c.ending) << run.output;
  if (std::string_view(c.ending).ends_with("#5.")) {
    EXPECT_NE(run.errors.find("a FIFO, socket or device, not a file."), std::string::npos)
        << run.errors;
  }
  // Nothing changed, nothing left behind, the FIFO still a FIFO.
  if (c.backed_up) before["CNFN.BAK"] = before["CNFN"];
  EXPECT_TRUE(take_snapshot(board_dir_.path()) == before);
  EXPECT_EQ(board_dir_.list(), names);
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Inputs, NonRegularInputTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FifoCase>& info) {
                           std::string name;
                           for (char ch : std::string(info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name + (info.param.rebuild ? "Rebuild" : "");
                         });

}  // namespace
}  // namespace talvorin
