/*
 * Reads and writes one open DOS file by position, and serves records straight from a mapped view
 * when the host gives one. Reads, writes and size share a remembered position, marked unknown
 * before the DOS call that moves it and known again only after that call succeeds. A write drops
 * the view and the remembered file time; the next record asked for maps the file again and, when
 * watched, takes the time anew.
 */
#include "database/database_file.h"

#include <cstring>
#include <limits>

#include "text/run_time_error.h"

namespace talvorin {

namespace {

// DOS positions are signed 32 bits; nothing lies beyond.
constexpr uint64_t kLastPosition = std::numeric_limits<int32_t>::max();

void check(FileError error) {
  if (error != kDosOk) raise_run_time_error(error);
}

}  // namespace

void DatabaseFile::seek_to(uint64_t position) {
  if (position_known_ && position_ == position) return;
  // A failed seek raises from check, so the position stays unknown and the next call seeks afresh.
  position_known_ = false;
  uint32_t reached = 0;
  check(dos_->seek(handle_, kSeekStart, static_cast<int32_t>(position), &reached));
  position_ = reached;
  position_known_ = true;
}

uint32_t DatabaseFile::read_at(uint64_t position, void* buffer, uint32_t count) {
  // Counts as beyond the end of the file: nothing read, no DOS call, and the cast to int32_t in
  // seek_to stays in range.
  if (position > kLastPosition) return 0;
  seek_to(position);
  position_known_ = false;
  uint32_t done = 0;
  check(dos_->read(handle_, buffer, count, &done));
  position_ += done;
  position_known_ = true;
  return done;
}

void DatabaseFile::write_at(uint64_t position, const void* data, uint32_t count) {
  // A table grown past what DOS can address is a full file.
  if (position + count > kLastPosition) raise_run_time_error(kDosDiskFull);
  seek_to(position);
  position_known_ = false;
  // Nothing is written over what another program changed.
  if (changed_elsewhere()) raise_run_time_error(kDosReadFault);
  // The old view may not show the bytes about to be written. kUnavailable is kept, so a host that
  // gave no view is not asked again.
  if (view_state_ == ViewState::kMapped) view_state_ = ViewState::kUnmapped;
  time_known_ = false;
  uint32_t done = 0;
  check(dos_->write(handle_, data, count, &done));
  position_ += done;
  position_known_ = true;
}

uint32_t DatabaseFile::size() {
  position_known_ = false;
  uint32_t end = 0;
  check(dos_->seek(handle_, kSeekEnd, 0, &end));
  position_ = end;
  position_known_ = true;
  return end;
}

void DatabaseFile::watch_for_changes() {
  watched_ = true;
  time_known_ = dos_->get_time(handle_, &time_) == kDosOk;
}

bool DatabaseFile::look_for_changes() {
  if (view_state_ == ViewState::kMapped && view_.cut != nullptr && *view_.cut != 0) {
    changed_ = true;
  } else if (time_known_) {
    // A time the host cannot give tells nothing.
    DosFileTime now;
    // changed_elsewhere comes here only while changed_ is false, so this assignment cannot clear a
    // change already seen.
    changed_ = dos_->get_time(handle_, &now) == kDosOk &&
               (!(now == time_) || now.host_exact != time_.host_exact);
  }
  return changed_;
}

bool DatabaseFile::view_holds(uint64_t position, uint16_t length) {
  if (view_state_ == ViewState::kUnmapped) {
    view_state_ =
        dos_->map_view(handle_, &view_) == kDosOk ? ViewState::kMapped : ViewState::kUnavailable;
    if (view_state_ == ViewState::kMapped && view_.cut != nullptr) may_change_ = true;
    if (watched_ && !time_known_) watch_for_changes();
  }
  // The position is compared first, so the subtraction cannot wrap. With a view of 1000 bytes, 362
  // bytes at 900 do not fit: record_outside_view then copies 100 and blanks the other 262.
  return view_state_ == ViewState::kMapped && position <= view_.size &&
         length <= view_.size - position;
}

const uint8_t* DatabaseFile::record_outside_view(uint64_t position, uint16_t length,
                                                 uint8_t* scratch) {
  if (view_holds(position, length)) return view_.data + position;
  uint32_t got = 0;
  if (view_state_ == ViewState::kMapped) {
    // The view ends within or before the record.
    if (position < view_.size) {
      got = static_cast<uint32_t>(view_.size - position);
      std::memcpy(scratch, view_.data + position, got);
    }
  } else {
    got = read_at(position, scratch, length);
  }
  std::memset(scratch + got, ' ', length - got);
  return scratch;
}

FileError DatabaseFile::close() {
  // Keeps record_at from handing out pointers into the view once the handle is gone.
  view_state_ = ViewState::kUnavailable;
  return dos_->close(handle_);
}

}  // namespace talvorin
