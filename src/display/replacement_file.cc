/*
 * Takes a temporary through create, close and commit, in that order. A non-zero file_ means it is
 * still open, a non-empty temporary_ that discard still has to remove it.
 */
#include "display/replacement_file.h"

#include "dos/replaced_file.h"

namespace talvorin {

namespace {

constexpr uint8_t kNormalFile = 0;

}  // namespace

bool ReplacementFile::create(const Text& target, FileError* error) {
  // A second create first drops an uncommitted temporary.
  discard();
  ReplacedFile replaced;
  *error = find_replaced_file(dos_, target.view(), &replaced);
  target_ = replaced.true_name;
  DosHandle handle = 0;
  if (*error == kDosOk) {
    *error = dos_.create_unique(replaced.directory.view(), kNormalFile, &handle, &temporary_);
  }
  if (*error != kDosOk) {
    temporary_.clear();
    return false;
  }
  file_ = handle;
  return true;
}

bool ReplacementFile::close(FileError* error) {
  if (file_ == 0) return true;
  DosError closed = dos_.close(file_);
  // Zeroed even when the close failed, so discard does not close the handle again.
  file_ = 0;
  if (closed == kDosOk) return true;
  *error = closed;
  return false;
}

bool ReplacementFile::commit(FileError* error) {
  if (temporary_.empty() || file_ != 0) {
    *error = kDosInvalidHandle;
    return false;
  }
  DosError moved = dos_.replace(temporary_, target_.view());
  if (moved != kDosOk) {
    *error = moved;
    return false;
  }
  // The temporary has become the target; with its name cleared, the destructor's discard removes
  // nothing.
  temporary_.clear();
  return true;
}

void ReplacementFile::discard() {
  if (file_ != 0) dos_.close(file_);
  file_ = 0;
  if (!temporary_.empty()) dos_.remove(temporary_);
  temporary_.clear();
}

}  // namespace talvorin
