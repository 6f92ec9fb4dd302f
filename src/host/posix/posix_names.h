#ifndef TALVORIN_HOST_POSIX_POSIX_NAMES_H_
#define TALVORIN_HOST_POSIX_POSIX_NAMES_H_

#include <sys/stat.h>

#include <array>
#include <string>
#include <string_view>

#include "dos/dos_name.h"
#include "dos/dos_services.h"
#include "host/posix/posix_calls.h"

namespace talvorin {

// A DOS name as found on the host.
struct HostName {
  std::string path;       // the host path; the last component as given when missing
  bool exists = false;    // the last component was found
  struct stat info = {};  // of the object found
};

// DOS names on a POSIX host: "\" and "/" separate; "C:" is the host directory
// mapped to drive C; a leading separator without a drive is the host root;
// anything else is relative to the current directory. Each component is
// matched exactly, else without regard to the case of A-Z (the first match in
// byte order wins), so a name that a DOS program wrote in capitals finds the
// file whatever its case on the host.
class PosixNames {
 public:
  explicit PosixNames(const PosixCalls& calls) : calls_(calls) {}

  // An empty host directory unmaps the drive. Letters other than A-Z are
  // ignored. A relative host directory is taken from the folder of the file
  // relative_to names, as resolve finds it (from the current directory when
  // relative_to is empty or names no folder).
  void map_drive(char letter, std::string_view host_directory, std::string_view relative_to);

  // 3 for an unmapped drive, a missing directory component, a component that
  // is a file where a directory is needed, or a name too long; 2 for an empty
  // name. A missing last component is no error: exists is false and path
  // ends in the component as given, which is where a file of that name is
  // created. A true name is taken as it is, without a search.
  FileError resolve(std::string_view dos_name, HostName* name) const;

  // Follows the name as far as it leads, for an explanation: the first
  // folder that is missing or is a file, or the missing file. read_only is
  // left to the caller.
  HostPlace locate(std::string_view dos_name) const;

  // The true name of a DOS name: kTrueNamePrefix and the host path that
  // resolve finds, a symbolic link at its end followed to what it points to.
  FileError true_name(std::string_view dos_name, std::string* name) const;

  // kTrueNamePrefix and the host path that resolve finds for a host's own
  // name, its last link not followed (a DRIVE folder relative to the file
  // is the link's); the name as given where none is found.
  std::string host_file_name(std::string_view host_name) const;

 private:
  FileError resolve_true_name(std::string_view path, HostName* name) const;
  FileError find_base(std::string_view* rest, std::string* base) const;
  // Where a walk through the components of a name stopped: kFound when it
  // reached the end.
  struct Stop {
    HostPlace::Reach reach = HostPlace::Reach::kFound;
    std::string folder;        // kNoFolder, kNotAFolder: that folder's host path
    FileError error = kDosOk;  // kUnknown: the lookup's
  };
  // From the base in name->path, component by component, as DOS names are
  // looked up. At kFound, name is the last component's (exists false for a
  // missing file); elsewhere name->path is the path so far with the rest of
  // the name as given.
  Stop follow(std::string_view rest, bool wants_directory, HostName* name) const;
  FileError find_component(const std::string& directory, std::string_view component,
                           HostName* found) const;
  FileError find_case_variant(const std::string& directory, std::string_view component,
                              std::string* match) const;

  const PosixCalls& calls_;
  std::array<std::string, 26> drives_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_NAMES_H_
