// Files and folders that Linux keeps from being replaced or removed, whatever
// their modes say (chattr +a, +i): a run that would replace one fails the
// same way every time, before it has made anything, with the DOS number of
// a file it may not replace and a note that says what keeps it and what root
// can do; nothing of the board changes and no file is left where none stood.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/board_snapshot.h"
#include "support/posix_child_process.h"
#include "support/posix_kept_file.h"
#include "support/posix_reliability_board.h"
#include "support/posix_scoped_mount.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct KeptCase {
  const char* kept;  // relative to the board
  int flag;
  bool rebuild;
  bool no_menu;  // the menu and its backup removed first
  const char* message;
  const char* remedy;  // what standard error ends with
};

const KeptCase kCases[] = {
    {"GEN/CNFN", FS_APPEND_FL, false, false, "Error creating GEN\\CNFN, #80.",
     "file exists (DOS error 80): as root, take the attribute off: chattr -a GEN/CNFN.\n"},
    {"GEN/CNFN", FS_IMMUTABLE_FL, true, false, "Error creating GEN\\CNFN, #80.",
     "file exists (DOS error 80): as root, take the attribute off: chattr -i GEN/CNFN.\n"},
    {"GEN/CNFN.BAK", FS_APPEND_FL, false, false, "Error backing up GEN\\CNFN, #5.",
     "access denied (DOS error 5): as root, take the attribute off: chattr -a GEN/CNFN.BAK.\n"},
    {"GEN", FS_APPEND_FL, false, false, "Error backing up GEN\\CNFN, #5.",
     "access denied (DOS error 5): as root, take the attribute off: chattr -a GEN.\n"},
    {"GEN", FS_APPEND_FL, true, true, "Error creating GEN\\CNFN, #5.",
     "access denied (DOS error 5): as root, take the attribute off: chattr -a GEN.\n"},
    {"DB", FS_APPEND_FL, true, false, "Runtime: Error #000005",
     "run-time error 5 is DOS error 5 (access denied) on the database's files: as root, take the "
     "attribute off: chattr -a DB.\n"},
    // Only read there, the database's folder serves.
    {"DB", FS_APPEND_FL, false, false, "Done!", ""},
};

// Whether files in directory can be given the attribute.
bool takes_append_only(const ScopedTempDir& dir) {
  dir.write_file("probe", "");
  bool set = false;
  {
    const Kept probe(dir.file("probe"), FS_APPEND_FL);
    set = probe.set();
  }
  ::unlink(dir.file("probe").c_str());
  return set;
}

class AppendOnlyTest : public ReliabilityBoardTest<> {
 protected:
  // A remedy's path ("chattr -a GEN/CNFN") as the host names it, from the
  // root.
  std::string in_board(std::string remedy) const {
    const std::size_t at = remedy.find("chattr -");
    if (at != std::string::npos) remedy.insert(at + 10, board_dir_.path() + "/");
    return remedy;
  }
};

TEST_F(AppendOnlyTest, ARunFailsTheSameWayAndChangesNothing) {
  // Where the test's own file system has no such attributes, a tmpfs may.
  std::optional<ScopedMount> mount;
  if (!takes_append_only(board_dir_)) {
    mount.emplace(ScopedMount::tmpfs(board_dir_.path(), 4 << 20));
    if (!mount->mounted()) GTEST_SKIP() << mount->why();
    if (!takes_append_only(board_dir_)) {
      GTEST_SKIP() << "neither the test's file system nor a tmpfs takes chattr +a here";
    }
  }
  board_dir_.make_dir("DB");
  board_dir_.make_dir("GEN");
  board_.write("DB\\", "GEN\\CNFN");
  for (int i = 0; i < 2; ++i) {
    ChildResult good = run_child(board_.run_options(true, output_dir_.file("good")));
    ASSERT_EQ(last_message(good.output), "Done!") << good.output;
  }
  const BoardFiles whole = take_snapshot(board_dir_.path());
  for (const KeptCase& c : kCases) {
    SCOPED_TRACE(std::string(c.kept) + (c.flag == FS_APPEND_FL ? " +a" : " +i") +
                 (c.rebuild ? " /B" : "") + (c.no_menu ? ", no menu" : ""));
    restore_snapshot(board_dir_.path(), whole);
    if (c.no_menu) {
      ASSERT_EQ(::unlink(board_dir_.file("GEN/CNFN").c_str()), 0);
      ASSERT_EQ(::unlink(board_dir_.file("GEN/CNFN.BAK").c_str()), 0);
    }
    const BoardFiles before = take_snapshot(board_dir_.path());
    const Kept kept(board_dir_.file(c.kept), c.flag);
    ASSERT_TRUE(kept.set());
    std::optional<std::string> first_errors;
    for (int run = 0; run < 3; ++run) {
      const ChildResult result = run_child(board_.run_options(c.rebuild, output_dir_.file("run")));
      EXPECT_EQ(last_message(result.output), c.message) << result.output;
      EXPECT_EQ(describe(result), std::string(c.message) == "Done!" ? "exit 0" : "exit 1");
      EXPECT_TRUE(result.errors.ends_with(in_board(c.remedy))) << result.errors;
      EXPECT_EQ(result.errors.find("holds"), std::string::npos) << result.errors;
      if (first_errors) {
        EXPECT_EQ(result.errors, *first_errors);
      }
      first_errors = result.errors;
      EXPECT_TRUE(take_snapshot(board_dir_.path()) == before)
          << names_missing_from(take_snapshot(board_dir_.path()), before)
          << names_missing_from(before, take_snapshot(board_dir_.path()));
    }
  }
}

}  // namespace
}  // namespace talvorin
