/*
 * Runs the stages and the closing of the table under one handler, so an error from either is
 * reported, explained and turned into the failure status.
 */
#include "driver/program_end.h"

#include "driver/exit_status.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

void report(Console& console, const RunTimeError& error) {
  print_message(console, run_time_error_text(error.number()));
  print_message(console, "");
}

}  // namespace

int run_to_end(Console& console, const std::function<int()>& stages,
               const std::function<void()>& close_table,
               const std::function<void(const RunTimeError& error)>& explain) {
  try {
    int status = stages();
    close_table();
    return status;
  } catch (const RunTimeError& error) {
    report(console, error);
    explain(error);
  }
  // After an error of the closing itself, this is its second try.
  try {
    close_table();
  } catch (const RunTimeError&) {
    // The report is out already; one is enough.
  }
  return kFailureStatus;
}

}  // namespace talvorin
