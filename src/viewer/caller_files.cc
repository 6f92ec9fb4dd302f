/*
 * Puts a caller's variant in place of a display file's name before the file is read. Each pick
 * adds a note, so asking twice for one name notes it twice.
 */
#include "viewer/caller_files.h"

#include "display/display_variants.h"
#include "text/text.h"
#include "viewer/file_bytes.h"

namespace talvorin {

std::string CallerFiles::file_for(const std::string& name) {
  // A name too long for a Text cannot be looked up, and goes back unchanged.
  if (caller_ == nullptr || name.size() > Text::kCapacity) return name;
  const VariantCaller picked_for{caller_->security, caller_->graphics, caller_->language};
  const DisplayVariant variant = variant_for_caller(dos_, Text(name), picked_for);
  if (variant.name.empty()) return name;
  notes_.push_back("shows " + variant.name + " in place of " + name + ": PCBoard shows it " +
                   variant.callers + ", as the caller is");
  return variant.name;
}

bool CallerFiles::load(std::string_view name, ShownFile* file, std::string* error) {
  // Set before the read, so that errors and the notes on lines inside the file name the variant
  // really read.
  file->name = file_for(std::string(name));
  return read_file_bytes(dos_, file->name, file->name, &file->bytes, error);
}

}  // namespace talvorin
