#include "host/posix/posix_made_files.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace talvorin {

MadeFiles* MadeFiles::removed_on_signals = nullptr;
pthread_t MadeFiles::changing_thread{};

MadeFiles::~MadeFiles() {
  if (removed_on_signals == this) removed_on_signals = nullptr;
}

void MadeFiles::begin_change() {
  changing_ = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void MadeFiles::end_change() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  changing_ = 0;
  if (pending_ != 0) end_by(pending_);
}

void MadeFiles::add(const std::string& path) {
  begin_change();
  paths_.push_back(path);
  end_change();
}

void MadeFiles::forget(const std::string& path) {
  begin_change();
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
  end_change();
}

// Only calls that are safe in a signal handler: unlink, sigaction, raise.
void MadeFiles::end_by(int signal) {
  if (const MadeFiles* files = removed_on_signals) {
    for (const std::string& path : files->paths_) ::unlink(path.c_str());
  }
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  sigaction(signal, &by_default, nullptr);
  // In the handler the signal is held until it returns, and then ends the
  // process.
  ::raise(signal);
}

void MadeFiles::on_signal(int signal) {
  MadeFiles* files = removed_on_signals;
  if (files != nullptr && pthread_equal(pthread_self(), changing_thread) == 0) {
    pthread_kill(changing_thread, signal);
    return;
  }
  if (files != nullptr && files->changing_ != 0) {
    files->pending_ = signal;
    return;
  }
  end_by(signal);
}

void remove_made_files_on_signals(MadeFiles& files) {
  MadeFiles::changing_thread = pthread_self();
  MadeFiles::removed_on_signals = &files;
  for (int signal : kEndingSignals) {
    struct sigaction previous {};
    // An ending signal the process was started to ignore (nohup, a
    // background job of a script) stays ignored.
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = MadeFiles::on_signal;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace talvorin
