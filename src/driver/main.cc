#include <memory>
#include <string>
#include <vector>

#include "driver/program.h"
#include "host/native_host.h"

// The host hands the program its arguments, each whole; they are read as
// given, not through DOS's command tail of 127 bytes.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::unique_ptr<talvorin::DosServices> dos = talvorin::make_native_dos_services();
  std::unique_ptr<talvorin::Console> console = talvorin::make_native_console();
  return talvorin::run_program(arguments, *dos, *console);
}
