/*
 * Runs a program to its end in a child process and captures its output and exit status. run_apart
 * keeps the two output streams in separate pipes, while run_binary_with_one_log joins them in one
 * pipe or a log file. In each, the parent closes its writing ends after fork, since a pipe ends
 * only when no writer is left, and it reads before it waits, since a child blocked on a full pipe
 * would never exit. When a pipe, log file or fork cannot be had, the ProgramRun comes back with
 * its defaults.
 */
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {

namespace {

// Where a run as root leaves it; what exec_child gives when it cannot.
constexpr uid_t kNobody = 65534;
// Differs from the 126 of a failed setup step and the 127 of a failed exec.
constexpr int kNoNamespace = 125;

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void exec_child(const std::string& directory, std::vector<char*>& argv, int output,
                             int errors, bool unprivileged = false) {
  // Not mapped into the new namespace, root's files are out of its reach
  // but for what their permission bits allow.
  if (unprivileged && geteuid() == 0 && unshare(CLONE_NEWUSER) != 0) _exit(kNoNamespace);
  // A program that reads standard input meets its end at once instead of waiting on the test's
  // terminal.
  int null_input = open("/dev/null", O_RDONLY);
  if (null_input < 0 || dup2(null_input, STDIN_FILENO) < 0) _exit(126);
  // output and errors may be one descriptor; both streams then share one open file, and their
  // writes keep their order.
  if (dup2(output, STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0) _exit(126);
  // Comes before execv, so a relative path to the binary is taken from directory.
  if (chdir(directory.c_str()) != 0) _exit(126);
  execv(argv[0], argv.data());
  _exit(127);
}

// The pointers lead into words, which must stay alive and unchanged until exec.
std::vector<char*> argument_vector(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// Starts over when a signal interrupts the wait; a child that a signal killed gives -1.
int wait_for_status(pid_t child) {
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

// Reads both pipes until both end, whichever the child fills first.
void read_both(int output, int errors, ProgramRun* run) {
  struct pollfd ends[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
  std::string* into[2] = {&run->output, &run->errors};
  int open_ends = 2;
  while (open_ends > 0) {
    if (poll(ends, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed writing end shows as POLLHUP, which poll reports without being asked, so the test
      // is for any event and not for POLLIN alone.
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      char buffer[4096];
      ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // poll passes over negative descriptors, so this retires the pipe while the other is still
        // read.
        ends[i].fd = -1;
        --open_ends;
      }
    }
  }
}

ProgramRun run_apart(const std::string& binary, const std::string& directory,
                     const std::vector<std::string>& arguments, bool unprivileged) {
  std::vector<std::string> words = {binary};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argument_vector(words);

  ProgramRun run;
  int output[2];
  int errors[2];
  if (pipe(output) != 0) return run;
  if (pipe(errors) != 0) {
    close(output[0]);
    close(output[1]);
    return run;
  }
  pid_t child = fork();
  if (child == 0) {
    close(output[0]);
    close(errors[0]);
    exec_child(directory, argv, output[1], errors[1], unprivileged);
  }
  close(output[1]);
  close(errors[1]);
  // Returns only when every holder of the writing ends has closed them, including processes the
  // child itself started.
  if (child > 0) read_both(output[0], errors[0], &run);
  close(output[0]);
  close(errors[0]);
  if (child < 0) return run;
  run.status = wait_for_status(child);
  return run;
}

}  // namespace

ProgramRun run_binary(const std::string& binary, const std::string& directory,
                      const std::vector<std::string>& arguments) {
  return run_apart(binary, directory, arguments, false);
}

ProgramRun run_binary_unprivileged(const std::string& binary, const std::string& directory,
                                   const std::vector<std::string>& arguments) {
  return run_apart(binary, directory, arguments, true);
}

// Root is answered with the name for kNobody; a user without an account entry is given by number,
// such as "65534".
std::string unprivileged_user_name() {
  const uid_t uid = geteuid() == 0 ? kNobody : geteuid();
  const struct passwd* entry = getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

ProgramRun run_binary_with_one_log(const std::string& binary, const std::string& directory,
                                   const std::vector<std::string>& arguments,
                                   const std::string& log_file) {
  std::vector<std::string> words = {binary};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argument_vector(words);

  ProgramRun run;
  int ends[2] = {-1, -1};
  if (log_file.empty()) {
    if (pipe(ends) != 0) return run;
  } else {
    // O_APPEND keeps what the log already holds and puts each write at its end. O_CLOEXEC closes
    // this descriptor at exec, leaving the program just the copies on its standard streams.
    ends[1] = open(log_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (ends[1] < 0) return run;
  }
  pid_t child = fork();
  if (child == 0) {
    if (ends[0] >= 0) close(ends[0]);
    exec_child(directory, argv, ends[1], ends[1]);
  }
  close(ends[1]);
  // With a log file there is no reading end, ends[0] is -1, and the output is read from the file
  // after the child has ended.
  if (ends[0] >= 0) {
    char buffer[4096];
    for (;;) {
      ssize_t got = read(ends[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
  }
  if (child < 0) return run;
  run.status = wait_for_status(child);
  // Takes the whole file, so lines from before this run are included.
  if (!log_file.empty()) run.output = read_whole_file(log_file);
  return run;
}

}  // namespace talvorin
