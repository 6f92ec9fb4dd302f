// The command line: any bytes handed to the whole program as the host's
// arguments (parted at NUL bytes, which no argument holds), on a small
// valid board.
#include <string>
#include <string_view>
#include <vector>

#include "driver/host_options.h"
#include "driver/program.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/sample_board.h"
#include "fuzz/scratch_drive.h"
#include "tests/support/string_console.h"

namespace talvorin::fuzz {

namespace {

// More than any command line a sysop types.
constexpr std::size_t kLineCapacity = 4096;

std::vector<std::string> arguments_in(std::string_view input) {
  std::vector<std::string> arguments;
  for (;;) {
    const std::size_t end = input.find('\0');
    arguments.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) return arguments;
    input.remove_prefix(end + 1);
  }
}

// The display file of a good run, made once.
const std::string& reference_display_file() {
  static const std::string bytes = [] {
    ScratchDrive drive;
    put_sample_board(drive);
    StringConsole console;
    fuzz_check(run_program({"C:\\TALVORIN.CFG", "/B"}, drive, console) == 0,
               "the sample board does not run");
    return drive.get("CNFN");
  }();
  return bytes;
}

}  // namespace

void fuzz_command_tail(const uint8_t* data, std::size_t size) {
  const std::string& reference = reference_display_file();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = arguments_in(input.substr(0, kLineCapacity));

  ScratchDrive drive;
  put_sample_board(drive);
  StringConsole console;
  const int status = run_program(arguments, drive, console);
  const std::string& output = console.output();
  // --help, --version, --check and a wrong option answer on their own and
  // write no file.
  const HostOptions options = parse_host_options(arguments);
  if (!options.wrong_word.empty() || options.help || options.version || options.check) {
    const int expected = !options.wrong_word.empty() ? 2 : options.check ? status : 0;
    fuzz_check(status == expected && status <= 2, "a host option that ended with another status");
    fuzz_check(output.find("\r\nDone!") == std::string::npos && drive.get("CNFN").empty(),
               "a host option that ran the program");
    return;
  }
  if (status == 0) {
    fuzz_check(output.ends_with("\r\nDone!\r\n"), "success without Done!");
    fuzz_check(drive.get("CNFN") == reference, "a successful run wrote another display file");
    return;
  }
  fuzz_check(status == 1, "an exit status other than 0 and 1");
  // Another file of the drive taken as the configuration names no PCBOARD.DAT.
  fuzz_check(output.ends_with("switch to build CNAMES datafile\r\n") ||
                 output.ends_with("\r\nError, PCBOARD.DAT filename does not exist."),
             "a failure with an unexpected message");
}

}  // namespace talvorin::fuzz
