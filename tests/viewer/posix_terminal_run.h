#ifndef TALVORIN_TESTS_VIEWER_POSIX_TERMINAL_RUN_H_
#define TALVORIN_TESTS_VIEWER_POSIX_TERMINAL_RUN_H_

#include <fcntl.h>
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
#include <vector>

namespace talvorin {

// How the built cnfnview is started on a pseudo-terminal.
struct TerminalSetup {
  std::vector<std::string> arguments = {};
  unsigned short columns = 80;
  unsigned short rows = 25;
  const char* no_color = nullptr;   // NO_COLOR's value; nullptr: not set
  bool input_from_terminal = true;  // else the null device
  std::string errors_file = {};     // standard error goes here; empty: the terminal
};

// cnfnview in directory, its standard output (and input) a terminal.
class TerminalRun {
 public:
  using Clock = std::chrono::steady_clock;

  TerminalRun(const std::string& directory, const TerminalSetup& setup) {
    struct winsize size {};
    size.ws_col = setup.columns;
    size.ws_row = setup.rows;
    std::vector<std::string> words = {CNFNVIEW_BINARY};
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      // As a shell starts it, whatever the test process does with Ctrl-C.
      signal(SIGINT, SIG_DFL);
      if (setup.no_color != nullptr) {
        setenv("NO_COLOR", setup.no_color, 1);
      } else {
        unsetenv("NO_COLOR");
      }
      if (!setup.input_from_terminal) {
        const int null_input = open("/dev/null", O_RDONLY);
        if (null_input < 0 || dup2(null_input, STDIN_FILENO) < 0) _exit(126);
      }
      if (!setup.errors_file.empty()) {
        const int errors = open(setup.errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors < 0 || dup2(errors, STDERR_FILENO) < 0) _exit(126);
      }
      if (chdir(directory.c_str()) != 0) _exit(126);
      execv(argv[0], argv.data());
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
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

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

  // Waits for the program to end: its status as a shell gives it (128 and
  // the signal's number when a signal ended it), or -1 when it went on.
  int exit_status() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (read_some(0)) {
        }
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      read_some(20);
    }
    return -1;
  }

  // The terminal's line discipline as the program left it.
  bool echoes_whole_lines() const {
    struct termios mode {};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) &&
           (mode.c_lflag & ISIG);
  }

  // All it wrote, LF as the terminal sends it on (CR LF).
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

}  // namespace talvorin

#endif  // TALVORIN_TESTS_VIEWER_POSIX_TERMINAL_RUN_H_
