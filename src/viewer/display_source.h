#ifndef TALVORIN_VIEWER_DISPLAY_SOURCE_H_
#define TALVORIN_VIEWER_DISPLAY_SOURCE_H_

#include <string>

#include "dos/dos_services.h"
#include "viewer/viewer_options.h"

namespace talvorin {

// The display file to show: what to call it and all its bytes.
struct DisplaySource {
  std::string file;  // its name as given or as CNFN= gives it
  std::string name;  // what messages call it
  std::string bytes;
};

// Reads the file the options name: the display file itself, or the one that
// the CNFN= line of the configuration file names, found as the main program
// finds it (its DRIVE lines map the DOS drives). Gives false and a message
// that says which file and why.
bool load_display_source(DosServices& dos, const ViewerOptions& options, DisplaySource* source,
                         std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_SOURCE_H_
