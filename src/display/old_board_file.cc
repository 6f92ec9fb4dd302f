/*
 * Recognises a display file by its opening frame line alone; any other name, also one where
 * read_file_ends gives false, goes to the database look.
 */
#include "display/old_board_file.h"

#include <string>

#include "database/old_database_file.h"
#include "display/display_file.h"

namespace talvorin {

OldFile look_at_old_board_file(DosServices& dos, std::string_view name) {
  const std::string frame = std::string(kFrameLine) + "\r\n";
  const auto length = static_cast<uint32_t>(frame.size());
  FileEnds ends;
  if (read_file_ends(dos, name, length, length, &ends) && ends.head == frame) {
    OldFile old;
    old.kind = OldFile::Kind::kDisplayFile;
    // Without the size test, a file of just one frame line would pass as whole, the same bytes
    // serving as head and tail.
    old.whole = ends.size >= 2 * length && ends.tail == frame;
    return old;
  }
  return look_at_old_database_file(dos, name);
}

}  // namespace talvorin
