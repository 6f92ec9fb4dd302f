#include "display/conference_selection.h"

#include "config/settings.h"
#include "database/conference_table.h"
#include "display/entry_format.h"

namespace talvorin {

bool is_listed(int16_t req_sec) {
  return req_sec <= settings.max_sec;
}

uint32_t count_listed() {
  uint32_t count = 0;
  ConferenceRecord record;
  go_top();
  walk_records(record, {Field::req_sec}, [&](const ConferenceRecord& r) {
    if (is_listed(r.req_sec)) ++count;
    return true;
  });
  return count;
}

void attach_order(const Text& sort_mode) {
  clear_indexes();
  attach_index(number_order(sort_mode) ? number_index() : name_index());
}

void fill_screen(ScreenEntries& entries, const EntryFormat& format) {
  entries.entry_count = 0;
  // The fields of an entry with the level, in one reading of the record:
  // all but a few conferences are listed.
  ConferenceRecord record;
  walk_records(record,
               {Field::req_sec, Field::conf_num, Field::conf_name, Field::echo_mail,
                Field::pub_conf, Field::dir_lst},
               [&](const ConferenceRecord& r) {
                 if (is_listed(r.req_sec)) format.format(r, entries.slots[entries.entry_count++]);
                 return entries.entry_count < kScreenSlots;
               });
  for (int i = entries.entry_count; i < kScreenSlots; ++i) entries.slots[i].clear();
}

uint16_t screen_count_for(uint32_t listed_count) {
  return static_cast<uint16_t>(listed_count / kScreenSlots + 1);
}

}  // namespace talvorin
