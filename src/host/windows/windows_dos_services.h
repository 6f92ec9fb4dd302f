#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_DOS_SERVICES_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_DOS_SERVICES_H_

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "host/handle_services.h"
#include "host/windows/windows_file.h"

namespace talvorin {

// The DOS services on Windows. Sharing modes are Windows' own (a conflict is
// 32 at once), error numbers are GetLastError's, and names are Windows
// names already, but for drive letters that DRIVE<letter>= lines map to a
// host folder; an unmapped letter is the host's own drive. A file with the
// read-only attribute refuses writing and deleting whoever runs the program.
// Only disk files are files: a device (CON, NUL, a port) or a pipe at a name
// is refused with 5. Handles are numbered as handle_table.h says. A true name is the name itself,
// but for a symbolic link: the final path of the file it points to ("\\?\C:\..."), which no drive
// mapping changes.
class WindowsDosServices : public HandleServices<WindowsFile> {
 public:
  // Without map_files, map_view reads a copy of the file, as it does where a
  // file cannot be mapped.
  explicit WindowsDosServices(bool map_files = true) : map_files_(map_files) {}
  ~WindowsDosServices() override;

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError close(TextFile handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  FileError true_name(std::string_view name, std::string* true_name) override;
  // A name with a drive letter: "\\?\" and the full path, which no drive
  // mapping changes; any other name is no drive's and stays as given.
  std::string host_file_name(std::string_view host_name) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  DosDate today() override;
  FileError identify(std::string_view name, FileIdentity* identity) override;
  FileError status_of(std::string_view name, FileStatus* status) override;
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  FileError foretell_metadata(std::string_view from, std::string_view folder, uint8_t* lost,
                              std::string* given) override;
  void map_drive(char letter, std::string_view host_directory,
                 std::string_view relative_to) override;
  // Windows refuses at once what another handle's sharing mode forbids, so a
  // wait is a new try every tenth of a second, asleep in between.
  void set_wait(uint32_t seconds) override;
  uint32_t wait_seconds() const override { return wait_seconds_; }
  HostPlace locate(std::string_view name) override;

  // The Windows name of a DOS name: a mapped drive letter replaced by its
  // folder, "/" turned into "\".
  std::string host_name(std::string_view dos_name) const;

 private:
  // Creates or opens with CreateFile; disposition is a Windows one.
  FileError create_with(std::string_view name, uint8_t attribute, unsigned long disposition,
                        TextFile* handle);
  FileError install(void* host_handle, AccessMode access, bool others_may_write, TextFile* handle);
  // A DOS directory name as lock_directory takes it, ending in a separator
  // unless empty; 3 when it is none.
  FileError directory_prefix(std::string_view directory, std::string* prefix) const;
  // Runs attempt again while it gives 32, until the wait has passed.
  FileError retried(const std::function<FileError()>& attempt) const;
  // Whether another run holds the lock of the folder at path: a lock of
  // these services' own is none.
  bool held_by_another(const std::string& path) const;

  std::array<std::string, 26> drives_;
  bool map_files_;
  uint32_t wait_seconds_ = 0;
  // The lock files of the folders these services hold, by handle, as full
  // paths in capitals.
  std::map<TextFile, std::string> own_locks_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_DOS_SERVICES_H_
