#ifndef TALVORIN_HOST_POSIX_POSIX_DOS_SERVICES_H_
#define TALVORIN_HOST_POSIX_POSIX_DOS_SERVICES_H_

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "host/handle_services.h"
#include "host/posix/posix_background_close.h"
#include "host/posix/posix_calls.h"
#include "host/posix/posix_file.h"
#include "host/posix/posix_made_files.h"
#include "host/posix/posix_names.h"

namespace talvorin {

// The DOS services on a POSIX host. Each handle (handle_table.h) has its own
// file descriptor, so its own lock.
// A file without any write permission bit is a DOS read-only file for every
// user, root included. Only regular files are files: a directory, FIFO,
// socket or device at a name is refused with 5 and never opened, so no open
// waits. Sharing modes are advisory locks (posix_sharing.h).
// Each handle buffers on its own (posix_file.h): two handles on one file see
// each other's writes only once they are written out; the program never
// holds one file open twice. A write of 0 bytes writes nothing
// (DOS would cut the file there; nothing here asks for that).
class PosixDosServices : public HandleServices<PosixFile> {
 public:
  explicit PosixDosServices(PosixCalls calls = real_posix_calls());
  // With close_freed_later, the handle that held a removed or replaced file
  // is closed in the background (posix_background_close.h).
  PosixDosServices(PosixCalls calls, bool close_freed_later);
  // Closes what is still open.
  ~PosixDosServices() override;
  PosixDosServices(const PosixDosServices&) = delete;
  PosixDosServices& operator=(const PosixDosServices&) = delete;

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError close(TextFile handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  FileError true_name(std::string_view name, std::string* true_name) override;
  std::string host_file_name(std::string_view host_name) override;
  FileError status_of(std::string_view name, FileStatus* status) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  DosDate today() override;
  FileError identify(std::string_view name, FileIdentity* identity) override;
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  FileError foretell_metadata(std::string_view from, std::string_view folder, uint8_t* lost,
                              std::string* given) override;
  void map_drive(char letter, std::string_view host_directory,
                 std::string_view relative_to) override;
  void set_wait(uint32_t seconds) override;
  uint32_t wait_seconds() const override { return wait_seconds_; }
  HostPlace locate(std::string_view name) override;

  // The files these services made that still hold what they wrote: the
  // temporaries not yet moved in or removed.
  MadeFiles& made_files() { return made_; }

 private:
  // made: the file did not exist before, so a failure after the open
  // removes it again.
  FileError open_descriptor(const std::string& path, int flags, mode_t mode, int* fd,
                            struct stat* info, bool made = false);
  FileError install(int fd, AccessMode access, const struct stat& info, TextFile* handle);
  std::string absolute(const std::string& path) const;
  // One try of open; *moved when another program moved a file over the name
  // between the open and its lock, so that the name must be opened again.
  FileError open_once(std::string_view name, uint8_t mode, TextFile* handle, bool* moved);
  // *moved when path no longer names the file of info (moved over, or gone).
  FileError still_named(const std::string& path, const struct stat& info, bool* moved);
  // The host name of a file or folder that is there: 2 or 3 when none is.
  FileError resolve_existing(std::string_view name, HostName* host) const;
  // A DOS directory name as lock_directory takes it; 3 when it is none.
  FileError resolve_directory(std::string_view directory, HostName* host) const;
  // Opens an existing file by name only to hold an exclusive lock while it is
  // changed by name; 32 when another handle has it locked. fd is -1 when it
  // cannot be opened for the test (the change then goes ahead unlocked).
  FileError lock_for_change(const std::string& path, int* fd);
  // calls_.open, again while a signal interrupts it; -1 and errno.
  int open_retrying(const std::string& path, int flags, mode_t mode = 0) const;
  void release_descriptor(int fd);
  // Whether another run holds the directory at path locked: a lock of these
  // services' own is none.
  bool is_locked(const std::string& path);
  // The attribute that keeps the file or folder at path from being replaced
  // or removed, whatever its mode: 'i' immutable, 'a' append-only; 0 for
  // neither, or where the host cannot tell.
  char kept_by(const std::string& path) const;

  // Closes the descriptor lock_for_change gave (-1: none): in the
  // background where it held a file just removed or replaced over (and the
  // services close so), else at once, so that its lock is gone before the
  // next call meets it.
  void release_changed(int fd, bool freed);

  PosixCalls calls_;
  PosixNames names_;
  std::optional<BackgroundClose> freed_;
  uint32_t wait_seconds_ = 0;
  MadeFiles made_;
  // The folders these services hold locked, by the handle of the lock.
  std::map<TextFile, std::pair<dev_t, ino_t>> own_locks_;
};

// A DOS read-only file: a regular file without any write permission bit.
inline bool is_dos_read_only(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// What DOS refuses to write over or delete (5): a read-only file, and
// anything that is no regular file.
inline bool refuses_change(const struct stat& info) {
  return !S_ISREG(info.st_mode) || is_dos_read_only(info);
}

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_DOS_SERVICES_H_
