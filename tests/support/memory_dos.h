#ifndef TALVORIN_TESTS_SUPPORT_MEMORY_DOS_H_
#define TALVORIN_TESTS_SUPPORT_MEMORY_DOS_H_

#include <map>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "host/handle_table.h"

namespace talvorin {

// DOS services over files held in memory, for tests of the stages: names are
// matched without regard to case (a file keeps the name it was made by), an
// empty name is no file (2), every directory exists, sharing modes are not
// enforced. A read-only file refuses writing and deletion as DOS does;
// handles are numbered as a host numbers them (host/handle_table.h). A
// FaultyDosServices in front of it makes chosen calls fail.
class MemoryDos : public DosServices {
 public:
  struct File {
    std::string bytes;
    DosFileTime time;
    uint8_t attributes = 0;
    uint64_t id = 0;   // what identify gives; kept by a move
    std::string name;  // the name it was made by; empty: its key
  };

  // The files by their upper-cased names.
  std::map<std::string, File>& files() { return files_; }
  bool has(std::string_view name) const;
  // The file's bytes; empty when it does not exist.
  std::string bytes(std::string_view name) const;
  File& put(std::string_view name, std::string bytes, DosFileTime time = {});
  // The time a file written from now on is given.
  void set_clock(DosFileTime now) { now_ = now; }
  int open_handles() const { return handles_.open_count(); }

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError close(TextFile handle) override;
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override;
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override;
  FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  // Every name is its own true name. A directory lock keeps out a second
  // lock of the same folder, as a host's keeps out another run's.
  FileError true_name(std::string_view name, std::string* true_name) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  // Any directory holds the files whose names begin with it.
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  FileError get_time(TextFile handle, DosFileTime* time) override;
  FileError set_time(TextFile handle, DosFileTime time) override;
  FileError map_view(TextFile handle, MappedView* view) override;
  uint16_t version() override { return kHostDosVersion; }
  DosDate today() override { return DosDate{1996, 4, 2}; }
  // A file's id, one name each; a directory is there for any name.
  FileError identify(std::string_view name, FileIdentity* identity) override;
  // The identity identify gives, the size, the time as written (host_exact,
  // else the two words as one number) and the look at the clock of
  // set_look_time, by default long after any file's time.
  FileError status(TextFile handle, FileStatus* status) override;
  FileError status_of(std::string_view name, FileStatus* status) override;
  void set_look_time(int64_t looked) { looked_ = looked; }
  // Files hold no metadata beyond bytes, time and attributes: nothing to
  // give.
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  // Nothing to lose, and nothing to say of it.
  FileError foretell_metadata(std::string_view, std::string_view, uint8_t* lost,
                              std::string* given) override {
    *lost = 0;
    given->clear();
    return kDosOk;
  }
  void map_drive(char, std::string_view, std::string_view) override {}
  std::string host_file_name(std::string_view host_name) override { return std::string(host_name); }
  void set_wait(uint32_t seconds) override { wait_seconds_ = seconds; }
  uint32_t wait_seconds() const override { return wait_seconds_; }
  // A name leads to its file, or to no file: every directory exists.
  HostPlace locate(std::string_view name) override;

 private:
  struct Open {
    std::string key;  // of the file, or of the folder a lock holds
    uint32_t position = 0;
    bool readable = true;
    bool writable = false;
    bool lock = false;
    bool written = false;
    bool time_set = false;
    DosFileTime time;
    std::string view;  // what map_view showed last
  };

  FileError make(std::string_view name, uint8_t attribute, TextFile* handle);
  FileError add(Open open, TextFile* handle);

  std::map<std::string, File> files_;
  HandleTable<Open> handles_;
  uint64_t next_id_ = 1;
  DosFileTime now_{0x6000, 0x2082};  // 12:00:00, 2 April 1996
  int64_t looked_ = INT64_MAX / 2;
  uint32_t wait_seconds_ = 0;
  FileStatus status_of_file(const File& file, const DosFileTime& time) const;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_MEMORY_DOS_H_
