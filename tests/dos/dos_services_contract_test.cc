// What every DOS services implementation promises, held against each: the
// host the tests are built for (a temporary folder as drive C:) and the
// files in memory that the stages' tests run on. What one host does beyond
// this stays in that host's own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/text_file.h"
#include "support/contract_hosts.h"

namespace talvorin {
namespace {

// A mode byte joins what the handle itself may do with what it refuses to others while it is open,
// so each name below gives the access first and the sharing mode second.
constexpr uint8_t kReadDenyNone = open_mode(kReadOnly, kDenyNone);
constexpr uint8_t kReadDenyWrite = open_mode(kReadOnly, kDenyWrite);
constexpr uint8_t kReadDenyRead = open_mode(kReadOnly, kDenyRead);
constexpr uint8_t kWriteDenyNone = open_mode(kWriteOnly, kDenyNone);
constexpr uint8_t kReadWriteDenyNone = open_mode(kReadWrite, kDenyNone);
constexpr uint8_t kReadWriteDenyAll = open_mode(kReadWrite, kDenyAll);
constexpr uint8_t kReadCompatibility = open_mode(kReadOnly, kCompatibility);
constexpr uint8_t kReadWriteCompatibility = open_mode(kReadWrite, kCompatibility);

// 2010-06-15 10:20:30, as DOS packs it.
constexpr DosFileTime kStamp{10 << 11 | 20 << 5 | 15, 30 << 9 | 6 << 5 | 15};

// Skips the test on a host that does not keep the promise, saying why.
#define SKIP_UNLESS_KEPT(promise) \
  if (const char* why = TypeParam::kLacks.promise) GTEST_SKIP() << why

// GoogleTest builds a fresh fixture for each test and each host type, so no test sees files or
// handles of another. Because the fixture is a template, the tests have to reach its members
// through this->.
template <typename Host>
class DosServicesContract : public ::testing::Test {
 protected:
  DosServices& dos() { return host_.dos(); }

  // Opens a file that the test needs to be there. The check is an EXPECT because the ASSERT macros
  // return without a value and so cannot stand in a function that returns one; the test goes on
  // after a failure here.
  TextFile open(std::string_view file, uint8_t mode) {
    TextFile handle = 0;
    EXPECT_EQ(dos().open(dos_name(file), mode, &handle), kDosOk) << file;
    return handle;
  }
  // The error of an open, the handle closed again when there is none.
  FileError open_error(std::string_view file, uint8_t mode, DosServices* dos = nullptr) {
    // The parameter hides the member function of the same name, hence this->. Null stands for the
    // host's own services; the sharing tests pass those of a second program instead.
    if (dos == nullptr) dos = &this->dos();
    // Starting from a number other than 0 lets the check below show that a failed open really set
    // the handle to 0 and did not just leave it alone.
    TextFile handle = 99;
    const FileError error = dos->open(dos_name(file), mode, &handle);
    if (error == kDosOk) {
      dos->close(handle);
    } else {
      EXPECT_EQ(handle, 0) << file;
    }
    return error;
  }
  TextFile create(std::string_view file, uint8_t attribute = 0) {
    TextFile handle = 0;
    EXPECT_EQ(dos().create(dos_name(file), attribute, &handle), kDosOk) << file;
    return handle;
  }
  // Returns nothing so that ASSERT can be used. A failed ASSERT leaves only this helper, not the
  // test that called it. A short write counts as a failure as well as an error code does.
  void write(TextFile handle, std::string_view bytes) {
    uint32_t done = 0;
    ASSERT_EQ(dos().write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done),
              kDosOk);
    ASSERT_EQ(done, bytes.size());
  }
  std::string read(TextFile handle, uint32_t count) {
    // The buffer is made at full size and then cut to what came. At the end of the file the string
    // is therefore shorter than asked for, and past it empty, which is what the reading loops stop
    // on.
    std::string bytes(count, '\0');
    uint32_t done = 0;
    EXPECT_EQ(dos().read(handle, bytes.data(), count, &done), kDosOk);
    bytes.resize(done);
    return bytes;
  }
  // Returns the position counted from the start of the file, whatever origin the offset was
  // counted from, so seeking 0 from the end gives the file's length.
  uint32_t seek(TextFile handle, uint8_t origin, int32_t offset) {
    uint32_t position = 0;
    EXPECT_EQ(dos().seek(handle, origin, offset, &position), kDosOk);
    return position;
  }
  // A file made through the services, closed again.
  void make(std::string_view file, std::string_view bytes, uint8_t attribute = 0) {
    TextFile handle = 0;
    // create_new and not create: a file of that name left from an earlier step fails the test here
    // instead of being cut. With the read-only attribute the bytes can still be written, since
    // this is the handle that made the file.
    ASSERT_EQ(dos().create_new(dos_name(file), attribute, &handle), kDosOk) << file;
    write(handle, bytes);
    ASSERT_EQ(dos().close(handle), kDosOk);
  }
  // The bytes that a DOS name opens, or its error as "#n".
  std::string contents(std::string_view name) {
    TextFile handle = 0;
    const FileError error = dos().open(name, kReadDenyNone, &handle);
    // Giving the error back as text lets a test compare against the expected bytes in one step; a
    // failure then prints the error number where the contents should be.
    if (error != kDosOk) return std::string(1, '#').append(std::to_string(error));
    std::string bytes;
    // Reads until a piece comes back empty, so a file longer than 4096 bytes is returned whole.
    for (std::string part; !(part = read(handle, 4096)).empty();) bytes += part;
    dos().close(handle);
    return bytes;
  }
  FileIdentity identity(std::string_view name) {
    FileIdentity found;
    EXPECT_EQ(dos().identify(name, &found), kDosOk) << name;
    return found;
  }

