#ifndef TALVORIN_DOS_HOST_H_
#define TALVORIN_DOS_HOST_H_

#include "dos/console.h"
#include "dos/dos_services.h"

namespace talvorin {

// What a stage reaches of the machine: the DOS file services and the console.
struct Host {
  DosServices& dos;
  Console& console;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_HOST_H_
