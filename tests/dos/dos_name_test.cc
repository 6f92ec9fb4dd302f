#include "dos/dos_name.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

TEST(DirectoryOfTest, UpToTheLastSeparator) {
  EXPECT_EQ(directory_of("C:\\PCB\\GEN\\CNFN"), "C:\\PCB\\GEN\\");
  EXPECT_EQ(directory_of("gen/cnfn"), "gen/");
  EXPECT_EQ(directory_of("C:CNFN"), "C:");
  EXPECT_EQ(directory_of("CNFN"), "");
  // A CONFDBF value of 65 characters gets no backslash: the table's name
  // then lies beside that folder, in the folder above it.
  EXPECT_EQ(directory_of("C:\\PCB\\TALVORINCNAMES.DBF"), "C:\\PCB\\");
}

}  // namespace
}  // namespace talvorin
