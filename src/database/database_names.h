#ifndef TALVORIN_DATABASE_DATABASE_NAMES_H_
#define TALVORIN_DATABASE_DATABASE_NAMES_H_

#include "text/text.h"

namespace talvorin {

// The three files of the database in a directory that is empty (the
// current one) or ends in a backslash, or in whatever a value of full
// length without one names.
struct DatabaseNames {
  Text table;
  Text number_index;
  Text name_index;
};

inline DatabaseNames database_names(const Text& directory) {
  return {directory + "CNAMES.DBF", directory + "CN_NUMB.FDX", directory + "CN_NAME.FDX"};
}

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_NAMES_H_
