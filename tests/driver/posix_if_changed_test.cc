// --if-changed against the record of what the last run read and left,
// through the real program, and in this process where a file is to be
// moved over its name while the run reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "driver/program.h"
#include "host/native_host.h"
#include "support/arguments.h"
#include "support/board_snapshot.h"
#include "support/example_board.h"
#include "support/faulty_dos_services.h"
#include "support/program_run.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const char* const kInputFiles[] = {"TALVORIN.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"};
const char* const kDatabaseFiles[] = {"PCB/TALVORIN/CNAMES.DBF", "PCB/TALVORIN/CN_NUMB.FDX",
                                      "PCB/TALVORIN/CN_NAME.FDX"};
const char kMenuFile[] = "PCB/GEN/CNFN";
const char kRecordFile[] = "PCB/TALVORIN/TALVORIN.RUN";

// This second, as a file system with whole-second times keeps it.
time_t this_second() {
  return time(nullptr);
}

// Sets both access and modification time. A failed assertion leaves only this helper, so the
// caller goes on, with the failure recorded.
void set_time(const ScopedTempDir& dir, const std::string& name, time_t seconds, long nanos = 0) {
  const struct timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0) << name;
}

time_t time_of(const ScopedTempDir& dir, const std::string& name) {
  struct stat info {};
  EXPECT_EQ(stat(dir.file(name).c_str(), &info), 0) << name;
  return info.st_mtime;
}

// One byte of the file changed in place: the same size, the same name; its
// time set back to what it was, as a clock of a whole second or two keeps
// a write within the same tick.
void edit_in_the_same_tick(const ScopedTempDir& dir, const std::string& name) {
  const time_t was = time_of(dir, name);
  std::string bytes = dir.read_file(name);
  bytes[bytes.size() - 3] ^= 0x01;
  dir.write_file(name, bytes);
  set_time(dir, name, was);
}

bool rebuilt(const ProgramRun& run) {
  return run.output.find("\r\nBuilding (") != std::string::npos;
}

struct ChangeCase {
  const char* name;
  std::function<void(const ScopedTempDir&)> change;
  bool runs;
  // Read only when runs is true, since the test returns early otherwise.
  bool rebuilds;
};

class IfChangedTest : public ::testing::TestWithParam<ChangeCase> {};

