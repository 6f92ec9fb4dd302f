// PCBOARD.DAT: any bytes read as PCBoard's main configuration file.
#include <string>
#include <string_view>

#include "config/settings.h"
#include "dos/machine.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_drive.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"
#include "tests/support/string_console.h"

namespace talvorin::fuzz {

void fuzz_pcboard_dat(const uint8_t* data, std::size_t size) {
  ScratchDrive drive;
  drive.put("PCBOARD.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  StringConsole console;
  Machine machine{drive, console};
  // Both globals outlive one input, so they are reset before each reading; otherwise an option
  // left by an earlier file could pass for one read from this one.
  settings = Settings();
  pcb_options = PcbOptions();
  const bool read = read_pcboard_dat(machine, "C:\\PCBOARD.DAT");

  // The loading line comes first in either case, so the failure text is that line with the error
  // appended.
  const std::string loading = "\r\nLoading PCBOARD.DAT options...";
  const std::string wrong_version = loading + "\r\nError, incorrect PCBoard(tm) version.";
  if (read) {
    fuzz_check(console.output() == loading, "unexpected output after success");
  } else {
    fuzz_check(console.output() == wrong_version, "a readable file failed but for its version");
  }
  // Checked after a refused file too, since the reader may have stored options before it gave up.
  fuzz_check(pcb_options.cnames_file.length() <= 45, "cnames_file over 45 characters");
}

}  // namespace talvorin::fuzz
