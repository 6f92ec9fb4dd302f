#include <memory>
#include <string>

#include "driver/program.h"
#include "host/native_host.h"
#include "text/text.h"

// DOS hands a program one command tail; the host hands it separate
// arguments, which joined by single blanks give the same tail.
int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  std::unique_ptr<talvorin::DosServices> dos = talvorin::make_native_dos_services();
  std::unique_ptr<talvorin::Console> console = talvorin::make_native_console();
  return talvorin::run_program(talvorin::Text(tail), *dos, *console);
}
