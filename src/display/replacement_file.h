#ifndef TALVORIN_DISPLAY_REPLACEMENT_FILE_H_
#define TALVORIN_DISPLAY_REPLACEMENT_FILE_H_

#include <string>

#include "dos/dos_services.h"
#include "dos/text_file.h"
#include "text/text.h"

namespace talvorin {

// A new file written under a temporary name beside its target and moved
// over the target only when complete, so a reader of the target sees either
// the old file or the whole new one. A target that is a symbolic link stays
// one: the file it points to is replaced. Unless committed, the temporary
// is closed and removed when this goes out of scope, also when a run-time
// error unwinds the run.
class ReplacementFile {
 public:
  explicit ReplacementFile(DosServices& dos) : dos_(dos) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { discard(); }

  // Creates the temporary, a normal file, beside the file target stands
  // for. Gives false and the DOS error number.
  bool create(const Text& target, FileError* error);
  // The open temporary; 0 before create and after close.
  TextFile file() const { return file_; }
  // Closes the temporary. A failing close can mean that buffered bytes were
  // lost: false and its DOS error number.
  bool close(FileError* error);
  // Moves the closed temporary over the target, replacing it. Gives false
  // and the DOS error number; the target then stays as it was.
  bool commit(FileError* error);
  // Closes and removes the temporary; the target stays as it was.
  void discard();

 private:
  DosServices& dos_;
  Text target_;  // its true name
  std::string temporary_;
  TextFile file_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_REPLACEMENT_FILE_H_
