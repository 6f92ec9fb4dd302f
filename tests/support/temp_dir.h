#ifndef TALVORIN_TESTS_SUPPORT_TEMP_DIR_H_
#define TALVORIN_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

// A fresh directory under the system's temporary directory, removed
// with all it holds when the object goes. Names are relative to it.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  // The host path of the directory, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(std::string_view name) const;

  // Creates or replaces the file with exactly these bytes.
  void write_file(std::string_view name, std::string_view bytes) const;
  // All bytes of the file; a test failure (and "") when it cannot be read.
  std::string read_file(std::string_view name) const;
  // Replaces the first from in the file by to; a test failure, the file
  // left as it was, when it holds no from.
  void replace_in_file(std::string_view name, std::string_view from, std::string_view to) const;
  bool exists(std::string_view name) const;
  // Creates a directory (and any missing parents).
  void make_dir(std::string_view name) const;
  // The names in the directory (or a subdirectory), sorted; "." and ".."
  // left out.
  std::vector<std::string> list(std::string_view subdirectory = "") const;

 private:
  std::string path_;
};

// Whole-file helpers for host paths.
void write_whole_file(const std::string& path, std::string_view bytes);
std::string read_whole_file(const std::string& path);

// Makes a directory the current one for its lifetime (for relative DOS names).
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path);
  ~ScopedCurrentDirectory();
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_TEMP_DIR_H_
