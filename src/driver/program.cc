#include "driver/program.h"

namespace talvorin {

// Placeholder until the driver lands.
int run_program(const Text&, DosServices&, Console&) { return 0; }

}  // namespace talvorin
