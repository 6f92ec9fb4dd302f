#include "support/call_trace.h"

namespace talvorin {

std::string normal_name(std::string_view dos_name) {
  // The host's true names are its paths, relative to the board for names
  // relative to it.
  constexpr std::string_view kTrueNamePrefix = "\\\\?\\";
  if (dos_name.substr(0, kTrueNamePrefix.size()) == kTrueNamePrefix) {
    dos_name.remove_prefix(kTrueNamePrefix.size());
  }
  std::string name(dos_name);
  for (char& c : name) {
    if (c == '\\') c = '/';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

CallTracer::CallTracer(FaultyDosServices& services, const StringConsole& console)
    : services_(services) {
  services_.set_after_call([this, &console](const DosCall& call) {
    trace_.push_back(TracedCall{call.service, normal_name(call.name), normal_name(call.source),
                                call.handle, call.result, console.output().size()});
  });
}

}  // namespace talvorin
