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

TracedCall& TracingDos::begin(DosService service, std::string_view name) {
  trace_.push_back(TracedCall{service, normal_name(name), "", 0, kDosOk, console_.output().size()});
  return trace_.back();
}

TracedCall& TracingDos::begin(DosService service, TextFile handle) {
  auto found = names_.find(handle);
  TracedCall& call = begin(service, found == names_.end() ? "" : found->second);
  call.handle = handle;
  return call;
}

FileError TracingDos::opened(TracedCall& call, FileError result, TextFile* handle) {
  call.result = result;
  if (result == kDosOk) {
    call.handle = *handle;
    names_[*handle] = call.name;
  }
  return result;
}

FileError TracingDos::open(std::string_view name, uint8_t mode, TextFile* handle) {
  TracedCall& call = begin(DosService::kOpen, name);
  return opened(call, target_.open(name, mode, handle), handle);
}

FileError TracingDos::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  TracedCall& call = begin(DosService::kCreate, name);
  return opened(call, target_.create(name, attribute, handle), handle);
}

FileError TracingDos::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  TracedCall& call = begin(DosService::kCreateNew, name);
  return opened(call, target_.create_new(name, attribute, handle), handle);
}

FileError TracingDos::close(TextFile handle) {
  TracedCall& call = begin(DosService::kClose, handle);
  call.result = target_.close(handle);
  names_.erase(handle);
  return call.result;
}

FileError TracingDos::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  std::size_t index = trace_.size();
  begin(DosService::kRead, handle);
  FileError result = target_.read(handle, buffer, count, done);
  return trace_[index].result = result;
}

FileError TracingDos::write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) {
  std::size_t index = trace_.size();
  begin(DosService::kWrite, handle);
  FileError result = target_.write(handle, buffer, count, done);
  return trace_[index].result = result;
}

FileError TracingDos::seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) {
  std::size_t index = trace_.size();
  begin(DosService::kSeek, handle);
  FileError result = target_.seek(handle, origin, offset, position);
  return trace_[index].result = result;
}

FileError TracingDos::remove(std::string_view name) {
  std::size_t index = trace_.size();
  begin(DosService::kRemove, name);
  FileError result = target_.remove(name);
  return trace_[index].result = result;
}

FileError TracingDos::replace(std::string_view from, std::string_view to) {
  std::size_t index = trace_.size();
  begin(DosService::kReplace, to).source = normal_name(from);
  FileError result = target_.replace(from, to);
  return trace_[index].result = result;
}

FileError TracingDos::true_name(std::string_view name, std::string* true_name) {
  std::size_t index = trace_.size();
  begin(DosService::kTrueName, name);
  FileError result = target_.true_name(name, true_name);
  return trace_[index].result = result;
}

FileError TracingDos::lock_directory(std::string_view directory, TextFile* handle) {
  TracedCall& call = begin(DosService::kLockDirectory, directory);
  return opened(call, target_.lock_directory(directory, handle), handle);
}

FileError TracingDos::find_first(std::string_view name, uint8_t attribute) {
  std::size_t index = trace_.size();
  begin(DosService::kFindFirst, name);
  FileError result = target_.find_first(name, attribute);
  return trace_[index].result = result;
}

FileError TracingDos::find_files(std::string_view pattern, std::vector<std::string>* names) {
  std::size_t index = trace_.size();
  begin(DosService::kFindFiles, pattern);
  FileError result = target_.find_files(pattern, names);
  return trace_[index].result = result;
}

FileError TracingDos::get_attributes(std::string_view name, uint8_t* attributes) {
  std::size_t index = trace_.size();
  begin(DosService::kGetAttributes, name);
  FileError result = target_.get_attributes(name, attributes);
  return trace_[index].result = result;
}

FileError TracingDos::get_time(TextFile handle, DosFileTime* time) {
  std::size_t index = trace_.size();
  begin(DosService::kGetTime, handle);
  FileError result = target_.get_time(handle, time);
  return trace_[index].result = result;
}

FileError TracingDos::set_time(TextFile handle, DosFileTime time) {
  std::size_t index = trace_.size();
  begin(DosService::kSetTime, handle);
  FileError result = target_.set_time(handle, time);
  return trace_[index].result = result;
}

FileError TracingDos::map_view(TextFile handle, MappedView* view) {
  std::size_t index = trace_.size();
  begin(DosService::kMapView, handle);
  FileError result = target_.map_view(handle, view);
  return trace_[index].result = result;
}

uint16_t TracingDos::version() {
  std::size_t index = trace_.size();
  begin(DosService::kVersion, "");
  uint16_t version = target_.version();
  if (version == 0) trace_[index].result = kDosGeneralFailure;
  return version;
}

DosDate TracingDos::today() {
  begin(DosService::kToday, "");
  return target_.today();
}

FileError TracingDos::identify(std::string_view name, FileIdentity* identity) {
  std::size_t index = trace_.size();
  begin(DosService::kIdentify, name);
  FileError result = target_.identify(name, identity);
  return trace_[index].result = result;
}

FileError TracingDos::keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) {
  std::size_t index = trace_.size();
  begin(DosService::kKeepMetadata, to).source = normal_name(from);
  FileError result = target_.keep_metadata(from, to, lost);
  return trace_[index].result = result;
}

void TracingDos::map_drive(char letter, std::string_view host_directory,
                           std::string_view relative_to) {
  begin(DosService::kMapDrive, "");
  target_.map_drive(letter, host_directory, relative_to);
}

}  // namespace talvorin
