#ifndef TALVORIN_HOST_HANDLE_SERVICES_H_
#define TALVORIN_HOST_HANDLE_SERVICES_H_

#include <cstdint>
#include <memory>
#include <utility>

#include "dos/dos_services.h"
#include "host/handle_table.h"

namespace talvorin {

// The DOS services on an open handle, the same on every host: the handle's
// file (HostFile: PosixFile, WindowsFile) does the work through its buffer,
// and a number that is no open handle gives 6. A host derives from this and
// gives the services that take names, opening its files with add_file.
template <typename HostFile>
class HandleServices : public DosServices {
 public:
  FileError close(TextFile handle) override {
    HostFile* file = files_.find(handle);
    if (file == nullptr) return kDosInvalidHandle;
    FileError error = file->close();
    files_.remove(handle);
    return error;
  }
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->buffer().read(buffer, count, done);
  }
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->buffer().write(buffer, count, done);
  }
  FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) override {
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->buffer().seek(origin, offset, position);
  }
  FileError get_time(TextFile handle, DosFileTime* time) override {
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->get_time(time);
  }
  FileError set_time(TextFile handle, DosFileTime time) override {
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->set_time(time);
  }
  FileError status(TextFile handle, FileStatus* status) override {
    *status = FileStatus{};
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->status(status);
  }
  FileError map_view(TextFile handle, MappedView* view) override {
    *view = MappedView{};
    HostFile* file = files_.find(handle);
    return file == nullptr ? kDosInvalidHandle : file->map_view(view);
  }
  uint16_t version() override { return kHostDosVersion; }

  // Handles open now.
  int open_handle_count() const { return files_.open_count(); }

 protected:
  // Whether another handle can be opened; else the open gives 4.
  bool has_room() const { return files_.has_room(); }
  // Takes an open file, asked for after has_room; its handle.
  FileError add_file(std::unique_ptr<HostFile> file, TextFile* handle) {
    *handle = files_.add(std::move(file));
    return kDosOk;
  }
  // Closes every handle still open. A host whose files use its own members
  // calls it in its destructor, before those members go; the handles would
  // be closed only after them otherwise.
  void close_all() { files_.clear(); }

 private:
  HandleTable<HostFile> files_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_HANDLE_SERVICES_H_
