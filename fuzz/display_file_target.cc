// A display file as cnfnview shows it to a caller: any bytes with any
// macros, escape sequences and line commands, the caller's own values from
// any --caller file, and the files of % lines, on the scratch drive with
// variants for the caller beside them.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/packed_files.h"
#include "fuzz/scratch_drive.h"
#include "viewer/caller_file.h"
#include "viewer/caller_files.h"
#include "viewer/display_screens.h"
#include "viewer/html_page.h"
#include "viewer/terminal_text.h"

namespace talvorin::fuzz {

namespace {

const DosClock kNow{2027, 1, 4, 9, 5, 0};
constexpr int kLongestWait = 999;

bool cursor_on_screen(const Screen& screen) {
  return screen.cursor_row >= 0 && screen.cursor_row < kScreenRows && screen.cursor_column >= 0 &&
         screen.cursor_column < kScreenColumns;
}

// The input: the display file, a --caller file, a file of % lines (C:\INC)
// and its variant for the caller (C:\INC10G).
struct Inputs {
  std::string_view display;
  std::string_view caller;
  std::string_view included;
  std::string_view variant;
};

Inputs unpack(const uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      unpack_files(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  Inputs inputs;
  inputs.display = parts[0];
  if (parts.size() > 1) inputs.caller = parts[1];
  if (parts.size() > 2) inputs.included = parts[2];
  if (parts.size() > 3) inputs.variant = parts[3];
  return inputs;
}

}  // namespace

void fuzz_display_file(const uint8_t* data, std::size_t size) {
  const Inputs inputs = unpack(data, size);
  ScratchDrive drive;
  drive.put("INC", inputs.included);
  if (!inputs.variant.empty()) drive.put("INC10G", inputs.variant);

  CallerValues caller = sample_caller(kNow);
  std::string error;
  if (!read_caller_file(inputs.caller, "CALLER.TXT", kNow, &caller, &error)) {
    fuzz_check(error.starts_with("CALLER.TXT line "), "a caller file's error names no line");
    caller = sample_caller(kNow);
  }
  fuzz_check(caller.security >= 0 && caller.security <= 255, "a security level out of range");

  CallerFiles files(drive, &caller);
  HtmlPage page("fuzz");
  int handed = 0;
  DisplayContext context;
  context.caller = &caller;
  context.load = [&files](std::string_view name, ShownFile* file, std::string* why) {
    return files.load(name, file, why);
  };
  context.moments = [](const Screen& screen, const Moment& moment) {
    fuzz_check(cursor_on_screen(screen), "a moment's cursor is off the screen");
    fuzz_check(moment.bell || (moment.tenths >= 0 && moment.tenths <= kLongestWait),
               "a wait out of range");
    return true;
  };
  const DisplayReport report =
      read_display("FUZZ", inputs.display, context, [&](const Screen& screen) {
        ++handed;
        fuzz_check(cursor_on_screen(screen), "the cursor is off the screen");
        std::string lines;
        append_screen_lines(lines, screen, true);
        append_terminal_screen(lines, screen, true, TerminalSize{});
        page.add_screen(screen);
        return true;
      });
  fuzz_check(report.screens == handed, "the count is not the screens handed over");
  fuzz_check(report.screens >= 1, "no screen at all");
  for (const std::string& note : report.notes) {
    fuzz_check(!note.empty() && note.find('\n') == std::string::npos, "a note is not one line");
  }

  // Stopping at the first screen, or at the first moment, stops the reading.
  const DisplayReport stopped =
      read_display("FUZZ", inputs.display, context, [](const Screen&) { return false; });
  fuzz_check(stopped.screens == 1, "a stopped reading went on");
  context.moments = [](const Screen&, const Moment&) { return false; };
  const DisplayReport cut =
      read_display("FUZZ", inputs.display, context, [](const Screen&) { return true; });
  fuzz_check(cut.screens <= report.screens, "a reading stopped at a moment showed more");
}

}  // namespace talvorin::fuzz
