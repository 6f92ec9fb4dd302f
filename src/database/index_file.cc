#include "database/index_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "database/field_codec.h"
#include "text/bytes.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr uint8_t kSignature[8] = {'T', 'A', 'L', 'V', 'F', 'D', 'X', '1'};
// Entries are written in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

uint8_t key_type(IndexKey key) {
  return key == IndexKey::kConfNum ? 'N' : 'C';
}

std::array<uint8_t, kIndexHeadLength> index_head(IndexKey key, uint32_t count) {
  std::array<uint8_t, kIndexHeadLength> head{};
  std::memcpy(head.data(), kSignature, sizeof kSignature);
  head[8] = key_type(key);
  head[9] = key_width(key);
  store_le32(&head[12], count);
  return head;
}

// Sorts the entries (kEntry bytes each, the key's width bytes first) by
// key, equal keys in the order they come, which is record order: a
// least-significant-digit radix sort, one stable pass per key byte from
// the last to the first, a pass skipped where every entry has the same byte
// there. For 65,536 names a stable comparison sort made the full run take
// 16 percent more instructions (3,433 a conference against 2,952).
template <std::size_t kEntry>
void sort_entries(uint8_t* entries, std::size_t count, std::size_t width) {
  if (count < 2) return;
  const uint8_t* const end = entries + count * kEntry;
  // Every key byte's counts in one pass over the entries, not one a byte.
  std::vector<std::array<std::size_t, 256>> counts(width);
  for (const uint8_t* e = entries; e < end; e += kEntry) {
    for (std::size_t digit = 0; digit < width; ++digit) ++counts[digit][e[digit]];
  }
  std::vector<uint8_t, UnfilledAllocator<uint8_t>> other(count * kEntry);
  uint8_t* from = entries;
  uint8_t* to = other.data();
  for (std::size_t digit = width; digit-- > 0;) {
    std::array<std::size_t, 256>& starts = counts[digit];
    if (starts[entries[digit]] == count) continue;
    std::size_t start = 0;
    for (std::size_t& c : starts) start += std::exchange(c, start);
    for (const uint8_t* e = from; e < from + count * kEntry; e += kEntry) {
      std::memcpy(to + kEntry * starts[e[digit]]++, e, kEntry);
    }
    std::swap(from, to);
  }
  if (from != entries) std::memcpy(entries, from, count * kEntry);
}

// Bytes 0 to 7 from p as a number, the first byte highest: keys compare as
// these numbers do, a word at a time.
inline uint64_t load_high_first(const uint8_t* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// The order of the keys at a and b, as memcmp over the key's width gives
// it, in words: a build compares every key with the one before it, and
// attaching an index file every entry.
inline int compare_keys(IndexKey key, const uint8_t* a, const uint8_t* b) {
  if (key == IndexKey::kConfNum) {
    const int x = a[0] << 8 | a[1];
    const int y = b[0] << 8 | b[1];
    return (x > y) - (x < y);
  }
  static_assert(kMaxKeyWidth == 15);
  uint64_t x = load_high_first(a);
  uint64_t y = load_high_first(b);
  if (x == y) {
    // Bytes 7 to 14; byte 7 is equal now.
    x = load_high_first(a + 7);
    y = load_high_first(b + 7);
  }
  return (x > y) - (x < y);
}

// Closes the file also when writing it failed; a failure of its own raises.
template <typename Work>
void with_file(DatabaseFile& file, Work work) {
  try {
    work();
  } catch (const RunTimeError&) {
    file.close();
    throw;
  }
  if (FileError error = file.close()) raise_run_time_error(error);
}

}  // namespace

uint8_t key_width(IndexKey key) {
  return key == IndexKey::kConfNum ? 2 : kNameKeyStored + 1;
}

bool parse_index_head(const uint8_t* bytes, std::size_t size, IndexHead* head) {
  if (size < kIndexHeadLength || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
    return false;
  }
  for (IndexKey key : {IndexKey::kConfNum, IndexKey::kConfName}) {
    if (bytes[8] == key_type(key) && bytes[9] == key_width(key) && bytes[10] == 0 &&
        bytes[11] == 0) {
      *head = IndexHead{key, load_le32(bytes + 12)};
      return true;
    }
  }
  return false;
}

uint64_t index_file_length(const IndexHead& head) {
  return kIndexHeadLength + uint64_t{head.entries} * (key_width(head.key) + 4u);
}

IndexEntries::IndexEntries(IndexKey key)
    : key_(key), key_width_(key_width(key)), entry_size_(key_width_ + 4u) {}

uint32_t IndexEntries::position_of(uint32_t record) const {
  for (uint32_t p = 0; p < size(); ++p) {
    if (record_at(p) == record) return p;
  }
  return size();
}

bool IndexEntries::entry_before(uint32_t position, const IndexKeyBytes& key,
                                uint32_t record) const {
  int order = compare_keys(key_, entry(position), key.data());
  return order < 0 || (order == 0 && record_at(position) < record);
}

