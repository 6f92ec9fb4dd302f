#include "host/posix/posix_view_guard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace talvorin {

namespace {

// The program maps one table at a time; a few more leave room for tests.
constexpr std::size_t kGuardedViews = 8;

struct GuardedView {
  std::atomic<std::uintptr_t> start{0};  // 0: a free place
  std::atomic<std::uintptr_t> end{0};    // at a page boundary
  volatile std::sig_atomic_t cut = 0;
};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);

// Process-wide, as the handler reaches nothing else.
GuardedView guarded[kGuardedViews];
struct sigaction previous_action {};
std::uintptr_t page_size = 0;
bool installed = false;
std::once_flag install_once;

// The action that was there before ours.
void pass_on(int signal, siginfo_t* info, void* context) {
  if ((previous_action.sa_flags & SA_SIGINFO) != 0) {
    previous_action.sa_sigaction(signal, info, context);
    return;
  }
  if (previous_action.sa_handler != SIG_DFL && previous_action.sa_handler != SIG_IGN) {
    previous_action.sa_handler(signal);
    return;
  }
  const bool sent = info->si_code <= 0;  // by kill or raise, not by a fault
  if (sent && previous_action.sa_handler == SIG_IGN) return;
  // The default action: a fault happens again on return, and a SIGBUS that
  // was sent is raised again, to end the process as it would have.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGBUS, &default_action, nullptr);
  if (sent) raise(signal);
}

// Zeros over the rest of the view that holds address; false for an address
// in no guarded view.
bool cover_with_zeros(std::uintptr_t address) {
  for (GuardedView& view : guarded) {
    const std::uintptr_t start = view.start.load();
    const std::uintptr_t end = view.end.load();
    if (start == 0 || address < start || address >= end) continue;
    const std::uintptr_t page = address & ~(page_size - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) return false;
    view.cut = 1;
    return true;
  }
  return false;
}

void on_sigbus(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  // BUS_ADRERR: a page the file no longer holds.
  const bool covered = info->si_code == BUS_ADRERR &&
                       cover_with_zeros(reinterpret_cast<std::uintptr_t>(info->si_addr));
  errno = saved_errno;
  if (!covered) pass_on(signal, info, context);
}

void install() {
  page_size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = on_sigbus;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  installed = page_size > 0 && sigaction(SIGBUS, &action, &previous_action) == 0;
}

}  // namespace

const volatile std::sig_atomic_t* guard_view(const void* data, std::size_t length) {
  std::call_once(install_once, install);
  if (!installed || data == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = start + (length + page_size - 1) / page_size * page_size;
  for (GuardedView& view : guarded) {
    std::uintptr_t free = 0;
    if (!view.start.compare_exchange_strong(free, start)) continue;
    // Until end is set the handler passes the view by.
    view.cut = 0;
    view.end.store(end);
    return &view.cut;
  }
  return nullptr;
}

void end_guard(const void* data) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  for (GuardedView& view : guarded) {
    if (start == 0 || view.start.load() != start) continue;
    view.end.store(0);
    view.start.store(0);
    return;
  }
}

}  // namespace talvorin
