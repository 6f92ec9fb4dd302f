#ifndef TALVORIN_DISPLAY_CONFERENCE_SELECTION_H_
#define TALVORIN_DISPLAY_CONFERENCE_SELECTION_H_

#include <cstdint>

#include "database/record_source.h"
#include "display/entry_format.h"
#include "display/screen_layout.h"
#include "text/text.h"

namespace talvorin {

// True when a caller with settings.max_sec may join a conference that needs
// req_sec.
bool is_listed(int16_t req_sec);

// Walks source from the first record in its order to the end and counts the
// listed conferences. Counted in 32 bits, so that 65,536 listed conferences
// do not wrap to 0. Leaves the source at its end.
uint32_t count_listed(RecordSource& source);

// Orders source by the index that sort_mode selects (for the table, its
// only index): the number index for "1", the name index otherwise.
void attach_order(const Text& sort_mode, RecordSource& source);

// Fills entries with the entries of the next listed conferences, at most
// kScreenSlots, from the current record of source on, as format makes them.
// The source is left after the last record looked at.
void fill_screen(ScreenEntries& entries, const EntryFormat& format, RecordSource& source);

// The number of screens for listed_count conferences: the last one holds the
// remainder, none when listed_count is a multiple of 36.
uint16_t screen_count_for(uint32_t listed_count);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_CONFERENCE_SELECTION_H_
