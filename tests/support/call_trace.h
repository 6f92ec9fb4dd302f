#ifndef TALVORIN_TESTS_SUPPORT_CALL_TRACE_H_
#define TALVORIN_TESTS_SUPPORT_CALL_TRACE_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/dos_services_wrapper.h"
#include "support/faulty_dos_services.h"
#include "support/string_console.h"

namespace talvorin {

// One call that crossed the DOS services, as the program made it.
struct TracedCall {
  DosService service;
  // The DOS name the call concerns: the name passed, or for a handle the
  // name it was opened by; for replace and keep_metadata the target; for
  // find_files the pattern.
  std::string name;
  // replace: the file moved; keep_metadata: the file whose metadata is
  // taken.
  std::string source;
  TextFile handle = 0;
  FileError result = kDosOk;
  // How many bytes the console held when the call was made.
  std::size_t console_at = 0;
};

using CallTrace = std::vector<TracedCall>;

// Forwards every call to a target and records it, with the console position,
// so that a test can tell which file and which stage a call number belongs to.
class TracingDos : public DosServicesWrapper {
 public:
  TracingDos(DosServices& target, const StringConsole& console)
      : DosServicesWrapper(target), console_(console) {}

  const CallTrace& trace() const { return trace_; }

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
  void map_drive(char letter, std::string_view host_directory,
                 std::string_view relative_to) override;
  // locate and set_wait are passed on without a record: no DOS services, only
  // for explanations, warnings and the check.

 private:
  // Records a call before it is made; its place in the trace.
  std::size_t begin(DosService service, std::string_view name);
  std::size_t begin(DosService service, TextFile handle);
  // Records the result of the call at index, made by call.
  template <typename Call>
  FileError record(std::size_t index, Call call) {
    const FileError result = call();
    return trace_[index].result = result;
  }
  FileError opened(std::size_t index, FileError result, TextFile* handle);

  const StringConsole& console_;
  CallTrace trace_;
  std::map<TextFile, std::string> names_;
};

// "DB/CNAMES.DBF" for "db\cnames.dbf" and for its true name: upper case,
// "/" between directories.
std::string normal_name(std::string_view dos_name);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_CALL_TRACE_H_
