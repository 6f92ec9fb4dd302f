#ifndef TALVORIN_VIEWER_CALLER_FILES_H_
#define TALVORIN_VIEWER_CALLER_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "viewer/caller_values.h"
#include "viewer/display_screens.h"

namespace talvorin {

// The files a caller is shown for the names of display files: with a
// caller to pick for, the variant beside a file that PCBoard gives that
// caller in its place (display_variants.h), else the file itself.
class CallerFiles {
 public:
  // caller: null where no variant is picked.
  CallerFiles(DosServices& dos, const CallerValues* caller) : dos_(dos), caller_(caller) {}

  // The name of the file the caller gets for name; a variant is noted.
  std::string file_for(const std::string& name);
  // Reads the file of a % line, as a FileLoader does.
  bool load(std::string_view name, ShownFile* file, std::string* error);
  // The variants picked, a line each.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  DosServices& dos_;
  const CallerValues* caller_;
  std::vector<std::string> notes_;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_CALLER_FILES_H_
