#include "support/faulty_dos_services.h"

#include <algorithm>
#include <utility>

namespace talvorin {

const char* dos_service_name(DosService service) {
  static constexpr const char* kNames[kDosServiceCount] = {
      "open",           "create",     "create_new", "close",        "read",           "write",
      "seek",           "remove",     "replace",    "find_first",   "get_attributes", "get_time",
      "set_time",       "map_view",   "version",    "today",        "map_drive",      "true_name",
      "lock_directory", "find_files", "identify",   "keep_metadata"};
  return kNames[static_cast<int>(service)];
}

FaultyDosServices::FaultyDosServices(DosServices& target) : target_(target) {}

void FaultyDosServices::fail_once(DosService service, int nth, FileError error) {
  faults_.push_back({false, service, nth, false, error, false, 0});
}

void FaultyDosServices::fail_from(DosService service, int nth, FileError error) {
  faults_.push_back({false, service, nth, true, error, false, 0});
}

void FaultyDosServices::fail_any_once(int nth, FileError error) {
  faults_.push_back({true, DosService::kOpen, nth, false, error, false, 0});
}

void FaultyDosServices::fail_any_from(int nth, FileError error) {
  faults_.push_back({true, DosService::kOpen, nth, true, error, false, 0});
}

void FaultyDosServices::short_write(int nth, uint32_t stored) {
  faults_.push_back({false, DosService::kWrite, nth, false, kDosDiskFull, true, stored});
}

void FaultyDosServices::clear_faults() {
  faults_.clear();
}

void FaultyDosServices::set_before_call(std::function<void(DosService, int)> callback) {
  before_call_ = std::move(callback);
}

const FaultyDosServices::Fault* FaultyDosServices::enter(DosService service) {
  ++total_calls_;
  int service_call = ++service_calls_[static_cast<int>(service)];
  if (before_call_) before_call_(service, total_calls_);
  if (service == DosService::kToday || service == DosService::kMapDrive) return nullptr;
  for (const Fault& fault : faults_) {
    if (!fault.any_service && fault.service != service) continue;
    int number = fault.any_service ? total_calls_ : service_call;
    if (number == fault.nth || (fault.persistent && number > fault.nth)) {
      ++faults_fired_;
      return &fault;
    }
  }
  return nullptr;
}

FileError FaultyDosServices::track_open(FileError error, TextFile* handle) {
  if (error == kDosOk) open_.insert(*handle);
  return error;
}

FileError FaultyDosServices::open(std::string_view name, uint8_t mode, TextFile* handle) {
  if (const Fault* fault = enter(DosService::kOpen)) {
    *handle = 0;
    return fault->error;
  }
  return track_open(target_.open(name, mode, handle), handle);
}

FileError FaultyDosServices::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  if (const Fault* fault = enter(DosService::kCreate)) {
    *handle = 0;
    return fault->error;
  }
  return track_open(target_.create(name, attribute, handle), handle);
}

FileError FaultyDosServices::create_new(std::string_view name, uint8_t attribute,
                                        TextFile* handle) {
  if (const Fault* fault = enter(DosService::kCreateNew)) {
    *handle = 0;
    return fault->error;
  }
  return track_open(target_.create_new(name, attribute, handle), handle);
}

FileError FaultyDosServices::close(TextFile handle) {
  const Fault* fault = enter(DosService::kClose);
  FileError error = target_.close(handle);
  open_.erase(handle);
  return fault != nullptr ? fault->error : error;
}

FileError FaultyDosServices::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  if (const Fault* fault = enter(DosService::kRead)) {
    *done = 0;
    return fault->error;
  }
  return target_.read(handle, buffer, count, done);
}

FileError FaultyDosServices::write(TextFile handle, const void* buffer, uint32_t count,
                                   uint32_t* done) {
  const Fault* fault = enter(DosService::kWrite);
  if (fault == nullptr) return target_.write(handle, buffer, count, done);
  *done = 0;
  if (!fault->short_write) return fault->error;
  uint32_t stored = count == 0 ? 0 : std::min(fault->stored, count - 1);
  if (stored > 0) {
    FileError error = target_.write(handle, buffer, stored, done);
    if (error != kDosOk) return error;
  }
  return kDosDiskFull;
}

