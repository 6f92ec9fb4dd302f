#include "database/index_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "database/field_codec.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr uint8_t kSignature[8] = {'T', 'A', 'L', 'V', 'F', 'D', 'X', '1'};
constexpr std::size_t kNameKeyStored = 14;
// Entries are written in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

uint8_t key_type(IndexKey key) {
  return key == IndexKey::conf_num ? 'N' : 'C';
}

uint32_t get32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, kIndexHeadLength> index_head(IndexKey key, uint32_t count) {
  std::array<uint8_t, kIndexHeadLength> head{};
  std::memcpy(head.data(), kSignature, sizeof kSignature);
  head[8] = key_type(key);
  head[9] = key_width(key);
  put32(&head[12], count);
  return head;
}

// Keys of 2 and 15 bytes, compared as their bytes but word by word: the
// sort and the check of an attached index compare keys a million times.
uint64_t big_endian_word(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

int compare_words(uint64_t x, uint64_t y) {
  return x < y ? -1 : x > y ? 1 : 0;
}

int compare_keys(const uint8_t* a, const uint8_t* b, std::size_t width) {
  if (width == 2) return compare_words(uint64_t{a[0]} << 8 | a[1], uint64_t{b[0]} << 8 | b[1]);
  if (width != kMaxKeyWidth) return std::memcmp(a, b, width);
  int order = compare_words(big_endian_word(a), big_endian_word(b));
  // Bytes 7 to 14; byte 7 is equal by now.
  return order != 0 ? order : compare_words(big_endian_word(a + 7), big_endian_word(b + 7));
}

using SortEntry = RecordKeys::Entry;

bool key_before(const SortEntry& a, const SortEntry& b) {
  return a.high < b.high || (a.high == b.high && a.low < b.low);
}

// The bytes of a word in memory order, the first most significant.
uint64_t big_endian(uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// a-z made A-Z in all eight bytes at once; every other byte stays.
uint64_t upper_case(uint64_t word) {
  constexpr uint64_t kEach = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kEach;
  uint64_t low7 = word & ~kHigh;
  // 80h where the low seven bits are 'a' or more, or more than 'z'.
  uint64_t from_a = low7 + (0x80 - 'a') * kEach;
  uint64_t past_z = low7 + (0x80 - 'z' - 1) * kEach;
  uint64_t lower = from_a & ~past_z & ~word & kHigh;
  return word - (lower >> 2);  // 80h >> 2 is the 20h between the cases
}

SortEntry number_entry(const uint8_t* field) {
  return {decode_number(field, field_def(Field::conf_num).width), 0, 0};
}

// Key bytes 0 to 7 in high, 7 to 14 in low: the name's 14 bytes, then a
// blank.
SortEntry name_entry(const uint8_t* name) {
  static_assert(kNameKeyStored == 14);
  uint64_t first = 0;
  uint64_t last = 0;
  std::memcpy(&first, name, 8);
  std::memcpy(&last, name + 6, 8);
  return {big_endian(upper_case(first)), big_endian(upper_case(last)) << 8 | ' ', 0};
}

// Sorts by key, equal keys in the order they come, which is record order:
// a least-significant-digit radix sort, one stable pass per key byte from
// the last to the first, a pass skipped where every entry has the same
// byte there. For 65,536 names it costs a fifth of a comparison sort.
void sort_entries(std::vector<SortEntry>& entries) {
  std::vector<SortEntry> other(entries.size());
  auto byte_of = [](const SortEntry& e, int digit) {
    // digits 0 to 7: low, least significant first; 8 to 15: high.
    uint64_t word = digit < 8 ? e.low : e.high;
    return static_cast<uint8_t>(word >> (8 * (digit % 8)));
  };
  // The bits in which some entry differs from the first.
  SortEntry differ{0, 0, 0};
  for (const SortEntry& e : entries) {
    differ.high |= e.high ^ entries.front().high;
    differ.low |= e.low ^ entries.front().low;
  }
  for (int digit = 0; digit < 16; ++digit) {
    // Digit 7, low's first byte, is key byte 7 again, which digit 8 sorts.
    if (digit == 7 || byte_of(differ, digit) == 0) continue;
    std::size_t count[256] = {};
    for (const SortEntry& e : entries) ++count[byte_of(e, digit)];
    std::size_t start = 0;
    for (std::size_t& c : count) start += std::exchange(c, start);
    for (const SortEntry& e : entries) other[count[byte_of(e, digit)]++] = e;
    entries.swap(other);
  }
}

// The key bytes back from the words: bytes 0 to 7 from high, 7 to 14 from low.
void put_key(const SortEntry& entry, std::size_t width, uint8_t* out) {
  if (width == 2) {
    out[0] = static_cast<uint8_t>(entry.high >> 8);
    out[1] = static_cast<uint8_t>(entry.high);
    return;
  }
  uint64_t high = big_endian(entry.high);
  uint64_t low = big_endian(entry.low);
  std::memcpy(out, &high, 8);
  std::memcpy(out + 7, &low, 8);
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
  if (DosError error = file.close()) raise_run_time_error(error);
}

}  // namespace

uint8_t key_width(IndexKey key) {
  return key == IndexKey::conf_num ? 2 : kNameKeyStored + 1;
}

IndexKeyBytes record_key(IndexKey key, const uint8_t* record, const FieldOffsets& offsets) {
  IndexKeyBytes bytes{};
  if (key == IndexKey::conf_num) {
    const uint8_t* field = record + offsets[static_cast<int>(Field::conf_num)];
    uint16_t number = decode_number(field, field_def(Field::conf_num).width);
    bytes[0] = static_cast<uint8_t>(number >> 8);
    bytes[1] = static_cast<uint8_t>(number);
    return bytes;
  }
  const uint8_t* name = record + offsets[static_cast<int>(Field::conf_name)];
  for (std::size_t i = 0; i < kNameKeyStored; ++i) {
    uint8_t c = name[i];
    bytes[i] = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  }
  bytes[kNameKeyStored] = ' ';
  return bytes;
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
  int order = compare_keys(entry(position), key.data(), key_width(key_));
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
  put32(bytes + key_width(key_), record);
  bytes_.insert(bytes_.begin() + low * entry_size_, bytes, bytes + entry_size_);
}

void IndexEntries::remove(uint32_t record) {
  uint32_t position = position_of(record);
  if (position == size()) return;
  auto first = bytes_.begin() + position * entry_size_;
  bytes_.erase(first, first + entry_size_);
}

RecordKeys::RecordKeys(IndexKey key, uint32_t record_count, const FieldOffsets& offsets)
    : key_(key), offsets_(offsets) {
  entries_.reserve(record_count);
}

void RecordKeys::add(const uint8_t* record) {
  SortEntry entry = key_ == IndexKey::conf_num
                        ? number_entry(record + offsets_[static_cast<int>(Field::conf_num)])
                        : name_entry(record + offsets_[static_cast<int>(Field::conf_name)]);
  entry.record = static_cast<uint32_t>(entries_.size() + 1);
  if (!entries_.empty() && key_before(entry, entries_.back())) in_order_ = false;
  entries_.push_back(entry);
}

IndexEntries build_index_file(DosServices& dos, const Text& name, RecordKeys keys) {
  std::vector<SortEntry>& sorted = keys.entries_;
  // A build appends the conferences in number order: that index is in order.
  if (!keys.in_order_) sort_entries(sorted);
  IndexEntries built(keys.key());
  std::size_t width = built.key_width_;
  built.bytes_.resize(sorted.size() * built.entry_size_);
  uint8_t* out = built.bytes_.data();
  for (const SortEntry& entry : sorted) {
    put_key(entry, width, out);
    put32(out + width, entry.record);
    out += built.entry_size_;
  }
  DosHandle handle = 0;
  if (DosError error = dos.create(name.str(), 0, &handle)) raise_run_time_error(error);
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
  uint8_t head[kIndexHeadLength];
  if (file.read_at(0, head, sizeof head) != sizeof head) raise_run_time_error(kErrorIndexBad);
  bool ours = std::memcmp(head, kSignature, sizeof kSignature) == 0 && head[8] == key_type(key) &&
              head[9] == key_width(key) && head[10] == 0 && head[11] == 0;
  if (!ours || get32(head + 12) != record_count) raise_run_time_error(kErrorIndexBad);
  uint64_t expected = kIndexHeadLength + uint64_t{record_count} * (key_width(key) + 4u);
  if (file.size() != expected) raise_run_time_error(kErrorIndexBad);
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
  const std::size_t width = key_width(key);
  uint32_t previous = 0;
  for (uint32_t p = 0; p < record_count; ++p) {
    const uint32_t record = entries.record_at(p);
    if (record < 1 || record > record_count || listed[record]) raise_run_time_error(kErrorIndexBad);
    listed[record] = true;
    if (p == 0) {
      previous = record;
      continue;
    }
    int order = compare_keys(entries.entry(p - 1), entries.entry(p), width);
    if (order > 0 || (order == 0 && previous > record)) raise_run_time_error(kErrorIndexBad);
    previous = record;
  }
  return entries;
}

bool IndexEntries::key_is(uint32_t position, const IndexKeyBytes& key) const {
  return compare_keys(entry(position), key.data(), key_width_) == 0;
}

void check_keys(const IndexEntries& entries, const KeyOfRecord& key_of) {
  for (uint32_t p = 0; p < entries.size(); ++p) {
    if (!entries.key_is(p, key_of(entries.record_at(p)))) raise_run_time_error(kErrorIndexBad);
  }
}

}  // namespace talvorin
