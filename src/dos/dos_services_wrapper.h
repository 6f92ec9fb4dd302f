/*
 * Hands each DosServices call on to the one target given at construction, with the same arguments,
 * and returns what the target returned. Nothing is checked, cached or translated on the way, so
 * errors, out parameters and handle numbers are the target's own. A derived class overrides the
 * calls it changes and reaches the wrapped services through target(). An override is seen by
 * callers of the wrapper only: when the target calls one of its own methods inside another, that
 * call stays within the target and does not come back here.
 */
#ifndef TALVORIN_DOS_DOS_SERVICES_WRAPPER_H_
#define TALVORIN_DOS_DOS_SERVICES_WRAPPER_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace talvorin {

// DOS services that pass every call on to a target: the base of services
// that change a few calls of another and leave the rest to it (the dry run,
// the tests' fault injector and tracer), so that each overrides only what it
// changes and a new service is passed on here, once, for all of them.
class DosServicesWrapper : public DosServices {
 public:
  // Keeps a reference and takes no ownership: the target must outlive the wrapper, including the
  // destructor of a derived class that still calls target(). Being explicit, it keeps a
  // DosServices from turning into a wrapper unasked.
  explicit DosServicesWrapper(DosServices& target) : target_(target) {}

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override {
    return target_.open(name, mode, handle);
  }
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override {
    return target_.create(name, attribute, handle);
  }
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override {
    return target_.create_new(name, attribute, handle);
  }
  // A handle means something to the target alone. A derived class that gives out handles of its
  // own must override each call that takes one, or its numbers reach the target as they are.
  FileError close(TextFile handle) override { return target_.close(handle); }
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override {
    return target_.read(handle, buffer, count, done);
  }
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override {
    return target_.write(handle, buffer, count, done);
  }
  FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) override {
    return target_.seek(handle, origin, offset, position);
  }
  FileError remove(std::string_view name) override { return target_.remove(name); }
  FileError replace(std::string_view from, std::string_view to) override {
    return target_.replace(from, to);
  }
  FileError true_name(std::string_view name, std::string* true_name) override {
    return target_.true_name(name, true_name);
  }
  FileError lock_directory(std::string_view directory, TextFile* handle) override {
    return target_.lock_directory(directory, handle);
  }
  FileError find_first(std::string_view name, uint8_t attribute) override {
    return target_.find_first(name, attribute);
  }
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override {
    return target_.find_files(pattern, names);
  }
  FileError get_attributes(std::string_view name, uint8_t* attributes) override {
    return target_.get_attributes(name, attributes);
  }
  FileError get_time(TextFile handle, DosFileTime* time) override {
    return target_.get_time(handle, time);
  }
  FileError set_time(TextFile handle, DosFileTime time) override {
    return target_.set_time(handle, time);
  }
  FileError map_view(TextFile handle, MappedView* view) override {
    return target_.map_view(handle, view);
  }
  uint16_t version() override { return target_.version(); }
  DosDate today() override { return target_.today(); }
  FileError identify(std::string_view name, FileIdentity* identity) override {
    return target_.identify(name, identity);
  }
  FileError status(TextFile handle, FileStatus* status) override {
    return target_.status(handle, status);
  }
  FileError status_of(std::string_view name, FileStatus* status) override {
    return target_.status_of(name, status);
  }
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override {
    return target_.keep_metadata(from, to, lost);
  }
  FileError foretell_metadata(std::string_view from, std::string_view folder, uint8_t* lost,
                              std::string* given) override {
    return target_.foretell_metadata(from, folder, lost, given);
  }
  void map_drive(char letter, std::string_view host_directory,
                 std::string_view relative_to) override {
    target_.map_drive(letter, host_directory, relative_to);
  }
  std::string host_file_name(std::string_view host_name) override {
    return target_.host_file_name(host_name);
  }
  void set_wait(uint32_t seconds) override { target_.set_wait(seconds); }
  uint32_t wait_seconds() const override { return target_.wait_seconds(); }
  HostPlace locate(std::string_view name) override { return target_.locate(name); }

 protected:
  // Const, yet it gives a target that can be changed: the constness of the wrapper does not extend
  // to what it refers to.
  DosServices& target() const { return target_; }

 private:
  // A reference is bound once, so a wrapper cannot be pointed at another target later, nor
  // assigned to.
  DosServices& target_;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_DOS_SERVICES_WRAPPER_H_
