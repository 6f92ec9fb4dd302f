/*
 * Sends the screens of a file to the outputs the options ask for and holds back what can only be
 * written at the end. take numbers each screen, passes over those not wanted, then stages a
 * picture, adds to the page, and draws on the terminal or gathers text for it. finish comes last:
 * it flushes that text, ends the pager and commits the staged files.
 */
#include "viewer/screen_outputs.h"

#include "viewer/png_picture.h"
#include "viewer/terminal_text.h"

namespace talvorin {

namespace {

constexpr std::size_t kPipePiece = 1 << 16;
constexpr std::string_view kPictureExtension = ".png";

}  // namespace

std::string picture_name(const std::string& out, int number) {
  std::string stem = out;
  // A bare ".png" is no longer than the extension, so it is kept: number 3 then gives
  // ".png-3.png", where "a.png" gives "a-3.png".
  if (stem.size() > kPictureExtension.size() &&
      stem.compare(stem.size() - kPictureExtension.size(), kPictureExtension.size(),
                   kPictureExtension) == 0) {
    stem.resize(stem.size() - kPictureExtension.size());
  }
  return stem + "-" + std::to_string(number) + std::string(kPictureExtension);
}

ScreenOutputs::ScreenOutputs(DosServices& dos, ViewerTerminal& terminal,
                             const ViewerOptions& options, bool colors, const std::string& input)
    : terminal_(terminal), options_(options), files_(dos, terminal, input), colors_(colors) {
  if (!options.html.empty()) page_.emplace(input);
  to_terminal_ = options.html.empty() && options.png.empty();
  if (to_terminal_ && terminal.interactive()) pager_.emplace(terminal, colors);
}

bool ScreenOutputs::wanted() const {
  return options_.screen == 0 || options_.screen == number_;
}

bool ScreenOutputs::take(const Screen& screen) {
  ++number_;
  // Ahead of the test below, so the page sees even the screens that are not wanted.
  if (page_) page_->find_title(screen);
  if (!wanted()) return true;
  ++taken_;
  if (!options_.png.empty()) write_picture(screen);
  if (page_) page_->add_screen(screen);
  if (pager_) {
    // One screen asked for is shown without waiting.
    if (!pager_->show(screen, options_.screen == 0)) return false;
  } else if (to_terminal_) {
    write_lines(screen);
  }
  // An options_.screen of 0 asks for all and never equals number_, which is at least 1 here.
  return failure_.empty() && options_.screen != number_;
}

bool ScreenOutputs::take_moment(const Screen& screen, const Moment& moment) {
  return !pager_ || options_.screen != 0 || pager_->show_moment(screen, moment);
}

void ScreenOutputs::write_picture(const Screen& screen) {
  std::string png;
  std::string why;
  if (!render_png(screen, &png, &why)) {
    failure_ = "screen " + std::to_string(number_) + " makes no picture: " + why;
    return;
  }
  files_.stage(picture_name(options_.png, number_), png, &failure_);
}

void ScreenOutputs::write_lines(const Screen& screen) {
  if (taken_ > 1) append_screen_separator(lines_);
  append_screen_lines(lines_, screen, colors_);
  // Tested after a whole screen, so a piece may pass 65536 bytes but never splits a screen.
  if (lines_.size() >= kPipePiece) flush_lines();
}

void ScreenOutputs::flush_lines() {
  terminal_.write(lines_);
  lines_.clear();
}

bool ScreenOutputs::finish(std::string* error) {
  flush_lines();
  if (pager_) pager_->finish();
  // A page that cannot be staged returns before the commit.
  if (page_ && !files_.stage(options_.html, page_->finish(), error)) return false;
  return files_.commit(error);
}

}  // namespace talvorin
