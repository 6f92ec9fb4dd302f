#include "host/posix/posix_console.h"

#include <unistd.h>

#include <cerrno>

namespace talvorin {

void PosixConsole::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A closed or full output has no one to tell.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PosixConsole::is_terminal() const {
  return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace talvorin
