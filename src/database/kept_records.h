#ifndef TALVORIN_DATABASE_KEPT_RECORDS_H_
#define TALVORIN_DATABASE_KEPT_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/conference_record.h"
#include "database/dbf_header.h"
#include "database/unfilled_allocator.h"

namespace talvorin {

// What a build keeps of every record it appends: the fields the index keys
// and the display file read (conf_num, conf_name, pub_conf, echo_mail,
// req_sec, dir_lst), their bytes as the table stores them, in a small record
// of their own (kKeptLength bytes, at offsets()). So both index files and
// the display file of a /B run are made from the records as they were
// written, without reading the table back: 57 bytes a conference, 3.6 MiB
// at 65,536. The other fields lie nowhere in a kept record; offsets() gives
// them the place of conf_num.
class KeptRecords {
 public:
  static constexpr std::size_t kKeptLength = 5 + 14 + 1 + 1 + 3 + 33;

  // Where the kept fields lie in a kept record.
  static const FieldOffsets& offsets();

  void reserve(uint32_t count) { bytes_.reserve(std::size_t{count} * kKeptLength); }
  // Keeps the fields of a table record whose fields lie at table_offsets.
  void keep(const uint8_t* record, const FieldOffsets& table_offsets);

  uint32_t size() const { return static_cast<uint32_t>(bytes_.size() / kKeptLength); }
  // Record number n, from 1, as kept.
  const uint8_t* record(uint32_t n) const { return &bytes_[(n - 1) * kKeptLength]; }

 private:
  std::vector<uint8_t, UnfilledAllocator<uint8_t>> bytes_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_KEPT_RECORDS_H_
