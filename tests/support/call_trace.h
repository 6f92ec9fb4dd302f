#ifndef TALVORIN_TESTS_SUPPORT_CALL_TRACE_H_
#define TALVORIN_TESTS_SUPPORT_CALL_TRACE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "support/faulty_dos_services.h"
#include "support/string_console.h"

namespace talvorin {

// One call that crossed the DOS services, as the program made it: a
// DosCall with its names kept, normal_name, and the console position.
struct TracedCall {
  DosService service;
  std::string name;
  std::string source;
  TextFile handle = 0;
  FileError result = kDosOk;
  // How many bytes the console held when the call was made.
  std::size_t console_at = 0;
};

using CallTrace = std::vector<TracedCall>;

// Records every call that crosses a FaultyDosServices while it lives, with
// the console position, so that a test can tell which file and which stage
// a call number belongs to.
class CallTracer {
 public:
  CallTracer(FaultyDosServices& services, const StringConsole& console);
  ~CallTracer() { services_.set_after_call(nullptr); }
  CallTracer(const CallTracer&) = delete;
  CallTracer& operator=(const CallTracer&) = delete;

  const CallTrace& trace() const { return trace_; }

 private:
  FaultyDosServices& services_;
  CallTrace trace_;
};

// "DB/CNAMES.DBF" for "db\cnames.dbf" and for its true name: upper case,
// "/" between directories.
std::string normal_name(std::string_view dos_name);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_CALL_TRACE_H_
