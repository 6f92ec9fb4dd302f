/*
 * Changes one inode flag through a descriptor's ioctls, and lets an object hold that flag until
 * its destructor clears it.
 */
#include "support/posix_kept_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace talvorin {

bool set_attribute(const std::string& path, int flag, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // The set call replaces the whole flag word, so the other flags are carried over from the
    // read.
    flags = on ? flags | flag : flags & ~flag;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

Kept::Kept(std::string path, int flag) : path_(std::move(path)), flag_(flag) {
  set_ = set_attribute(path_, flag_, true);
}

Kept::~Kept() {
  if (set_) set_attribute(path_, flag_, false);
}

}  // namespace talvorin
