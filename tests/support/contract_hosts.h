#ifndef TALVORIN_TESTS_SUPPORT_CONTRACT_HOSTS_H_
#define TALVORIN_TESTS_SUPPORT_CONTRACT_HOSTS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "support/memory_dos.h"
#include "support/temp_dir.h"

namespace talvorin {

// The DOS name on drive C: of a file named with "/" between folders.
std::string dos_name(std::string_view file);

// The promises of the DOS services that a host does not keep, each with the
// reason; null where it keeps them.
struct LackedPromises {
  const char* folders = nullptr;  // missing folders, folders that are no files
  const char* sharing = nullptr;  // sharing modes, another program's handles and locks
};

// The services that the contract is held against, with what a test needs
// besides them: files put there and read back, and folders made, without
// the services. Files are named with "/" between folders, and lie on drive
// C:.

// The host the tests are built for (POSIX or Windows), its drive C: a
// temporary folder.
class NativeHost {
 public:
  static constexpr LackedPromises kLacks{};

  NativeHost();
  // Makes every file writable again, so that the folder can go.
  ~NativeHost();
  NativeHost(const NativeHost&) = delete;
  NativeHost& operator=(const NativeHost&) = delete;

  DosServices& dos() { return *dos_; }
  // The services of another program on the same drive.
  std::unique_ptr<DosServices> another() const;
  void put(std::string_view file, std::string_view bytes) const { dir_.write_file(file, bytes); }
  std::string bytes(std::string_view file) const { return dir_.read_file(file); }
  void make_folder(std::string_view folder) const { dir_.make_dir(folder); }
  // The names in a folder as the host holds them, sorted.
  std::vector<std::string> names(std::string_view folder = "") const { return dir_.list(folder); }

 private:
  ScopedTempDir dir_;
  std::unique_ptr<DosServices> dos_;
};

// The files in memory of the stages' tests.
class MemoryHost {
 public:
  static constexpr LackedPromises kLacks{
      "MemoryDos has no folders: every folder is there, so that a test of a stage need not "
      "make them",
      "no other program reaches files in memory, and MemoryDos keeps no sharing modes between "
      "its own handles either: the stages never hold one file twice"};

  DosServices& dos() { return dos_; }
  std::unique_ptr<DosServices> another() const { return nullptr; }
  void put(std::string_view file, std::string_view bytes) {
    dos_.put(dos_name(file), std::string(bytes));
  }
  std::string bytes(std::string_view file) const { return dos_.bytes(dos_name(file)); }
  void make_folder(std::string_view) const {}
  std::vector<std::string> names(std::string_view folder = "");

 private:
  MemoryDos dos_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_CONTRACT_HOSTS_H_
