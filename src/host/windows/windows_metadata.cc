// The services of WindowsDosServices about what a file is beside its bytes:
// who the host knows it by, and the attributes and security descriptor
// that a replacing file takes over.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <cstring>

#include "host/windows/windows_dos_services.h"
#include "host/windows/windows_errors.h"
#include "host/windows/windows_file_time.h"

namespace talvorin {

namespace {

// What a file's attributes say that its replacement keeps. Not the archive
// bit (the new contents are not backed up) nor read-only (a read-only file
// is not replaced).
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr SECURITY_INFORMATION kSecurityParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// A file's owner, group and access list, freed when it goes.
class FileSecurity {
 public:
  explicit FileSecurity(const std::string& host) {
    error_ = GetNamedSecurityInfoA(host.c_str(), SE_FILE_OBJECT, kSecurityParts, &owner_, &group_,
                                   &dacl_, nullptr, &descriptor_);
  }
  ~FileSecurity() {
    if (descriptor_ != nullptr) LocalFree(descriptor_);
  }
  FileSecurity(const FileSecurity&) = delete;
  FileSecurity& operator=(const FileSecurity&) = delete;

  DWORD error() const { return error_; }
  PSID owner() const { return owner_; }
  PSID group() const { return group_; }
  PACL dacl() const { return dacl_; }
  SECURITY_DESCRIPTOR_CONTROL control() const {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (descriptor_ == nullptr || !GetSecurityDescriptorControl(descriptor_, &control, &revision)) {
      return 0;
    }
    return control;
  }
  bool dacl_protected() const { return (control() & SE_DACL_PROTECTED) != 0; }
  // NTFS says how a file's access list came about: inherited from its
  // folder, or cut off from it. A list that says neither is made up from
  // something else (wine's from the Unix mode bits, which a list set on a
  // file does not give back faithfully), so it is not carried over.
  bool dacl_kept_by_inheritance() const {
    return (control() & (SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED)) != 0;
  }

 private:
  DWORD error_ = ERROR_SUCCESS;
  PSID owner_ = nullptr;
  PSID group_ = nullptr;
  PACL dacl_ = nullptr;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

bool same_sid(PSID one, PSID other) {
  if (one == nullptr || other == nullptr) return one == other;
  return EqualSid(one, other) != FALSE;
}

bool same_dacl(PACL one, PACL other) {
  if (one == nullptr || other == nullptr) return one == other;
  return one->AclSize == other->AclSize && std::memcmp(one, other, one->AclSize) == 0;
}

// Sets one part of the security descriptor on host; false and the error.
bool set_part(const std::string& host, SECURITY_INFORMATION part, PSID owner, PSID group, PACL dacl,
              FileError* first) {
  DWORD error = SetNamedSecurityInfoA(const_cast<char*>(host.c_str()), SE_FILE_OBJECT, part, owner,
                                      group, dacl, nullptr);
  if (error == ERROR_SUCCESS) return true;
  if (*first == kDosOk) *first = dos_error_from_windows(error);
  return false;
}

}  // namespace

FileError WindowsDosServices::identify(std::string_view name, FileIdentity* identity) {
  FileStatus status;
  const FileError error = status_of(name, &status);
  *identity = status.identity;
  return error;
}

FileError WindowsDosServices::status_of(std::string_view name, FileStatus* status) {
  *status = FileStatus{};
  if (name.empty()) return kDosFileNotFound;
  // No access asked for, so no sharing mode of another handle is in the way;
  // backup semantics open folders too.
  HANDLE opened = CreateFileA(host_name(name).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return last_dos_error();
  const FileError error = file_status_of(opened, status);
  CloseHandle(opened);
  return error;
}

// The attributes and the security descriptor of an old file are its own to
// give; a new file has what NTFS inherits. Nothing says what would fail.
FileError WindowsDosServices::foretell_metadata(std::string_view, std::string_view, uint8_t* lost,
                                                std::string* given) {
  *lost = 0;
  given->clear();
  return kDosOk;
}

FileError WindowsDosServices::keep_metadata(std::string_view from, std::string_view to,
                                            uint8_t* lost) {
  *lost = kAllMetadata;
  if (from.empty() || to.empty()) return kDosFileNotFound;
  const std::string source = host_name(from);
  const std::string target = host_name(to);
  const DWORD old_attributes = GetFileAttributesA(source.c_str());
  const DWORD new_attributes = GetFileAttributesA(target.c_str());
  if (old_attributes == INVALID_FILE_ATTRIBUTES || new_attributes == INVALID_FILE_ATTRIBUTES) {
    return last_dos_error();
  }
  // A file made in a folder has what NTFS gave it from the folder's
  // inheritable access list already.
  if ((old_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *lost = 0;
    return kDosOk;
  }
  const FileSecurity old_security(source);
  const FileSecurity new_security(target);
  *lost = 0;
  FileError first = kDosOk;
  if (old_security.error() != ERROR_SUCCESS || new_security.error() != ERROR_SUCCESS) {
    *lost = kMetadataOwner | kMetadataGroup | kMetadataMode;
    first = dos_error_from_windows(old_security.error() != ERROR_SUCCESS ? old_security.error()
                                                                         : new_security.error());
  } else {
    // Each part only where it differs: setting an owner takes a privilege.
    if (!same_sid(old_security.owner(), new_security.owner()) &&
        !set_part(target, OWNER_SECURITY_INFORMATION, old_security.owner(), nullptr, nullptr,
                  &first)) {
      *lost |= kMetadataOwner;
    }
    if (!same_sid(old_security.group(), new_security.group()) &&
        !set_part(target, GROUP_SECURITY_INFORMATION, nullptr, old_security.group(), nullptr,
                  &first)) {
      *lost |= kMetadataGroup;
    }
    const SECURITY_INFORMATION inheritance = old_security.dacl_protected()
                                                 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                 : UNPROTECTED_DACL_SECURITY_INFORMATION;
    if (old_security.dacl_kept_by_inheritance() &&
        !same_dacl(old_security.dacl(), new_security.dacl()) &&
        !set_part(target, DACL_SECURITY_INFORMATION | inheritance, nullptr, nullptr,
                  old_security.dacl(), &first)) {
      *lost |= kMetadataMode;
    }
  }
  // FILE_ATTRIBUTE_NORMAL stands only for none of the others.
  const DWORD had = new_attributes & ~FILE_ATTRIBUTE_NORMAL;
  const DWORD wanted = (had & ~kKeptAttributes) | (old_attributes & kKeptAttributes);
  if (wanted != had &&
      !SetFileAttributesA(target.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted)) {
    *lost |= kMetadataMode;
    if (first == kDosOk) first = last_dos_error();
  }
  return first;
}

}  // namespace talvorin
