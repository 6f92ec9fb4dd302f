/*
 * Checks that error number 297 is zero-padded to six digits.
 */
#include <gtest/gtest.h>

#include "text/run_time_error.h"

namespace talvorin {
namespace {

TEST(RunTimeErrorTextTest, SixDigits) {
  EXPECT_EQ(run_time_error_text(297).str(), "Runtime: Error #000297");
}

}  // namespace
}  // namespace talvorin
