/*
 * Carries out DOS file calls on a Windows handle and turns Windows errors into DOS numbers. Raw
 * transfers name their own offset, so position_, not the host's file pointer, decides where data
 * goes. One buffer holds either bytes read ahead (read_length_) or bytes not yet written
 * (dirty_length_): read flushes first, and write drops what was read. A flush that fails inside
 * read, get_time, set_time or map_view does not fail that call; pending_error_ keeps the error
 * until the next write or close reports and clears it.
 */
#include "fileio/windows_file.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "fileio/windows_file_time.h"

namespace talvorin {

namespace {

constexpr uint32_t kBufferSize = 64 * 1024;
constexpr DosError kDosInvalidFunction = 1;
constexpr DosError kDosInvalidData = 13;
constexpr DosError kDosSeekError = 25;
constexpr DWORD kErrorDiskQuotaExceeded = 1295;  // not in every winerror.h

HANDLE host(void* handle) {
  return static_cast<HANDLE>(handle);
}

// Splits a 64-bit offset into the halves Windows wants: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED at_offset(uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// Reads count bytes at offset, fewer only at the end of the file.
DosError read_at(void* handle, uint64_t offset, void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  while (*done < count) {
    OVERLAPPED where = at_offset(offset + *done);
    DWORD got = 0;
    if (!ReadFile(host(handle), static_cast<uint8_t*>(buffer) + *done, count - *done, &got,
                  &where)) {
      DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;  // an offset past the end reads nothing
      return dos_error_from_windows(error);
    }
    if (got == 0) break;
    *done += got;
  }
  return kDosOk;
}

// A write that stores fewer bytes than asked is a full disk.
DosError write_at(void* handle, uint64_t offset, const void* buffer, uint32_t count) {
  OVERLAPPED where = at_offset(offset);
  DWORD put = 0;
  if (!WriteFile(host(handle), buffer, count, &put, &where)) return last_dos_error();
  return put < count ? kDosDiskFull : kDosOk;
}

}  // namespace

DosError dos_error_from_windows(unsigned long error) {
  // The cases must come before the range test below: 15 (invalid drive) and 39 (handle disk full)
  // lie within 1 to 88 and would otherwise pass through unchanged.
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return kDosDiskFull;
    case ERROR_ALREADY_EXISTS:
      return kDosFileExists;
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return kDosPathNotFound;
    case ERROR_USER_MAPPED_FILE:
      return kDosSharingViolation;
    case ERROR_DELETE_PENDING:
    case ERROR_CANT_ACCESS_FILE:
      return kDosAccessDenied;
    default:
      break;
  }
  // Windows kept DOS's numbers; those past DOS's last one (88) mean nothing
  // to a DOS program.
  if (error >= 1 && error <= 88) return static_cast<DosError>(error);
  return kDosGeneralFailure;
}

DosError last_dos_error() {
  return dos_error_from_windows(GetLastError());
}

WindowsFile::WindowsFile(void* host_handle, bool readable, bool writable, bool others_may_write)
    : handle_(host_handle),
      readable_(readable),
      writable_(writable),
      others_may_write_(others_may_write) {
  if (host_size(&size_) != kDosOk) size_ = 0;
}

WindowsFile::~WindowsFile() {
  // An explicit close leaves handle_ null, so the handle is not closed twice. An error from a
  // close made here is lost.
  if (handle_ != nullptr) close();
}

DosError WindowsFile::read(void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  if (!readable_) return kDosAccessDenied;
  // Unwritten bytes must leave the buffer before fill_buffer reuses it, and the disk must hold
  // them before it is read.
  if (DosError e = flush()) pending_error_ = e;
  auto* out = static_cast<uint8_t*>(buffer);
  while (*done < count) {
    uint64_t end = buffer_start_ + read_length_;
    // With 500 bytes buffered from 1000 and position_ at 1400, a read of 300 copies 100 here, then
    // goes round again to refill at 1500.
    if (position_ >= buffer_start_ && position_ < end) {
      uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(end - position_, count - *done));
      std::memcpy(out + *done, buffer_.data() + (position_ - buffer_start_), n);
      *done += n;
      position_ += n;
      continue;
    }
    if (count - *done >= kBufferSize) {  // a large read goes straight to the caller
      uint32_t got = 0;
      if (DosError e = read_at(handle_, position_, out + *done, count - *done, &got)) return e;
      *done += got;
      position_ += got;
      // read_at comes up short only at the end of the file, so there is nothing to retry.
      break;
    }
    if (DosError e = fill_buffer()) return e;
    if (read_length_ == 0) break;  // end of file
  }
  return kDosOk;
}