FileError FaultyDosServices::seek(TextFile handle, uint8_t origin, int32_t offset,
                                  uint32_t* position) {
  if (const Fault* fault = enter(DosService::kSeek)) {
    *position = 0;
    return fault->error;
  }
  return target_.seek(handle, origin, offset, position);
}

FileError FaultyDosServices::remove(std::string_view name) {
  if (const Fault* fault = enter(DosService::kRemove)) return fault->error;
  return target_.remove(name);
}

FileError FaultyDosServices::replace(std::string_view from, std::string_view to) {
  if (const Fault* fault = enter(DosService::kReplace)) return fault->error;
  return target_.replace(from, to);
}

FileError FaultyDosServices::true_name(std::string_view name, std::string* true_name) {
  if (const Fault* fault = enter(DosService::kTrueName)) {
    true_name->clear();
    return fault->error;
  }
  return target_.true_name(name, true_name);
}

FileError FaultyDosServices::lock_directory(std::string_view directory, TextFile* handle) {
  if (const Fault* fault = enter(DosService::kLockDirectory)) {
    *handle = 0;
    return fault->error;
  }
  return track_open(target_.lock_directory(directory, handle), handle);
}

FileError FaultyDosServices::find_first(std::string_view name, uint8_t attribute) {
  if (const Fault* fault = enter(DosService::kFindFirst)) return fault->error;
  return target_.find_first(name, attribute);
}

FileError FaultyDosServices::find_files(std::string_view pattern, std::vector<std::string>* names) {
  if (const Fault* fault = enter(DosService::kFindFiles)) {
    names->clear();
    return fault->error;
  }
  return target_.find_files(pattern, names);
}

FileError FaultyDosServices::get_attributes(std::string_view name, uint8_t* attributes) {
  if (const Fault* fault = enter(DosService::kGetAttributes)) {
    *attributes = 0;
    return fault->error;
  }
  return target_.get_attributes(name, attributes);
}

FileError FaultyDosServices::get_time(TextFile handle, DosFileTime* time) {
  if (const Fault* fault = enter(DosService::kGetTime)) {
    *time = DosFileTime{};
    return fault->error;
  }
  return target_.get_time(handle, time);
}

FileError FaultyDosServices::set_time(TextFile handle, DosFileTime time) {
  if (const Fault* fault = enter(DosService::kSetTime)) return fault->error;
  return target_.set_time(handle, time);
}

FileError FaultyDosServices::map_view(TextFile handle, MappedView* view) {
  if (const Fault* fault = enter(DosService::kMapView)) {
    *view = MappedView{};
    return fault->error;
  }
  return target_.map_view(handle, view);
}

uint16_t FaultyDosServices::version() {
  if (enter(DosService::kVersion) != nullptr) return 0;
  return target_.version();
}

DosDate FaultyDosServices::today() {
  enter(DosService::kToday);
  return target_.today();
}

FileError FaultyDosServices::identify(std::string_view name, FileIdentity* identity) {
  if (const Fault* fault = enter(DosService::kIdentify)) {
    *identity = FileIdentity{};
    return fault->error;
  }
  return target_.identify(name, identity);
}

FileError FaultyDosServices::keep_metadata(std::string_view from, std::string_view to,
                                           uint8_t* lost) {
  if (const Fault* fault = enter(DosService::kKeepMetadata)) {
    *lost = kAllMetadata;
    return fault->error;
  }
  return target_.keep_metadata(from, to, lost);
}

void FaultyDosServices::map_drive(char letter, std::string_view host_directory,
                                  std::string_view relative_to) {
  enter(DosService::kMapDrive);
  target_.map_drive(letter, host_directory, relative_to);
}

}  // namespace talvorin
