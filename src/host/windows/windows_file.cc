/*
 * Does positioned reads and writes, size and time queries and read-only mapping on one open
 * Windows handle, as the host side of the HostFile base. Each transfer carries its own offset, so
 * none relies on the handle's file pointer. Transfers and size queries share disk_size_ and
 * valid_size_: reads and writes pass them to note_read and note_write, and disk_size answers from
 * them only while they are valid and no other process may write.
 */
#include "host/windows/windows_file.h"

#include <windows.h>

#include "host/host_file_size.h"
#include "host/windows/windows_errors.h"
#include "host/windows/windows_file_time.h"

namespace talvorin {

namespace {

HANDLE host(void* handle) {
  return static_cast<HANDLE>(handle);
}

// Windows takes the 64-bit offset in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
OVERLAPPED at_offset(uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

FILETIME file_time_of(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

// A failed size query does not fail the construction: valid_size_ stays false, and disk_size asks
// again.
WindowsFile::WindowsFile(void* host_handle, AccessMode access, bool others_may_write, bool may_map)
    : HostFile(*this, access),
      handle_(host_handle),
      others_may_write_(others_may_write),
      may_map_(may_map) {
  valid_size_ = host_size(&disk_size_) == kDosOk;
}

// Closing belongs here, since the base's destructor runs after this class's members are gone. A
// null handle_ means release has already run.
WindowsFile::~WindowsFile() {
  if (handle_ != nullptr) close();
}

FileError WindowsFile::host_status(FileStatus* status) {
  return file_status_of(handle_, status);
}

FileError WindowsFile::file_time(DosFileTime* time) {
  FILETIME written{};
  if (!GetFileTime(host(handle_), nullptr, nullptr, &written)) return last_dos_error();
  const uint64_t ticks =
      static_cast<uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime;
  *time = dos_file_time_from_ticks(ticks);
  // The words hold only two-second steps, so the full ticks travel beside them for host_time_of to
  // give back.
  time->host_exact = static_cast<int64_t>(ticks);
  return kDosOk;
}

// The host's own time, when it is the one the words were made from.
bool WindowsFile::host_time_of(DosFileTime time, uint64_t* ticks) {
  const auto exact = static_cast<uint64_t>(time.host_exact);
  // Ticks that no longer convert to the given time are stale, and the words are converted instead.
  if (time.host_exact > 0 && dos_file_time_from_ticks(exact) == time) {
    *ticks = exact;
    return true;
  }
  return ticks_from_dos_file_time(time, ticks);
}

FileError WindowsFile::apply_time(const uint64_t& ticks) {
  FILETIME written = file_time_of(ticks);
  if (!SetFileTime(host(handle_), nullptr, nullptr, &written)) return last_dos_error();
  return kDosOk;
}

FileError WindowsFile::host_size(uint64_t* size) {
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(host(handle_), &bytes)) return last_dos_error();
  *size = static_cast<uint64_t>(bytes.QuadPart);
  return kDosOk;
}

// Some file systems (network shares) cannot map: a failure, and the view a
// copy.
FileError WindowsFile::map(uint64_t size, MappedView* view) {
  if (!may_map_) return kDosAccessDenied;
  // A maximum size of 0, 0 means the file's current length, which Windows refuses for an empty
  // file.
  mapping_ = CreateFileMappingA(host(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ == nullptr) return last_dos_error();
  view_ = MapViewOfFile(host(mapping_), FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  if (view_ == nullptr) {
    // Taken before unmap, whose own calls could replace the thread's last error.
    const FileError error = last_dos_error();
    unmap();
    return error;
  }
  view->data = static_cast<const uint8_t*>(view_);
  view->size = size;
  return kDosOk;
}

// Either pointer may be null, so this also cleans up after a half-finished map and may be called
// twice.
void WindowsFile::unmap() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(host(mapping_));
  view_ = nullptr;
  mapping_ = nullptr;
}

FileError WindowsFile::release() {
  const FileError error = CloseHandle(host(handle_)) ? kDosOk : last_dos_error();
  // Cleared even when CloseHandle fails, so the destructor does not close it again.
  handle_ = nullptr;
  return error;
}

FileError WindowsFile::read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  // A read may give less than asked: with 60 of 100 bytes in, the next asks for 40 at offset + 60.
  while (*done < count) {
    OVERLAPPED where = at_offset(offset + *done);
    DWORD got = 0;
    if (!ReadFile(host(handle_), buffer + *done, count - *done, &got, &where)) {
      DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;  // at or past the end: nothing to read
      valid_size_ = false;
      return dos_error_from_windows(error);
    }
    // Success with no bytes is also the end of the file; without this the loop would not finish.
    if (got == 0) break;
    *done += got;
  }
  note_read(offset, count, *done, disk_size_, valid_size_);
  return kDosOk;
}

FileError WindowsFile::write_at(uint64_t offset, const uint8_t* buffer, uint32_t count,
                                uint32_t* done) {
  *done = 0;
  FileError error = kDosOk;
  OVERLAPPED where = at_offset(offset);
  DWORD put = 0;
  if (!WriteFile(host(handle_), buffer, count, &put, &where)) error = last_dos_error();
  *done = put;
  // A short write is the disk filling up.
  if (error == kDosOk && *done < count) error = kDosDiskFull;
  // Reached after a failed or short write too, with the count that Windows reported.
  note_written(*done);
  note_write(offset, *done, error, disk_size_, valid_size_);
  return error;
}

FileError WindowsFile::disk_size(uint64_t* size) {
  // Another process may have changed the size unless the sharing mode keeps
  // it from writing; only then is the host asked each time.
  if (!valid_size_ || others_may_write_) {
    const FileError error = host_size(&disk_size_);
    if (error != kDosOk) return error;
    valid_size_ = true;
  }
  *size = disk_size_;
  return kDosOk;
}

}  // namespace talvorin
