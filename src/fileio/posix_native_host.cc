/*
 * Binds the factory functions of the native host to the POSIX implementations, handing ownership
 * to the caller.
 */
#include "fileio/native_host.h"
#include "fileio/posix_console.h"
#include "fileio/posix_dos_services.h"

namespace talvorin {

std::unique_ptr<DosServices> make_native_dos_services() {
  return std::make_unique<PosixDosServices>();
}

std::unique_ptr<Console> make_native_console() {
  return std::make_unique<PosixConsole>();
}

}  // namespace talvorin
