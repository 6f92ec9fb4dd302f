#ifndef TALVORIN_FUZZ_SCRATCH_DRIVE_H_
#define TALVORIN_FUZZ_SCRATCH_DRIVE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace talvorin::fuzz {

// The host's own DOS services confined to drive C:, which is a scratch
// directory of this process (made on first use, removed at exit). A name
// outside C:, or one that climbs out with "..", is refused with 3, so no
// input can make a target read or write other files. Drive mappings asked
// for by a configuration file are ignored.
class ScratchDrive : public DosServices {
 public:
  // Empties the scratch directory: every input starts on a bare drive.
  ScratchDrive();

  // Writes a file into the scratch directory (name without "C:\").
  void put(std::string_view name, std::string_view bytes) const;
  // All bytes of a scratch file; empty when it is missing.
  std::string get(std::string_view name) const;
  // The host path of the scratch directory.
  static const std::string& directory();

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError close(TextFile handle) override;
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override;
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override;
  FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  // A name on the drive is its own true name: no input makes a link.
  FileError true_name(std::string_view name, std::string* true_name) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  FileError get_time(TextFile handle, DosFileTime* time) override;
  FileError set_time(TextFile handle, DosFileTime time) override;
  FileError map_view(TextFile handle, MappedView* view) override;
  uint16_t version() override;
  DosDate today() override;
  FileError identify(std::string_view name, FileIdentity* identity) override;
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  void map_drive(char letter, std::string_view host_directory,
                 std::string_view relative_to) override;
  void set_wait(uint32_t seconds) override;
  HostPlace locate(std::string_view name) override;

 private:
  std::unique_ptr<DosServices> host_;
};

// True for a name on drive C: that does not climb out of it.
bool inside_scratch_drive(std::string_view name);

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_SCRATCH_DRIVE_H_
