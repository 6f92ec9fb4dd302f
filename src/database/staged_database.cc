#include "database/staged_database.h"

#include <algorithm>
#include <string>

#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr uint8_t kReadWriteDenyAll = open_mode(kReadWrite, kDenyAll);

// Holds a directory lock until the commit ends, however it ends.
class DirectoryLock {
 public:
  DirectoryLock(DosServices& dos, const Text& directory) : dos_(dos) {
    if (DosError error = dos_.lock_directory(directory.view(), &handle_)) {
      raise_run_time_error(error);
    }
  }
  ~DirectoryLock() { dos_.close(handle_); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  DosServices& dos_;
  DosHandle handle_ = 0;
};

}  // namespace

StagedDatabase::StagedDatabase(DosServices& dos, const Text& table, const Text& number_index,
                               const Text& name_index)
    : dos_(dos) {
  files_[kTable].name = table;
  files_[kNumberIndex].name = number_index;
  files_[kNameIndex].name = name_index;
  try {
    for (StagedFile& file : files_) {
      if (DosError error = find_replaced_file(dos_, file.name.view(), &file.replaced)) {
        raise_run_time_error(error);
      }
      file.built = reserve(file.replaced.directory);
    }
    // create_table adds ".dbf" to a name without a dot; the unique name
    // itself stays reserved until the stage ends.
    Text& table_built = files_[kTable].built;
    if (find_text(".", table_built) == 0) {
      table_built = table_built + ".dbf";
      created_.push_back(table_built);
    }
  } catch (const RunTimeError&) {
    for (const Text& name : created_) dos_.remove(name.view());
    throw;
  }
}

StagedDatabase::~StagedDatabase() {
  for (const Text& name : created_) dos_.remove(name.view());
}

Text StagedDatabase::reserve(const Text& directory) {
  DosHandle handle = 0;
  std::string name;
  if (DosError error = dos_.create_unique(directory.view(), 0, &handle, &name)) {
    raise_run_time_error(error);
  }
  dos_.close(handle);
  if (name.size() > Text::kCapacity) {
    dos_.remove(name);
    raise_run_time_error(kDosPathNotFound);
  }
  created_.push_back(Text(name));
  return Text(name);
}

void StagedDatabase::forget(const Text& name) {
  created_.erase(std::remove(created_.begin(), created_.end(), name), created_.end());
}

// Before the first move: the old file is tested the way the build in place
// would have written over it, and the name it is to be moved to reserved.
void StagedDatabase::prepare(StagedFile& file) {
  DosHandle handle = 0;
  DosError error = dos_.open(file.replaced.true_name.view(), kReadWriteDenyAll, &handle);
  if (error == kDosFileNotFound) return;
  if (error != kDosOk) raise_run_time_error(error, file.name);
  dos_.close(handle);
  file.spare = reserve(file.replaced.directory);
  // The old file goes to the name while it is free: a host that moves a
  // file over another first writes it out (ext4 does), and waiting for that
  // made deleting the old table the slowest step of a rebuild. Should the
  // removal fail, the move goes over the empty file instead.
  if (dos_.remove(file.spare.view()) == kDosOk) forget(file.spare);
}

void StagedDatabase::move(const Text& from, const Text& to) {
  if (DosError error = dos_.replace(from.view(), to.view())) raise_run_time_error(error);
}

void StagedDatabase::commit() {
  const DirectoryLock lock(dos_, files_[kTable].replaced.directory);
  for (StagedFile& file : files_) prepare(file);
  try {
    for (StagedFile& file : files_) {
      if (file.spare.empty()) continue;
      move(file.replaced.true_name, file.spare);
      file.moved_aside = true;
      forget(file.spare);  // it holds the previous file now
    }
    for (int k : {kNumberIndex, kNameIndex, kTable}) {
      move(files_[k].built, files_[k].replaced.true_name);
      forget(files_[k].built);
    }
  } catch (const RunTimeError&) {
    put_back();
    throw;
  }
  for (const StagedFile& file : files_) {
    if (file.moved_aside) dos_.remove(file.spare.view());
  }
}

// Puts the previous files back, as far as the host lets it: moves between
// true names, which need no descriptor, so running out of them does not
// stop it. A file that cannot be put back stays under its spare name. A new
// index file moved in where there was none stays: the table moves in last,
// so it has none beside it, and the next run builds all three anyway.
void StagedDatabase::put_back() {
  for (StagedFile& file : files_) {
    if (file.moved_aside &&
        dos_.replace(file.spare.view(), file.replaced.true_name.view()) == kDosOk) {
      file.moved_aside = false;
    }
  }
}

}  // namespace talvorin
