/*
 * Runs code in process over the real file services with a fault layer in front, and either records
 * what the run left or kills it at a chosen call. The trace of a good run gives the 0-based
 * indices that the arm functions turn into the fault layer's 1-based numbers.
 */
#include "support/posix_sweep_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <utility>

#include "driver/program.h"
#include "host/posix/posix_dos_services.h"
#include "support/arguments.h"
#include "support/call_trace.h"
#include "support/failure_model.h"
#include "support/string_console.h"

namespace talvorin {

SweepRun run_on_board(const std::string& root, const std::string& tail,
                      const std::function<void(FaultyDosServices&)>& arm, PosixCalls calls) {
  SweepRun run;
  {
    PosixDosServices host(std::move(calls));
    FaultyDosServices faulty(host);
    if (arm) arm(faulty);
    StringConsole console;
    CallTracer tracer(faulty, console);
    run.status = run_program(arguments_of(tail), faulty, console);
    run.console = console.output();
    run.trace = tracer.trace();
    run.open_handles = faulty.open_handles() + host.open_handle_count();
    run.faults_fired = faulty.faults_fired();
  }
  // The services are destroyed by now, so the snapshot shows what outlives them.
  run.files = take_snapshot(root);
  return run;
}

bool run_killed_at(int k, const std::function<void(DosServices& dos)>& run) {
  // fork copies unwritten stdio buffers; flushing first keeps the child from writing them again.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    PosixDosServices host;
    FaultyDosServices faulty(host);
    faulty.set_before_call([k](DosService, int call) {
      if (call == k) raise(SIGKILL);
    });
    run(faulty);
    // Reached when run makes fewer than k calls; the parent then returns false.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void arm_once(FaultyDosServices& faulty, std::size_t k, FileError error) {
  faulty.fail_any_once(static_cast<int>(k) + 1, error);
}

void arm_from(FaultyDosServices& faulty, const CallTrace& good, std::size_t k,
              const FaultNumbers& numbers) {
  // Calls of each service before call k: if good is A, B, B and k is 2, both counts are 1, so A
  // and B each fail from their second call.
  std::array<int, kDosServiceCount> before = {};
  for (std::size_t i = 0; i < k; ++i) ++before[static_cast<int>(good[i].service)];
  for (int s = 0; s < kDosServiceCount; ++s) {
    auto service = static_cast<DosService>(s);
    if (service == DosService::kVersion || service == DosService::kToday ||
        service == DosService::kMapDrive) {
      continue;
    }
    faulty.fail_from(service, before[s] + 1, numbers.for_service(service));
  }
}

}  // namespace talvorin
