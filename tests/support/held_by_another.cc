/*
 * Takes the file or the folder lock in the constructor, through native services of its own, and
 * closes it once, in let_go() or at the latest in the destructor.
 */
#include "support/held_by_another.h"

#include "host/native_host.h"

namespace talvorin {

HeldByAnother::HeldByAnother(const std::string& path, What what)
    : dos_(make_native_dos_services()) {
  error_ = what == kFile ? dos_->open(path, kReadWriteDenyAll, &handle_)
                         : dos_->lock_directory(path, &handle_);
}

HeldByAnother::~HeldByAnother() {
  let_go();
}

FileError HeldByAnother::let_go() {
  if (let_go_) return kDosOk;
  let_go_ = true;
  return dos_->close(handle_);
}

}  // namespace talvorin
