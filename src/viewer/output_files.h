#ifndef TALVORIN_VIEWER_OUTPUT_FILES_H_
#define TALVORIN_VIEWER_OUTPUT_FILES_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/replace_folders.h"
#include "dos/replacement_file.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// The files one run of cnfnview writes (a page, pictures), replaced as the
// main program replaces its own (replacement_file.h): each written whole
// beside its name first, and all moved in together only at the end, so a
// failure leaves the previous ones as they were, a link at a name stays a
// link, and an old file's owner, group and mode are kept. Names are DOS
// names, found as the display file is. Notes go to standard error.
class OutputFiles {
 public:
  // input: the display file shown, which no output may be.
  OutputFiles(DosServices& dos, ViewerTerminal& terminal, const std::string& input);

  // Writes bytes under a temporary name beside name. Gives false and why:
  // name is the input file (however named), a folder, or cannot be made.
  bool stage(const std::string& name, std::string_view bytes, std::string* error);
  // Moves every staged file over its name. Gives false and why.
  bool commit(std::string* error);

 private:
  struct Staged {
    std::string name;
    std::unique_ptr<ReplacementFile> file;
  };

  bool check_name(const std::string& name, std::string* error);

  DosServices& dos_;
  ReplaceFolders folders_;
  std::string input_;
  FileIdentity input_identity_;
  std::vector<Staged> staged_;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_OUTPUT_FILES_H_
