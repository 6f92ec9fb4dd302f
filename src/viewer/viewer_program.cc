/*
 * Takes one call of the viewer from its arguments to an exit status. The options choose the
 * source, whose bytes read_screens cuts into screens and hands to ScreenOutputs one at a time.
 * finish comes only after the checks for a failed file and a missing screen, so neither case
 * commits any output.
 */
#include "viewer/viewer_program.h"

#include "config/program_identity.h"
#include "viewer/display_bytes.h"
#include "viewer/display_screens.h"
#include "viewer/display_source.h"
#include "viewer/png_picture.h"
#include "viewer/screen_outputs.h"
#include "viewer/viewer_note.h"
#include "viewer/viewer_options.h"

namespace talvorin {

namespace {

int fail(ViewerTerminal& terminal, const std::string& message) {
  write_viewer_note(terminal, message);
  return 1;
}

std::string screens_text(int count) {
  return std::to_string(count) + (count == 1 ? " screen" : " screens");
}

}  // namespace

int run_viewer(const std::vector<std::string>& arguments, DosServices& dos,
               ViewerTerminal& terminal, bool no_color_set) {
  ViewerOptions options;
  std::string error;
  if (!parse_viewer_options(arguments, &options, &error)) {
    return fail(terminal, error + " (cnfnview --help shows how to call it)");
  }
  if (options.help) {
    terminal.write(kViewerUsage);
    return 0;
  }
  if (options.version) {
    terminal.write(std::string("cnfnview ") + kProgramVersion + "\n");
    return 0;
  }
  // Asked before the display file is loaded, so the answer does not depend on the file.
  if (!options.png.empty() && !png_pictures_available()) {
    // Only the reason left in error is wanted here, so there is no string for a picture.
    render_png(Screen(), nullptr, &error);
    return fail(terminal, "no --png: " + error);
  }
  DisplaySource source;
  if (!load_display_source(dos, options, &source, &error)) return fail(terminal, error);

  const bool colors = colors_wanted(options.color, terminal.output_is_terminal(), no_color_set);
  ScreenOutputs outputs(dos, terminal, options, colors, source.file);
  const int count = read_screens(shown_text(source.bytes),
                                 [&outputs](const Screen& screen) { return outputs.take(screen); });
  if (!outputs.failure().empty()) return fail(terminal, outputs.failure());
  // With --screen 5 and a count of 3 no screen was wanted. 0, for all screens, does not get in
  // here even when the count is 0.
  if (options.screen > count) {
    return fail(terminal, source.name + " has " + screens_text(count) + ", no screen " +
                              std::to_string(options.screen));
  }
  // Runs after a stop by key too, and has to come before end_interrupted, which may not return:
  // the cursor is moved below the last screen and the files are committed first.
  if (!outputs.finish(&error)) return fail(terminal, error);
  if (outputs.interrupted()) {
    terminal.end_interrupted();
    return kInterruptedStatus;
  }
  return 0;
}

}  // namespace talvorin
