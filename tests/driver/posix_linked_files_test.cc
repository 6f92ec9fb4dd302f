// A CNFN file, backup or database file that is a symbolic link (a sysop who
// keeps them elsewhere) stays a link: the file it points to is replaced, by
// a file made beside it, and a link to a missing file gets that file. A
// hard link is replaced whole all the same, and the run says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kOldDisplayFile = "an older menu\r\n";
const std::string kOlderBackup = "the menu before that\r\n";
const char* const kDatabaseNames[] = {"CNAMES.DBF", "CN_NUMB.FDX", "CN_NAME.FDX"};

class LinkedFilesTest : public ReliabilityBoardTest<> {
 protected:
  void SetUp() override {
    board_.write();
    ChildResult first = run(true);
    ASSERT_EQ(last_message(first.output), "Done!") << first.output;
    first_errors_ = first.errors;
    reference_ = board_dir_.read_file("CNFN");
    board_dir_.make_dir("ELSEWHERE");
  }

  ChildResult run(bool rebuild) {
    ChildResult result = run_child(board_.run_options(rebuild, output_dir_.file("run")));
    EXPECT_TRUE(result.exited) << describe(result);
    return result;
  }
  enum Move { kMoveFile, kNoFile };
  enum Form { kRelative, kAbsolute };
  // Makes name a link to target (relative to the board), the file that was
  // at name moved there or removed.
  void link(const std::string& name, const std::string& target, Move move = kMoveFile,
            Form form = kRelative) {
    if (move == kMoveFile) {
      ASSERT_EQ(::rename(board_dir_.file(name).c_str(), board_dir_.file(target).c_str()), 0);
    } else {
      std::remove(board_dir_.file(name).c_str());
    }
    const std::string text = form == kAbsolute ? board_dir_.file(target) : target;
    ASSERT_EQ(::symlink(text.c_str(), board_dir_.file(name).c_str()), 0);
  }
  std::string link_target(const std::string& name) {
    char target[PATH_MAX] = {};
    ssize_t length = ::readlink(board_dir_.file(name).c_str(), target, sizeof target - 1);
    return length < 0 ? "<no link>" : std::string(target, static_cast<std::size_t>(length));
  }

  std::string reference_;
  std::string first_errors_;  // a good run's: the board's configuration warnings
};

TEST_F(LinkedFilesTest, TheCnfnFileAndItsBackup) {
  board_dir_.write_file("CNFN", kOldDisplayFile);
  board_dir_.write_file("CNFN.BAK", kOlderBackup);
  link("CNFN", "ELSEWHERE/MENU");
  link("CNFN.BAK", "ELSEWHERE/BACKUP", kMoveFile, kAbsolute);
  EXPECT_EQ(last_message(run(false).output), "Done!");
  EXPECT_EQ(link_target("CNFN"), "ELSEWHERE/MENU");
  EXPECT_EQ(link_target("CNFN.BAK"), board_dir_.file("ELSEWHERE/BACKUP"));
  EXPECT_EQ(board_dir_.read_file("ELSEWHERE/MENU"), reference_);
  EXPECT_EQ(board_dir_.read_file("ELSEWHERE/BACKUP"), kOldDisplayFile);
  EXPECT_EQ(board_dir_.list("ELSEWHERE"), (std::vector<std::string>{"BACKUP", "MENU"}));
}

TEST_F(LinkedFilesTest, TheDatabaseFiles) {
  for (const char* name : kDatabaseNames) link(name, std::string("ELSEWHERE/") + name);
  // The rebuild finds another board, so each file is replaced by another.
  ReliabilityBoard bigger = make_reliability_board(board_dir_.path(), 60);
  bigger.write();
  EXPECT_EQ(last_message(run(true).output), "Done!");
  for (const char* name : kDatabaseNames) {
    EXPECT_EQ(link_target(name), std::string("ELSEWHERE/") + name);
  }
  EXPECT_EQ(database_mismatch(board_dir_.path(), bigger.fixture), "");
  EXPECT_EQ(board_dir_.list("ELSEWHERE"),
            (std::vector<std::string>{"CNAMES.DBF", "CN_NAME.FDX", "CN_NUMB.FDX"}));
  EXPECT_EQ(board_dir_.list(),
            (std::vector<std::string>{"CNAMES.@@@", "CNAMES.DBF", "CNFN", "CNFN.BAK", "CN_NAME.FDX",
                                      "CN_NUMB.FDX", "ELSEWHERE", "PCBOARD.DAT", "TALVORIN.CFG",
                                      "TALVORIN.RUN"}));
}

