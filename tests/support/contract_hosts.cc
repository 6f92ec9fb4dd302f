/*
 * Backs the same drive C: names with either a temporary folder on disk or files in memory, so that
 * one set of tests can run on both.
 */
#include "support/contract_hosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/native_host.h"

namespace talvorin {

std::string dos_name(std::string_view file) {
  // "DB/CNAMES.DBF" becomes "C:\DB\CNAMES.DBF".
  std::string name = "C:\\" + std::string(file);
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

NativeHost::NativeHost() : dos_(make_native_dos_services()) {
  dos_->map_drive('C', dir_.path(), "");
}

// Windows removes no read-only file.
NativeHost::~NativeHost() {
  namespace fs = std::filesystem;
  // The services go before the walk changes their files; dir_ itself is destroyed only after this
  // body.
  dos_.reset();
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path(), ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
}

std::unique_ptr<DosServices> NativeHost::another() const {
  std::unique_ptr<DosServices> other = make_native_dos_services();
  other->map_drive('C', dir_.path(), "");
  return other;
}

std::vector<std::string> MemoryHost::names(std::string_view folder) {
  std::vector<std::string> found;
  // A nonzero result fails the test without stopping it, and whatever was found is still returned.
  if (dos_.find_files(dos_name(folder.empty() ? "*" : std::string(folder) + "/*"), &found)) {
    ADD_FAILURE() << "cannot list " << folder;
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace talvorin
