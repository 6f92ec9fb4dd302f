#ifndef TALVORIN_HOST_NATIVE_HOST_H_
#define TALVORIN_HOST_NATIVE_HOST_H_

#include <memory>

#include "dos/console.h"
#include "dos/dos_services.h"

namespace talvorin {

// The DOS services and the console of the machine the program runs on; one
// implementation per host (posix_*.cc, windows_*.cc).
std::unique_ptr<DosServices> make_native_dos_services();
std::unique_ptr<Console> make_native_console();

}  // namespace talvorin

#endif  // TALVORIN_HOST_NATIVE_HOST_H_
