// Sixteen runs at once that wait (--wait=60), some rebuilding, beside
// cnfnview writing a page into the menu's folder: every run ends "Done!" in
// turn, in either layout of a board (the database and the menu in one
// folder, or the menu in a folder of its own), within a bounded time, and
// what they leave is one correct database and one whole menu.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

using std::chrono::steady_clock;

constexpr int kRunsAtOnce = 16;
constexpr int kRounds = 6;
// Menus of many screens, so that the runs overlap in every step.
constexpr uint32_t kConferences = 1000;
// Each run waits up to this long each time it meets another; a run that
// waits for one that waits for it waits it out and fails.
constexpr const char* kWait = "--wait=60";
// A round of runs that wait for each other in turn, on a loaded machine of
// two cores under the sanitizers, takes a few seconds.
constexpr auto kRoundLimit = std::chrono::seconds(45);

struct Layout {
  const char* name;
  const char* database_dir;  // CONFDBF=
  const char* cnfn_file;     // CNFN=
  const char* menu_folder;   // the folder of the menu, "" for the board's
};

// For the test's name in reports.
void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.name;
}

const Layout kLayouts[] = {
    {"one folder", "", "CNFN", ""},
    {"menu in a folder of its own", "", "DB\\CNFN", "DB"},
};

class WaitingRunsTest : public ReliabilityBoardTest<::testing::TestWithParam<Layout>> {
 protected:
  void SetUp() override { board_ = make_reliability_board(board_dir_.path(), kConferences); }

  std::string menu(const std::string& name) const {
    const std::string folder = GetParam().menu_folder;
    return folder.empty() ? name : folder + "/" + name;
  }

  ChildOptions talvorin(bool rebuild, const std::string& output) const {
    ChildOptions options = board_.run_options(rebuild, output);
    options.arguments.insert(options.arguments.begin(), kWait);
    return options;
  }

  // cnfnview's page of the menu, written into the menu's folder.
  ChildOptions cnfnview(const std::string& output) const {
    ChildOptions options;
    options.program = CNFNVIEW_BINARY;
    options.arguments = {menu("CNFN"), "--html", menu("MENU.HTM")};
    options.directory = board_dir_.path();
    options.output_file = output;
    return options;
  }
};

