/*
 * Checks that file_stem drops the blanks around a path and everything from the first dot of its
 * last component, and returns no more than 64 characters.
 */
#include "display/file_stem.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

TEST(FileStemTest, CutsTheExtensionOfTheLastComponentOnly) {
  struct Case {
    const char* name;
    const char* stem;
  };
  // A dot in a folder name must survive, so PCB.145 stays whole, while CNFN.OLD.TXT loses both of
  // its endings.
  const Case cases[] = {
      {"C:\\PCB\\CNFN.TXT", "C:\\PCB\\CNFN"},
      {"CNFN", "CNFN"},
      {"CNFN.", "CNFN"},
      {"CNFN.OLD.TXT", "CNFN"},
      {"C:\\PCB.145\\CNFN", "C:\\PCB.145\\CNFN"},
      {"C:\\PCB.145\\CNFN.TXT", "C:\\PCB.145\\CNFN"},
      {"..\\GEN\\CNFN", "..\\GEN\\CNFN"},
      {"../gen.d/cnfn", "../gen.d/cnfn"},
      {"../gen.d/cnfn.x", "../gen.d/cnfn"},
      {"C:CNFN.TXT", "C:CNFN"},
      {"  C:\\PCB\\CNFN  ", "C:\\PCB\\CNFN"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_stem(c.name).str(), c.stem) << c.name;
  }
}

TEST(FileStemTest, AtMost64Characters) {
  Text long_name(std::string(70, 'A'));
  EXPECT_EQ(file_stem(long_name).length(), 64u);
  // Here the dot stands at index 70, already past the limit.
  Text long_with_extension(std::string(70, 'A') + ".TXT");
  EXPECT_EQ(file_stem(long_with_extension).length(), 64u);
}

}  // namespace
}  // namespace talvorin
