#ifndef TALVORIN_HOST_POSIX_POSIX_MADE_FILES_H_
#define TALVORIN_HOST_POSIX_POSIX_MADE_FILES_H_

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <string>
#include <vector>

namespace talvorin {

// The files that one set of DOS services made (create-new) and that still
// hold, under the names they were made by, what this process wrote: the
// temporaries of a run, until they are moved over the files they replace or
// removed. A run that a signal ends removes them on the way out
// (remove_made_files_on_signals), so that nothing it was making is left
// beside the board's files, whatever it was waiting for.
class MadeFiles {
 public:
  MadeFiles() = default;
  // No longer the files a signal removes, if it was.
  ~MadeFiles();
  MadeFiles(const MadeFiles&) = delete;
  MadeFiles& operator=(const MadeFiles&) = delete;

  // path was made by this process.
  void add(const std::string& path);
  // path holds no longer what it made: removed, moved away, or moved over.
  void forget(const std::string& path);

 private:
  friend void remove_made_files_on_signals(MadeFiles& files);

  // The handler: it reaches only the files of the services it was set up
  // for, which are the hosts' second global beside the view guard's table,
  // and only on the thread that changes their list (the one that set it
  // up), to which a signal met on another thread is passed.
  static void on_signal(int signal);
  static void end_by(int signal);
  static MadeFiles* removed_on_signals;
  static pthread_t changing_thread;

  // While the list changes the handler does not read it: a signal that
  // comes meanwhile ends the process once the change is made.
  void begin_change();
  void end_change();

  std::vector<std::string> paths_;
  volatile std::sig_atomic_t changing_ = 0;
  volatile std::sig_atomic_t pending_ = 0;
};

// The signals that end a run from outside: Ctrl-C, a stop (systemd, kill),
// the terminal gone.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// From now on each ending signal that the process does not ignore removes
// the files of files and then ends the process as the signal would have
// without it: killed by it, as a shell shows (130 for SIGINT, 143 for
// SIGTERM). For the program's own services, called on the thread that uses
// them: files must live until the process ends, or until it goes (which
// undoes this).
void remove_made_files_on_signals(MadeFiles& files);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_MADE_FILES_H_
