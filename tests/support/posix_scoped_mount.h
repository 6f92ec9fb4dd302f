#ifndef TALVORIN_TESTS_SUPPORT_POSIX_SCOPED_MOUNT_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_SCOPED_MOUNT_H_

#include <cstddef>
#include <string>

namespace talvorin {

// A file system mounted on a directory for a test, in a mount namespace of
// the test process's own (made on first use), so that nothing outside sees
// it and a test that dies leaves no mount behind. Needs root (CAP_SYS_ADMIN)
// or a kernel that gives unprivileged users a user namespace; where neither
// is there, mounted() is false and why() says so, and the test skips.
class ScopedMount {
 public:
  // A tmpfs of size bytes (whole pages).
  static ScopedMount tmpfs(const std::string& directory, std::size_t size);
  // The directory itself again, read-only.
  static ScopedMount read_only(const std::string& directory);

  ~ScopedMount();
  ScopedMount(ScopedMount&& other) noexcept;
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ScopedMount& operator=(ScopedMount&&) = delete;

  bool mounted() const { return !directory_.empty(); }
  const std::string& why() const { return why_; }

 private:
  ScopedMount() = default;

  std::string directory_;  // empty when nothing is mounted
  std::string why_;
};

// Fills the file system that holds directory with a file named filler until
// it is full, then gives back `leave` bytes of it.
void fill_file_system(const std::string& directory, std::size_t leave);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_SCOPED_MOUNT_H_
