#ifndef TALVORIN_TESTS_SUPPORT_POSIX_CHILD_PROCESS_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_CHILD_PROCESS_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace talvorin {

// How one run of a program in a child process is started.
struct ChildOptions {
  std::string program;
  std::vector<std::string> arguments;
  std::string directory;    // the child's current directory
  std::string output_file;  // standard output goes here, standard error to
                            // the same name with ".err" added (both replaced)
  // RLIMIT_FSIZE of the child, in bytes; none: inherited.
  std::optional<rlim_t> file_size_limit;
  // RLIMIT_NOFILE of the child: its descriptors, the three standard ones
  // included; none: inherited.
  std::optional<rlim_t> open_file_limit;
  // Standard output is a pipe whose reader has gone before the child
  // starts (standard error still goes to output_file).
  bool output_reader_gone = false;
  // The user, group and supplementary groups the child runs as (the test
  // runs as root; numeric ids need no account); none: the test's own.
  std::optional<uid_t> user;
  std::optional<gid_t> group;
  std::vector<gid_t> groups;
  // The child's umask; none: inherited.
  std::optional<mode_t> umask;
};

// How it ended.
struct ChildResult {
  bool exited = false;  // by exit: status is the exit status
  int status = -1;
  int signal = 0;          // killed by this signal
  bool timed_out = false;  // still running at the deadline, then killed
  std::string output;      // all the child wrote on standard output
  std::string errors;      // and on standard error
};

// A running child. The child starts with the default action for every signal
// that the test process ignores, so the program meets what a shell gives it.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;

  pid_t pid() const { return pid_; }
  // Waits until it ends or timeout has passed (then kills it).
  ChildResult wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::string output_file_;
};

// Starts a child and waits for it.
ChildResult run_child(const ChildOptions& options,
                      std::chrono::milliseconds timeout = std::chrono::seconds(60));

// "exit 1", "signal 9", "timed out": for test messages.
std::string describe(const ChildResult& result);

// What a shell command writes on standard output; "" when it cannot run.
std::string output_of(const std::string& command);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_CHILD_PROCESS_H_
