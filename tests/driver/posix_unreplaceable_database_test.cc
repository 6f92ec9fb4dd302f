// A rebuild moves aside only what building in place could have written
// over: a directory or a read-only file at a database name ends the run with
// 5, as creating the file there would, and every file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/board_snapshot.h"
#include "support/posix_child_process.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

enum class Obstacle { kDirectory, kReadOnlyFile };

// One obstacle at one database name. The flag tells whether the second run asks for a rebuild;
// without it, the run builds only if it finds no table.
struct ObstacleCase {
  const char* name;
  Obstacle obstacle;
  bool rebuild;
};

// GoogleTest prints a failing case through this operator, for example as "CNAMES.DBF read-only
// /B".
std::ostream& operator<<(std::ostream& out, const ObstacleCase& c) {
  return out << c.name << (c.obstacle == Obstacle::kDirectory ? " directory" : " read-only")
             << (c.rebuild ? " /B" : "");
}

const ObstacleCase kCases[] = {
    {"CNAMES.DBF", Obstacle::kDirectory, true},
    {"CN_NUMB.FDX", Obstacle::kDirectory, true},
    {"CN_NAME.FDX", Obstacle::kDirectory, true},
    {"CNAMES.DBF", Obstacle::kReadOnlyFile, true},
    {"CN_NUMB.FDX", Obstacle::kReadOnlyFile, true},
    {"CN_NAME.FDX", Obstacle::kReadOnlyFile, true},
    // No table file is found, so the database is built.
    {"CNAMES.DBF", Obstacle::kDirectory, false},
};

using UnreplaceableDatabaseTest = ReliabilityBoardTest<testing::TestWithParam<ObstacleCase>>;

TEST_P(UnreplaceableDatabaseTest, EndsWithFiveAndKeepsEveryFile) {
  const ObstacleCase& c = GetParam();
  board_.write();
  // A complete database has to exist first, so that the second run has good files it could lose.
  ChildResult first = run_child(board_.run_options(true, output_dir_.file("first")));
  ASSERT_TRUE(first.exited && first.status == 0) << describe(first) << first.output;
  if (c.obstacle == Obstacle::kDirectory) {
    // The file must go before a directory can take its name.
    ASSERT_EQ(std::remove(board_dir_.file(c.name).c_str()), 0);
    board_dir_.make_dir(c.name);
    // Something inside keeps the directory from being removed as an empty one.
    board_dir_.write_file(std::string(c.name) + "/SYSOP.TXT", "the sysop's own file");
  } else {
    ASSERT_EQ(::chmod(board_dir_.file(c.name).c_str(), 0444), 0);
  }
  // Both records are made after the obstacle is in place: the snapshot for the files, the list for
  // names, so that a temporary file left by the run would show.
  const BoardFiles before = take_snapshot(board_dir_.path());
  const std::vector<std::string> names = board_dir_.list();

  ChildResult run = run_child(board_.run_options(c.rebuild, output_dir_.file("run")));
  ASSERT_TRUE(run.exited) << describe(run);
  EXPECT_EQ(run.status, 1);
  // Error 5 is DOS's access denied, the same for both kinds of obstacle.
  EXPECT_EQ(last_message(run.output), "Runtime: Error #000005") << run.output;
  EXPECT_TRUE(take_snapshot(board_dir_.path()) == before);
  EXPECT_EQ(board_dir_.list(), names);
  // Asks the file system directly, to show that the obstacle itself is still there with its type
  // or its mode.
  struct stat info {};
  ASSERT_EQ(::stat(board_dir_.file(c.name).c_str(), &info), 0);
  if (c.obstacle == Obstacle::kDirectory) {
    EXPECT_TRUE(S_ISDIR(info.st_mode));
  } else {
    // The mask drops the file type bits, leaving the permissions set above.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, UnreplaceableDatabaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ObstacleCase>& info) {
                           // GoogleTest takes no dots in test names, so CN_NUMB.FDX read-only with
                           // a rebuild becomes CNNUMBFDXReadOnlyRebuild. The ending keeps the two
                           // CNAMES.DBF directory cases apart.
                           std::string name;
                           for (char ch : std::string(info.param.name)) {
                             if (ch != '.' && ch != '_') name += ch;
                           }
                           name += info.param.obstacle == Obstacle::kDirectory ? "Directory"
                                                                               : "ReadOnly";
                           return name + (info.param.rebuild ? "Rebuild" : "");
                         });

}  // namespace
}  // namespace talvorin
