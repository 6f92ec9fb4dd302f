#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_OUTPUT_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_OUTPUT_H_

#include <string_view>

namespace talvorin {

// Writes every byte to the Windows handle (a HANDLE); stops quietly when the
// handle is none or a write fails, since there is no one else to tell.
void write_all(void* handle, std::string_view bytes);

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_OUTPUT_H_
