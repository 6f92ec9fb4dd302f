#include "host/posix/posix_console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace talvorin {

namespace {

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A closed or full output has no one to tell.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void PosixConsole::write(std::string_view bytes) {
  write_all(STDOUT_FILENO, bytes);
}

void PosixConsole::write_note(std::string_view line) {
  // One write a line, so that lines of two runs sharing the output do not mix.
  write_all(STDERR_FILENO, std::string(line) + "\n");
}

bool PosixConsole::is_terminal() const {
  return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace talvorin
