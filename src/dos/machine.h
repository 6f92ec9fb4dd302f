#ifndef TALVORIN_DOS_MACHINE_H_
#define TALVORIN_DOS_MACHINE_H_

#include "dos/console.h"
#include "dos/dos_services.h"

namespace talvorin {

// The machine as a stage sees it, DOS's file services and its console: the
// one thing a stage is given to reach outside the program. Below them lies
// the host (src/host/), which implements both.
struct Machine {
  DosServices& dos;
  Console& console;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_MACHINE_H_
