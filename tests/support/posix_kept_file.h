#ifndef TALVORIN_TESTS_SUPPORT_POSIX_KEPT_FILE_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_KEPT_FILE_H_

#include <string>

namespace talvorin {

// Sets or clears an attribute flag of Linux (FS_APPEND_FL, FS_IMMUTABLE_FL)
// on path; false where the file system or the user cannot.
bool set_attribute(const std::string& path, int flag, bool on);

// The attribute on a file or folder for as long as this lives, so that the
// test's folder can be removed after it.
class Kept {
 public:
  Kept(std::string path, int flag);
  ~Kept();
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;
  bool set() const { return set_; }

 private:
  std::string path_;
  int flag_;
  bool set_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_KEPT_FILE_H_
