/*
 * Makes the Windows DOS services, with file mapping left on, and the Windows console; the caller
 * owns each.
 */
#include "host/native_host.h"
#include "host/windows/windows_console.h"
#include "host/windows/windows_dos_services.h"

namespace talvorin {

std::unique_ptr<DosServices> make_native_dos_services() {
  return std::make_unique<WindowsDosServices>();
}

std::unique_ptr<Console> make_native_console() {
  return std::make_unique<WindowsConsole>();
}

}  // namespace talvorin
