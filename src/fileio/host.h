#ifndef TALVORIN_FILEIO_HOST_H_
#define TALVORIN_FILEIO_HOST_H_

#include "fileio/console.h"
#include "fileio/dos_services.h"

namespace talvorin {

// What a stage reaches of the machine: the DOS file services and the console.
struct Host {
  DosServices& dos;
  Console& console;
};

}  // namespace talvorin

#endif  // TALVORIN_FILEIO_HOST_H_
