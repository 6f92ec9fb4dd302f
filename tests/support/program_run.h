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

// Runs binary as run_binary does, but with standard output and standard
// error on one pipe, or, when log_file is not empty, both appended to that
// file as cron's ">>run.log 2>&1" does: output is then all the pipe gave, or
// the whole file after the run, and errors is empty.
ProgramRun run_binary_with_one_log(const std::string& binary, const std::string& directory,
                                   const std::vector<std::string>& arguments,
                                   const std::string& log_file = "");

#ifndef _WIN32
// Runs binary as run_binary does, without root's power to write where the
// permission bits forbid it: as the test's own user, or, when the tests run
// as root, in a user namespace of its own, where it is the user nobody (and
// so are root's files). Status 125 with no output: the host gives no such
// namespace.
ProgramRun run_binary_unprivileged(const std::string& binary, const std::string& directory,
                                   const std::vector<std::string>& arguments);
// The host's name of the user such a run is.
std::string unprivileged_user_name();
#endif

#ifdef TALVORIN_BINARY
// The built talvorin.
inline ProgramRun run_talvorin(const std::string& directory,
                               const std::vector<std::string>& arguments) {
  return run_binary(TALVORIN_BINARY, directory, arguments);
}
#endif

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_PROGRAM_RUN_H_
