#ifndef TALVORIN_HOST_POSIX_POSIX_OUTPUT_H_
#define TALVORIN_HOST_POSIX_POSIX_OUTPUT_H_

#include <string_view>

namespace talvorin {

// Writes every byte to the descriptor, again after an interruption; stops
// quietly when the output is closed or full, since it has no one to tell.
void write_all(int fd, std::string_view bytes);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_OUTPUT_H_
