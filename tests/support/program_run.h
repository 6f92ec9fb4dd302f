#ifndef TALVORIN_TESTS_SUPPORT_PROGRAM_RUN_H_
#define TALVORIN_TESTS_SUPPORT_PROGRAM_RUN_H_

#include <string>
#include <vector>

namespace talvorin {

// What one run of the built program gave.
struct ProgramRun {
  std::string output;  // standard output, byte for byte
  std::string errors;  // standard error, byte for byte
  int status = -1;     // exit status; -1 when it did not exit normally
};

// Runs binary in directory with these arguments, standard output and
// standard error captured apart through pipes (so not a terminal) and
// standard input from the null device.
// One implementation per host: posix_program_run.cc, windows_program_run.cc.
ProgramRun run_binary(const std::string& binary, const std::string& directory,
                      const std::vector<std::string>& arguments);

#ifdef TALVORIN_BINARY
// The built talvorin.
inline ProgramRun run_talvorin(const std::string& directory,
                               const std::vector<std::string>& arguments) {
  return run_binary(TALVORIN_BINARY, directory, arguments);
}
#endif

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_PROGRAM_RUN_H_
