#ifndef TALVORIN_TESTS_SUPPORT_SHARED_LOG_H_
#define TALVORIN_TESTS_SUPPORT_SHARED_LOG_H_

#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace talvorin {

// Whether log, both outputs of a run on one pipe or file after what it held
// before (before), has every console message and every note of the same run
// with its outputs apart on a line of its own, each output's lines in their
// order, and nothing else but empty lines.
testing::AssertionResult one_message_a_line(const std::string& log, const std::string& before,
                                            const ProgramRun& apart);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_SHARED_LOG_H_
