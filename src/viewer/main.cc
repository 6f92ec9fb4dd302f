#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "host/native_host.h"
#include "viewer/native_terminal.h"
#include "viewer/viewer_program.h"

namespace {

// The local date and time, for the macros that show them.
talvorin::DosClock local_now() {
  const std::time_t seconds = std::time(nullptr);
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return {};
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
          local->tm_hour,        local->tm_min,     local->tm_sec};
}

}  // namespace

// NO_COLOR counts when it is set to anything but nothing (no-color.org).
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::unique_ptr<talvorin::DosServices> dos = talvorin::make_native_dos_services();
  std::unique_ptr<talvorin::ViewerTerminal> terminal = talvorin::make_native_terminal();
  const char* no_color = std::getenv("NO_COLOR");
  return talvorin::run_viewer(arguments, *dos, *terminal, no_color != nullptr && *no_color != '\0',
                              local_now());
}
