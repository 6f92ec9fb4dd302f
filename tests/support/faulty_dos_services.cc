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

namespace {

std::string upper_cased(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

void FaultyDosServices::fail_once(DosService service, int nth, FileError error) {
  faults_.push_back({false, service, nth, false, error});
}

void FaultyDosServices::fail_from(DosService service, int nth, FileError error) {
  faults_.push_back({false, service, nth, true, error});
}

void FaultyDosServices::fail_any_once(int nth, FileError error) {
  faults_.push_back({true, DosService::kOpen, nth, false, error});
}

void FaultyDosServices::fail_any_from(int nth, FileError error) {
  faults_.push_back({true, DosService::kOpen, nth, true, error});
}

void FaultyDosServices::fail_once_on(std::string_view name_part, DosService service, int nth,
                                     FileError error) {
  faults_.push_back({false, service, nth, false, error, false, 0, true, upper_cased(name_part)});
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

const FaultyDosServices::Fault* FaultyDosServices::enter(DosService service, std::string_view name,
                                                         std::string_view other) {
  ++total_calls_;
  int service_call = ++service_calls_[static_cast<int>(service)];
  if (before_call_) before_call_(service, total_calls_);
  if (service == DosService::kToday || service == DosService::kMapDrive) return nullptr;
  const Fault* applies = nullptr;
  for (Fault& fault : faults_) {
    if (!fault.any_service && fault.service != service) continue;
    int number = fault.any_service ? total_calls_ : service_call;
    if (fault.by_name) {
      const auto holds = [&](std::string_view n) {
        return upper_cased(n).find(fault.name_part) != std::string::npos;
      };
      if (!holds(name) && !holds(other)) continue;
      number = ++fault.matched;
    }
    if (applies == nullptr && (number == fault.nth || (fault.persistent && number > fault.nth))) {
      applies = &fault;
    }
  }
  if (applies != nullptr) ++faults_fired_;
  return applies;
}

const FaultyDosServices::Fault* FaultyDosServices::enter(DosService service, TextFile handle) {
  auto found = open_.find(handle);
  return enter(service, found == open_.end() ? std::string_view() : found->second);
}

FileError FaultyDosServices::track_open(FileError error, TextFile* handle, std::string_view name) {
  if (error == kDosOk) open_[*handle] = std::string(name);
  return error;
}

FileError FaultyDosServices::open(std::string_view name, uint8_t mode, TextFile* handle) {
  return unless(enter(DosService::kOpen, name), handle,
                [&] { return track_open(target().open(name, mode, handle), handle, name); });
}

FileError FaultyDosServices::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  return unless(enter(DosService::kCreate, name), handle,
                [&] { return track_open(target().create(name, attribute, handle), handle, name); });
}

FileError FaultyDosServices::create_new(std::string_view name, uint8_t attribute,
                                        TextFile* handle) {
  return unless(enter(DosService::kCreateNew, name), handle, [&] {
    return track_open(target().create_new(name, attribute, handle), handle, name);
  });
}

FileError FaultyDosServices::close(TextFile handle) {
  const Fault* fault = enter(DosService::kClose, handle);
  FileError error = target().close(handle);
  open_.erase(handle);
  return fault != nullptr ? fault->error : error;
}

FileError FaultyDosServices::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  return unless(enter(DosService::kRead, handle), done,
                [&] { return target().read(handle, buffer, count, done); });
}

FileError FaultyDosServices::write(TextFile handle, const void* buffer, uint32_t count,
                                   uint32_t* done) {
  const Fault* fault = enter(DosService::kWrite, handle);
  if (fault == nullptr) return target().write(handle, buffer, count, done);
  *done = 0;
  if (!fault->short_write) return fault->error;
  uint32_t stored = count == 0 ? 0 : std::min(fault->stored, count - 1);
  if (stored > 0) {
    FileError error = target().write(handle, buffer, stored, done);
    if (error != kDosOk) return error;
  }
  return kDosDiskFull;
}

FileError FaultyDosServices::seek(TextFile handle, uint8_t origin, int32_t offset,
                                  uint32_t* position) {
  return unless(enter(DosService::kSeek, handle), position,
                [&] { return target().seek(handle, origin, offset, position); });
}

FileError FaultyDosServices::remove(std::string_view name) {
  if (const Fault* fault = enter(DosService::kRemove, name)) return fault->error;
  return target().remove(name);
}

FileError FaultyDosServices::replace(std::string_view from, std::string_view to) {
  if (const Fault* fault = enter(DosService::kReplace, from, to)) return fault->error;
  return target().replace(from, to);
}

FileError FaultyDosServices::true_name(std::string_view name, std::string* true_name) {
  return unless(enter(DosService::kTrueName, name), true_name,
                [&] { return target().true_name(name, true_name); });
}

FileError FaultyDosServices::lock_directory(std::string_view directory, TextFile* handle) {
  return unless(enter(DosService::kLockDirectory, directory), handle, [&] {
    return track_open(target().lock_directory(directory, handle), handle, directory);
  });
}

FileError FaultyDosServices::find_first(std::string_view name, uint8_t attribute) {
  if (const Fault* fault = enter(DosService::kFindFirst, name)) return fault->error;
  return target().find_first(name, attribute);
}

FileError FaultyDosServices::find_files(std::string_view pattern, std::vector<std::string>* names) {
  return unless(enter(DosService::kFindFiles, pattern), names,
                [&] { return target().find_files(pattern, names); });
}

FileError FaultyDosServices::get_attributes(std::string_view name, uint8_t* attributes) {
  return unless(enter(DosService::kGetAttributes, name), attributes,
                [&] { return target().get_attributes(name, attributes); });
}

FileError FaultyDosServices::get_time(TextFile handle, DosFileTime* time) {
  return unless(enter(DosService::kGetTime, handle), time,
                [&] { return target().get_time(handle, time); });
}

FileError FaultyDosServices::set_time(TextFile handle, DosFileTime time) {
  if (const Fault* fault = enter(DosService::kSetTime, handle)) return fault->error;
  return target().set_time(handle, time);
}

FileError FaultyDosServices::map_view(TextFile handle, MappedView* view) {
  return unless(enter(DosService::kMapView, handle), view,
                [&] { return target().map_view(handle, view); });
}

uint16_t FaultyDosServices::version() {
  if (enter(DosService::kVersion, "") != nullptr) return 0;
  return target().version();
}

DosDate FaultyDosServices::today() {
  enter(DosService::kToday, "");
  return target().today();
}

FileError FaultyDosServices::identify(std::string_view name, FileIdentity* identity) {
  return unless(enter(DosService::kIdentify, name), identity,
                [&] { return target().identify(name, identity); });
}

FileError FaultyDosServices::keep_metadata(std::string_view from, std::string_view to,
                                           uint8_t* lost) {
  if (const Fault* fault = enter(DosService::kKeepMetadata, from, to)) {
    *lost = kAllMetadata;
    return fault->error;
  }
  return target().keep_metadata(from, to, lost);
}

void FaultyDosServices::map_drive(char letter, std::string_view host_directory,
                                  std::string_view relative_to) {
  enter(DosService::kMapDrive, "");
  target().map_drive(letter, host_directory, relative_to);
}

}  // namespace talvorin
