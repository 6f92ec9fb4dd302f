// --if-changed: make's rule for the menu, through the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "support/board_snapshot.h"
#include "support/example_board.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr time_t kInputs = 978350400;  // 1 January 2001, 12:00 UTC
// The ten-second gaps leave room between the groups: an input at kDatabase + 1 is newer than the
// database but still older than the menu at kDatabase + 10.
constexpr time_t kDatabase = kInputs + 10;
constexpr time_t kMenu = kInputs + 20;

const char* const kInputFiles[] = {"TALVORIN.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"};
// The order matters: the table comes first, then the two index files. The test body and the cases
// pick them by position.
const char* const kDatabaseFiles[] = {"PCB/TALVORIN/CNAMES.DBF", "PCB/TALVORIN/CN_NUMB.FDX",
                                      "PCB/TALVORIN/CN_NAME.FDX"};
const char kMenuFile[] = "PCB/GEN/CNFN";

// Sets both access and modification time. A failed assertion leaves only this helper, so the
// caller goes on, with the failure recorded.
void set_time(const ScopedTempDir& dir, const std::string& name, time_t seconds, long nanos = 0) {
  const struct timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0) << name;
}

struct ChangeCase {
  const char* name;
  std::function<void(const ScopedTempDir&)> change;
  bool runs;
  // Read only when runs is true, since the test returns early otherwise.
  bool rebuilds;
};

class IfChangedTest : public ::testing::TestWithParam<ChangeCase> {};

// A built board whose inputs are older than its database, and the database
// older than its menu; then one change.
TEST_P(IfChangedTest, RunsOnlyWhatIsOutOfDate) {
  const ChangeCase& c = GetParam();
  ScopedTempDir dir;
  copy_example(dir);
  ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  // The build has just stamped its files with the present time, so every time the cases rely on is
  // set by hand, before the change.
  for (const char* name : kInputFiles) set_time(dir, name, kInputs);
  for (const char* name : kDatabaseFiles) set_time(dir, name, kDatabase);
  set_time(dir, kMenuFile, kMenu);
  c.change(dir);
  // Taken after the change, so that a touched or removed file does not itself count as a
  // difference made by the run.
  const BoardTree before = take_tree(dir.path());

  ProgramRun run = run_talvorin(dir.path(), {"--if-changed", "TALVORIN.CFG"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.errors, "");
  const BoardTree after = take_tree(dir.path());
  if (!c.runs) {
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(tree_differences(before, after), "");
    return;
  }
  // The run without the option, or with /B: its messages and its files.
  EXPECT_NE(run.output.find("\r\nDone!"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Building") != std::string::npos, c.rebuilds) << run.output;
  ASSERT_EQ(after.count(kMenuFile), 1u);
  // A run closes the table with its header written again (a new time, the
  // same bytes); the index files are written by a build only.
  for (const char* name : kDatabaseFiles) {
    ASSERT_EQ(after.count(name), 1u) << name;
    if (name == kDatabaseFiles[0] && !c.rebuilds) {
      EXPECT_EQ(before.at(name).bytes, after.at(name).bytes);
      continue;
    }
    // A rebuild must leave each file new or different; without one, an index must have been there
    // and be the same. The count comes first because at() throws for a file the case removed.
    EXPECT_EQ(before.count(name) == 0 || !(before.at(name) == after.at(name)), c.rebuilds) << name;
  }
  for (const char* name : kInputFiles) EXPECT_TRUE(before.at(name) == after.at(name)) << name;
  // Now up to date: the next run writes nothing.
  ProgramRun again = run_talvorin(dir.path(), {"--if-changed", "TALVORIN.CFG"});
  EXPECT_EQ(again.output, "");
  EXPECT_EQ(tree_differences(after, take_tree(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IfChangedTest,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](const ScopedTempDir&) {}, false, false},
        ChangeCase{"EqualTimesAreUpToDate",
                   [](const ScopedTempDir& dir) {
                     // Both inputs are moved up to exactly the time of what is made from them:
                     // only a strictly newer input makes a file out of date.
                     set_time(dir, "TALVORIN.CFG", kMenu);
                     set_time(dir, "PCB/CNAMES.@@@", kDatabase);
                   },
                   false, false},
        ChangeCase{"ConfigurationNewerByANanosecond",
                   [](const ScopedTempDir& dir) { set_time(dir, "TALVORIN.CFG", kMenu, 1); }, true,
                   false},
        ChangeCase{"TableNewerThanTheMenu",
                   [](const ScopedTempDir& dir) { set_time(dir, kDatabaseFiles[0], kMenu + 1); },
                   false, false},
        ChangeCase{"IndexNewerThanTheMenu",
                   [](const ScopedTempDir& dir) { set_time(dir, kDatabaseFiles[1], kMenu + 1); },
                   true, false},
        ChangeCase{
            "PcboardDatNewer",
            [](const ScopedTempDir& dir) { set_time(dir, "PCB/PCBOARD.DAT", kDatabase + 1); }, true,
            true},
        ChangeCase{"CnamesNewerThanAnIndex",
                   [](const ScopedTempDir& dir) {
                     // The index goes to kInputs + 5 and the input to kInputs + 6, while the other
                     // two database files stay at kInputs + 10. One file older than the input is
                     // enough for a rebuild, even when the rest are newer.
                     set_time(dir, kDatabaseFiles[2], kInputs + 5);
                     set_time(dir, "PCB/CNAMES.@@@", kInputs + 6);
                   },
                   true, true},
        ChangeCase{
            "MenuMissing",
            [](const ScopedTempDir& dir) { ASSERT_EQ(remove(dir.file(kMenuFile).c_str()), 0); },
            true, false},
        ChangeCase{"IndexMissing",
                   [](const ScopedTempDir& dir) {
                     // The files that remain are still newer than the inputs, so the absence alone
                     // has to cause the rebuild.
                     ASSERT_EQ(remove(dir.file(kDatabaseFiles[1]).c_str()), 0);
                   },
                   true, true},
        ChangeCase{"TableMissing",
                   [](const ScopedTempDir& dir) {
                     // With the table gone, the snapshot before the run has no entry for it;
                     // rebuilds being true keeps the test off the byte comparison, which would
                     // look it up.
                     ASSERT_EQ(remove(dir.file(kDatabaseFiles[0]).c_str()), 0);
                   },
                   true, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace talvorin
