/*
 * Cuts a file at its Ctrl-Z and looks for NUL bytes, before the cut alone when a SAUCE record ends
 * the file.
 */
#include "viewer/display_bytes.h"

namespace talvorin {

namespace {

constexpr char kEndOfText = '\x1A';
constexpr std::size_t kSauceRecordSize = 128;

bool ends_in_sauce_record(std::string_view file) {
  // The size is tested first: on a shorter file the subtraction would wrap and substr throw.
  return file.size() >= kSauceRecordSize &&
         file.substr(file.size() - kSauceRecordSize, 5) == "SAUCE";
}

}  // namespace

std::string_view shown_text(std::string_view file) {
  return file.substr(0, file.find(kEndOfText));
}

bool is_display_file(std::string_view file) {
  const std::string_view checked = ends_in_sauce_record(file) ? shown_text(file) : file;
  return checked.find('\0') == std::string_view::npos;
}

}  // namespace talvorin
