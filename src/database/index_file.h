#ifndef TALVORIN_DATABASE_INDEX_FILE_H_
#define TALVORIN_DATABASE_INDEX_FILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "database/conference_table.h"
#include "database/database_file.h"
#include "database/dbf_header.h"
#include "database/field_codec.h"
#include "database/unfilled_allocator.h"
#include "dos/dos_services.h"
#include "text/bytes.h"
#include "text/text.h"

namespace talvorin {

// An index file is a 16-byte head followed by one entry per record of the
// table, sorted by key, equal keys by record number:
//   head:  0  8 bytes  signature "TALVFDX1"
//          8  1        key type: 'N' conf_num, 'C' conf_name
//          9  1        key width: 2 or 15
//         10  2        zero
//         12  4        number of entries (the table's record count), little-endian
//   entry: key (width bytes), then the record number (4 bytes, little-endian).
// The conf_num key is stored high byte first, so that every key orders as its
// bytes compare.
inline constexpr std::size_t kIndexHeadLength = 16;
inline constexpr std::size_t kMaxKeyWidth = 15;

using IndexKeyBytes = std::array<uint8_t, kMaxKeyWidth>;
// The key of record number n (from 1) of the open table.
using KeyOfRecord = std::function<IndexKeyBytes(uint32_t record)>;

uint8_t key_width(IndexKey key);

// What the head of an index file says.
struct IndexHead {
  IndexKey key = IndexKey::kConfNum;
  uint32_t entries = 0;
};
// Reads a head as build_index_file writes it from the size bytes at bytes;
// false for one that is short or not this program's.
bool parse_index_head(const uint8_t* bytes, std::size_t size, IndexHead* head);
// The length of the whole index file of that head.
uint64_t index_file_length(const IndexHead& head);

inline constexpr std::size_t kNameKeyStored = 14;

// The two keys, from a record's bytes: conf_num read as a number, stored
// high byte first so that keys compare as bytes; or conf_name as stored with
// a-z in capitals and one blank after it, its 14 bytes here as two words
// that overlap (bytes 0 to 7 and 6 to 13). Inline, and in words: a walk
// checks the key of every record it reaches, and upper-casing byte by byte
// cost the display run 110 instructions per conference more.
inline uint16_t number_key(const uint8_t* record, const FieldOffsets& offsets) {
  return decode_number(record + offsets[static_cast<int>(Field::conf_num)],
                       field_def(Field::conf_num).width);
}
struct NameKey {
  uint64_t head;
  uint64_t tail;
};
inline NameKey name_key(const uint8_t* record, const FieldOffsets& offsets) {
  static_assert(kNameKeyStored == 14);
  const uint8_t* name = record + offsets[static_cast<int>(Field::conf_name)];
  NameKey key{};
  std::memcpy(&key.head, name, 8);
  std::memcpy(&key.tail, name + 6, 8);
  return {upper_case_word(key.head), upper_case_word(key.tail)};
}

// The key as an index file stores it.
inline IndexKeyBytes record_key(IndexKey key, const uint8_t* record, const FieldOffsets& offsets) {
  IndexKeyBytes bytes{};
  if (key == IndexKey::kConfNum) {
    const uint16_t number = number_key(record, offsets);
    bytes[0] = static_cast<uint8_t>(number >> 8);
    bytes[1] = static_cast<uint8_t>(number);
    return bytes;
  }
  const NameKey name = name_key(record, offsets);
  std::memcpy(bytes.data(), &name.head, 8);
  std::memcpy(bytes.data() + 6, &name.tail, 8);
  bytes[kNameKeyStored] = ' ';
  return bytes;
}

class RecordKeys;

// The entries of one index in their order, kept as the file stores them.
class IndexEntries {
 public:
  explicit IndexEntries(IndexKey key);

