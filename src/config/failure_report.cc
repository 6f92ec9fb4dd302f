/*
 * Prints the message about a failed file operation and then its explanation, both made from the
 * same name and error number.
 */
#include "config/failure_report.h"

#include "dos/console.h"
#include "dos/failure_explanation.h"
#include "dos/file_error_text.h"

namespace talvorin {

void report_file_error(Machine& machine, const char* operation, const Text& name, FileError error,
                       const NameOrigin& origin, const Text& other) {
  print_message(machine.console, file_error_text(operation, name, error));
  explain_file_error(machine, name.view(), error, origin, other.view());
}

}  // namespace talvorin
