#ifndef TALVORIN_DRIVER_PROGRAM_END_H_
#define TALVORIN_DRIVER_PROGRAM_END_H_

#include <cstdint>
#include <functional>

#include "dos/console.h"
#include "text/run_time_error.h"

namespace talvorin {

// Runs stages and gives their exit status. A RunTimeError out of them is
// reported ("Runtime: Error #nnnnnn", then an empty line), explain is given
// it, and the status is 1. close_table runs on every ending; when it fails
// while a report is being handled, nothing more is printed.
int run_to_end(Console& console, const std::function<int()>& stages,
               const std::function<void()>& close_table,
               const std::function<void(const RunTimeError& error)>& explain);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_PROGRAM_END_H_
