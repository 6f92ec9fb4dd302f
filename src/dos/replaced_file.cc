#include "dos/replaced_file.h"

#include <string>

namespace talvorin {

DosError find_replaced_file(DosServices& dos, std::string_view name, ReplacedFile* file) {
  *file = ReplacedFile{};
  std::string true_name;
  if (DosError error = dos.true_name(name, &true_name)) return error;
  if (true_name.size() > Text::kCapacity) return kDosPathNotFound;
  const std::size_t end = true_name.find_last_of("\\/:");
  file->true_name = Text(true_name);
  file->directory = Text(end == std::string::npos ? std::string() : true_name.substr(0, end + 1));
  return kDosOk;
}

}  // namespace talvorin
