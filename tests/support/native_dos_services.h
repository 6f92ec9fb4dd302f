#ifndef TALVORIN_TESTS_SUPPORT_NATIVE_DOS_SERVICES_H_
#define TALVORIN_TESTS_SUPPORT_NATIVE_DOS_SERVICES_H_

// The DOS services of the host the tests run on, for tests that work on real
// files whatever the host.
#ifdef _WIN32
#include "fileio/windows_dos_services.h"
#else
#include "fileio/posix_dos_services.h"
#endif

namespace talvorin {

#ifdef _WIN32
using NativeDosServices = WindowsDosServices;
#else
using NativeDosServices = PosixDosServices;
#endif

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_NATIVE_DOS_SERVICES_H_
