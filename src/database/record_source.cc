#include "database/record_source.h"

namespace talvorin {

namespace {

// A walk in name order jumps about the kept records: the one this many
// places on is asked for early, as the table's walks do.
constexpr uint32_t kPrefetchRecords = 16;

}  // namespace

void RecordSource::order_by(IndexKey key) {
  if (built_ == nullptr) {
    clear_indexes();
    attach_index(key == IndexKey::kConfNum ? number_index() : name_index());
    return;
  }
  order_ = key == IndexKey::kConfNum ? &built_->number_order : &built_->name_order;
  position_ = 0;
}

void RecordSource::go_top() {
  if (built_ == nullptr) {
    talvorin::go_top();
    return;
  }
  position_ = 0;
}

void RecordSource::walk(const StoredVisit& visit) {
  if (built_ == nullptr) {
    walk_stored_records(visit);
    return;
  }
  const KeptRecords& records = built_->records;
  const uint32_t size = order_->size();
  while (position_ < size) {
    if (position_ + kPrefetchRecords < size) {
      __builtin_prefetch(records.record(order_->record_at(position_ + kPrefetchRecords)));
    }
    const StoredRecord record(records.record(order_->record_at(position_)), KeptRecords::offsets());
    ++position_;
    if (!visit(record)) return;
  }
}

}  // namespace talvorin
