/*
 * Makes the Windows versions of the DOS services and console; callers own them through the base
 * types.
 */
#include "fileio/native_host.h"
#include "fileio/windows_console.h"
#include "fileio/windows_dos_services.h"

namespace talvorin {

std::unique_ptr<DosServices> make_native_dos_services() {
  return std::make_unique<WindowsDosServices>();
}

std::unique_ptr<Console> make_native_console() {
  return std::make_unique<WindowsConsole>();
}

}  // namespace talvorin