// A board built by a run that read its inputs in the second they were
// written, as on a file system of whole seconds; then one change.
TEST_P(IfChangedTest, RunsWhenAnythingDiffersFromTheRecord) {
  const ChangeCase& c = GetParam();
  ScopedTempDir dir;
  copy_example(dir);
  const time_t now = this_second();
  for (const char* name : kInputFiles) set_time(dir, name, now);
  ProgramRun first = run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"});
  ASSERT_EQ(first.status, 0) << first.output << first.errors;
  c.change(dir);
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
  EXPECT_NE(run.output.find("\r\nDone!"), std::string::npos) << run.output;
  EXPECT_EQ(rebuilt(run), c.rebuilds) << run.output;
  for (const char* name : kInputFiles) EXPECT_TRUE(before.at(name) == after.at(name)) << name;
  // Now up to date: the next run writes nothing.
  ProgramRun again = run_talvorin(dir.path(), {"--if-changed", "TALVORIN.CFG"});
  EXPECT_EQ(again.output, "");
  EXPECT_EQ(again.errors, "");
  EXPECT_EQ(tree_differences(after, take_tree(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IfChangedTest,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](const ScopedTempDir&) {}, false, false},
        // Every run writes the table's header again: its time tells nothing.
        ChangeCase{
            "TableTimeOnly",
            [](const ScopedTempDir& dir) { set_time(dir, kDatabaseFiles[0], this_second() + 5); },
            false, false},
        ChangeCase{"ConfigurationTouched",
                   [](const ScopedTempDir& dir) {
                     set_time(dir, "TALVORIN.CFG", time_of(dir, "TALVORIN.CFG"), 1);
                   },
                   true, false},
        ChangeCase{"ConfigurationEditedInTheSameTick",
                   [](const ScopedTempDir& dir) { edit_in_the_same_tick(dir, "TALVORIN.CFG"); },
                   true, false},
        ChangeCase{"PcboardDatEditedInTheSameTick",
                   [](const ScopedTempDir& dir) { edit_in_the_same_tick(dir, "PCB/PCBOARD.DAT"); },
                   true, true},
        ChangeCase{"CnamesEditedInTheSameTick",
                   [](const ScopedTempDir& dir) { edit_in_the_same_tick(dir, "PCB/CNAMES.@@@"); },
                   true, true},
        ChangeCase{"CnamesTouched",
                   [](const ScopedTempDir& dir) {
                     set_time(dir, "PCB/CNAMES.@@@", time_of(dir, "PCB/CNAMES.@@@") - 60);
                   },
                   true, true},
        ChangeCase{
            "IndexTouched",
            [](const ScopedTempDir& dir) { set_time(dir, kDatabaseFiles[1], this_second() + 5); },
            true, false},
        ChangeCase{
            "MenuMissing",
            [](const ScopedTempDir& dir) { ASSERT_EQ(remove(dir.file(kMenuFile).c_str()), 0); },
            true, false},
        ChangeCase{"MenuEditedByHand",
                   [](const ScopedTempDir& dir) {
                     dir.write_file(kMenuFile, dir.read_file(kMenuFile) + "x\r\n");
                   },
                   true, false},
        ChangeCase{"IndexMissing",
                   [](const ScopedTempDir& dir) {
                     ASSERT_EQ(remove(dir.file(kDatabaseFiles[1]).c_str()), 0);
                   },
                   true, true},
        ChangeCase{"TableMissing",
                   [](const ScopedTempDir& dir) {
                     ASSERT_EQ(remove(dir.file(kDatabaseFiles[0]).c_str()), 0);
                   },
                   true, true},
        // As after an upgrade: nothing tells what the database was built from.
        ChangeCase{
            "NoRecord",
            [](const ScopedTempDir& dir) { ASSERT_EQ(remove(dir.file(kRecordFile).c_str()), 0); },
            true, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A CNAMES file dated a year ahead: the run that reads it names it and its
// time; after it, the menu is up to date, not rebuilt at every run.
TEST(IfChangedFutureTest, AFileDatedAheadIsNamedAndRebuiltOnce) {
  ScopedTempDir dir;
  copy_example(dir);
  set_time(dir, "PCB/CNAMES.@@@", this_second() + 365 * 24 * 3600);
  ProgramRun first = run_talvorin(dir.path(), {"--if-changed", "TALVORIN.CFG"});
  EXPECT_TRUE(rebuilt(first)) << first.output;
  EXPECT_EQ(first.errors.rfind("talvorin: warning: C:\\PCB\\CNAMES.@@@ (" +
                                   dir.file("PCB/CNAMES.@@@") + ") is dated ",
                               0),
            0u)
      << first.errors;
  EXPECT_NE(first.errors.find(", later than the clock ("), std::string::npos) << first.errors;
  for (int k = 0; k < 2; ++k) {
    const BoardTree before = take_tree(dir.path());
    ProgramRun again = run_talvorin(dir.path(), {"--if-changed", "TALVORIN.CFG"});
    EXPECT_EQ(again.output, "") << k;
    EXPECT_EQ(again.errors, "") << k;
    EXPECT_EQ(tree_differences(before, take_tree(dir.path())), "") << k;
  }
}

// Each input in turn replaced by a rename, with other bytes, right after
// the run opened it: the run reads the file it opened, so the next
// --if-changed run must not take the new one for read.
TEST(IfChangedRaceTest, AFileMovedOverItsNameWhileTheRunReadsItIsSeenNextTime) {
  const std::pair<const char*, bool> inputs[] = {
      {"TALVORIN.CFG", false}, {"PCB/PCBOARD.DAT", true}, {"PCB/CNAMES.@@@", true}};
  for (const auto& [input, rebuilds] : inputs) {
    ScopedTempDir dir;
    copy_example(dir);
    ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
    {
      ScopedCurrentDirectory here(dir.path());
      FaultyDosServices dos(make_native_dos_services());
      std::string last_part = input;
      last_part = last_part.substr(last_part.rfind('/') + 1);
      bool moved = false;
      dos.set_after_call([&](const DosCall& call) {
        if (moved || call.service != DosService::kOpen || call.result != kDosOk) return;
        if (call.name.find(last_part) == std::string_view::npos) return;
        moved = true;
        // Saved anew by an editor: written beside, then moved in; the
        // same size, so that only the name's file tells.
        std::string bytes = dir.read_file(input);
        bytes[bytes.size() - 3] ^= 0x01;
        dir.write_file("saved", bytes);
        ASSERT_EQ(std::rename(dir.file("saved").c_str(), dir.file(input).c_str()), 0);
      });
      StringConsole console;
      EXPECT_EQ(run_program(arguments_of("TALVORIN.CFG /B"), dos, console), 0) << console.output();
      dos.set_after_call(nullptr);
      EXPECT_TRUE(moved) << input;
    }
    ProgramRun next = run_talvorin(dir.path(), {"--if-changed", "TALVORIN.CFG"});
    EXPECT_NE(next.output.find("\r\nDone!"), std::string::npos) << input << next.output;
    EXPECT_EQ(rebuilt(next), rebuilds) << input;
  }
}

}  // namespace
}  // namespace talvorin
