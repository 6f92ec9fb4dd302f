#ifndef TALVORIN_DRIVER_PROGRAM_H_
#define TALVORIN_DRIVER_PROGRAM_H_

#include <string>
#include <vector>

#include "dos/console.h"
#include "dos/dos_services.h"
#include "dos/machine.h"
#include "driver/exit_status.h"
#include "text/text.h"

namespace talvorin {

// The whole run for the arguments the host gives the program, host options
// first. Gives the exit status: 0 after success; 1 after the usage text, a
// stage's failure or a run-time error report; 2 for an option that is
// none. Nothing in it ends the process.
int run_program(const std::vector<std::string>& arguments, DosServices& dos, Console& console);

// The DOS program's run for its command line (command_line.h), from fresh
// records: the banner, the stages in their order, the end. Gives the exit
// status. A RunTimeError of a stage ends here: its report is printed and
// explained, the table closed (program_end.h), and the status is 1; nothing
// is raised out of it. With if_changed, the run goes on after reading the
// configuration file and PCBOARD.DAT only when --if-changed finds something
// out of date, and again once it holds its folders (then with the rebuild,
// where the database is), and says nothing until then. Every run that ends
// "Done!" keeps the record of what it read and left (if_changed.h). What
// the stages say goes to the machine's console as notes, those of the
// account of the run among them (note.h), which --check reports.
int run_dos_program(Machine& machine, const std::vector<std::string>& words, bool if_changed);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_PROGRAM_H_
