#ifndef TALVORIN_DATABASE_BUILT_RECORDS_H_
#define TALVORIN_DATABASE_BUILT_RECORDS_H_

#include "database/conference_table.h"
#include "database/index_file.h"
#include "database/kept_records.h"

namespace talvorin {

// What a build hands the display file run of the same program run: the
// records it appended, as kept_records.h keeps them, and the entries of the
// two index files it wrote, as the files hold them. The display file is
// then made from the same bytes in the same orders as from the table.
struct BuiltRecords {
  KeptRecords records;
  IndexEntries number_order{IndexKey::kConfNum};
  IndexEntries name_order{IndexKey::kConfName};
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_BUILT_RECORDS_H_
