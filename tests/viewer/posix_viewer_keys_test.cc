// The built cnfnview on a pseudo-terminal: it waits at each prompt and does
// what the key says, and gives the terminal back as it found it.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"
#include "viewer/display_screens.h"

namespace talvorin {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kFourScreens =
    "@CLS@one\r\n@MORE@\r\n@CLS@two\r\n@MORE@\r\n@CLS@three\r\n@MORE@\r\n@CLS@four\r\n";

// cnfnview on the file, its standard input, output and error one terminal.
class TerminalRun {
 public:
  TerminalRun(const std::string& directory, const std::string& file) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      unsetenv("NO_COLOR");
      if (chdir(directory.c_str()) != 0) _exit(126);
      execl(CNFNVIEW_BINARY, CNFNVIEW_BINARY, file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }

  // Reads until the output holds text; false when it has not after a while.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  void press(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Waits for the program to end: its exit status, or -1 when it went on.
  int exit_status() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (read_some(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      read_some(20);
    }
    return -1;
  }

  // The terminal's line discipline as the program left it.
  bool echoes_whole_lines() const {
    struct termios mode {};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
  }

  const std::string& output() const { return output_; }

 private:
  bool read_some(int milliseconds) {
    pollfd input{master_, POLLIN, 0};
    if (poll(&input, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

const std::string kPrompt(kMorePrompt);

class ViewerKeysTest : public testing::Test {
 protected:
  void SetUp() override { dir_.write_file("SCREENS", kFourScreens); }
  ScopedTempDir dir_;
};

TEST_F(ViewerKeysTest, EnterShowsTheNextScreen) {
  TerminalRun run(dir_.path(), "SCREENS");
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  // A key it does not know changes nothing.
  run.press("x");
  EXPECT_FALSE(run.wait_for("two", std::chrono::milliseconds(300)));
  for (const char* next : {"two", "three", "four"}) {
    run.press("\r");
    EXPECT_TRUE(run.wait_for(next)) << next << " in " << run.output();
  }
  EXPECT_EQ(run.exit_status(), 0);
  EXPECT_TRUE(run.echoes_whole_lines());
}

TEST_F(ViewerKeysTest, NShowsTheRestWithoutStopping) {
  TerminalRun run(dir_.path(), "SCREENS");
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  run.press("n");
  EXPECT_EQ(run.exit_status(), 0);
  EXPECT_NE(run.output().find("four"), std::string::npos) << run.output();
  EXPECT_TRUE(run.echoes_whole_lines());
}

TEST_F(ViewerKeysTest, QEscAndCtrlCStop) {
  for (const char* key : {"q", "Q", "\x1b", "\x03"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    TerminalRun run(dir_.path(), "SCREENS");
    ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
    run.press(key);
    EXPECT_EQ(run.exit_status(), 0);
    EXPECT_EQ(run.output().find("two"), std::string::npos);
    EXPECT_TRUE(run.echoes_whole_lines());
  }
}

TEST_F(ViewerKeysTest, AnArrowKeyIsNoEsc) {
  TerminalRun run(dir_.path(), "SCREENS");
  ASSERT_TRUE(run.wait_for(kPrompt)) << run.output();
  run.press("\x1b[B");
  EXPECT_FALSE(run.wait_for("two", std::chrono::milliseconds(300)));
  run.press("\r");
  EXPECT_TRUE(run.wait_for("two")) << run.output();
  run.press("q");
  EXPECT_EQ(run.exit_status(), 0);
}

// Through a pipe, with nothing to read keys from, every screen in turn.
TEST_F(ViewerKeysTest, ThroughAPipeItNeverWaits) {
  const ProgramRun run = run_binary(CNFNVIEW_BINARY, dir_.path(), {"SCREENS", "--no-color"});
  EXPECT_EQ(run.status, 0);
  for (const char* screen : {"one", "two", "three", "four"}) {
    EXPECT_NE(run.output.find(screen), std::string::npos) << screen;
  }
  EXPECT_EQ(run.output.find("\x1b"), std::string::npos);
}

}  // namespace
}  // namespace talvorin
