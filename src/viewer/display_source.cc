/*
 * Settles which display file to show and reads it: a file in the options wins over the CNFN= one,
 * and CallerFiles may then put another in its place.
 */
#include "viewer/display_source.h"

#include "viewer/file_bytes.h"

namespace talvorin {

bool load_display_source(DosServices& dos, const ViewerOptions& options,
                         const std::string& cnfn_file, CallerFiles& files, DisplaySource* source,
                         std::string* error) {
  std::string named = options.file;
  source->name = options.file;
  if (options.file.empty()) {
    if (cnfn_file.empty()) {
      *error = options.config + " has no CNFN= line naming the display file";
      return false;
    }
    named = cnfn_file;
    source->name = cnfn_file + " (CNFN= in " + options.config + ")";
  }
  source->file = files.file_for(named);
  // A replaced file is called by its own name, which also drops the CNFN= remark.
  if (source->file != named) source->name = source->file;
  return read_file_bytes(dos, source->file, source->name, &source->bytes, error);
}

}  // namespace talvorin
