#ifndef TALVORIN_DRIVER_READ_RECORDER_H_
#define TALVORIN_DRIVER_READ_RECORDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/dos_services_wrapper.h"
#include "driver/run_record.h"

namespace talvorin {

// The coarsest clock a file system keeps file times by: FAT's 2 seconds.
inline constexpr int64_t kCoarsestFileClock = 2'000'000'000;

// Whether a file's time tells every later change of it: it lies a whole
// tick of the coarsest clock before the look, so that a write after the look
// gives it another time.
inline bool time_tells_changes(const FileStatus& status) {
  return status.written <= status.looked - kCoarsestFileClock;
}

// Whether a file's time lies ahead of the clock at the look, by more than a
// file system's rounding.
inline bool time_ahead_of_clock(const FileStatus& status) {
  return status.written > status.looked + kCoarsestFileClock;
}

// The DOS services of a run that keep each file they are told to watch as
// the run's first open of that name for reading found it: its status from
// the handle, not from a second look by name, so that a file moved over the
// name while the run reads it is told apart from the one the run read; and
// the digest of its bytes where its time cannot tell a later change, taken
// before the run reads them.
class ReadRecorder : public DosServicesWrapper {
 public:
  explicit ReadRecorder(DosServices& target) : DosServicesWrapper(target) {}

  void watch(std::string_view name);

  struct Read {
    std::string name;
    bool opened = false;
    bool known = false;  // the status was had
    FileStatus status;
    FileRecord file;
  };
  // The watched file of that name as it was read; null when it was not
  // opened, or its status could not be had.
  const Read* read_of(std::string_view name) const;
  const std::vector<Read>& reads() const { return reads_; }

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;

 private:
  std::vector<Read> reads_;
};

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_READ_RECORDER_H_
