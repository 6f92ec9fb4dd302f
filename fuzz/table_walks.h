#ifndef TALVORIN_FUZZ_TABLE_WALKS_H_
#define TALVORIN_FUZZ_TABLE_WALKS_H_

#include <cstddef>
#include <functional>

#include "database/conference_record.h"
#include "database/conference_table.h"
#include "dos/dos_services.h"

namespace talvorin::fuzz {

// Names the database files C:\CNAMES.DBF, C:\CN_NUMB.FDX and C:\CN_NAME.FDX
// and opens the table.
void open_scratch_table(DosServices& dos);

// Walks the open table in the order of index from go_top to at_end and hands
// visit each record with every field loaded; gives the number of records. A
// walk longer than step_limit aborts: it would never end.
std::size_t walk_in_order(IndexDef& index, std::size_t step_limit,
                          const std::function<void(const ConferenceRecord&)>& visit);

// The same walk made by walk_stored_records, every field read where the
// table holds it.
std::size_t walk_stored_in_one_call(IndexDef& index, std::size_t step_limit,
                                    const std::function<void(const ConferenceRecord&)>& visit);

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_TABLE_WALKS_H_
