#ifndef TALVORIN_FUZZ_SCRATCH_DRIVE_H_
#define TALVORIN_FUZZ_SCRATCH_DRIVE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/dos_services_wrapper.h"

namespace talvorin::fuzz {

// Holds the host's own DOS services for ScratchDrive, made before it.
struct NativeServices {
  std::unique_ptr<DosServices> host;
};

// The host's own DOS services confined to drive C:, which is a scratch
// directory of this process (made on first use, removed at exit). A name
// outside C:, or one that climbs out with "..", is refused with 3, so no
// input can make a target read or write other files. Drive mappings asked
// for by a configuration file are ignored.
class ScratchDrive : private NativeServices, public DosServicesWrapper {
 public:
  // Empties the scratch directory: every input starts on a bare drive.
  ScratchDrive();

  // Writes a file into the scratch directory (name without "C:\").
  void put(std::string_view name, std::string_view bytes) const;
  // All bytes of a scratch file; empty when it is missing.
  std::string get(std::string_view name) const;
  // The host path of the scratch directory.
  static const std::string& directory();

  // Every call that takes a name: refused outside the drive. Calls on a
  // handle go to the host.
  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  // A name on the drive is its own true name: no input makes a link.
  FileError true_name(std::string_view name, std::string* true_name) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  FileError identify(std::string_view name, FileIdentity* identity) override;
  FileError status_of(std::string_view name, FileStatus* status) override;
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  // Outside drive C: the host is not asked, as for every other call.
  HostPlace locate(std::string_view name) override;
  // A name is its own on the drive: a host's name leads only there too.
  std::string host_file_name(std::string_view name) override { return std::string(name); }
  // Drive C: stays the scratch directory whatever the input asks.
  void map_drive(char, std::string_view, std::string_view) override {}
  // Nothing else runs on the scratch drive, so nothing is waited for.
  void set_wait(uint32_t) override {}
  uint32_t wait_seconds() const override { return 0; }
};

// True for a name on drive C: that does not climb out of it.
bool inside_scratch_drive(std::string_view name);

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_SCRATCH_DRIVE_H_
