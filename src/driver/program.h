#ifndef TALVORIN_DRIVER_PROGRAM_H_
#define TALVORIN_DRIVER_PROGRAM_H_

#include "dos/console.h"
#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

// The whole run for one command tail. Gives the exit status: 0 after success;
// 1 after the usage text, a stage's failure or a run-time error report.
// Nothing in it ends the process.
int run_program(const Text& tail, DosServices& dos, Console& console);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_PROGRAM_H_
