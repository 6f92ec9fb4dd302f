/*
 * Carries out one run from arguments to exit status. The options are parsed first, then the
 * caller's values and the display file are loaded, and read_display works through the file,
 * handing screens and moments to ScreenOutputs and asking CallerFiles for the further files it
 * needs. Each stage that fails ends the run through fail with one message and status 1. Notes
 * about the display come last, after the outputs are finished.
 */
#include "viewer/viewer_program.h"

#include "config/program_identity.h"
#include "viewer/board_values.h"
#include "viewer/caller_file.h"
#include "viewer/caller_files.h"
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

// The values the macros show: the sample's, the board's with --config, and
// the caller's own with --caller. cnfn_file: what CNFN= names.
bool load_caller(DosServices& dos, const ViewerOptions& options, const DosClock& now,
                 CallerValues* caller, std::string* cnfn_file, std::string* error) {
  *caller = sample_caller(now);
  // The sample is assigned whole, so it has to come first; the board's values and then the
  // caller's file work on that same object.
  if (!options.config.empty() &&
      !read_board_values(dos, options.config, caller, cnfn_file, error)) {
    return false;
  }
  return options.caller.empty() || load_caller_file(dos, options.caller, now, caller, error);
}

}  // namespace

int run_viewer(const std::vector<std::string>& arguments, DosServices& dos,
               ViewerTerminal& terminal, bool no_color_set, const DosClock& now) {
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
  // Checked before any file is read. The blank screen is rendered only to get the reason into
  // error.
  if (!options.png.empty() && !png_pictures_available()) {
    render_png(Screen(), nullptr, &error);
    return fail(terminal, "no --png: " + error);
  }
  CallerValues caller;
  // Stays empty without --config, since only read_board_values fills it.
  std::string cnfn_file;
  if (!load_caller(dos, options, now, &caller, &cnfn_file, &error)) return fail(terminal, error);
  // The variant for the caller, only for a caller on a board.
  CallerFiles files(dos, !options.config.empty() && !options.caller.empty() ? &caller : nullptr);
  DisplaySource source;
  if (!load_display_source(dos, options, cnfn_file, files, &source, &error)) {
    return fail(terminal, error);
  }

  const bool colors = colors_wanted(options.color, terminal.output_is_terminal(), no_color_set);
  ScreenOutputs outputs(dos, terminal, options, colors, source.file);
  DisplayContext context;
  context.caller = &caller;
  // The callbacks hold references to files and outputs, and the context a pointer to caller, so
  // all three must outlive the read_display call.
  context.load = [&files](std::string_view name, ShownFile* file, std::string* why) {
    return files.load(name, file, why);
  };
  context.moments = [&outputs](const Screen& screen, const Moment& moment) {
    return outputs.take_moment(screen, moment);
  };
  const DisplayReport report =
      read_display(source.file, source.bytes, context,
                   [&outputs](const Screen& screen) { return outputs.take(screen); });
  // A failed output is reported ahead of a screen number out of range.
  if (!outputs.failure().empty()) return fail(terminal, outputs.failure());
  // With --screen 5 and a file of 3 screens the message ends "has 3 screens, no screen 5"; the
  // default 0 does not get here.
  if (options.screen > report.screens) {
    return fail(terminal, source.name + " has " + screens_text(report.screens) + ", no screen " +
                              std::to_string(options.screen));
  }
  // Comes before the interrupt check, so the outputs are finished after Ctrl-C too, while the
  // notes below are left out.
  if (!outputs.finish(&error)) return fail(terminal, error);
  if (outputs.interrupted()) {
    terminal.end_interrupted();
    return kInterruptedStatus;
  }
  for (const std::string& note : files.notes()) write_viewer_note(terminal, note);
  for (const std::string& note : report.notes) write_viewer_note(terminal, note);
  return 0;
}

}  // namespace talvorin
