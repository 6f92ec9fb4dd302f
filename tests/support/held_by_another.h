#ifndef TALVORIN_TESTS_SUPPORT_HELD_BY_ANOTHER_H_
#define TALVORIN_TESTS_SUPPORT_HELD_BY_ANOTHER_H_

#include <memory>
#include <string>

#include "dos/dos_services.h"

namespace talvorin {

// A file or a folder of the host that this process holds, through the host's
// own services, as another run of the program would hold it while a run
// meets it: the file open for reading and writing with all sharing denied,
// or the folder's lock. Let go when it goes, if not before.
class HeldByAnother {
 public:
  enum What { kFile, kFolder };

  explicit HeldByAnother(const std::string& path, What what = kFile);
  ~HeldByAnother();
  HeldByAnother(const HeldByAnother&) = delete;
  HeldByAnother& operator=(const HeldByAnother&) = delete;

  // What the open or the lock gave.
  FileError error() const { return error_; }
  // Closes the handle (once): what the close gave.
  FileError let_go();

 private:
  std::unique_ptr<DosServices> dos_;
  TextFile handle_ = 0;
  FileError error_ = kDosOk;
  bool let_go_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_HELD_BY_ANOTHER_H_
