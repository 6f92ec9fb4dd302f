// cnfnview's page and pictures are replaced as the main program replaces
// its files: never written in place, so a full disk, a file-size limit or a
// kill leaves the previous ones whole, a link at the name stays a link, and
// the old file's mode and attributes are kept; an output that is the input
// is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "host/posix/posix_dos_services.h"
#include "support/faulty_dos_services.h"
#include "support/posix_child_process.h"
#include "support/posix_sweep_run.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "viewer/png_picture.h"
#include "viewer/viewer_program.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

const std::string kOldPage = "<p>the page of the menu before</p>\n";

// A display file of many screens: its page is some 50 KiB.
std::string long_menu() {
  std::string menu;
  for (int screen = 1; screen <= 40; ++screen) {
    menu += "@CLS@\r\n";
    for (int line = 1; line <= 20; ++line) {
      menu += "@X1F(" + std::to_string(screen * 100 + line) + ") Conference " +
              std::to_string(line) + "\r\n";
    }
    menu += "@MORE@\r\n";
  }
  return menu;
}

class ViewerOutputsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write_file("MENU", long_menu());
    dir_.write_file("page.html", kOldPage);
  }

  ProgramRun view(const std::vector<std::string>& arguments) {
    return run_binary(CNFNVIEW_BINARY, dir_.path(), arguments);
  }

  ScopedTempDir dir_;
  ScopedTempDir output_dir_;
};

TEST_F(ViewerOutputsTest, AFileSizeLimitLeavesThePreviousPage) {
  ChildOptions options;
  options.program = CNFNVIEW_BINARY;
  options.arguments = {"MENU", "--html", "page.html"};
  options.directory = dir_.path();
  options.output_file = output_dir_.file("view");
  options.file_size_limit = 16 * 1024;
  ChildResult limited = run_child(options);
  ASSERT_TRUE(limited.exited) << describe(limited);
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.errors.rfind("cnfnview: cannot write page.html: disk full (DOS error 39)", 0),
            0u)
      << limited.errors;
  EXPECT_TRUE(dir_.read_file("page.html") == kOldPage);
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"MENU", "page.html"}));
}

// Killed at every call it makes, the viewer leaves the previous page whole;
// what it was writing is removed by the next run, which writes the page.
TEST_F(ViewerOutputsTest, AKilledRunLeavesThePreviousPage) {
  ScopedCurrentDirectory here(dir_.path());
  int calls = 0;
  {
    PosixDosServices host;
    FaultyDosServices counted(host);
    StringTerminal terminal;
    ASSERT_EQ(run_viewer({"MENU", "--html", "page.html"}, counted, terminal, false), 0);
    calls = counted.calls();
  }
  const std::string page = dir_.read_file("page.html");
  int left = 0;
  for (int k = 1; k <= calls; ++k) {
    dir_.write_file("page.html", kOldPage);
    ASSERT_TRUE(run_killed_at(k,
                              [](DosServices& dos) {
                                StringTerminal terminal;
                                run_viewer({"MENU", "--html", "page.html"}, dos, terminal, false);
                              }))
        << "call " << k;
    const std::string after = dir_.read_file("page.html");
    EXPECT_TRUE(after == kOldPage || after == page) << "call " << k << ": half a page";
    left += dir_.list().size() > 2;
  }
  ProgramRun next = view({"MENU", "--html", "page.html"});
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(next.errors, "");
  EXPECT_TRUE(dir_.read_file("page.html") == page);
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"MENU", "page.html"}));
  EXPECT_GT(left, 0) << "no kill fell while the page was being written";
}

// However the output names the input (a case variant, a link, a path of its
// own), nothing is written and the run ends with one line.
TEST_F(ViewerOutputsTest, AnOutputThatIsTheInputIsRefused) {
  ASSERT_EQ(::symlink("MENU", dir_.file("link").c_str()), 0);
  dir_.make_dir("sub");
  const std::string menu = dir_.read_file("MENU");
  for (const std::string& output : {std::string("MENU"), std::string("menu"), std::string("link"),
                                    std::string("sub/../MENU"), dir_.file("MENU")}) {
    SCOPED_TRACE(output);
    ProgramRun refused = view({"MENU", "--html", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "cnfnview: " + output +
                                  " is the display file shown (MENU): give the output another "
                                  "name\n");
    EXPECT_TRUE(dir_.read_file("MENU") == menu);
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"MENU", "link", "page.html", "sub"}));
  }
}

TEST_F(ViewerOutputsTest, ThePageKeepsWhatTheOldOneHad) {
  dir_.make_dir("www");
  dir_.write_file("www/menu.html", kOldPage);
  ASSERT_EQ(::chmod(dir_.file("www/menu.html").c_str(), 0604), 0);
  const bool attributes =
      ::setxattr(dir_.file("www/menu.html").c_str(), "user.served", "yes", 3, 0) == 0;
  ASSERT_EQ(::symlink("www/menu.html", dir_.file("page.html.link").c_str()), 0);
  ASSERT_EQ(::rename(dir_.file("page.html.link").c_str(), dir_.file("page.html").c_str()), 0);
  ProgramRun run = view({"MENU", "--html", "page.html"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  char target[PATH_MAX] = {};
  ASSERT_GT(::readlink(dir_.file("page.html").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "www/menu.html");
  EXPECT_NE(dir_.read_file("www/menu.html"), kOldPage);
  struct stat info {};
  ASSERT_EQ(::stat(dir_.file("www/menu.html").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  if (attributes) {
    char value[8] = {};
    EXPECT_EQ(::getxattr(dir_.file("www/menu.html").c_str(), "user.served", value, sizeof value),
              3);
  }
  EXPECT_EQ(dir_.list("www"), std::vector<std::string>{"menu.html"});
}

// The pictures go in together: one that cannot be written leaves every
// previous one as it was.
TEST_F(ViewerOutputsTest, APictureThatCannotBeWrittenLeavesThePreviousOnes) {
  if (!png_pictures_available()) GTEST_SKIP() << "built without libansilove";
  dir_.write_file("shot-1.png", "the old first picture");
  dir_.make_dir("shot-3.png");
  ProgramRun failed = view({"MENU", "--png", "shot"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.errors, "cnfnview: shot-3.png is a folder, not a file\n");
  EXPECT_EQ(dir_.read_file("shot-1.png"), "the old first picture");
  EXPECT_EQ(dir_.list(),
            (std::vector<std::string>{"MENU", "page.html", "shot-1.png", "shot-3.png"}));
}

}  // namespace
}  // namespace talvorin