void IndexEntries::insert(const IndexKeyBytes& key, uint32_t record) {
  uint32_t low = 0;
  uint32_t high = size();
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    if (entry_before(middle, key, record)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  uint8_t bytes[kMaxKeyWidth + 4];
  std::memcpy(bytes, key.data(), key_width(key_));
  store_le32(bytes + key_width_, record);
  bytes_.insert(bytes_.begin() + low * entry_size_, bytes, bytes + entry_size_);
}

void IndexEntries::remove(uint32_t record) {
  uint32_t position = position_of(record);
  if (position == size()) return;
  auto first = bytes_.begin() + position * entry_size_;
  bytes_.erase(first, first + entry_size_);
}

RecordKeys::RecordKeys(IndexKey key, uint32_t record_count, const FieldOffsets& offsets)
    : offsets_(offsets), entries_(key) {
  entries_.bytes_.resize(std::size_t{record_count} * entries_.entry_size_);
}

void RecordKeys::add(const uint8_t* record) {
  const IndexKeyBytes key = record_key(entries_.key(), record, offsets_);
  const uint32_t number = ++added_;
  const std::size_t width = entries_.key_width_;
  if (number > 1 && compare_keys(entries_.key(), key.data(), last_.data()) < 0) in_order_ = false;
  last_ = key;
  const std::size_t at = std::size_t{number - 1} * entries_.entry_size_;
  if (at == entries_.bytes_.size()) entries_.bytes_.resize(2 * at + entries_.entry_size_);
  std::memcpy(&entries_.bytes_[at], key.data(), width);
  store_le32(&entries_.bytes_[at + width], number);
}

IndexEntries build_index_file(DosServices& dos, const Text& name, RecordKeys keys) {
  IndexEntries built = std::move(keys.entries_);
  built.bytes_.resize(std::size_t{keys.added_} * built.entry_size_);
  // A build appends the conferences in number order: that index is in order.
  if (!keys.in_order_) {
    const uint32_t count = built.size();
    if (built.key() == IndexKey::kConfNum) {
      sort_entries<2 + 4>(built.bytes_.data(), count, built.key_width_);
    } else {
      sort_entries<kMaxKeyWidth + 4>(built.bytes_.data(), count, built.key_width_);
    }
  }
  TextFile handle = 0;
  if (FileError error = dos.create(name.str(), kAttributeNormal, &handle))
    raise_run_time_error(error);
  DatabaseFile file(dos, handle);
  with_file(file, [&] { write_index_entries(file, built); });
  return built;
}

void write_index_entries(DatabaseFile& file, const IndexEntries& entries) {
  // In pieces of whole entries, each ended by the entry that brings it to
  // kWriteChunk bytes; the first begins with the head, the others are
  // written from where the entries lie.
  const std::size_t entry_size = entries.entry_size_;
  auto to_fill = [&](std::size_t filled) {
    return (kWriteChunk - filled + entry_size - 1) / entry_size;
  };
  const uint32_t count = entries.size();
  const uint8_t* bytes = entries.bytes_.data();
  auto head = index_head(entries.key(), count);
  std::size_t first = std::min<std::size_t>(count, to_fill(head.size()));
  std::vector<uint8_t> piece(head.begin(), head.end());
  piece.insert(piece.end(), bytes, bytes + first * entry_size);
  file.write_at(0, piece.data(), static_cast<uint32_t>(piece.size()));
  uint64_t at = piece.size();
  for (std::size_t i = first; i < count;) {
    std::size_t n = std::min<std::size_t>(count - i, to_fill(0));
    file.write_at(at, bytes + i * entry_size, static_cast<uint32_t>(n * entry_size));
    at += n * entry_size;
    i += n;
  }
}

namespace {

void check_head(DatabaseFile& file, IndexKey key, uint32_t record_count) {
  uint8_t bytes[kIndexHeadLength];
  const uint32_t got = file.read_at(0, bytes, sizeof bytes);
  IndexHead head;
  if (!parse_index_head(bytes, got, &head) || head.key != key || head.entries != record_count) {
    raise_run_time_error(kErrorIndexBad);
  }
  if (file.size() != index_file_length(head)) raise_run_time_error(kErrorIndexBad);
}

}  // namespace

IndexEntries read_index_file(DatabaseFile& file, IndexKey key, uint32_t record_count) {
  check_head(file, key, record_count);
  IndexEntries entries(key);
  entries.bytes_.resize(std::size_t{record_count} * entries.entry_size_);
  uint32_t length = static_cast<uint32_t>(entries.bytes_.size());
  if (file.read_at(kIndexHeadLength, entries.bytes_.data(), length) != length) {
    raise_run_time_error(kErrorIndexBad);
  }
  // Every record exactly once (a byte each: bits cost twice as much to
  // test), in key order: one pass over the entries.
  std::vector<uint8_t> listed(record_count + std::size_t{1});
  uint32_t previous = 0;
  for (uint32_t p = 0; p < record_count; ++p) {
    const uint32_t record = entries.record_at(p);
    if (record < 1 || record > record_count || listed[record]) raise_run_time_error(kErrorIndexBad);
    listed[record] = true;
    if (p == 0) {
      previous = record;
      continue;
    }
    int order = compare_keys(key, entries.entry(p - 1), entries.entry(p));
    if (order > 0 || (order == 0 && previous > record)) raise_run_time_error(kErrorIndexBad);
    previous = record;
  }
  return entries;
}

void check_keys(const IndexEntries& entries, const KeyOfRecord& key_of) {
  for (uint32_t p = 0; p < entries.size(); ++p) {
    if (!entries.key_is(p, key_of(entries.record_at(p)))) raise_run_time_error(kErrorIndexBad);
  }
}

}  // namespace talvorin
