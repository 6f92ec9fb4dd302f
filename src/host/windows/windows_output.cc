/*
 * Repeats WriteFile until the bytes run out, giving up when a write takes none, which would
 * otherwise loop for ever.
 */
#include "host/windows/windows_output.h"

#include <windows.h>

namespace talvorin {

void write_all(void* handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(static_cast<HANDLE>(handle), bytes.data(), static_cast<DWORD>(bytes.size()),
                   &put, nullptr) ||
        put == 0) {
      return;
    }
    // After 60 of 100 bytes, the next round sends 40.
    bytes.remove_prefix(put);
  }
}

}  // namespace talvorin
