#include "host/windows/windows_file.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "host/host_file_size.h"
#include "host/windows/windows_errors.h"
#include "host/windows/windows_file_time.h"

namespace talvorin {

namespace {

constexpr uint64_t kLargestPosition = HandleBuffer<WindowsFile>::kLargestPosition;

HANDLE host(void* handle) {
  return static_cast<HANDLE>(handle);
}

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

WindowsFile::WindowsFile(void* host_handle, AccessMode access, bool others_may_write, bool may_map)
    : handle_(host_handle),
      others_may_write_(others_may_write),
      may_map_(may_map),
      buffer_(*this, access) {
  valid_size_ = host_size(&disk_size_) == kDosOk;
}

WindowsFile::~WindowsFile() {
  if (handle_ != nullptr) close();
}

FileError WindowsFile::get_time(DosFileTime* time) {
  FileError error = buffer_.flush();
  if (error != kDosOk) return error;
  FILETIME written{};
  if (!GetFileTime(host(handle_), nullptr, nullptr, &written)) return last_dos_error();
  const uint64_t ticks =
      static_cast<uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime;
  *time = dos_file_time_from_ticks(ticks);
  time->host_exact = static_cast<int64_t>(ticks);
  return kDosOk;
}

FileError WindowsFile::set_time(DosFileTime time) {
  FileError error = buffer_.flush();
  if (error != kDosOk) return error;
  // The host's own time, when it is the one the words were made from.
  const auto exact = static_cast<uint64_t>(time.host_exact);
  if (time.host_exact > 0 && dos_file_time_from_ticks(exact) == time) {
    time_ = exact;
  } else if (!ticks_from_dos_file_time(time, &time_)) {
    return kDosGeneralFailure;  // as the POSIX host
  }
  time_set_ = true;
  written_since_time_set_ = false;
  return apply_time();
}

FileError WindowsFile::apply_time() {
  FILETIME written = file_time_of(time_);
  if (!SetFileTime(host(handle_), nullptr, nullptr, &written)) return last_dos_error();
  return kDosOk;
}

FileError WindowsFile::map_view(MappedView* view) {
  *view = MappedView{};
  if (!buffer_.can_read()) return kDosAccessDenied;
  FileError error = buffer_.flush();
  if (error != kDosOk) return error;
  release_view();
  uint64_t length = 0;
  if (FileError e = host_size(&length)) return e;
  if (length == 0) return kDosOk;  // Windows maps no empty file; there is nothing to show
  if (length > kLargestPosition) return kDosNotEnoughMemory;
  if (!may_map_ || map(length) != kDosOk) {
    // Some file systems (network shares) cannot map: read a copy.
    error = read_copy(length);
    if (error != kDosOk) return error;
    view->data = copy_.data();
    view->size = copy_.size();
    return kDosOk;
  }
  view->data = static_cast<const uint8_t*>(view_);
  view->size = length;
  return kDosOk;
}

FileError WindowsFile::map(uint64_t length) {
  mapping_ = CreateFileMappingA(host(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ == nullptr) return last_dos_error();
  view_ = MapViewOfFile(host(mapping_), FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(length));
  if (view_ != nullptr) return kDosOk;
  FileError error = last_dos_error();
  release_view();
  return error;
}

FileError WindowsFile::read_copy(uint64_t length) {
  try {
    copy_.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return kDosNotEnoughMemory;
  }
  uint32_t done = 0;
  FileError error = read_at(0, copy_.data(), static_cast<uint32_t>(length), &done);
  copy_.resize(error == kDosOk ? done : 0);
  copy_.shrink_to_fit();
  return error;
}

void WindowsFile::release_view() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(host(mapping_));
  view_ = nullptr;
  mapping_ = nullptr;
  copy_.clear();
  copy_.shrink_to_fit();
}

FileError WindowsFile::close() {
  FileError error = buffer_.flush();
  if (error == kDosOk) error = buffer_.write_error();
  // Writing sets the time of last write; the time the program set wins.
  if (time_set_ && written_since_time_set_) {
    FileError time_error = apply_time();
    if (error == kDosOk) error = time_error;
  }
  release_view();
  if (!CloseHandle(host(handle_)) && error == kDosOk) error = last_dos_error();
  handle_ = nullptr;
  return error;
}

FileError WindowsFile::read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  while (*done < count) {
    OVERLAPPED where = at_offset(offset + *done);
    DWORD got = 0;
    if (!ReadFile(host(handle_), buffer + *done, count - *done, &got, &where)) {
      DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;  // at or past the end: nothing to read
      valid_size_ = false;
      return dos_error_from_windows(error);
    }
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
  if (*done > 0) written_since_time_set_ = true;
  note_write(offset, *done, error, disk_size_, valid_size_);
  return error;
}

FileError WindowsFile::disk_size(uint64_t* size) {
  // Another process may have changed the size unless the sharing mode keeps
  // it from writing; only then is the host asked each time.
  if (!valid_size_ || others_may_write_) {
    if (FileError error = host_size(&disk_size_)) return error;
    valid_size_ = true;
  }
  *size = disk_size_;
  return kDosOk;
}

FileError WindowsFile::host_size(uint64_t* size) {
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(host(handle_), &bytes)) return last_dos_error();
  *size = static_cast<uint64_t>(bytes.QuadPart);
  return kDosOk;
}

}  // namespace talvorin
