/*
 * Tells what an old file is from its size and its first bytes. The tests run in a fixed order, and
 * the first that fits decides the kind.
 */
#include "database/old_database_file.h"

#include "database/database_names.h"
#include "database/dbf_header.h"
#include "database/index_file.h"

namespace talvorin {

OldFile look_at_old_database_file(DosServices& dos, std::string_view name) {
  OldFile old;
  FileEnds ends;
  if (!read_file_ends(dos, name, kHeaderHeadLength, 0, &ends)) {
    old.kind = OldFile::Kind::kUnread;
    return old;
  }
  const auto* head = reinterpret_cast<const uint8_t*>(ends.head.data());
  const DatabaseNames names = database_names(Text());
  IndexHead index;
  // Tested first, since head[0] below needs a byte to read.
  if (ends.size == 0) {
    old.kind = OldFile::Kind::kEmpty;
  } else if (parse_index_head(head, ends.head.size(), &index)) {
    old.kind = OldFile::Kind::kIndex;
    // Ten conf_num entries make 16 + 10 * 6 = 76 bytes.
    old.whole = ends.size == index_file_length(index);
    old.was = (index.key == IndexKey::kConfNum ? names.number_index : names.name_index).str();
  } else if (is_dbase3_version(head[0])) {
    old.kind = OldFile::Kind::kTable;
    // The length is tested first, so a header cut short is never parsed.
    old.whole = ends.head.size() == kHeaderHeadLength &&
                header_agrees_with_size(parse_header_head(head), ends.size);
    old.was = names.table.str();
  } else {
    old.kind = OldFile::Kind::kForeign;
  }
  return old;
}

}  // namespace talvorin
