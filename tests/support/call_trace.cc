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

std::size_t TracingDos::begin(DosService service, std::string_view name) {
  trace_.push_back(TracedCall{service, normal_name(name), "", 0, kDosOk, console_.output().size()});
  return trace_.size() - 1;
}

std::size_t TracingDos::begin(DosService service, TextFile handle) {
  auto found = names_.find(handle);
  const std::size_t index = begin(service, found == names_.end() ? "" : found->second);
  trace_[index].handle = handle;
  return index;
}

FileError TracingDos::opened(std::size_t index, FileError result, TextFile* handle) {
  TracedCall& call = trace_[index];
  call.result = result;
  if (result == kDosOk) {
    call.handle = *handle;
    names_[*handle] = call.name;
  }
  return result;
}

FileError TracingDos::open(std::string_view name, uint8_t mode, TextFile* handle) {
  const std::size_t index = begin(DosService::kOpen, name);
  return opened(index, target().open(name, mode, handle), handle);
}

FileError TracingDos::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  const std::size_t index = begin(DosService::kCreate, name);
  return opened(index, target().create(name, attribute, handle), handle);
}

FileError TracingDos::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  const std::size_t index = begin(DosService::kCreateNew, name);
  return opened(index, target().create_new(name, attribute, handle), handle);
}

FileError TracingDos::lock_directory(std::string_view directory, TextFile* handle) {
  const std::size_t index = begin(DosService::kLockDirectory, directory);
  return opened(index, target().lock_directory(directory, handle), handle);
}

FileError TracingDos::close(TextFile handle) {
  const FileError result =
      record(begin(DosService::kClose, handle), [&] { return target().close(handle); });
  names_.erase(handle);
  return result;
}

FileError TracingDos::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  return record(begin(DosService::kRead, handle),
                [&] { return target().read(handle, buffer, count, done); });
}

FileError TracingDos::write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) {
  return record(begin(DosService::kWrite, handle),
                [&] { return target().write(handle, buffer, count, done); });
}

FileError TracingDos::seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) {
  return record(begin(DosService::kSeek, handle),
                [&] { return target().seek(handle, origin, offset, position); });
}

FileError TracingDos::remove(std::string_view name) {
  return record(begin(DosService::kRemove, name), [&] { return target().remove(name); });
}

FileError TracingDos::replace(std::string_view from, std::string_view to) {
  const std::size_t index = begin(DosService::kReplace, to);
  trace_[index].source = normal_name(from);
  return record(index, [&] { return target().replace(from, to); });
}

FileError TracingDos::true_name(std::string_view name, std::string* true_name) {
  return record(begin(DosService::kTrueName, name),
                [&] { return target().true_name(name, true_name); });
}

FileError TracingDos::find_first(std::string_view name, uint8_t attribute) {
  return record(begin(DosService::kFindFirst, name),
                [&] { return target().find_first(name, attribute); });
}

FileError TracingDos::find_files(std::string_view pattern, std::vector<std::string>* names) {
  return record(begin(DosService::kFindFiles, pattern),
                [&] { return target().find_files(pattern, names); });
}

FileError TracingDos::get_attributes(std::string_view name, uint8_t* attributes) {
  return record(begin(DosService::kGetAttributes, name),
                [&] { return target().get_attributes(name, attributes); });
}

FileError TracingDos::get_time(TextFile handle, DosFileTime* time) {
  return record(begin(DosService::kGetTime, handle),
                [&] { return target().get_time(handle, time); });
}

FileError TracingDos::set_time(TextFile handle, DosFileTime time) {
  return record(begin(DosService::kSetTime, handle),
                [&] { return target().set_time(handle, time); });
}

FileError TracingDos::map_view(TextFile handle, MappedView* view) {
  return record(begin(DosService::kMapView, handle),
                [&] { return target().map_view(handle, view); });
}

uint16_t TracingDos::version() {
  const std::size_t index = begin(DosService::kVersion, "");
  const uint16_t version = target().version();
  if (version == 0) trace_[index].result = kDosGeneralFailure;
  return version;
}

DosDate TracingDos::today() {
  begin(DosService::kToday, "");
  return target().today();
}

FileError TracingDos::identify(std::string_view name, FileIdentity* identity) {
  return record(begin(DosService::kIdentify, name),
                [&] { return target().identify(name, identity); });
}

FileError TracingDos::keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) {
  const std::size_t index = begin(DosService::kKeepMetadata, to);
  trace_[index].source = normal_name(from);
  return record(index, [&] { return target().keep_metadata(from, to, lost); });
}

void TracingDos::map_drive(char letter, std::string_view host_directory,
                           std::string_view relative_to) {
  begin(DosService::kMapDrive, "");
  target().map_drive(letter, host_directory, relative_to);
}

}  // namespace talvorin
