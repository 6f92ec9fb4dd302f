#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace talvorin {

namespace {

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void exec_child(const std::string& directory, std::vector<char*>& argv,
                             int write_end) {
  int null_input = open("/dev/null", O_RDONLY);
  if (null_input < 0 || dup2(null_input, STDIN_FILENO) < 0) _exit(126);
  if (dup2(write_end, STDOUT_FILENO) < 0) _exit(126);
  if (chdir(directory.c_str()) != 0) _exit(126);
  execv(argv[0], argv.data());
  _exit(127);
}

std::string read_all(int fd) {
  std::string output;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return output;
    }
  }
}

}  // namespace

ProgramRun run_binary(const std::string& binary, const std::string& directory,
                      const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {binary};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  ProgramRun run;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return run;
  pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    exec_child(directory, argv, pipe_ends[1]);
  }
  close(pipe_ends[1]);
  if (child < 0) {
    close(pipe_ends[0]);
    return run;
  }
  run.output = read_all(pipe_ends[0]);
  close(pipe_ends[0]);
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  return run;
}

}  // namespace talvorin
