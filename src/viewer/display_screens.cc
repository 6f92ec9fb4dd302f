/*
 * Feeds a display text through a DisplayReader, which drives a ScreenPainter that hands the
 * screens to the caller's sink. Painter and reader live for one call, and the count of screens is
 * taken only after finish().
 */
#include "viewer/display_screens.h"

#include <algorithm>

#include "viewer/display_bytes.h"
#include "viewer/display_reader.h"

namespace talvorin {

DisplayReport read_display(std::string_view name, std::string_view file,
                           const DisplayContext& context, const ScreenSink& sink) {
  const DisplayText shown = display_text(file);
  // A file drawn wider than the caller's screen wraps where the screen ends.
  const int width = shown.width > 0 ? std::min(shown.width, kScreenColumns) : kScreenColumns;
  // At 80 screen columns, a recorded width of 132 gives 80, 40 stays 40, and 0 gives 80.
  ScreenPainter painter(sink, context.moments, width, shown.ice_colors);
  DisplayReader reader(context, painter);
  reader.read(name, shown.text);
  painter.finish();
  DisplayReport report{painter.screens(), reader.notes(name)};
  if (shown.width > kScreenColumns) {
    report.notes.push_back(std::string(name) + " was drawn " + std::to_string(shown.width) +
                           " columns wide (its SAUCE record says so); the caller's screen of " +
                           std::to_string(kScreenColumns) + " wraps its lines");
  }
  return report;
}

int read_screens(std::string_view text, const ScreenSink& sink) {
  const MomentSink no_moments;
  ScreenPainter painter(sink, no_moments, kScreenColumns, false);
  // The reader keeps a reference to its context, so this has to be a named object that outlives
  // it.
  const DisplayContext context;
  DisplayReader reader(context, painter);
  reader.read("", text);
  painter.finish();
  return painter.screens();
}

}  // namespace talvorin