  IndexKey key() const { return key_; }
  // Divided by the two sizes as constants: a walk asks at every step, and a
  // division by a variable costs tens of cycles.
  uint32_t size() const {
    constexpr std::size_t kNumberEntry = 2 + 4;
    constexpr std::size_t kNameEntry = kMaxKeyWidth + 4;
    std::size_t bytes = bytes_.size();
    return static_cast<uint32_t>(key_ == IndexKey::kConfNum ? bytes / kNumberEntry
                                                            : bytes / kNameEntry);
  }
  // Inline: every step of a walk in index order asks for it.
  uint32_t record_at(uint32_t position) const { return load_le32(entry(position) + key_width_); }
  // True when the entry at position is under key.
  bool key_is(uint32_t position, const IndexKeyBytes& key) const {
    return std::memcmp(entry(position), key.data(), key_width_) == 0;
  }
  // key_is(position, record_key(key(), record, offsets)), compared in the
  // words the key is made of.
  bool key_is_of(uint32_t position, const uint8_t* record, const FieldOffsets& offsets) const {
    const uint8_t* stored = entry(position);
    if (key_ == IndexKey::kConfNum) {
      const uint16_t number = number_key(record, offsets);
      return stored[0] == number >> 8 && stored[1] == (number & 0xFF);
    }
    const NameKey name = name_key(record, offsets);
    uint64_t head = 0;
    uint64_t tail = 0;
    std::memcpy(&head, stored, 8);
    std::memcpy(&tail, stored + 6, 8);
    return head == name.head && tail == name.tail && stored[kNameKeyStored] == ' ';
  }
  // The position of record's entry; size() when it has none.
  uint32_t position_of(uint32_t record) const;

  // Keeps the order: after the entries of lower or equal key.
  void insert(const IndexKeyBytes& key, uint32_t record);
  void remove(uint32_t record);

 private:
  friend class RecordKeys;
  friend IndexEntries read_index_file(DatabaseFile&, IndexKey, uint32_t);
  friend IndexEntries build_index_file(DosServices&, const Text&, RecordKeys);
  friend void write_index_entries(DatabaseFile&, const IndexEntries&);

  const uint8_t* entry(uint32_t position) const { return &bytes_[position * entry_size_]; }
  bool entry_before(uint32_t position, const IndexKeyBytes& key, uint32_t record) const;

  IndexKey key_;
  std::size_t key_width_;
  std::size_t entry_size_;
  std::vector<uint8_t, UnfilledAllocator<uint8_t>> bytes_;
};

// The keys of a table's records, taken from their stored bytes one record
// after another from the first, for build_index_file: kept as the entries
// of the file, each key with its record number, so that keys that come in
// order (the number index of a build) are the file's entries as they are,
// neither sorted nor copied.
class RecordKeys {
 public:
  RecordKeys(IndexKey key, uint32_t record_count, const FieldOffsets& offsets);

  IndexKey key() const { return entries_.key(); }
  // The key of the next record from its bytes, as record_key reads it.
  void add(const uint8_t* record);

 private:
  friend IndexEntries build_index_file(DosServices&, const Text&, RecordKeys);

  FieldOffsets offsets_;
  IndexEntries entries_;  // in record order, room for more after added_
  uint32_t added_ = 0;
  IndexKeyBytes last_{};  // the key added last
  bool in_order_ = true;  // the keys came in key order
};

// Creates the index file name (an existing one is replaced) with an entry
// for each of the keys, sorted once unless they came in order, and gives
// the entries as the file holds them. A DOS failure raises its number.
IndexEntries build_index_file(DosServices& dos, const Text& name, RecordKeys keys);

// Reads an attached index file and checks it from its own bytes: a short or
// foreign head, an entry count other than record_count, or entries that are
// not every record once in key order raise 282. Whether each entry's key is
// its record's is checked against the table: check_keys, or entry by entry.
IndexEntries read_index_file(DatabaseFile& file, IndexKey key, uint32_t record_count);

// Raises 282 unless every entry is under the key of its record.
void check_keys(const IndexEntries& entries, const KeyOfRecord& key_of);

// Writes head and entries over the file, after records were changed.
void write_index_entries(DatabaseFile& file, const IndexEntries& entries);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_INDEX_FILE_H_
