/*
 * Runs a program in a forked child with standard output and error sent to files, then gathers its
 * end and both files into a ChildResult. The constructor builds every string and array before
 * fork, so exec_child has only system calls left to make in the child. wait reaps the child, and
 * the destructor kills and reaps one that was not waited for. The two agree through pid_: above 0
 * it names a child not yet reaped, and after a wait, a move or a failed start it is -1.
 */
#include "support/posix_child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/temp_dir.h"

namespace talvorin {

namespace {

// Runs in the child after fork: only async-signal-safe calls. pipe_end is
// the writing end of a pipe without a reader, or -1.
[[noreturn]] void exec_child(const ChildOptions& options, const std::vector<char*>& argv,
                             const std::string& error_file, int pipe_end) {
  // Opened before the change of user and directory: a relative name is taken from the test's
  // directory, and the test's rights decide whether it opens.
  int out = ::open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
    _exit(126);
  }
  if (pipe_end >= 0 && dup2(pipe_end, STDOUT_FILENO) < 0) _exit(126);
  // After dup2 these are spare copies. One numbered 0 to 2 is itself a standard stream and must
  // stay open.
  if (out > STDERR_FILENO) close(out);
  if (err > STDERR_FILENO) close(err);
  if (pipe_end > STDERR_FILENO) close(pipe_end);
  // Groups go first and the user last, since giving up root also gives up the right to change
  // groups. With a user alone, an empty groups list still drops the test's supplementary groups.
  if (options.group || options.user) {
    if (setgroups(options.groups.size(), options.groups.data()) != 0) _exit(126);
  }
  if (options.group && setresgid(*options.group, *options.group, *options.group) != 0) _exit(126);
  if (options.user && setresuid(*options.user, *options.user, *options.user) != 0) _exit(126);
  if (options.umask) umask(*options.umask);
  if (chdir(options.directory.c_str()) != 0) _exit(126);
  signal(SIGXFSZ, SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  if (options.file_size_limit) {
    struct rlimit limit = {*options.file_size_limit, *options.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (options.open_file_limit) {
    // The limit is the child's own: nothing the test runner holds open
    // counts against it.
    for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) close(fd);
    struct rlimit limit = {*options.open_file_limit, *options.open_file_limit};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
  }
  // execv returns only when it fails: 127 means the program did not start, 126 that a step before
  // it failed.
  execv(options.program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) : output_file_(options.output_file) {
  std::vector<std::string> words = {options.program};
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string error_file = options.output_file + ".err";
  int ends[2] = {-1, -1};
  // O_CLOEXEC shuts the child's copy of the reading end at exec, while the copy dup2 makes on
  // standard output stays open. If pipe2 fails, pid_ stays -1 and wait gives a default result.
  if (options.output_reader_gone && pipe2(ends, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) exec_child(options, argv, error_file, ends[1]);
  if (ends[0] >= 0) close(ends[0]);
  if (ends[1] >= 0) close(ends[1]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), output_file_(std::move(other.output_file_)) {
  other.pid_ = -1;
}

ChildProcess::~ChildProcess() {
  // Must come before kill, for which 0 and negative numbers mean groups of processes, and -1
  // nearly all of them.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

ChildResult ChildProcess::wait(std::chrono::milliseconds timeout) {
  ChildResult result;
  if (pid_ <= 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  pid_t done = 0;
  // waitpid gives 0 while the child runs; an error, -1, also ends the loop and leaves the result
  // neither exited nor signalled.
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timed_out = true;
      kill(pid_, SIGKILL);
      done = waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The child is reaped and its number may be used again, so the destructor must not signal it.
  pid_ = -1;
  if (done > 0 && WIFEXITED(status)) {
    result.exited = true;
    result.status = WEXITSTATUS(status);
  } else if (done > 0 && WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  result.output = read_whole_file(output_file_);
  result.errors = read_whole_file(output_file_ + ".err");
  return result;
}

ChildResult run_child(const ChildOptions& options, std::chrono::milliseconds timeout) {
  ChildProcess child(options);
  return child.wait(timeout);
}

std::string describe(const ChildResult& result) {
  // Tested first, because a child killed at the deadline normally carries signal 9 as well.
  if (result.timed_out) return "timed out";
  if (result.exited) return "exit " + std::to_string(result.status);
  return "signal " + std::to_string(result.signal);
}

std::string output_of(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

}  // namespace talvorin
