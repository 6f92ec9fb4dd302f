// Sixteen runs at once on a Windows host that wait (--wait=60), some
// rebuilding, beside cnfnview writing a page into the menu's folder: every
// run ends "Done!" in turn, in either layout of a board (the database and the
// menu in one folder, or the menu in a folder of its own), within a bounded
// time, and what they leave is one whole menu and a database the next run
// reads.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/board_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

using std::chrono::steady_clock;

constexpr int kRunsAtOnce = 16;
constexpr int kRounds = 2;
constexpr auto kRoundLimit = std::chrono::seconds(50);
const std::string kDone = "\r\nDone!\r\n";

struct Layout {
  const char* name;
  const char* cnfn_file;    // CNFN=, the database in the board's folder
  const char* menu_folder;  // "" for the board's
};

// For the test's name in reports.
void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.name;
}

class WindowsWaitingRunsTest : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    add_numbered_conferences(board_, 40);
    board_.text_files.push_back(
        {"TALVORIN.CFG",
         {"PCBOARD=PCBOARD.DAT", "CONFDBF=.\\", std::string("CNFN=") + GetParam().cnfn_file,
          "BBSNAME=The Waiting Board", "SORT=2"}});
    if (*GetParam().menu_folder != '\0') dir_.make_dir(GetParam().menu_folder);
    write_board(board_, dir_.path());
  }
  std::string menu(const std::string& name) const {
    const std::string folder = GetParam().menu_folder;
    return folder.empty() ? name : folder + "\\" + name;
  }

  BoardFixture board_;
  ScopedTempDir dir_;
};

TEST_P(WindowsWaitingRunsTest, EveryRunThatWaitsEndsDoneInTurn) {
  const ProgramRun solo = run_talvorin(dir_.path(), {"TALVORIN.CFG", "/B"});
  ASSERT_TRUE(solo.output.ends_with(kDone)) << solo.output;
  const std::string reference = dir_.read_file(menu("CNFN"));

  for (int round = 1; round <= kRounds; ++round) {
    const auto start = steady_clock::now();
    std::vector<ProgramRun> runs(kRunsAtOnce);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRunsAtOnce; ++i) {
      threads.emplace_back([&, i] {
        if (i % 8 == 5) {
          runs[i] =
              run_binary(CNFNVIEW_BINARY, dir_.path(), {menu("CNFN"), "--html", menu("MENU.HTM")});
        } else if (i % 4 == 0) {
          runs[i] = run_talvorin(dir_.path(), {"--wait=60", "TALVORIN.CFG", "/B"});
        } else {
          runs[i] = run_talvorin(dir_.path(), {"--wait=60", "TALVORIN.CFG"});
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kRunsAtOnce; ++i) {
      SCOPED_TRACE(std::string(GetParam().name) + ", round " + std::to_string(round) + ", run " +
                   std::to_string(i));
      if (i % 8 == 5) {
        // cnfnview does not wait: it writes its page or meets the lock at once.
        EXPECT_TRUE(runs[i].status == 0 ||
                    runs[i].errors.find("(DOS error 32)") != std::string::npos)
            << runs[i].errors;
        continue;
      }
      EXPECT_TRUE(runs[i].output.ends_with(kDone)) << runs[i].output << runs[i].errors;
      EXPECT_EQ(runs[i].status, 0);
    }
    EXPECT_LT(steady_clock::now() - start, kRoundLimit) << "round " << round;
  }

  const ProgramRun page =
      run_binary(CNFNVIEW_BINARY, dir_.path(), {menu("CNFN"), "--html", menu("MENU.HTM")});
  EXPECT_EQ(page.status, 0) << page.errors;
  // The database serves the next run.
  const ProgramRun after = run_talvorin(dir_.path(), {"TALVORIN.CFG"});
  EXPECT_TRUE(after.output.ends_with(kDone)) << after.output;
  EXPECT_EQ(dir_.read_file(menu("CNFN")), reference);
  EXPECT_EQ(dir_.read_file(menu("CNFN.BAK")), reference);
  std::vector<std::string> expected = {"CNAMES.@@@",  "CNAMES.DBF",   "CN_NAME.FDX", "CN_NUMB.FDX",
                                       "PCBOARD.DAT", "TALVORIN.CFG", "TALVORIN.RUN"};
  const std::vector<std::string> menus = {"CNFN", "CNFN.BAK", "MENU.HTM"};
  if (*GetParam().menu_folder == '\0') {
    expected.insert(expected.end(), menus.begin(), menus.end());
  } else {
    expected.push_back(GetParam().menu_folder);
    EXPECT_EQ(dir_.list(GetParam().menu_folder), menus);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir_.list(), expected) << "no temporary file, no lock file left";
}

// Whether a new file has stood in the folder for a while: the run has
// written its menu and waits to move it in.
bool waits_with_a_new_file(const ScopedTempDir& dir, const std::string& folder) {
  for (int look = 0; look < 2; ++look) {
    if (look == 1) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> names = dir.list(folder);
    if (std::none_of(names.begin(), names.end(),
                     [](const std::string& name) { return name.ends_with(".NEW"); })) {
      return false;
    }
  }
  return true;
}

// The moment that a run of sixteen meets only now and then, made certain:
// one run holds the menu's folder and waits to replace the menu, which a
// reader holds, when a second run comes. The second waits for the folder
// before it opens anything the first needs, so once the reader is done both
// end "Done!"; before, it held the table and the old menu (open for its
// backup copy) while it waited for the folder, and the first waited out its
// seconds to replace the menu and failed.
TEST(WindowsLockOrderTest, ARunWaitingForTheMenusFolderHoldsNothingItsWriterNeeds) {
  ScopedTempDir dir;
  BoardFixture board;
  add_numbered_conferences(board, 40);
  board.text_files.push_back(
      {"TALVORIN.CFG", {"PCBOARD=PCBOARD.DAT", "CONFDBF=.\\", "CNFN=DB\\CNFN", "SORT=2"}});
  dir.make_dir("DB");
  write_board(board, dir.path());
  for (const char* rebuild : {"/B", ""}) {
    const ProgramRun before = run_talvorin(dir.path(), {"TALVORIN.CFG", rebuild});
    ASSERT_TRUE(before.output.ends_with(kDone)) << before.output;
  }
  HANDLE reader = CreateFileA(dir.file("DB/CNFN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ProgramRun first;
  std::thread first_run([&] { first = run_talvorin(dir.path(), {"--wait=5", "TALVORIN.CFG"}); });
  const auto deadline = steady_clock::now() + std::chrono::seconds(20);
  while (!waits_with_a_new_file(dir, "DB") && steady_clock::now() < deadline) {
  }
  ProgramRun second;
  std::thread second_run([&] { second = run_talvorin(dir.path(), {"--wait=5", "TALVORIN.CFG"}); });
  // Time for the second run to come to its wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  CloseHandle(reader);
  first_run.join();
  second_run.join();
  EXPECT_TRUE(first.output.ends_with(kDone)) << first.output;
  EXPECT_TRUE(second.output.ends_with(kDone)) << second.output;
  EXPECT_EQ(dir.list("DB"), (std::vector<std::string>{"CNFN", "CNFN.BAK"}));
}

const Layout kLayouts[] = {
    {"one folder", "CNFN", ""},
    {"menu in a folder of its own", "DB\\CNFN", "DB"},
};

INSTANTIATE_TEST_SUITE_P(Layouts, WindowsWaitingRunsTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return info.index == 0 ? std::string("OneFolder")
                                                  : std::string("MenuInAFolderOfItsOwn");
                         });

}  // namespace
}  // namespace talvorin
