#include "database/staged_database.h"

#include "text/run_time_error.h"

namespace talvorin {

StagedDatabase::StagedDatabase(ReplaceFolders& folders, const Text& table, const Text& number_index,
                               const Text& name_index) {
  const Text* names[] = {&table, &number_index, &name_index};
  for (int k : {kTable, kNumberIndex, kNameIndex}) {
    files_[k] = std::make_unique<ReplacementFile>(folders);
    FileError error = kDosOk;
    if (!files_[k]->create(names[k]->view(), &error)) {
      // A folder of the run that another run holds may be the menu's.
      const std::string& refused = folders.refused_file();
      raise_run_time_error(error, refused.empty() ? *names[k] : Text(refused));
    }
    // The table layer writes them by name.
    FileError closed = kDosOk;
    files_[k]->close(&closed);
    if (files_[k]->temporary().size() > Text::kCapacity) raise_run_time_error(kDosPathNotFound);
    built_[k] = Text(files_[k]->temporary());
  }
}

void StagedDatabase::commit() {
  ReplacementFile* const order[] = {files_[kTable].get(), files_[kNumberIndex].get(),
                                    files_[kNameIndex].get()};
  ReplacementFile* failed = nullptr;
  if (FileError error = replace_together(order, &failed)) {
    // The note names the file the error was met on, not always the table.
    raise_run_time_error(error, Text(failed->target()));
  }
}

}  // namespace talvorin