TEST_P(WaitingRunsTest, EveryRunThatWaitsEndsDoneInTurn) {
  const Layout& layout = GetParam();
  if (*layout.menu_folder != '\0') board_dir_.make_dir(layout.menu_folder);
  board_.write(layout.database_dir, layout.cnfn_file);
  ChildResult solo = run_child(board_.run_options(true, output_dir_.file("solo")));
  ASSERT_EQ(last_message(solo.output), "Done!") << solo.output;
  const std::string reference = board_dir_.read_file(menu("CNFN"));

  for (int round = 1; round <= kRounds; ++round) {
    const auto start = steady_clock::now();
    std::vector<ChildProcess> runs;
    for (int i = 0; i < kRunsAtOnce; ++i) {
      const std::string output = output_dir_.file("run" + std::to_string(i));
      // Every fourth rebuilds; two of the sixteen are cnfnview.
      runs.emplace_back(i % 8 == 5 ? cnfnview(output) : talvorin(i % 4 == 0, output));
    }
    for (int i = 0; i < kRunsAtOnce; ++i) {
      const ChildResult result = runs[i].wait(std::chrono::seconds(120));
      SCOPED_TRACE(std::string(layout.name) + ", round " + std::to_string(round) + ", run " +
                   std::to_string(i));
      ASSERT_TRUE(result.exited) << describe(result) << result.output;
      if (i % 8 == 5) {
        // cnfnview does not wait: it writes its page or meets the lock at once.
        EXPECT_TRUE(result.status == 0 || result.errors.find("(DOS error 32)") != std::string::npos)
            << result.errors;
        continue;
      }
      EXPECT_EQ(last_message(result.output), "Done!") << result.output << result.errors;
      EXPECT_EQ(result.status, 0);
    }
    EXPECT_LT(steady_clock::now() - start, kRoundLimit) << "round " << round;
  }

  // cnfnview alone writes its page.
  const ChildResult page = run_child(cnfnview(output_dir_.file("page")));
  ASSERT_TRUE(page.exited && page.status == 0) << describe(page) << page.errors;

  EXPECT_EQ(database_mismatch(board_dir_.path(), board_.fixture), "");
  const std::string read_by_dbfread = dbfread_mismatch(board_dir_.path(), board_.fixture);
  EXPECT_TRUE(read_by_dbfread.empty() || read_by_dbfread == "no dbfread") << read_by_dbfread;
  EXPECT_EQ(board_dir_.read_file(menu("CNFN")), reference);
  EXPECT_EQ(board_dir_.read_file(menu("CNFN.BAK")), reference);
  // No run leaves a temporary file behind.
  std::vector<std::string> expected = {"CNAMES.@@@",  "CNAMES.DBF",   "CN_NAME.FDX", "CN_NUMB.FDX",
                                       "PCBOARD.DAT", "TALVORIN.CFG", "TALVORIN.RUN"};
  const std::vector<std::string> menus = {"CNFN", "CNFN.BAK", "MENU.HTM"};
  if (*layout.menu_folder == '\0') {
    expected.insert(expected.end(), menus.begin(), menus.end());
  } else {
    expected.push_back(layout.menu_folder);
    EXPECT_EQ(board_dir_.list(layout.menu_folder), menus);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(board_dir_.list(), expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WaitingRunsTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return info.index == 0 ? std::string("OneFolder")
                                                  : std::string("MenuInAFolderOfItsOwn");
                         });

using LockOrderTest = ReliabilityBoardTest<>;

// Whether the run has come to move its new menu in: it has written it.
bool written_new_menu(const ScopedTempDir& board, const std::string& output) {
  if (::access(output.c_str(), R_OK) != 0) return false;
  if (read_whole_file(output).find("Creating (") == std::string::npos) return false;
  for (const std::string& name : board.list("DB")) {
    if (name.ends_with(".NEW")) return true;
  }
  return false;
}

// The moment that a run of sixteen meets only now and then, made certain:
// one run holds the menu's folder and waits to replace the menu, which a
// reader holds, when a second run comes. The second waits for the folder
// before it opens anything the first needs, so once the reader is done both
// end "Done!"; before, it held the table and the old menu (open for its
// backup copy) while it waited for the folder, and the first waited out its
// seconds to replace the menu and failed.
TEST_F(LockOrderTest, ARunWaitingForTheMenusFolderHoldsNothingItsWriterNeeds) {
  board_dir_.make_dir("DB");
  board_.write("", "DB\\CNFN");
  for (bool rebuild : {true, false}) {
    ChildResult before = run_child(board_.run_options(rebuild, output_dir_.file("before")));
    ASSERT_EQ(last_message(before.output), "Done!") << before.output;
  }
  // A reader of the menu, as cnfnview is while it reads it.
  const int reader = ::open(board_dir_.file("DB/CNFN").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::flock(reader, LOCK_SH), 0);
  const auto waiting = [&](const std::string& output) {
    ChildOptions options = board_.run_options(false, output_dir_.file(output));
    options.arguments.insert(options.arguments.begin(), "--wait=5");
    return options;
  };
  ChildProcess first(waiting("first"));
  const auto deadline = steady_clock::now() + std::chrono::seconds(20);
  while (!written_new_menu(board_dir_, output_dir_.file("first")) &&
         steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(written_new_menu(board_dir_, output_dir_.file("first")));
  ChildProcess second(waiting("second"));
  // Time for the second run to come to its wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const auto let_go = steady_clock::now();
  ::close(reader);
  const ChildResult done = first.wait(std::chrono::seconds(30));
  EXPECT_EQ(last_message(done.output), "Done!") << done.output;
  EXPECT_LT(steady_clock::now() - let_go, std::chrono::seconds(3));
  const ChildResult result = second.wait(std::chrono::seconds(30));
  EXPECT_EQ(last_message(result.output), "Done!") << result.output;
  EXPECT_EQ(board_dir_.list("DB"), (std::vector<std::string>{"CNFN", "CNFN.BAK"}));
}

// Runs that --if-changed sends after one change all at once (a timer and a
// cron line): the first to hold the board's folders writes the new menu,
// and each after it decides again once it holds them, from the record as
// it is then, and ends without a word. So the menu is written once, and the
// backup keeps the menu from before the change.
TEST_P(WaitingRunsTest, RunsSentByOneChangeWriteTheMenuOnce) {
  const Layout& layout = GetParam();
  if (layout.menu_folder[0] != 0) board_dir_.make_dir(layout.menu_folder);
  board_.write(layout.database_dir, layout.cnfn_file);
  for (bool rebuild : {true, false}) {
    ChildResult before = run_child(board_.run_options(rebuild, output_dir_.file("before")));
    ASSERT_EQ(last_message(before.output), "Done!") << before.output;
  }
  const std::string old_menu = board_dir_.read_file(menu("CNFN"));
  board_dir_.replace_in_file(board_.config_name, "BBSNAME=The Reliability Board",
                             "BBSNAME=The Reliability Board, renamed");
  std::vector<ChildProcess> runs;
  for (int k = 0; k < kRunsAtOnce / 2; ++k) {
    ChildOptions options = board_.run_options(false, output_dir_.file("run" + std::to_string(k)));
    options.arguments.insert(options.arguments.begin(), {"--if-changed", kWait});
    options.output_file = output_dir_.file("run" + std::to_string(k));
    runs.emplace_back(options);
  }
  int rewrites = 0;
  for (ChildProcess& run : runs) {
    const ChildResult result = run.wait(kRoundLimit);
    EXPECT_EQ(describe(result), "exit 0") << result.output << result.errors;
    if (!result.output.empty()) {
      ++rewrites;
      EXPECT_EQ(last_message(result.output), "Done!") << result.errors;
    }
  }
  EXPECT_EQ(rewrites, 1);
  EXPECT_TRUE(board_dir_.read_file(menu("CNFN.BAK")) == old_menu) << "the backup moved on";
  EXPECT_FALSE(board_dir_.read_file(menu("CNFN")) == old_menu) << "the menu was not written";
}

}  // namespace
}  // namespace talvorin
