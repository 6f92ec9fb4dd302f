#ifndef TALVORIN_DRIVER_EXIT_STATUS_H_
#define TALVORIN_DRIVER_EXIT_STATUS_H_

namespace talvorin {

// The program's exit statuses. A DOS program ends with 0 whatever happened;
// on a host, batch files, cron jobs and set -e scripts must tell a failure
// from success.
inline constexpr int kSuccessStatus = 0;
// After the usage text, a stage's failure or a run-time error report.
inline constexpr int kFailureStatus = 1;
// A mistake in the host options, as GNU tools end on one.
inline constexpr int kUsageErrorStatus = 2;

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_EXIT_STATUS_H_
