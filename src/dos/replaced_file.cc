/*
 * Resolves a DOS name to its true name and takes the directory from that, not from the name given,
 * so both belong to the same file.
 */
#include "dos/replaced_file.h"

#include <string>

#include "dos/dos_name.h"

namespace talvorin {

FileError find_replaced_file(DosServices& dos, std::string_view name, ReplacedFile* file) {
  *file = ReplacedFile{};
  std::string true_name;
  if (FileError error = dos.true_name(name, &true_name)) return error;
  if (true_name.size() > Text::kCapacity) return kDosPathNotFound;
  file->true_name = Text(true_name);
  file->directory = Text(directory_of(true_name));
  return kDosOk;
}

}  // namespace talvorin
