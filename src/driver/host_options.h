#ifndef TALVORIN_DRIVER_HOST_OPTIONS_H_
#define TALVORIN_DRIVER_HOST_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace talvorin {

// The arguments at the front of the command line that begin with "--" (and
// "-h" or "-V" as the first): what the host's users ask of the run. The
// DOS command line follows them.
struct HostOptions {
  bool help = false;
  bool version = false;
  bool check = false;
  bool if_changed = false;
  uint32_t wait_seconds = 0;
  // The arguments after the options, each whole as the host gave it.
  std::vector<std::string> dos_words;
  // The argument that is no option, or no right one; empty when all are.
  std::string wrong_word;
};

// The longest wait --wait takes: a day.
inline constexpr uint32_t kLongestWait = 86400;

// Takes the options off the front of the arguments. "--" ends them, so that
// a configuration file whose name begins with "--" can still be named.
HostOptions parse_host_options(const std::vector<std::string>& arguments);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_HOST_OPTIONS_H_
