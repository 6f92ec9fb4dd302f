#include "host/native_host.h"

#include <csignal>
#include "host/posix/posix_console.h"
#include "host/posix/posix_dos_services.h"

namespace talvorin {

std::unique_ptr<DosServices> make_native_dos_services() {
  // Under a file-size limit (ulimit -f) the write that passes it would end
  // the process with SIGXFSZ; ignored, the write fails with EFBIG, which is
  // reported as a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  auto services = std::make_unique<PosixDosServices>(real_posix_calls(), true);
  // A run that Ctrl-C, a stop or a closed terminal ends removes the files it
  // was making, and then ends by that signal.
  remove_made_files_on_signals(services->made_files());
  return services;
}

std::unique_ptr<Console> make_native_console() {
  // A DOS console never fails a write. Output into a pipe whose reader has
  // gone (| head) would end the process with SIGPIPE halfway through its
  // files; ignored, the write fails with EPIPE, counts as written, and the
  // run finishes.
  std::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixConsole>();
}

}  // namespace talvorin
