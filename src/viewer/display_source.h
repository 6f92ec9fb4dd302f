#ifndef TALVORIN_VIEWER_DISPLAY_SOURCE_H_
#define TALVORIN_VIEWER_DISPLAY_SOURCE_H_

#include <string>

#include "dos/dos_services.h"
#include "viewer/caller_files.h"
#include "viewer/viewer_options.h"

namespace talvorin {

// The display file to show: what to call it and all its bytes.
struct DisplaySource {
  std::string file;  // its DOS name: as given, as CNFN= gives it, or the caller's variant
  std::string name;  // what messages call it
  std::string bytes;
};

// Reads the file the options name, the display file itself or the one that
// the configuration file's CNFN= line names (cnfn_file), or in its place
// the file the caller gets. Gives false and a message that says which file
// and why.
bool load_display_source(DosServices& dos, const ViewerOptions& options,
                         const std::string& cnfn_file, CallerFiles& files, DisplaySource* source,
                         std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_SOURCE_H_
