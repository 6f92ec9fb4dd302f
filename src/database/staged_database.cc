#include "database/staged_database.h"

#include <algorithm>

#include "fileio/run_time_error.h"

namespace talvorin {

StagedDatabase::StagedDatabase(DosServices& dos, const Text& directory) : dos_(dos) {
  try {
    table_ = reserve(directory);
    // create_table adds ".dbf" to a name without a dot; the unique name
    // itself stays reserved until the stage ends.
    if (find_text(".", table_) == 0) {
      table_ = table_ + ".dbf";
      created_.push_back(table_);
    }
    number_index_ = reserve(directory);
    name_index_ = reserve(directory);
  } catch (const RunTimeError&) {
    for (const Text& name : created_) dos_.remove(name.str());
    throw;
  }
}

StagedDatabase::~StagedDatabase() {
  for (const Text& name : created_) dos_.remove(name.str());
}

Text StagedDatabase::reserve(const Text& directory) {
  DosHandle handle = 0;
  std::string name;
  if (DosError error = dos_.create_unique(directory.str(), 0, &handle, &name)) {
    raise_run_time_error(error);
  }
  created_.push_back(Text(name));
  dos_.close(handle);
  return Text(name);
}

void StagedDatabase::commit(const Text& table, const Text& number_index, const Text& name_index) {
  DosError removed = dos_.remove(table.str());
  if (removed != kDosOk && removed != kDosFileNotFound) raise_run_time_error(removed);
  const std::pair<const Text*, const Text*> moves[] = {
      {&number_index_, &number_index}, {&name_index_, &name_index}, {&table_, &table}};
  for (const auto& [from, to] : moves) {
    if (DosError error = dos_.replace(from->str(), to->str())) raise_run_time_error(error);
    created_.erase(std::remove(created_.begin(), created_.end(), *from), created_.end());
  }
}

}  // namespace talvorin
