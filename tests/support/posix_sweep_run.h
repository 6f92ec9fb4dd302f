#ifndef TALVORIN_TESTS_SUPPORT_POSIX_SWEEP_RUN_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_SWEEP_RUN_H_

#include <functional>
#include <string>

#include "host/posix/posix_calls.h"
#include "support/board_snapshot.h"
#include "support/call_trace.h"
#include "support/faulty_dos_services.h"

namespace talvorin {

// What one in-process run of the whole program left.
struct SweepRun {
  int status = 0;
  std::string console;
  CallTrace trace;
  int open_handles = 0;  // handles the program left open
  int faults_fired = 0;
  BoardFiles files;  // the board directory afterwards
};

// Runs the program on the board in root (the current directory) with the
// given tail, over the host's real file services with a fault wrapper in
// front that arm() may set up; then takes a snapshot of root.
SweepRun run_on_board(const std::string& root, const std::string& tail,
                      const std::function<void(FaultyDosServices&)>& arm = nullptr,
                      PosixCalls calls = real_posix_calls());

// Runs run over the host's real services in a child process that kills
// itself (SIGKILL) when call k (from 1) is about to cross the services.
// True when the child was killed so.
bool run_killed_at(int k, const std::function<void(DosServices& dos)>& run);

// Makes call k of the good run (0-based, as in its trace) fail, once, or from
// there on with numbers.for_service for each service (version, today and
// map_drive keep working: they do not touch a disk).
struct FaultNumbers;
void arm_once(FaultyDosServices& faulty, std::size_t k, FileError error);
void arm_from(FaultyDosServices& faulty, const CallTrace& good, std::size_t k,
              const FaultNumbers& numbers);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_SWEEP_RUN_H_
