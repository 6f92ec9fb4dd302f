#ifndef TALVORIN_HOST_HOST_CLOCK_H_
#define TALVORIN_HOST_HOST_CLOCK_H_

#include <chrono>
#include <cstdint>

namespace talvorin {

// The host's clock now, in nanoseconds since 1970 (UTC), as FileStatus
// gives its times.
inline int64_t host_clock_now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace talvorin

#endif  // TALVORIN_HOST_HOST_CLOCK_H_