// The other name of a file with two keeps the old contents: said once for
// each file so named, with the count.
TEST_F(LinkedFilesTest, HardLinksKeepTheOldContentsAndAreToldOf) {
  board_dir_.write_file("CNFN", kOldDisplayFile);
  ASSERT_EQ(::link(board_dir_.file("CNFN").c_str(), board_dir_.file("ELSEWHERE/MENU").c_str()), 0);
  ASSERT_EQ(::link(board_dir_.file("CNAMES.DBF").c_str(), board_dir_.file("ELSEWHERE/A").c_str()),
            0);
  ASSERT_EQ(::link(board_dir_.file("CNAMES.DBF").c_str(), board_dir_.file("ELSEWHERE/B").c_str()),
            0);
  const std::string old_table = board_dir_.read_file("CNAMES.DBF");
  ChildResult result = run(true);
  EXPECT_EQ(last_message(result.output), "Done!");
  EXPECT_EQ(board_dir_.read_file("CNFN"), reference_);
  EXPECT_EQ(board_dir_.read_file("ELSEWHERE/MENU"), kOldDisplayFile);
  EXPECT_EQ(board_dir_.read_file("ELSEWHERE/B"), old_table);
  const std::string& errors = result.errors;
  EXPECT_NE(errors.find("warning: CNAMES.DBF (" + board_dir_.file("CNAMES.DBF") +
                        ") had 2 other names (hard links), which keep the previous contents"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("warning: CNFN (" + board_dir_.file("CNFN") +
                        ") had 1 other name (a hard link), which keeps the previous contents"),
            std::string::npos)
      << errors;
  // Each said once, beside the board's own configuration warnings.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'),
            2 + std::count(first_errors_.begin(), first_errors_.end(), '\n'))
      << errors;
}

// A link to a missing file: the file is made where it points.
TEST_F(LinkedFilesTest, DanglingLinksGetTheirFile) {
  link("CNFN", "ELSEWHERE/MENU", kNoFile);
  for (const char* name : kDatabaseNames) {
    link(name, std::string("ELSEWHERE/") + name, kNoFile, kAbsolute);
  }
  EXPECT_EQ(last_message(run(false).output), "Done!");
  EXPECT_EQ(board_dir_.read_file("ELSEWHERE/MENU"), reference_);
  EXPECT_EQ(database_mismatch(board_dir_.path(), board_.fixture), "");
  EXPECT_EQ(board_dir_.list("ELSEWHERE"),
            (std::vector<std::string>{"CNAMES.DBF", "CN_NAME.FDX", "CN_NUMB.FDX", "MENU"}));
  EXPECT_FALSE(board_dir_.exists("CNFN.BAK"));
}

TEST_F(LinkedFilesTest, ALinkIntoAMissingDirectory) {
  const std::vector<std::string> names = board_dir_.list();
  link("CNFN", "NOWHERE/MENU", kNoFile);
  EXPECT_EQ(last_message(run(false).output), "Error creating CNFN, #3.");
  EXPECT_EQ(link_target("CNFN"), "NOWHERE/MENU");
  EXPECT_EQ(board_dir_.list(), names);
  link("CN_NAME.FDX", "NOWHERE/CN_NAME.FDX", kNoFile);
  EXPECT_EQ(last_message(run(true).output), "Runtime: Error #000003");
  EXPECT_EQ(link_target("CN_NAME.FDX"), "NOWHERE/CN_NAME.FDX");
  EXPECT_EQ(board_dir_.list(), names);
}

}  // namespace
}  // namespace talvorin
