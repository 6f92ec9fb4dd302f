/*
 * Gives the fuzzed program a drive C: kept in one temporary directory of the host, made on first
 * use, shared by every ScratchDrive of the process and removed at normal exit. Building a
 * ScratchDrive empties that directory, so a run starts without files, and building another while
 * one is in use deletes the first one's files. Targets place and read files with put and get,
 * which go straight to the directory, while the DOS calls check their names with
 * inside_scratch_drive before anything is handed to the native services.
 */
#include "fuzz/scratch_drive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "host/native_host.h"

namespace talvorin::fuzz {

namespace fs = std::filesystem;

namespace {

// The error code form keeps a failed removal from throwing out of an exit handler, which would
// terminate the process.
void remove_scratch_directory() {
  std::error_code ignored;
  fs::remove_all(ScratchDrive::directory(), ignored);
}

std::string make_scratch_directory() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path path = fs::temp_directory_path() / ("talvorin-fuzz-" + std::to_string(random()));
    std::error_code error;
    // An existing directory gives false here without an error, so a name already taken leads to
    // another random one instead of sharing its files.
    if (fs::create_directory(path, error)) return path.string();
  }
  std::fprintf(stderr, "talvorin fuzz: cannot make a scratch directory\n");
  std::abort();
}

}  // namespace

const std::string& ScratchDrive::directory() {
  // Never destroyed: the exit handler that removes the directory needs it.
  static const std::string* const path = [] {
    auto* made = new std::string(make_scratch_directory());
    // Registered only once the directory exists; by the time the handler runs, path is set and
    // directory() just returns it.
    std::atexit(remove_scratch_directory);
    return made;
  }();
  return *path;
}

bool inside_scratch_drive(std::string_view name) {
  // The length test comes first, so short names are not indexed. "c:\CNFN" passes; "CNFN",
  // "D:\CNFN" and "C:\..\CNFN" do not, nor does a name with two dots inside, such as "C:\A..B".
  if (name.size() < 2 || (name[0] != 'C' && name[0] != 'c') || name[1] != ':') return false;
  return name.find("..") == std::string_view::npos;
}

// The wrapper takes *host, so NativeServices must be initialized first; the order of the bases in
// the class decides that, not this list.
ScratchDrive::ScratchDrive()
    : NativeServices{make_native_dos_services()}, DosServicesWrapper(*host) {
  const std::string& path = directory();
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
  host->map_drive('C', path, "");
}

// The name is relative to the directory, as in "CNFN", without the drive that the DOS calls
// require.
void ScratchDrive::put(std::string_view name, std::string_view bytes) const {
  std::ofstream out(fs::path(directory()) / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is not there reads as an empty string, which targets use to tell that no file was
// written.
std::string ScratchDrive::get(std::string_view name) const {
  std::ifstream in(fs::path(directory()) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FileError ScratchDrive::open(std::string_view name, uint8_t mode, TextFile* handle) {
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().open(name, mode, handle);
}

FileError ScratchDrive::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().create(name, attribute, handle);
}

FileError ScratchDrive::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().create_new(name, attribute, handle);
}

FileError ScratchDrive::remove(std::string_view name) {
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().remove(name);
}

FileError ScratchDrive::replace(std::string_view from, std::string_view to) {
  // Both ends are checked, since either one alone could move a file across the drive's border.
  if (!inside_scratch_drive(from) || !inside_scratch_drive(to)) return kDosPathNotFound;
  return target().replace(from, to);
}

FileError ScratchDrive::true_name(std::string_view name, std::string* true_name) {
  // Answered here without the native services: an accepted name comes back as given, its case
  // unchanged, and a refused one leaves the result empty.
  true_name->clear();
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  *true_name = std::string(name);
  return kDosOk;
}

FileError ScratchDrive::lock_directory(std::string_view directory, TextFile* handle) {
  *handle = 0;
  if (!inside_scratch_drive(directory)) return kDosPathNotFound;
  return target().lock_directory(directory, handle);
}

FileError ScratchDrive::find_files(std::string_view pattern, std::vector<std::string>* names) {
  names->clear();
  if (!inside_scratch_drive(pattern)) return kDosPathNotFound;
  return target().find_files(pattern, names);
}

FileError ScratchDrive::identify(std::string_view name, FileIdentity* identity) {
  *identity = FileIdentity{};
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().identify(name, identity);
}

FileError ScratchDrive::status_of(std::string_view name, FileStatus* status) {
  *status = FileStatus{};
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().status_of(name, status);
}

FileError ScratchDrive::keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) {
  *lost = kAllMetadata;
  // A refused call has already reported all metadata as lost.
  if (!inside_scratch_drive(from) || !inside_scratch_drive(to)) return kDosPathNotFound;
  return target().keep_metadata(from, to, lost);
}

FileError ScratchDrive::find_first(std::string_view name, uint8_t attribute) {
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().find_first(name, attribute);
}

FileError ScratchDrive::get_attributes(std::string_view name, uint8_t* attributes) {
  if (!inside_scratch_drive(name)) return kDosPathNotFound;
  return target().get_attributes(name, attributes);
}

HostPlace ScratchDrive::locate(std::string_view name) {
  // There is no error code to return, so a refused name gets an empty place.
  if (!inside_scratch_drive(name)) return HostPlace{};
  return target().locate(name);
}

}  // namespace talvorin::fuzz