  // Owns the files and the services of one test. The reference that dos() returns leads into it
  // and must not outlive the fixture.
  Host host_;
};

using Hosts = ::testing::Types<NativeHost, MemoryHost>;
// Compiles and runs each test below once for each host in the list. A host added there is held to
// the whole contract, apart from promises its kLacks gives a reason for skipping.
TYPED_TEST_SUITE(DosServicesContract, Hosts);

TYPED_TEST(DosServicesContract, CreateNewKeepsAnExistingFileCreateCutsItToNothing) {
  this->host_.put("cnfn", "old text");
  TextFile handle = 99;
  // Both spellings must meet the file put there in small letters. A service that compared names by
  // exact case would make a second file for the first of them.
  for (const char* name : {"C:\\CNFN", "C:\\cnfn"}) {
    EXPECT_EQ(this->dos().create_new(name, 0, &handle), kDosFileExists) << name;
    EXPECT_EQ(handle, 0);
  }
  EXPECT_EQ(this->host_.bytes("cnfn"), "old text");
  handle = this->create("CNFN");
  // The length is asked before anything is written, so the 0 shows that create itself emptied the
  // file.
  EXPECT_EQ(this->seek(handle, kSeekEnd, 0), 0u);
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  EXPECT_EQ(this->host_.bytes("cnfn"), "");
  this->make("NEW", "new");
  EXPECT_EQ(this->host_.bytes("NEW"), "new");
}

// A file made read-only is written through the handle that made it, and
// then refuses every change and lets itself be read.
TYPED_TEST(DosServicesContract, ReadOnlyFilesRefuseChangeAndAllowReading) {
  this->make("RO", "data", kAttributeReadOnly);
  this->host_.put("OTHER", "x");
  EXPECT_EQ(this->open_error("RO", kWriteDenyNone), kDosAccessDenied);
  EXPECT_EQ(this->open_error("RO", kReadWriteDenyAll), kDosAccessDenied);
  // create would cut the file to nothing, so it has to be refused as a change, like opening for
  // writing.
  TextFile handle = 99;
  EXPECT_EQ(this->dos().create(dos_name("RO"), 0, &handle), kDosAccessDenied);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(this->dos().remove(dos_name("RO")), kDosAccessDenied);
  // Here the read-only file is the target. The source must survive the refusal too, which the
  // check of OTHER below shows.
  EXPECT_EQ(this->dos().replace(dos_name("OTHER"), dos_name("RO")), kDosAccessDenied);
  EXPECT_EQ(this->host_.bytes("RO"), "data");
  EXPECT_EQ(this->host_.bytes("OTHER"), "x");
  uint8_t attributes = 0;
  ASSERT_EQ(this->dos().get_attributes(dos_name("RO"), &attributes), kDosOk);
  // Only the read-only bit is compared, so a host may report other attribute bits beside it.
  EXPECT_EQ(attributes & kAttributeReadOnly, kAttributeReadOnly);
  // An attribute of 0 still finds a read-only file. A search has to ask for folders by their
  // attribute, but not for read-only files.
  EXPECT_EQ(this->dos().find_first(dos_name("RO"), 0), kDosOk);
  EXPECT_EQ(this->contents(dos_name("RO")), "data");
}

TYPED_TEST(DosServicesContract, AnyCaseAndEitherSeparatorFindTheFile) {
  this->host_.make_folder("pcb/main");
  this->host_.put("pcb/main/cnames.@@@", "data");
  // Taken once by the name in small letters; each spelling in the loop must then give this same
  // identity, not merely a file with equal contents.
  const FileIdentity file = this->identity("C:\\pcb\\main\\cnames.@@@");
  for (const char* name :
       {"C:\\PCB\\MAIN\\CNAMES.@@@", "C:/pcb/main/cnames.@@@", "c:\\Pcb/MAIN\\CNames.@@@"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(this->contents(name), "data");
    EXPECT_EQ(this->dos().find_first(name, 0), kDosOk);
    EXPECT_TRUE(this->identity(name) == file);
  }
}

// A name in another case is the file there is: written in its own name,
// and a file moved onto it takes that name, so no two names differ in case
// alone.
TYPED_TEST(DosServicesContract, ANameInAnotherCaseIsTheFileThereIs) {
  this->make("New.Txt", "new");
  EXPECT_EQ(this->host_.names(), std::vector<std::string>{"New.Txt"});
  // create opens the file there is and empties it, and the name it was made with stays New.Txt
  // although the call spelled it in capitals.
  TextFile handle = this->create("NEW.TXT");
  this->write(handle, "replaced");
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  EXPECT_EQ(this->host_.names(), std::vector<std::string>{"New.Txt"});
  EXPECT_EQ(this->host_.bytes("New.Txt"), "replaced");

  this->host_.put("cnfn.tmp", "menu");
  this->host_.put("cnfn", "old menu");
  // Both names are given in capitals while the files have small letters. The moved file ends up as
  // cnfn, the spelling of the file it replaced, and neither CNFN nor cnfn.tmp is left.
  ASSERT_EQ(this->dos().replace("C:\\CNFN.TMP", "C:\\CNFN"), kDosOk);
  EXPECT_EQ(this->host_.names(), (std::vector<std::string>{"New.Txt", "cnfn"}));
  EXPECT_EQ(this->host_.bytes("cnfn"), "menu");
}

// An empty name must not be taken for the current folder or the root: each service answers that
// the file is not found, and the empty listing at the end shows that neither create call made
// anything.
TYPED_TEST(DosServicesContract, AnEmptyNameIsNoFile) {
  TextFile handle = 99;
  EXPECT_EQ(this->dos().open("", kReadDenyNone, &handle), kDosFileNotFound);
  EXPECT_EQ(this->dos().create("", 0, &handle), kDosFileNotFound);
  EXPECT_EQ(this->dos().create_new("", 0, &handle), kDosFileNotFound);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(this->dos().remove(""), kDosFileNotFound);
  uint8_t attributes = 0;
  EXPECT_EQ(this->dos().get_attributes("", &attributes), kDosFileNotFound);
  EXPECT_EQ(this->dos().find_first("", 0), kDosFileNotFound);
  std::string true_name;
  EXPECT_EQ(this->dos().true_name("", &true_name), kDosFileNotFound);
  EXPECT_EQ(this->host_.names(), std::vector<std::string>{});
}

TYPED_TEST(DosServicesContract, ReplaceMovesAFileOverAnotherRemoveDeletesIt) {
  this->host_.put("cnfn.new", "new");
  this->host_.put("cnfn", "old");
  // A missing source is reported before the target is touched; the next call still finds CNFN
  // there to replace.
  EXPECT_EQ(this->dos().replace(dos_name("MISSING"), dos_name("CNFN")), kDosFileNotFound);
  ASSERT_EQ(this->dos().replace(dos_name("CNFN.NEW"), dos_name("CNFN")), kDosOk);
  EXPECT_EQ(this->host_.names(), std::vector<std::string>{"cnfn"});
  EXPECT_EQ(this->host_.bytes("cnfn"), "new");
  // With no file at the target, replace is a plain renaming, and the file takes the name as the
  // call spelled it.
  ASSERT_EQ(this->dos().replace(dos_name("CNFN"), dos_name("MENU")), kDosOk);
  EXPECT_EQ(this->host_.names(), std::vector<std::string>{"MENU"});
  EXPECT_EQ(this->dos().remove(dos_name("MENU")), kDosOk);
  // The second removal of the same name must fail, which shows that the first one took effect at
  // once.
  EXPECT_EQ(this->dos().remove(dos_name("MENU")), kDosFileNotFound);
  EXPECT_EQ(this->host_.names(), std::vector<std::string>{});
}

// A missing folder, one below it or a file where a folder should be: 3
// from every service that takes a name, and nothing made.
TYPED_TEST(DosServicesContract, AMissingFolderAtAnyLevelGivesThree) {
  // The macro looks up this promise in the host type's kLacks. A null entry means it is kept and
  // the test goes on; otherwise the entry is the reason printed, and the test ends here as
  // skipped.
  SKIP_UNLESS_KEPT(folders);
  this->host_.make_folder("sub");
  this->host_.put("file", "x");
  this->host_.put("sub/file", "x");
  using Call = std::function<FileError(DosServices&, const std::string&)>;
  // Each service has its own parameters, so small functions bring them to one signature and the
  // same bad names can be run through them all. A new service that takes a name needs only another
  // row here.
  const struct {
    const char* service;
    Call call;
  } calls[] = {
      {"open",
       [](DosServices& dos, const std::string& name) {
         TextFile handle = 0;
         return dos.open(name, kReadDenyNone, &handle);
       }},
      {"create",
       [](DosServices& dos, const std::string& name) {
         TextFile handle = 0;
         return dos.create(name, 0, &handle);
       }},
      {"create_new",
       [](DosServices& dos, const std::string& name) {
         TextFile handle = 0;
         return dos.create_new(name, 0, &handle);
       }},
      {"remove", [](DosServices& dos, const std::string& name) { return dos.remove(name); }},
      {"replace from",
       [](DosServices& dos, const std::string& name) { return dos.replace(name, "C:\\MOVED"); }},
      {"replace to",
       [](DosServices& dos, const std::string& name) { return dos.replace("C:\\FILE", name); }},
      {"find_first",
       [](DosServices& dos, const std::string& name) { return dos.find_first(name, 0); }},
      {"find_files",
       [](DosServices& dos, const std::string& name) {
         // The pattern is put below the name, which makes the name itself a folder to search:
         // C:\NODIR\FILE becomes C:\NODIR\FILE\*.
         std::vector<std::string> names;
         return dos.find_files(name + "\\*", &names);
       }},
      {"get_attributes",
       [](DosServices& dos, const std::string& name) {
         uint8_t attributes = 0;
         return dos.get_attributes(name, &attributes);
       }},
      {"identify",
       [](DosServices& dos, const std::string& name) {
         FileIdentity identity;
         return dos.identify(name, &identity);
       }},
      {"lock_directory",
       [](DosServices& dos, const std::string& name) {
         TextFile handle = 0;
         return dos.lock_directory(name, &handle);
       }},
  };
  for (const auto& c : calls) {
    // In turn: a folder missing from the root, one missing inside a folder that is there, and a
    // file used as a folder. In the replace to row the source C:\FILE does exist, so the error can
    // only come from the target name.
    for (const char* name : {"C:\\NODIR\\FILE", "C:\\SUB\\NODIR\\FILE", "C:\\FILE\\INSIDE"}) {
      EXPECT_EQ(c.call(this->dos(), name), kDosPathNotFound) << c.service << " " << name;
    }
  }
  // No MOVED, NODIR or INSIDE may have appeared, and FILE must still be in its place after serving
  // as the source of the refused moves.
  EXPECT_EQ(this->host_.names(), (std::vector<std::string>{"file", "sub"}));
  EXPECT_EQ(this->host_.names("sub"), std::vector<std::string>{"file"});
}

// A folder is no file: neither opened, nor removed, nor found as one.
TYPED_TEST(DosServicesContract, AFolderIsNoFile) {
  SKIP_UNLESS_KEPT(folders);
  this->host_.make_folder("dir");
  // This folder's name fits the pattern searched for below, so the search has to leave it out for
  // being a folder and not for its name.
  this->host_.make_folder("work/~TV00003.NEW");
  this->host_.put("work/~TV00001.NEW", "x");
  EXPECT_EQ(this->open_error("DIR", kReadDenyNone), kDosAccessDenied);
  EXPECT_EQ(this->dos().remove(dos_name("DIR")), kDosAccessDenied);
  TextFile handle = 99;
  EXPECT_EQ(this->dos().create_new(dos_name("DIR"), 0, &handle), kDosFileExists);
  EXPECT_EQ(handle, 0);
  // The same name is looked up twice: with attribute 0 a folder is passed over, and only a search
  // that asks for directories finds it.
  EXPECT_EQ(this->dos().find_first(dos_name("DIR"), 0), kDosFileNotFound);
  EXPECT_EQ(this->dos().find_first(dos_name("DIR"), kAttributeDirectory), kDosOk);
  std::vector<std::string> names;
  ASSERT_EQ(this->dos().find_files(dos_name("WORK\\~TV?????.*"), &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{"~TV00001.NEW"});
  // One folder by every name of it, and not the file in it.
  const FileIdentity folder = this->identity("C:\\WORK");
  // A backslash at the end and other letter case still name the same folder.
  EXPECT_TRUE(this->identity("C:\\work\\") == folder);
  EXPECT_FALSE(this->identity("C:\\WORK\\~TV00001.NEW") == folder);
}

TYPED_TEST(DosServicesContract, FindFilesGivesTheMatchingFilesOfAFolder) {
  this->host_.make_folder("work");
  // Five question marks follow ~TV in the pattern. ~TV0004.NEW has only four characters there and
  // must stay out: a question mark needs a character to match.
  for (const char* name :
       {"work/~tv00001.new", "work/~TV00002.OLD", "work/~TV0004.NEW", "work/other.txt"}) {
    this->host_.put(name, "x");
  }
  std::vector<std::string> names;
  ASSERT_EQ(this->dos().find_files("C:\\WORK\\~TV?????.*", &names), kDosOk);
  // The contract promises no order for the names found, so they are sorted before the comparison.
  // In byte order the capital T comes before the small one.
  std::sort(names.begin(), names.end());
  // Letters in any case, the names as the files have them.
  EXPECT_EQ(names, (std::vector<std::string>{"~TV00002.OLD", "~tv00001.new"}));
  ASSERT_EQ(this->dos().find_files("C:\\work/*.txt", &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{"other.txt"});
  // No match is a success with an empty list, and since names still held other.txt, this also
  // shows that the call clears the list. find_first, below, reports the same situation as an
  // error.
  EXPECT_EQ(this->dos().find_files("C:\\WORK\\*.DBF", &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{});
  EXPECT_EQ(this->dos().find_first("C:\\WORK\\MISSING", 0), kDosFileNotFound);
}

std::string in_capitals(std::string name) {
  // toupper is defined only for values of unsigned char and EOF, and a plain char may be negative;
  // hence the cast.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The end of a host path, in capitals with "\" between its parts: what
// every host's locate gives for a name of its own.
std::string path_end(std::string path, std::size_t length) {
  // For example, /tmp/b/cnfn with length 5 becomes \TMP\B\CNFN and gives \CNFN. A path shorter
  // than the length comes back whole, since the subtraction would wrap around. Length 0 gives an
  // empty string for any path, so an empty expectation asks nothing of the path.
  std::replace(path.begin(), path.end(), '/', '\\');
  path = in_capitals(path);
  return path.size() < length ? path : path.substr(path.size() - length);
}

// One row for expect_places. The two flags have defaults, so a row names them only where one is
// true; is_folder can be given only after read_only.
struct LocateCase {
  const char* name;
  HostPlace::Reach reach;
  const char* path_end;    // what the host path ends in
  const char* folder_end;  // the same for the folder of kNoFolder, kNotAFolder
  bool read_only = false;
  bool is_folder = false;
};

// Runs each row through locate. Only the ends of the host paths are compared, because what comes
// before them, such as a temporary folder, differs from host to host and from run to run.
void expect_places(DosServices& dos, const std::vector<LocateCase>& cases) {
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HostPlace place = dos.locate(c.name);
    EXPECT_EQ(place.reach, c.reach);
    EXPECT_EQ(path_end(place.path, std::strlen(c.path_end)), c.path_end);
    EXPECT_EQ(path_end(place.folder, std::strlen(c.folder_end)), c.folder_end);
    EXPECT_EQ(place.read_only, c.read_only);
    EXPECT_EQ(place.is_folder, c.is_folder);
    // An empty name leads to no drive. The other rows are all on C:, and the letter is expected as
    // a capital even where the name has a small one.
    if (c.reach != HostPlace::Reach::kEmpty) {
      EXPECT_EQ(place.drive, 'C');
    }
  }
}

TYPED_TEST(DosServicesContract, LocateSaysWhatANameLeadsTo) {
  using Reach = HostPlace::Reach;
  this->host_.put("cnfn", "menu");
  // Made through the services and not by put, because the read-only attribute has to be set; the
  // second row below expects locate to report it.
  this->make("PCBOARD.DAT", "14.5", kAttributeReadOnly);
  expect_places(this->dos(), {
                                 {"C:\\CNFN", Reach::kFound, "\\CNFN", ""},
                                 {"c:\\pcboard.dat", Reach::kFound, "\\PCBOARD.DAT", "", true},
                                 {"C:\\MISSING", Reach::kNoFile, "\\MISSING", ""},
                                 {"", Reach::kEmpty, "", ""},
                             });
}

TYPED_TEST(DosServicesContract, LocateFollowsFoldersAsFarAsTheyLead) {
  SKIP_UNLESS_KEPT(folders);
  using Reach = HostPlace::Reach;
  this->host_.make_folder("pcb/gen");
  this->host_.put("pcb/cnfn", "menu");
  // For a missing folder, place.folder is the first one on the way that is not there:
  // C:\NO\SUCH\FILE gives \NO and not \NO\SUCH. Where a file stands in the way, it is that file. A
  // missing file in a folder that is there is only kNoFile.
  expect_places(this->dos(),
                {
                    {"C:\\PCB\\GEN", Reach::kFound, "\\PCB\\GEN", "", false, true},
                    {"C:\\PCB\\GEN\\CNFN", Reach::kNoFile, "\\PCB\\GEN\\CNFN", ""},
                    {"C:\\PCB\\TALVORIN\\CNAMES.DBF", Reach::kNoFolder,
                     "\\PCB\\TALVORIN\\CNAMES.DBF", "\\PCB\\TALVORIN"},
                    {"C:\\NO\\SUCH\\FILE", Reach::kNoFolder, "\\NO\\SUCH\\FILE", "\\NO"},
                    {"C:/PCB/CNFN/X", Reach::kNotAFolder, "\\PCB\\CNFN\\X", "\\PCB\\CNFN"},
                });
}

// DOS gives the numbers 0 to 4 to the standard devices, so a program's own files begin at 5.
TYPED_TEST(DosServicesContract, HandlesStartAtFiveAndRunOutAfter250) {
  this->host_.put("f", "");
  std::vector<TextFile> handles;
  TextFile handle = 0;
  FileError error = kDosOk;
  // Opens the same file until the services refuse. kReadDenyNone lets the handles stand side by
  // side, so that the limit on handles ends the loop and not a sharing violation.
  while ((error = this->dos().open(dos_name("F"), kReadDenyNone, &handle)) == kDosOk) {
    handles.push_back(handle);
  }
  EXPECT_EQ(error, kDosTooManyOpenFiles);
  EXPECT_EQ(handle, 0);
  ASSERT_EQ(handles.size(), 250u);
  EXPECT_EQ(handles.front(), 5);
  // With all the others still open, the handle closed here is the only free one, so the next open
  // must return its number. That also makes handles[3] valid again for the loop that closes them
  // all.
  EXPECT_EQ(this->dos().close(handles[3]), kDosOk);
  EXPECT_EQ(this->open("F", kReadDenyNone), handles[3]) << "the lowest free one";
  for (TextFile h : handles) EXPECT_EQ(this->dos().close(h), kDosOk);
}

TYPED_TEST(DosServicesContract, BadHandlesAndModesAreRefused) {
  this->host_.put("f", "x");
  char byte = 0;
  uint32_t done = 0;
  DosFileTime time;
  MappedView view;
  // 0 and 4 lie below the first number given to files, 5 is that first number before anything has
  // been opened, and 200 is a possible number not in use.
  for (TextFile bad : {0, 4, 5, 200}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(this->dos().read(bad, &byte, 1, &done), kDosInvalidHandle);
    EXPECT_EQ(this->dos().write(bad, &byte, 1, &done), kDosInvalidHandle);
    EXPECT_EQ(this->dos().seek(bad, kSeekStart, 0, &done), kDosInvalidHandle);
    EXPECT_EQ(this->dos().get_time(bad, &time), kDosInvalidHandle);
    EXPECT_EQ(this->dos().set_time(bad, kStamp), kDosInvalidHandle);
    EXPECT_EQ(this->dos().map_view(bad, &view), kDosInvalidHandle);
    EXPECT_EQ(this->dos().close(bad), kDosInvalidHandle);
  }
  // 3 is no access mode. On the next line the access bits are 0, which is valid, and it is the
  // sharing mode in the bits from 4 up that does not exist.
  EXPECT_EQ(this->open_error("F", 3), kDosInvalidAccess);
  EXPECT_EQ(this->open_error("F", 5 << 4), kDosInvalidAccess);
  TextFile reader = this->open("F", kReadDenyNone);
  EXPECT_EQ(this->dos().write(reader, "y", 1, &done), kDosAccessDenied);
  // A position before the start is refused by itself, while an origin other than the three known
  // ones is refused as an invalid function.
  EXPECT_EQ(this->dos().seek(reader, kSeekStart, -1, &done), kDosNegativeSeek);
  EXPECT_EQ(this->dos().seek(reader, 3, 0, &done), kDosInvalidFunction);
  TextFile writer = this->open("F", kWriteDenyNone);
  EXPECT_EQ(this->dos().read(writer, &byte, 1, &done), kDosAccessDenied);
  // A view shows the file's bytes, so it needs a handle that may read, just as read does.
  EXPECT_EQ(this->dos().map_view(writer, &view), kDosAccessDenied);
  EXPECT_EQ(this->dos().close(writer), kDosOk);
  EXPECT_EQ(this->dos().close(reader), kDosOk);
  // Closing must free the number at once: a second close finds no file behind it.
  EXPECT_EQ(this->dos().close(reader), kDosInvalidHandle);
  EXPECT_EQ(this->host_.bytes("f"), "x");
}

TYPED_TEST(DosServicesContract, PositionsAndTheEndAreThoseOfTheFileAsWritten) {
  TextFile handle = this->create("F");
  this->write(handle, "hello world");
  EXPECT_EQ(this->seek(handle, kSeekCurrent, 0), 11u);
  EXPECT_EQ(this->seek(handle, kSeekEnd, 0), 11u);
  // 11 - 5 = 6, the start of world. The six bytes of WORLD! written there run one past the old
  // end, so the position and the length become 12.
  EXPECT_EQ(this->seek(handle, kSeekEnd, -5), 6u);
  this->write(handle, "WORLD!");
  EXPECT_EQ(this->seek(handle, kSeekCurrent, 0), 12u);
  EXPECT_EQ(this->seek(handle, kSeekStart, 0), 0u);
  EXPECT_EQ(this->read(handle, 100), "hello WORLD!");
  // Past the end: nothing to read, no failure; a write there leaves zeros
  // between.
  EXPECT_EQ(this->seek(handle, kSeekStart, 20), 20u);
  EXPECT_EQ(this->read(handle, 5), "");
  this->write(handle, "z");
  EXPECT_EQ(this->seek(handle, kSeekEnd, 0), 21u);
  EXPECT_EQ(this->seek(handle, kSeekCurrent, -10), 11u);
  // From 21 - 10 = 11 come the exclamation mark, eight zeros and the z. The length 10 has to be
  // given because a string made from the literal alone would stop at the first zero.
  EXPECT_EQ(this->read(handle, 100), std::string("!\0\0\0\0\0\0\0\0z", 10));
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  EXPECT_EQ(this->host_.bytes("F"), std::string("hello WORLD!", 12) + std::string(8, '\0') + "z");
}

// Bytes written in pieces small and large, some written over across a
// buffer's end, come back whole in pieces of other sizes.
TYPED_TEST(DosServicesContract, BytesCrossTheBuffersInPiecesOfEverySize) {
  std::string bytes;
  // The values repeat only after 251 bytes, which divides no power of two, so a block taken from
  // the wrong place in a buffer would not look like the right one.
  for (uint32_t i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 251);
  TextFile handle = this->create("BIG");
  uint32_t at = 0;
  // These pieces come to 71004 bytes. The one of 70000 is larger than a 64 KiB buffer, and those
  // of 1 and 3 leave the later writes at odd offsets.
  for (uint32_t piece : {1u, 1000u, 70000u, 3u}) {
    this->write(handle, std::string_view(bytes).substr(at, piece));
    at += piece;
  }
  while (at < bytes.size()) {
    // The rest goes in pieces of 4099 bytes, the last one cut to what is left.
    const uint32_t piece = std::min<uint32_t>(4099, static_cast<uint32_t>(bytes.size()) - at);
    this->write(handle, std::string_view(bytes).substr(at, piece));
    at += piece;
  }
  // Twelve bytes from 65530 reach 65541 and so lie across the 64 KiB mark at 65536. The same
  // change is made to the expected string.
  EXPECT_EQ(this->seek(handle, kSeekStart, 65530), 65530u);
  this->write(handle, "XXXXXXXXXXXX");
  bytes.replace(65530, 12, "XXXXXXXXXXXX");
  EXPECT_EQ(this->seek(handle, kSeekStart, 0), 0u);
  // The first piece shifts the large read off the buffer boundaries, and 131072 is two buffers of
  // 64 KiB at once. The remaining 68380 bytes end in a piece of only 324, which must come back
  // short and not fail.
  std::string back = this->read(handle, 548);
  back += this->read(handle, 131072);
  for (std::string piece; !(piece = this->read(handle, 362)).empty();) back += piece;
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  EXPECT_EQ(this->host_.bytes("BIG"), bytes);
}

// Lines written and read back by the file operations, past two buffers of
// 64 KiB.
TYPED_TEST(DosServicesContract, LinesSurviveTheBuffers) {
  std::vector<std::string> lines;
  // The lengths run from 0 to 96 letters, each followed by a bar, so that no line is empty and
  // none can be mistaken for the empty string returned at the end of the file. The text alone
  // comes to 146685 bytes, more than two buffers.
  for (int i = 0; i < 3000; ++i) lines.push_back(std::string(i % 97, 'a' + i % 26) + "|");
  DosServices& dos = this->dos();
  TextFile file = 0;
  FileError error = 0;
  ASSERT_TRUE(create_new_file(dos, "C:\\CNFN", 0, &file, &error));
  for (const std::string& line : lines) {
    ASSERT_TRUE(write_line(dos, file, Text(line), CURRENT_POSITION, &error));
  }
  EXPECT_GT(file_size(dos, file), 2u * 65536);
  ASSERT_TRUE(close_file(dos, file));
  ASSERT_TRUE(open_file(dos, "C:\\CNFN", kReadOnly, kDenyWrite, &file, &error));
  bool end_of_file = false;
  for (const std::string& line : lines) {
    ASSERT_EQ(read_line(dos, file, CURRENT_POSITION, &end_of_file, &error).str(), line);
    ASSERT_EQ(error, 0);
    // This holds for the last line too: the end is reported by the read that finds nothing more,
    // not by the one that returns the last line.
    ASSERT_FALSE(end_of_file);
  }
  EXPECT_EQ(read_line(dos, file, CURRENT_POSITION, &end_of_file, &error).str(), "");
  EXPECT_TRUE(end_of_file);
  EXPECT_TRUE(close_file(dos, file));
}

TYPED_TEST(DosServicesContract, AViewShowsTheFileAsWrittenSoFar) {
  TextFile handle = this->create("T");
  MappedView view;
  ASSERT_EQ(this->dos().map_view(handle, &view), kDosOk);
  // An empty file is mapped without error and gives a view of size 0.
  EXPECT_EQ(view.size, 0u);
  this->write(handle, "record one");
  // The view is asked for anew after each write, and the bytes must show although the file has not
  // been closed. Nothing is asked of a view taken before the write.
  ASSERT_EQ(this->dos().map_view(handle, &view), kDosOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), "record one");
  this->write(handle, ", two");
  ASSERT_EQ(this->dos().map_view(handle, &view), kDosOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), "record one, two");
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  this->host_.put("data", std::string(100000, 'z'));
  handle = this->open("DATA", kReadDenyWrite);
  ASSERT_EQ(this->dos().map_view(handle, &view), kDosOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size),
            std::string(100000, 'z'));
  EXPECT_EQ(this->dos().close(handle), kDosOk);
}

// The time set is the one the closed file keeps, whatever is written after
// it; a new file is made today.
TYPED_TEST(DosServicesContract, TheTimeSetIsTheOneTheClosedFileKeeps) {
  TextFile handle = this->create("CNFN.BAK");
  this->write(handle, "copy");
  ASSERT_EQ(this->dos().set_time(handle, kStamp), kDosOk);
  // Writing again after set_time would normally give the file the current time. The services must
  // therefore see to it that the time set is what stands after the close.
  this->write(handle, " more");
  ASSERT_EQ(this->dos().close(handle), kDosOk);
  handle = this->open("CNFN.BAK", kReadDenyWrite);
  DosFileTime time;
  ASSERT_EQ(this->dos().get_time(handle, &time), kDosOk);
  EXPECT_EQ(time, kStamp);
  EXPECT_EQ(this->read(handle, 100), "copy more");
  EXPECT_EQ(this->dos().close(handle), kDosOk);

  handle = this->create("NEW");
  this->write(handle, "x");
  ASSERT_EQ(this->dos().get_time(handle, &time), kDosOk);
  const DosDate today = this->dos().today();
  // DOS packs a date as years since 1980 from bit 9, the month from bit 5 and the day below: 15
  // June 2010 is 30 << 9 | 6 << 5 | 15 = 15567.
  EXPECT_EQ(time.date, (today.year - 1980) << 9 | today.month << 5 | today.day);
  EXPECT_EQ(this->dos().close(handle), kDosOk);
}

// A time taken from one file and given to another is kept as the host holds
// it; one whose words were changed is set from the words.
TYPED_TEST(DosServicesContract, AFileTimeIsCopiedExactly) {
  this->make("OLD", "old");
  TextFile handle = this->open("OLD", kReadDenyWrite);
  DosFileTime old_time;
  ASSERT_EQ(this->dos().get_time(handle, &old_time), kDosOk);
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  for (const bool words_changed : {false, true}) {
    SCOPED_TRACE(words_changed);
    // The copy carries host_exact along with the two words. When the words are changed below,
    // host_exact still belongs to the old time, and set_time has to notice that and go by the
    // words.
    DosFileTime given = old_time;
    if (words_changed) {
      given.time = kStamp.time;
      given.date = kStamp.date;
    }
    handle = this->create("COPY");
    ASSERT_EQ(this->dos().set_time(handle, given), kDosOk);
    ASSERT_EQ(this->dos().close(handle), kDosOk);
    handle = this->open("COPY", kReadDenyWrite);
    DosFileTime kept;
    ASSERT_EQ(this->dos().get_time(handle, &kept), kDosOk);
    EXPECT_EQ(kept, given);
    if (!words_changed) {
      // The words alone count time in steps of two seconds. This comparison shows that a time
      // passed on unchanged also keeps what the host knows beyond them.
      EXPECT_EQ(kept.host_exact, old_time.host_exact);
    }
    EXPECT_EQ(this->dos().close(handle), kDosOk);
  }
}

TYPED_TEST(DosServicesContract, IdentifyTellsFilesApart) {
  this->host_.put("menu", "x");
  this->host_.put("other", "x");
  const FileIdentity menu = this->identity("C:\\MENU");
  // Counts the names that lead to the file; a file just put there has one.
  EXPECT_EQ(menu.links, 1u);
  EXPECT_TRUE(this->identity("c:/menu") == menu);
  EXPECT_FALSE(this->identity("C:\\OTHER") == menu);
  FileIdentity none;
  EXPECT_EQ(this->dos().identify("C:\\NONE", &none), kDosFileNotFound);
}

TYPED_TEST(DosServicesContract, MetadataIsKeptOnlyFromAFileThereIs) {
  this->make("OLD", "old");
  this->make("NEW", "new");
  // Starts with all bits set, so that the 0 expected below must have been written by the call.
  uint8_t lost = 0xFF;
  EXPECT_EQ(this->dos().keep_metadata(dos_name("OLD"), dos_name("NEW"), &lost), kDosOk);
  EXPECT_EQ(lost, 0);
  // With no file to take metadata from, everything is reported lost besides the error, and the
  // check below shows that the new file's contents are left alone.
  EXPECT_EQ(this->dos().keep_metadata(dos_name("NONE"), dos_name("NEW"), &lost), kDosFileNotFound);
  EXPECT_EQ(lost, kAllMetadata);
  EXPECT_EQ(this->host_.bytes("NEW"), "new");
}

// A file made where none stood takes what its folder gives; the folder is
// the runner's here, so nothing is lost.
TYPED_TEST(DosServicesContract, MetadataOfAFolderIsGivenToAFileMadeInIt) {
  this->host_.make_folder("pcb");
  this->make("pcb/NEW", "new");
  uint8_t lost = 0xFF;
  // The first name may be a folder: it is the source, and the file made in it receives.
  EXPECT_EQ(this->dos().keep_metadata(dos_name("pcb"), dos_name("pcb/NEW"), &lost), kDosOk);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(this->host_.bytes("pcb/NEW"), "new");
}

// Names in capitals, sorted: on some hosts a true name keeps the case of the
// file it names, on others the case it was given in.
std::vector<std::string> in_capitals(std::vector<std::string> names) {
  for (std::string& name : names) name = in_capitals(name);
  // Sorted only after the change to capitals, since that can alter the order of the names.
  std::sort(names.begin(), names.end());
  return names;
}

// A true name is taken as it stands, by every service, for a file there is
// and for one still to be made.
TYPED_TEST(DosServicesContract, TrueNamesAreTakenAsTheyStand) {
  this->host_.put("cnames.dbf", "old table");
  std::string table;
  std::string spare;
  ASSERT_EQ(this->dos().true_name("C:\\CNAMES.DBF", &table), kDosOk);
  // Nothing called SPARE exists yet, and its true name must be given all the same: a caller needs
  // it to move a file there.
  ASSERT_EQ(this->dos().true_name("C:\\SPARE", &spare), kDosOk);
  EXPECT_EQ(this->contents(table), "old table");
  ASSERT_EQ(this->dos().replace(table, spare), kDosOk);
  EXPECT_EQ(this->contents("C:\\SPARE"), "old table");
  // Moved there and back by true names alone. SPARE is free again afterwards, which the create_new
  // below relies on, as it refuses a name in use.
  ASSERT_EQ(this->dos().replace(spare, table), kDosOk);
  EXPECT_EQ(in_capitals(this->host_.names()), std::vector<std::string>{"CNAMES.DBF"});
  TextFile handle = 0;
  ASSERT_EQ(this->dos().create_new(spare, 0, &handle), kDosOk);
  EXPECT_EQ(this->dos().close(handle), kDosOk);
  EXPECT_EQ(in_capitals(this->host_.names()), (std::vector<std::string>{"CNAMES.DBF", "SPARE"}));
  EXPECT_EQ(this->dos().remove(spare), kDosOk);
}

// What a handle's sharing mode refuses to a second one, of this program or
// another. Only what every host agrees on: beyond it each has its own rule.
TYPED_TEST(DosServicesContract, ASecondOpenMeetsTheFirstHandlesSharingMode) {
  SKIP_UNLESS_KEPT(sharing);
  this->host_.put("cnames.dbf", "table");
  // The first handle's sharing mode decides: deny-write lets a second reader in but no writer,
  // deny-all and deny-read keep out even a reader. Where the second open brings its own
  // deny-write, it succeeds only because the first handle does not write.
  const struct {
    uint8_t first;
    uint8_t second;
    FileError error;
  } cases[] = {
      {kReadDenyWrite, kReadDenyWrite, kDosOk},
      {kReadDenyWrite, kReadDenyNone, kDosOk},
      {kReadDenyWrite, kReadWriteDenyNone, kDosSharingViolation},
      {kReadWriteDenyAll, kReadDenyNone, kDosSharingViolation},
      {kReadWriteDenyAll, kReadDenyWrite, kDosSharingViolation},
      {kReadDenyRead, kReadDenyNone, kDosSharingViolation},
      {kReadDenyNone, kReadWriteDenyNone, kDosOk},
      {kReadCompatibility, kReadWriteCompatibility, kDosOk},
  };
  // A second set of services over the same files stands for another program. Each pair is tried
  // within one program and across two, with the same result expected.
  const std::unique_ptr<DosServices> other = this->host_.another();
  for (DosServices* second : {&this->dos(), other.get()}) {
    SCOPED_TRACE(second == other.get() ? "another program" : "this program");
    for (const auto& c : cases) {
      const TextFile first = this->open("CNAMES.DBF", c.first);
      EXPECT_EQ(this->open_error("CNAMES.DBF", c.second, second), c.error)
          << int{c.first} << " then " << int{c.second};
      EXPECT_EQ(this->dos().close(first), kDosOk);
      // The same open must succeed once the first handle is closed, which shows that the refusal
      // came from that handle. open_error closes what it opens, so nothing is held when the next
      // pair begins.
      EXPECT_EQ(this->open_error("CNAMES.DBF", c.second, second), kDosOk) << "after the close";
    }
  }
}

// A file held so that no other may write it is neither made anew, removed,
// replaced nor moved away, until its handle is closed.
TYPED_TEST(DosServicesContract, ChangesByNameMeetAnOpenHandlesSharingMode) {
  SKIP_UNLESS_KEPT(sharing);
  this->host_.put("cnames.dbf", "table");
  this->host_.put("new.dbf", "new");
  const std::unique_ptr<DosServices> other = this->host_.another();
  // One handle may write and shuts out all others, the other only reads and shuts out writers.
  // Both must keep the file's name and contents as they are.
  for (const uint8_t mode : {kReadWriteDenyAll, kReadDenyWrite}) {
    const TextFile held = this->open("CNAMES.DBF", mode);
    for (DosServices* dos : {&this->dos(), other.get()}) {
      // The mode is turned into an int because a uint8_t would be printed as a character.
      SCOPED_TRACE(testing::Message() << (dos == other.get() ? "another program" : "this program")
                                      << ", held in mode " << int{mode});
      TextFile handle = 99;
      EXPECT_EQ(dos->create(dos_name("CNAMES.DBF"), 0, &handle), kDosSharingViolation);
      EXPECT_EQ(handle, 0);
      EXPECT_EQ(dos->remove(dos_name("CNAMES.DBF")), kDosSharingViolation);
      // The held file is the target here and the source in the next call: it may be neither
      // replaced nor moved away.
      EXPECT_EQ(dos->replace(dos_name("NEW.DBF"), dos_name("CNAMES.DBF")), kDosSharingViolation);
      EXPECT_EQ(dos->replace(dos_name("CNAMES.DBF"), dos_name("ASIDE.DBF")), kDosSharingViolation);
    }
    EXPECT_EQ(this->dos().close(held), kDosOk);
  }
  // After all the refusals both files stand under their own names, and no ASIDE.DBF was made.
  EXPECT_EQ(this->host_.names(), (std::vector<std::string>{"cnames.dbf", "new.dbf"}));
  EXPECT_EQ(this->host_.bytes("cnames.dbf"), "table");
  EXPECT_EQ(this->host_.bytes("new.dbf"), "new");
  // With the handles closed, the other program may remove the file, so no refusal outlasts its
  // handle.
  EXPECT_EQ(other->remove(dos_name("CNAMES.DBF")), kDosOk);
}

// A second lock of a folder, by any name of it, meets 32 at once until the
// first is closed; the lock keeps out no change of the folder's files and
// leaves nothing behind.
TYPED_TEST(DosServicesContract, AFolderIsLockedOnceAtATime) {
  this->host_.make_folder("db");
  this->host_.put("db/new", "x");
  TextFile held = 99;
  ASSERT_EQ(this->dos().lock_directory("C:\\DB\\", &held), kDosOk);
  TextFile other = 99;
  // The same folder without the backslash at the end and in small letters: the lock belongs to the
  // folder and not to the spelling of its name.
  EXPECT_EQ(this->dos().lock_directory("c:\\db", &other), kDosSharingViolation);
  EXPECT_EQ(other, 0);
  // The folder above can still be locked, so a lock covers its own folder only.
  ASSERT_EQ(this->dos().lock_directory("C:\\", &other), kDosOk);
  EXPECT_EQ(this->dos().close(other), kDosOk);
  // The lock keeps out other locks, not file operations; programs that share a folder are kept
  // apart only if each of them takes the lock.
  EXPECT_EQ(this->dos().replace("C:\\DB\\NEW", "C:\\DB\\MOVED"), kDosOk);
  EXPECT_EQ(this->dos().close(held), kDosOk);
  ASSERT_EQ(this->dos().lock_directory("C:\\DB", &held), kDosOk);
  EXPECT_EQ(this->dos().close(held), kDosOk);
  // MOVED is the only name left, so the lock left no file of its own in the folder.
  EXPECT_EQ(this->host_.names("db"), std::vector<std::string>{"MOVED"});
}

TYPED_TEST(DosServicesContract, AnotherProgramsLockOfAFolderKeepsThisOneOut) {
  SKIP_UNLESS_KEPT(sharing);
  this->host_.make_folder("db");
  const std::unique_ptr<DosServices> other = this->host_.another();
  TextFile held = 0;
  ASSERT_EQ(other->lock_directory("C:\\DB", &held), kDosOk);
  TextFile handle = 99;
  // The lock must be seen across programs, and a refused call sets the handle to 0 as a refused
  // open does.
  EXPECT_EQ(this->dos().lock_directory("C:\\db\\", &handle), kDosSharingViolation);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(other->close(held), kDosOk);
  ASSERT_EQ(this->dos().lock_directory("C:\\DB", &handle), kDosOk);
  EXPECT_EQ(this->dos().close(handle), kDosOk);
}

TYPED_TEST(DosServicesContract, OnlyAFolderIsLocked) {
  SKIP_UNLESS_KEPT(folders);
  this->host_.put("file", "x");
  TextFile handle = 99;
  EXPECT_EQ(this->dos().lock_directory("C:\\NONE\\", &handle), kDosPathNotFound);
  EXPECT_EQ(handle, 0);
  // A file where a folder is asked for gives the same error as a folder that is not there.
  EXPECT_EQ(this->dos().lock_directory("C:\\FILE", &handle), kDosPathNotFound);
}

TYPED_TEST(DosServicesContract, VersionAndToday) {
  EXPECT_GE(this->dos().version(), 300);
  const DosDate today = this->dos().today();
  // A packed DOS date counts its years from 1980, so an earlier one could not be written as a
  // file's date.
  EXPECT_GE(today.year, 1980);
  EXPECT_TRUE(today.month >= 1 && today.month <= 12);
  EXPECT_TRUE(today.day >= 1 && today.day <= 31);
}

}  // namespace
}  // namespace talvorin
