#include "database/staged_database.h"

#include <algorithm>

#include "text/run_time_error.h"

namespace talvorin {

StagedDatabase::StagedDatabase(DosServices& dos, const Text& directory)
    : dos_(dos), directory_(directory) {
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
  const Text* const finals[] = {&table, &number_index, &name_index};
  const std::pair<const Text*, const Text*> moves[] = {
      {&number_index_, &number_index}, {&name_index_, &name_index}, {&table_, &table}};
  // The previous files, moved aside under reserved names, are put back when
  // a later move fails; they are removed with the stage once it is done.
  std::vector<std::pair<const Text*, Text>> kept;
  try {
    for (const Text* final_name : finals) {
      Text spare = reserve(directory_);
      // The old file goes to the name while it is free: a host that moves
      // a file over another first writes it out (ext4 does), and waiting
      // for that made deleting the old table the slowest step of a rebuild.
      // Should the removal fail, the move goes over the empty file instead.
      dos_.remove(spare.str());
      DosError moved = dos_.replace(final_name->str(), spare.str());
      if (moved == kDosFileNotFound) continue;
      if (moved != kDosOk) raise_run_time_error(moved);
      kept.emplace_back(final_name, spare);
    }
    for (const auto& [from, to] : moves) {
      if (DosError error = dos_.replace(from->str(), to->str())) raise_run_time_error(error);
      created_.erase(std::remove(created_.begin(), created_.end(), *from), created_.end());
    }
  } catch (const RunTimeError&) {
    put_back(kept);
    throw;
  }
}

// Puts the previous files back, as far as the host lets it. A new file moved
// in where there was none stays: the name may have been empty only because
// another run's rebuild had moved its file aside, and removing it then lost
// that run's index. With no table the next run builds all three anyway.
void StagedDatabase::put_back(const std::vector<std::pair<const Text*, Text>>& kept) {
  for (const auto& [final_name, spare] : kept) dos_.replace(spare.str(), final_name->str());
}

}  // namespace talvorin
