/*
 * Stands between a test and a DOS service, counting the calls, reporting them to callbacks and
 * turning chosen ones into failures. A call is described by on(), numbered and matched against the
 * faults by enter(), then made on the target or failed, and its result goes out through leave().
 * Calls that give a handle record it in open_ with its name, by which later calls on that handle
 * are reported and matched until close() drops it. Counters and faults are changed without
 * locking, so one thread at a time may use an object.
 */
#include "support/faulty_dos_services.h"

#include <algorithm>
#include <utility>

namespace talvorin {

const char* dos_service_name(DosService service) {
  // Indexed by the enum value, so the names must stand in the order DosService declares them. A
  // name too many does not compile, but one too few leaves a null pointer at the end.
  static constexpr const char* kNames[kDosServiceCount] = {
      "open",           "create",     "create_new", "close",         "read",           "write",
      "seek",           "remove",     "replace",    "find_first",    "get_attributes", "get_time",
      "set_time",       "map_view",   "version",    "today",         "map_drive",      "true_name",
      "lock_directory", "find_files", "identify",   "keep_metadata", "status",         "status_of"};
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

// nth is compared with the count kept since the object was made, not since the fault was set:
// after three reads, nth 2 for kRead never fires, and nth 5 hits the second read from now.
void FaultyDosServices::fail_once(DosService service, int nth, FileError error) {
  faults_.push_back({false, service, nth, false, error});
}

void FaultyDosServices::fail_from(DosService service, int nth, FileError error) {
  faults_.push_back({false, service, nth, true, error});
}

void FaultyDosServices::fail_any_once(int nth, FileError error) {
  // kOpen only fills the field: with any_service set, enter() does not look at the service.
  faults_.push_back({true, DosService::kOpen, nth, false, error});
}

void FaultyDosServices::fail_any_from(int nth, FileError error) {
  faults_.push_back({true, DosService::kOpen, nth, true, error});
}

void FaultyDosServices::fail_once_on(std::string_view name_part, DosService service, int nth,
                                     FileError error) {
  // The part is put in upper case once here, and enter() does the same to each name it compares.
  // matched starts at 0, so earlier calls do not count; an empty part is found in every name.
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

void FaultyDosServices::set_after_call(std::function<void(const DosCall&)> callback) {
  after_call_ = std::move(callback);
}

DosCall FaultyDosServices::on(DosService service, std::string_view name,
                              std::string_view source) const {
  return DosCall{service, name, source};
}

// The name is a view of the string held in open_, good only until that entry is erased. A handle
// that was not opened through here gets an empty name.
DosCall FaultyDosServices::on(DosService service, TextFile handle) const {
  auto found = open_.find(handle);
  return DosCall{service, found == open_.end() ? std::string_view() : found->second, "", handle};
}

// The pointer given leads into faults_, so it holds only until the list changes. Callers take the
// error out of it before leave() runs the after-call callback, which may set or clear faults.
const FaultyDosServices::Fault* FaultyDosServices::enter(const DosCall& call) {
  ++total_calls_;
  int service_call = ++service_calls_[static_cast<int>(call.service)];
  // Runs before the faults are looked at, so a fault set or cleared in the callback already counts
  // for this call.
  if (before_call_) before_call_(call.service, total_calls_);
  // These two have no way to report an error. They are counted by now, so fail_any_once(5) has no
  // effect if the fifth call is one of them, while fail_any_from(5) starts with the next call that
  // can fail.
  if (call.service == DosService::kToday || call.service == DosService::kMapDrive) return nullptr;
  const Fault* applies = nullptr;
  // The loop goes on after a match because each by-name fault has to count its own matching calls.
  // Where several apply, the one set first wins and faults_fired_ rises by one.
  for (Fault& fault : faults_) {
    if (!fault.any_service && fault.service != call.service) continue;
    int number = fault.any_service ? total_calls_ : service_call;
    if (fault.by_name) {
      const auto holds = [&](std::string_view name) {
        return upper_cased(name).find(fault.name_part) != std::string::npos;
      };
      if (!holds(call.name) && !holds(call.source)) continue;
      number = ++fault.matched;
    }
    if (applies == nullptr && (number == fault.nth || (fault.persistent && number > fault.nth))) {
      applies = &fault;
    }
  }
  if (applies != nullptr) ++faults_fired_;
  return applies;
}

FileError FaultyDosServices::leave(DosCall& call, FileError result) {
  call.result = result;
  if (after_call_) after_call_(call);
  return result;
}

FileError FaultyDosServices::open(std::string_view name, uint8_t mode, TextFile* handle) {
  return pass_open(on(DosService::kOpen, name), handle,
                   [&] { return target().open(name, mode, handle); });
}

FileError FaultyDosServices::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  return pass_open(on(DosService::kCreate, name), handle,
                   [&] { return target().create(name, attribute, handle); });
}

FileError FaultyDosServices::create_new(std::string_view name, uint8_t attribute,
                                        TextFile* handle) {
  return pass_open(on(DosService::kCreateNew, name), handle,
                   [&] { return target().create_new(name, attribute, handle); });
}

// A lock is held by a handle like an open file, so it counts in open_handles() until closed.
FileError FaultyDosServices::lock_directory(std::string_view directory, TextFile* handle) {
  return pass_open(on(DosService::kLockDirectory, directory), handle,
                   [&] { return target().lock_directory(directory, handle); });
}

// The target's handle is closed whatever the fault, and its name kept until
// the call is told of.
FileError FaultyDosServices::close(TextFile handle) {
  DosCall call = on(DosService::kClose, handle);
  const Fault* fault = enter(call);
  const FileError error = target().close(handle);
  const FileError result = leave(call, fault != nullptr ? fault->error : error);
  // call.name is a view into this entry, so it goes only after leave(). It goes even when the
  // close failed, and open_handles() then no longer counts the handle.
  open_.erase(handle);
  return result;
}

FileError FaultyDosServices::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  return pass(on(DosService::kRead, handle), done,
              [&] { return target().read(handle, buffer, count, done); });
}

FileError FaultyDosServices::write(TextFile handle, const void* buffer, uint32_t count,
                                   uint32_t* done) {
  DosCall call = on(DosService::kWrite, handle);
  const Fault* fault = enter(call);
  if (fault == nullptr) return leave(call, target().write(handle, buffer, count, done));
  *done = 0;
  if (!fault->short_write) return leave(call, fault->error);
  // Keeps a short write short: for count 10 a stored of 20 becomes 9, and 4 stays 4. Count 0 is
  // handled apart, since count - 1 would wrap round to the largest uint32_t.
  uint32_t stored = count == 0 ? 0 : std::min(fault->stored, count - 1);
  if (stored > 0) {
    FileError error = target().write(handle, buffer, stored, done);
    if (error != kDosOk) return leave(call, error);
  }
  return leave(call, kDosDiskFull);
}

FileError FaultyDosServices::seek(TextFile handle, uint8_t origin, int32_t offset,
                                  uint32_t* position) {
  return pass(on(DosService::kSeek, handle), position,
              [&] { return target().seek(handle, origin, offset, position); });
}

FileError FaultyDosServices::remove(std::string_view name) {
  return pass(on(DosService::kRemove, name), [&] { return target().remove(name); });
}

FileError FaultyDosServices::replace(std::string_view from, std::string_view to) {
  return pass(on(DosService::kReplace, to, from), [&] { return target().replace(from, to); });
}

FileError FaultyDosServices::true_name(std::string_view name, std::string* true_name) {
  return pass(on(DosService::kTrueName, name), true_name,
              [&] { return target().true_name(name, true_name); });
}

FileError FaultyDosServices::find_first(std::string_view name, uint8_t attribute) {
  return pass(on(DosService::kFindFirst, name),
              [&] { return target().find_first(name, attribute); });
}

FileError FaultyDosServices::find_files(std::string_view pattern, std::vector<std::string>* names) {
  return pass(on(DosService::kFindFiles, pattern), names,
              [&] { return target().find_files(pattern, names); });
}

FileError FaultyDosServices::get_attributes(std::string_view name, uint8_t* attributes) {
  return pass(on(DosService::kGetAttributes, name), attributes,
              [&] { return target().get_attributes(name, attributes); });
}

FileError FaultyDosServices::get_time(TextFile handle, DosFileTime* time) {
  return pass(on(DosService::kGetTime, handle), time,
              [&] { return target().get_time(handle, time); });
}

FileError FaultyDosServices::set_time(TextFile handle, DosFileTime time) {
  return pass(on(DosService::kSetTime, handle), [&] { return target().set_time(handle, time); });
}

FileError FaultyDosServices::map_view(TextFile handle, MappedView* view) {
  return pass(on(DosService::kMapView, handle), view,
              [&] { return target().map_view(handle, view); });
}

uint16_t FaultyDosServices::version() {
  DosCall call = on(DosService::kVersion, "");
  const uint16_t version = enter(call) != nullptr ? 0 : target().version();
  // The return value has no room for an error code, so the callback is told one instead. A 0 from
  // the target itself is reported the same way, though faults_fired() does not rise.
  leave(call, version == 0 ? kDosGeneralFailure : kDosOk);
  return version;
}

DosDate FaultyDosServices::today() {
  DosCall call = on(DosService::kToday, "");
  enter(call);
  const DosDate today = target().today();
  leave(call, kDosOk);
  return today;
}

FileError FaultyDosServices::identify(std::string_view name, FileIdentity* identity) {
  return pass(on(DosService::kIdentify, name), identity,
              [&] { return target().identify(name, identity); });
}

FileError FaultyDosServices::status(TextFile handle, FileStatus* status) {
  return pass(on(DosService::kStatus, handle), status,
              [&] { return target().status(handle, status); });
}

FileError FaultyDosServices::status_of(std::string_view name, FileStatus* status) {
  return pass(on(DosService::kStatusOf, name), status,
              [&] { return target().status_of(name, status); });
}

FileError FaultyDosServices::keep_metadata(std::string_view from, std::string_view to,
                                           uint8_t* lost) {
  DosCall call = on(DosService::kKeepMetadata, to, from);
  // pass() does not fit here: it would set *lost to 0 beside the error, as if nothing had been
  // lost.
  if (const Fault* fault = enter(call)) {
    *lost = kAllMetadata;
    return leave(call, fault->error);
  }
  return leave(call, target().keep_metadata(from, to, lost));
}

void FaultyDosServices::map_drive(char letter, std::string_view host_directory,
                                  std::string_view relative_to) {
  DosCall call = on(DosService::kMapDrive, "");
  enter(call);
  target().map_drive(letter, host_directory, relative_to);
  leave(call, kDosOk);
}

}  // namespace talvorin
