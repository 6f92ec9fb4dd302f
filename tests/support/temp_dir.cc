/*
 * Gives tests a scratch directory, whole-file reads and writes inside it, and a temporary change
 * of the process's current directory. The methods that take a name build the host path through
 * file(), and the contents pass through the two whole-file helpers. Failing to create the
 * directory, or to read or write a file, is recorded with ADD_FAILURE, which marks the test failed
 * but lets it run on.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace talvorin {

namespace fs = std::filesystem;

// create_directory is false when the name is taken, so a fresh random name is
// tried; this works on every host, unlike mkdtemp.
ScopedTempDir::ScopedTempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("talvorin-test-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  ADD_FAILURE() << "cannot make a temporary directory under " << base.string() << ": "
                << error.message();
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScopedTempDir::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void ScopedTempDir::write_file(std::string_view name, std::string_view bytes) const {
  write_whole_file(file(name), bytes);
}

std::string ScopedTempDir::read_file(std::string_view name) const {
  return read_whole_file(file(name));
}

void ScopedTempDir::replace_in_file(std::string_view name, std::string_view from,
                                    std::string_view to) const {
  std::string text = read_file(name);
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << name << " holds no " << from;
    return;
  }
  write_file(name, text.replace(at, from.size(), to));
}

bool ScopedTempDir::exists(std::string_view name) const {
  std::error_code ignored;
  return fs::exists(file(name), ignored);
}

void ScopedTempDir::make_dir(std::string_view name) const {
  std::error_code error;
  // The return value is also false for a directory that already exists, so only error tells a
  // failure.
  fs::create_directories(file(name), error);
  if (error) ADD_FAILURE() << "cannot make directory " << file(name) << ": " << error.message();
}

std::vector<std::string> ScopedTempDir::list(std::string_view subdirectory) const {
  std::vector<std::string> names;
  std::error_code error;
  // When the directory cannot be opened the iterator equals the end, and the list comes back
  // empty.
  for (const auto& entry : fs::directory_iterator(file(subdirectory), error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so tests could not compare the names without this.
  std::sort(names.begin(), names.end());
  return names;
}

void write_whole_file(const std::string& path, std::string_view bytes) {
  // Binary mode keeps Windows from turning "\n" into "\r\n".
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check reports it too.
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return "";
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& path) {
  // Taken before the change, or the destructor would have nowhere to return to.
  previous_ = fs::current_path().string();
  fs::current_path(path);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

}  // namespace talvorin
