#ifndef TALVORIN_TESTS_SUPPORT_TABLE_STATE_H_
#define TALVORIN_TESTS_SUPPORT_TABLE_STATE_H_

#include "database/conference_table.h"
#include "text/run_time_error.h"

namespace talvorin {

// Whether the one conference table is open, from open_table to close_table:
// at_end changes nothing and, as every table operation, raises 261 when no
// table is open.
inline bool table_is_open() {
  try {
    at_end();
    return true;
  } catch (const RunTimeError& error) {
    if (error.number() == kErrorTableNotOpen) return false;
    throw;
  }
}

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_TABLE_STATE_H_