DosError WindowsFile::write(const void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  if (!writable_) return kDosAccessDenied;
  if (DosError e = pending_error_) {
    pending_error_ = kDosOk;
    return e;
  }
  // The buffer is about to hold written bytes, and what was read ahead may no longer match the
  // file.
  read_length_ = 0;
  if (count == 0) return kDosOk;
  // Buffered writes must form one unbroken run: with 50 bytes held from 100, only a write at 150
  // joins them.
  bool follows = dirty_length_ > 0 && position_ == buffer_start_ + dirty_length_;
  // A run may fill the buffer exactly: 65000 held plus 536 stays, plus 537 is flushed first.
  if (dirty_length_ > 0 && (!follows || dirty_length_ + count > kBufferSize)) {
    if (DosError e = flush()) return e;
  }
  if (count >= kBufferSize) {
    if (DosError e = write_at(handle_, position_, buffer, count)) return e;
  } else {
    if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
    if (dirty_length_ == 0) buffer_start_ = position_;
    std::memcpy(buffer_.data() + dirty_length_, buffer, count);
    dirty_length_ += count;
  }
  position_ += count;
  // size_ counts bytes still in the buffer, so a seek from the end sees them before the disk does.
  size_ = std::max(size_, position_);
  *done = count;
  return kDosOk;
}

DosError WindowsFile::seek(uint8_t origin, int32_t offset, uint32_t* position) {
  int64_t base = 0;
  if (origin == kSeekCurrent) {
    base = static_cast<int64_t>(position_);
  } else if (origin == kSeekEnd) {
    // Another process may have changed the size unless the sharing mode
    // keeps it from writing; only then is the host asked.
    if (others_may_write_ && dirty_length_ == 0) {
      // With bytes still buffered the host's size could be too small, so size_ is used as it
      // stands.
      if (DosError e = host_size(&size_)) return e;
    }
    base = static_cast<int64_t>(size_);
  } else if (origin != kSeekStart) {
    return kDosInvalidFunction;
  }
  // Worked out in 64 bits so that it cannot wrap: base 1000 with offset -1001 gives -1, which is
  // refused and leaves position_ alone.
  int64_t target = base + offset;
  if (target < 0 || target > UINT32_MAX) return kDosSeekError;
  position_ = static_cast<uint64_t>(target);
  *position = static_cast<uint32_t>(target);
  return kDosOk;
}

DosError WindowsFile::get_time(DosFileTime* time) {
  if (DosError e = flush()) pending_error_ = e;
  FILETIME written{};
  if (!GetFileTime(host(handle_), nullptr, nullptr, &written)) return last_dos_error();
  *time = dos_file_time_from_ticks(static_cast<uint64_t>(written.dwHighDateTime) << 32 |
                                   written.dwLowDateTime);
  return kDosOk;
}

DosError WindowsFile::set_time(DosFileTime time) {
  // Bytes written out later would move the time again.
  if (DosError e = flush()) pending_error_ = e;
  uint64_t ticks = 0;
  if (!ticks_from_dos_file_time(time, &ticks)) return kDosInvalidData;
  FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  if (!SetFileTime(host(handle_), nullptr, nullptr, &written)) return last_dos_error();
  return kDosOk;
}

DosError WindowsFile::map_view(MappedView* view) {
  *view = MappedView{};
  if (!readable_) return kDosAccessDenied;
  if (DosError e = flush()) pending_error_ = e;
  // Ends the view given by an earlier call; its data pointer must not be used after this.
  unmap();
  uint64_t size = 0;
  if (DosError e = host_size(&size)) return e;
  if (size == 0) return kDosOk;  // Windows maps no empty file; nothing to show
  mapping_ = CreateFileMappingA(host(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ == nullptr) return last_dos_error();
  // A length of 0 maps the whole file.
  view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
  if (view_ == nullptr) {
    // Taken before unmap, whose own Windows calls could replace the last error.
    DosError e = last_dos_error();
    unmap();
    return e;
  }
  view->data = static_cast<const uint8_t*>(view_);
  view->size = size;
  return kDosOk;
}

DosError WindowsFile::close() {
  DosError e = flush();
  if (e == kDosOk) e = pending_error_;
  pending_error_ = kDosOk;
  unmap();
  // The handle is closed even after a failed flush, but the earlier error is the one returned.
  if (!CloseHandle(host(handle_)) && e == kDosOk) e = last_dos_error();
  handle_ = nullptr;
  return e;
}

DosError WindowsFile::flush() {
  if (dirty_length_ == 0) return kDosOk;
  uint32_t length = dirty_length_;
  // Cleared before the write, so bytes that fail to reach the disk are not tried again.
  dirty_length_ = 0;
  return write_at(handle_, buffer_start_, buffer_.data(), length);
}

DosError WindowsFile::fill_buffer() {
  if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
  read_length_ = 0;
  buffer_start_ = position_;
  uint32_t got = 0;
  DosError e = read_at(handle_, position_, buffer_.data(), kBufferSize, &got);
  // Set even when read_at fails, since the bytes it counted did arrive.
  read_length_ = got;
  return e;
}

DosError WindowsFile::host_size(uint64_t* size) {
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(host(handle_), &bytes)) return last_dos_error();
  *size = static_cast<uint64_t>(bytes.QuadPart);
  return kDosOk;
}

// Does nothing when no view is held, so map_view and close call it unconditionally.
void WindowsFile::unmap() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(static_cast<HANDLE>(mapping_));
  view_ = nullptr;
  mapping_ = nullptr;
}

}  // namespace talvorin
