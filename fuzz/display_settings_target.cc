// The whole run with any configuration file after three lines that name the
// sample board's files: every setting the display run reads (board name,
// order, arrangement, security limit, colours) meets any value.
#include <string>
#include <string_view>

#include "config/settings.h"
#include "driver/program.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/sample_board.h"
#include "fuzz/scratch_drive.h"
#include "tests/support/string_console.h"

namespace talvorin::fuzz {

namespace {

constexpr const char* kDatabaseFiles[] = {"CNAMES.DBF", "CN_NUMB.FDX", "CN_NAME.FDX"};

struct BuiltDatabase {
  std::string files[3];
};

// The sample board's database, built once.
const BuiltDatabase& built_database() {
  static const BuiltDatabase database = [] {
    ScratchDrive drive;
    put_sample_board(drive);
    StringConsole console;
    fuzz_check(run_program({"C:\\TALVORIN.CFG", "/B"}, drive, console) == 0,
               "the sample board does not build");
    BuiltDatabase built;
    for (int i = 0; i < 3; ++i) built.files[i] = drive.get(kDatabaseFiles[i]);
    return built;
  }();
  return database;
}

// The last message: after the last CR LF that more than an empty message
// follows.
std::string last_message(std::string output) {
  while (output.ends_with("\r\n")) output.resize(output.size() - 2);
  std::size_t start = output.rfind("\r\n");
  return start == std::string::npos ? output : output.substr(start + 2);
}

void check_display_file(const std::string& cnfn) {
  fuzz_check(cnfn.starts_with("@POFF@\r\n") && cnfn.ends_with("\r\n@POFF@\r\n"),
             "the display file is not framed by @POFF@ lines");
  std::size_t start = 0;
  while (start < cnfn.size()) {
    std::size_t end = cnfn.find("\r\n", start);
    fuzz_check(end != std::string::npos, "a display file line without CR LF");
    fuzz_check(end - start <= 255, "a display file line over 255 characters");
    start = end + 2;
  }
}

}  // namespace

void fuzz_display_settings(const uint8_t* data, std::size_t size) {
  const BuiltDatabase& database = built_database();
  ScratchDrive drive;
  put_sample_board(drive);
  for (int i = 0; i < 3; ++i) drive.put(kDatabaseFiles[i], database.files[i]);
  drive.put("TALVORIN.CFG", "PCBOARD=C:\\PCBOARD.DAT\r\nCONFDBF=C:\\\r\nCNFN=C:\\CNFN\r\n" +
                                std::string(reinterpret_cast<const char*>(data), size));

  StringConsole console;
  const int status = run_program({"C:\\TALVORIN.CFG"}, drive, console);
  const std::string& output = console.output();
  const std::string message = last_message(output);
  if (status == 0) {
    fuzz_check(message == "Done!", "success without Done!");
    if (settings.cnfn_file == Text("C:\\CNFN")) check_display_file(drive.get("CNFN"));
    return;
  }
  fuzz_check(status == 1, "an exit status other than 0 and 1");
  // A later line of the input may name other files, which the drive may
  // not hold; the text joins of the layout must never overflow.
  fuzz_check(message != "Runtime: Error #000303", "a text of the layout overflowed");
  fuzz_check(message.starts_with("Error") || message.starts_with("Runtime: Error #"),
             "a failure with an unexpected message");
}

}  // namespace talvorin::fuzz
