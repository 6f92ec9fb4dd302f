/*
 * Decides which conferences the menu shows and cuts them into screens. count_listed and
 * fill_screen apply the same is_listed test, so the screen count agrees with what the fills put
 * out. Each fill goes on where the last one stopped, so the source is rewound once, before the
 * first.
 */
#include "display/conference_selection.h"

#include "config/settings.h"
#include "database/conference_table.h"
#include "display/entry_format.h"

namespace talvorin {

bool is_listed(int16_t req_sec) {
  return req_sec <= settings.max_sec;
}

namespace {

// req_sec as load_fields reads it.
int16_t level_of(const StoredRecord& record) {
  return static_cast<int16_t>(record.number(Field::req_sec));
}

}  // namespace

uint32_t count_listed(RecordSource& source) {
  uint32_t count = 0;
  source.go_top();
  source.walk([&](const StoredRecord& r) {
    if (is_listed(level_of(r))) ++count;
    return true;
  });
  return count;
}

void attach_order(const Text& sort_mode, RecordSource& source) {
  source.order_by(number_order(sort_mode) ? IndexKey::kConfNum : IndexKey::kConfName);
}

void fill_screen(ScreenEntries& entries, const EntryFormat& format, RecordSource& source) {
  entries.entry_count = 0;
  // The entry's fields are read only for a listed conference.
  source.walk([&](const StoredRecord& r) {
    // Returning false with the last slot taken ends the walk there, so the next record is left for
    // the next screen.
    if (is_listed(level_of(r))) format.format(r, entries.slots[entries.entry_count++]);
    return entries.entry_count < kScreenSlots;
  });
  // Slots past the last entry may still hold the previous screen's text.
  for (int i = entries.entry_count; i < kScreenSlots; ++i) entries.slots[i].clear();
}

uint16_t screen_count_for(uint32_t listed_count) {
  return static_cast<uint16_t>(listed_count / kScreenSlots + 1);
}

}  // namespace talvorin
