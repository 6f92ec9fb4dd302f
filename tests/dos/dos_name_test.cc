#include "dos/dos_name.h"

#include <gtest/gtest.h>

#include <utility>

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

TEST(DriveLetterOfTest, ALetterAndAColonAtTheStart) {
  // has_drive sees any colon second, which the hosts refuse as a drive when
  // no letter stands before it.
  const struct {
    const char* name;
    bool has_drive;
    char letter;
  } cases[] = {
      {"C:\\PCB\\CNFN", true, 'C'},
      {"d:cnfn", true, 'D'},
      {"z:", true, 'Z'},
      {"1:\\PCB", true, 0},
      {"@:", true, 0},
      {"C", false, 0},
      {"", false, 0},
      {":C", false, 0},
      {"\\PCB\\C:", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_drive(c.name), c.has_drive) << c.name;
    EXPECT_EQ(drive_letter_of(c.name), c.letter) << c.name;
  }
}

TEST(DosDeviceOfTest, DeviceNamesInAnyFolderWithAnyExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"NUL", "NUL"},
      {"con", "CON"},
      {"C:\\PCB\\GEN\\aux", "AUX"},
      {"PRN.TXT", "PRN"},
      {"gen/Com1", "COM1"},
      {"LPT9.BAK", "LPT9"},
      {"NUL .TXT", "NUL"},
      {"COM0", ""},
      {"LPT10", ""},
      {"NULL", ""},
      {"CONFIG.SYS", ""},
      {"C:\\NUL\\CNFN", ""},
      {"C:\\PCB\\CNFN", ""},
      {"", ""},
  };
  for (const auto& [name, device] : cases) EXPECT_EQ(dos_device_of(name), device) << name;
}

}  // namespace
}  // namespace talvorin
