#ifndef TALVORIN_DATABASE_RECORD_SOURCE_H_
#define TALVORIN_DATABASE_RECORD_SOURCE_H_

#include <cstdint>

#include "database/built_records.h"
#include "database/conference_table.h"

namespace talvorin {

// The records a display file is made from, walked in one of the two index
// orders: the open table through its controlling index, or the records a
// build of this run kept, in the order of an index file it wrote. Both hand
// the walk each record as the table holds its fields, so that the selection
// and the entries are made one way from either.
class RecordSource {
 public:
  // The open table, in its controlling order.
  RecordSource() = default;
  // A build's records, in number order.
  explicit RecordSource(const BuiltRecords& built) : built_(&built), order_(&built.number_order) {}

  // Makes key's index the order: for the table, its only attached index.
  void order_by(IndexKey key);
  // Back to the first record of the order.
  void go_top();
  // From the current record to the end of the order, as walk_stored_records
  // walks the table, until visit gives false.
  void walk(const StoredVisit& visit);

 private:
  const BuiltRecords* built_ = nullptr;
  const IndexEntries* order_ = nullptr;
  uint32_t position_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_RECORD_SOURCE_H_
