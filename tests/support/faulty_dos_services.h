#ifndef TALVORIN_TESTS_SUPPORT_FAULTY_DOS_SERVICES_H_
#define TALVORIN_TESTS_SUPPORT_FAULTY_DOS_SERVICES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/dos_services_wrapper.h"

namespace talvorin {

// The services of DosServices, to name the calls a fault applies to.
enum class DosService {
  kOpen,
  kCreate,
  kCreateNew,
  kClose,
  kRead,
  kWrite,
  kSeek,
  kRemove,
  kReplace,
  kFindFirst,
  kGetAttributes,
  kGetTime,
  kSetTime,
  kMapView,
  kVersion,
  kToday,
  kMapDrive,
  kTrueName,
  kLockDirectory,
  kFindFiles,
  kIdentify,
  kKeepMetadata,
  kStatus,
  kStatusOf,
};
inline constexpr int kDosServiceCount = 24;

// "open", "create", ... for test messages.
const char* dos_service_name(DosService service);

// A call as it crossed the services, with the answer it got.
struct DosCall {
  DosService service;
  // The DOS name the call concerns: the name passed, or for a handle the
  // name it was opened by; for replace and keep_metadata the target; for
  // find_files the pattern.
  std::string_view name;
  // replace: the file moved; keep_metadata: the file whose metadata is
  // taken.
  std::string_view source;
  TextFile handle = 0;        // the handle the call is on, or the one it opened
  FileError result = kDosOk;  // version: 31 for a failure
};

// Forwards every call to a target, counts them, in total and per service
// (call numbers count from 1), and tells a callback of each (CallTracer).
// Faults make chosen calls fail without reaching the target: a failed write
// writes nothing, a failed open opens nothing, out-values are 0. A failed
// close is the one exception: the target handle is closed all the same, so a
// test of the failure path leaks nothing.
// version() fails by giving 0; today() and map_drive() cannot fail, and a
// fault whose call number falls on them has no effect there.
class FaultyDosServices : public DosServicesWrapper {
 public:
  explicit FaultyDosServices(DosServices& target) : DosServicesWrapper(target) {}
  // The same in front of a target of its own (make_native_dos_services()).
  explicit FaultyDosServices(std::unique_ptr<DosServices> target)
      : DosServicesWrapper(*target), owned_(std::move(target)) {}

  // The nth call of service fails with error; once, or from the nth on.
  void fail_once(DosService service, int nth, FileError error);
  void fail_from(DosService service, int nth, FileError error);
  // The same, counting the calls of every service together.
  void fail_any_once(int nth, FileError error);
  void fail_any_from(int nth, FileError error);
  // The nth call of service from now on whose name holds name_part (letters
  // in any case) fails with error, once: a call on a handle goes by the name
  // the handle was opened by, a move or keep_metadata by either of its names.
  void fail_once_on(std::string_view name_part, DosService service, int nth, FileError error);
  // The nth write stores only the first `stored` bytes (fewer than asked, at
  // most count - 1) and reports 39 with that many done.
  void short_write(int nth, uint32_t stored = 0);
  // Drops every fault; the counts stay.
  void clear_faults();

  // Called before each call is counted as done or failed, with the service
  // and the call's number among all calls (the counts already include it).
  void set_before_call(std::function<void(DosService service, int call)> callback);
  // Called after each call, with what it was and the answer it got (a fault
  // included); an empty callback stops it.
  void set_after_call(std::function<void(const DosCall& call)> callback);

  int calls() const { return total_calls_; }
  int calls(DosService service) const { return service_calls_[static_cast<int>(service)]; }
  // How many calls failed by a fault (short writes included).
  int faults_fired() const { return faults_fired_; }

  // Handles opened or created through this wrapper and not yet closed.
  int open_handles() const { return static_cast<int>(open_.size()); }
  bool is_open(TextFile handle) const { return open_.count(handle) != 0; }

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError close(TextFile handle) override;
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override;
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override;
  FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  FileError true_name(std::string_view name, std::string* true_name) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  FileError get_time(TextFile handle, DosFileTime* time) override;
  FileError set_time(TextFile handle, DosFileTime time) override;
  FileError map_view(TextFile handle, MappedView* view) override;
  uint16_t version() override;
  DosDate today() override;
  FileError identify(std::string_view name, FileIdentity* identity) override;
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  FileError status(TextFile handle, FileStatus* status) override;
  FileError status_of(std::string_view name, FileStatus* status) override;
  void map_drive(char letter, std::string_view host_directory,
                 std::string_view relative_to) override;
  // locate and set_wait are passed on, neither counted nor made to fail: no
  // DOS services, only for the explanations of a failure, the warnings and
  // the check.

 private:
  struct Fault {
    bool any_service;
    DosService service;
    int nth;
    bool persistent;
    FileError error;
    bool short_write = false;
    uint32_t stored = 0;
    // Only calls on a name holding name_part (upper case) count, from when
    // the fault was set; else every call of the service, from the first.
    bool by_name = false;
    std::string name_part = "";
    int matched = 0;  // the calls on such names so far
  };

  DosCall on(DosService service, std::string_view name, std::string_view source = "") const;
  DosCall on(DosService service, TextFile handle) const;
  // Counts the call, runs the before-call callback and gives the fault that
  // applies.
  const Fault* enter(const DosCall& call);
  // Tells the after-call callback of the call and its result; gives it.
  FileError leave(DosCall& call, FileError result);
  // Makes the call, or where a fault applies gives its error, *out cleared.
  template <typename Out, typename Call>
  FileError pass(DosCall call, Out* out, Call make) {
    const Fault* fault = enter(call);
    if (fault == nullptr) return leave(call, make());
    *out = Out{};
    return leave(call, fault->error);
  }
  template <typename Call>
  FileError pass(DosCall call, Call make) {
    const Fault* fault = enter(call);
    return leave(call, fault == nullptr ? make() : fault->error);
  }
  // The same for a call that opens a handle, kept with the name.
  template <typename Call>
  FileError pass_open(DosCall call, TextFile* handle, Call make) {
    const Fault* fault = enter(call);
    if (fault != nullptr) {
      *handle = 0;
      return leave(call, fault->error);
    }
    const FileError result = make();
    if (result == kDosOk) {
      open_[*handle] = std::string(call.name);
      call.handle = *handle;
    }
    return leave(call, result);
  }

  std::unique_ptr<DosServices> owned_;
  std::vector<Fault> faults_;
  std::function<void(DosService, int)> before_call_;
  std::function<void(const DosCall&)> after_call_;
  int total_calls_ = 0;
  std::array<int, kDosServiceCount> service_calls_ = {};
  int faults_fired_ = 0;
  // The open handles, with the names they were opened by.
  std::map<TextFile, std::string> open_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_FAULTY_DOS_SERVICES_H_
