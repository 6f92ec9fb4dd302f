/*
 * Mounts file systems for tests inside a private mount namespace and fills them up on request.
 * Both factories first enter that namespace, then mount, and record either the directory or the
 * reason for failure. A directory is stored only after full success, and the destructor unmounts
 * just what is stored.
 */
#include "support/posix_scoped_mount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace talvorin {

namespace {

std::string failure(const char* what) {
  return std::string(what) + " failed: " + std::strerror(errno) +
         " (mounting needs root, or user namespaces)";
}

// Succeeds only when one write call takes the whole text, since the /proc id maps must be written
// in a single call.
bool write_text(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// Without root, a user namespace of its own (where the kernel allows one)
// lets the process mount, as root there.
bool enter_own_user_namespace() {
  // The ids are read before unshare, because inside the new namespace they have no mapping yet and
  // would read as the overflow user.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // The order matters: without privileges the kernel refuses gid_map until setgroups has been
  // denied.
  return write_text("/proc/self/setgroups", "deny") &&
         write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Mounts made from here on stay in this process and its children.
bool enter_own_mount_namespace(std::string* why) {
  // Runs once per process and keeps its result, so later mounts reuse the namespace, and a first
  // failure is reported again without another try.
  static const std::string error = [] {
    if (unshare(CLONE_NEWNS) != 0 && !enter_own_user_namespace()) {
      return failure("unshare(CLONE_NEWNS)");
    }
    // The new namespace inherits shared propagation from the old one, so without this step later
    // mounts could spread back to the host.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return failure("making / private");
    }
    return std::string();
  }();
  *why = error;
  return error.empty();
}

}  // namespace

ScopedMount ScopedMount::tmpfs(const std::string& directory, std::size_t size) {
  ScopedMount result;
  if (!enter_own_mount_namespace(&result.why_)) return result;
  const std::string options = "size=" + std::to_string(size) + ",mode=0777";
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    result.why_ = failure("mount -t tmpfs");
    return result;
  }
  result.directory_ = directory;
  return result;
}

ScopedMount ScopedMount::read_only(const std::string& directory) {
  ScopedMount result;
  if (!enter_own_mount_namespace(&result.why_)) return result;
  if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    result.why_ = failure("mount --bind");
    return result;
  }
  // A bind mount ignores the read-only flag when first made, so it takes this second remount to
  // apply it.
  if (mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    result.why_ = failure("mount -o remount,bind,ro");
    // The directory is not stored yet, so the destructor would leave this bind mount in place.
    umount2(directory.c_str(), MNT_DETACH);
    return result;
  }
  result.directory_ = directory;
  return result;
}

ScopedMount::ScopedMount(ScopedMount&& other) noexcept
    : directory_(std::move(other.directory_)), why_(std::move(other.why_)) {
  // A moved-from string need not be empty, and a leftover path would be unmounted twice.
  other.directory_.clear();
}

ScopedMount::~ScopedMount() {
  if (!directory_.empty()) umount2(directory_.c_str(), MNT_DETACH);
}

void fill_file_system(const std::string& directory, std::size_t leave) {
  const std::string name = directory + "/filler";
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::vector<char> block(4096, 'x');
  off_t size = 0;
  for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
  // If 1048576 bytes fit and leave is 8192, the file is cut to 1040384; when leave is at least the
  // size written, it is cut to 0.
  if (ftruncate(fd, size > static_cast<off_t>(leave) ? size - static_cast<off_t>(leave) : 0) != 0) {
    // The file system stays full; the tests then see less room than asked.
  }
  ::close(fd);
}

}  // namespace talvorin
