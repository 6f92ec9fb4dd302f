#ifndef TALVORIN_DOS_DOS_SERVICES_H_
#define TALVORIN_DOS_DOS_SERVICES_H_

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

// The DOS error number of a failed service or file operation; 0 means
// none. What the user sees after "#".
using FileError = uint16_t;
// The DOS handle of an open file; 0 is never a valid one, and is what a
// failed open or create leaves.
using TextFile = uint16_t;

inline constexpr FileError kDosOk = 0;
inline constexpr FileError kDosInvalidFunction = 1;
inline constexpr FileError kDosFileNotFound = 2;
inline constexpr FileError kDosPathNotFound = 3;
inline constexpr FileError kDosTooManyOpenFiles = 4;
inline constexpr FileError kDosAccessDenied = 5;
inline constexpr FileError kDosInvalidHandle = 6;
inline constexpr FileError kDosNotEnoughMemory = 8;
inline constexpr FileError kDosInvalidAccess = 12;
inline constexpr FileError kDosNotSameDevice = 17;
inline constexpr FileError kDosNoMoreFiles = 18;
inline constexpr FileError kDosWriteProtected = 19;
inline constexpr FileError kDosReadFault = 30;
inline constexpr FileError kDosGeneralFailure = 31;
inline constexpr FileError kDosSharingViolation = 32;
inline constexpr FileError kDosDiskFull = 39;
inline constexpr FileError kDosFileExists = 80;
inline constexpr FileError kDosNegativeSeek = 131;

// What version() gives on every host: DOS 5.0, whose sharing modes and
// create-new the program relies on.
inline constexpr uint16_t kHostDosVersion = 500;

// The access and sharing modes of DOS 3Dh. The sharing mode says what other
// programs may do while the file is open.
enum AccessMode : uint8_t { kReadOnly = 0, kWriteOnly = 1, kReadWrite = 2 };
enum ShareMode : uint8_t {
  kCompatibility = 0,
  kDenyAll = 1,
  kDenyWrite = 2,
  kDenyRead = 3,
  kDenyNone = 4,
};
// open's mode: the access mode plus the sharing mode times 16.
constexpr uint8_t open_mode(AccessMode access, ShareMode share) {
  return static_cast<uint8_t>(access | share << 4);
}
constexpr AccessMode access_of(uint8_t mode) {
  return static_cast<AccessMode>(mode & 0x07);
}
constexpr ShareMode share_of(uint8_t mode) {
  return static_cast<ShareMode>((mode >> 4) & 0x07);
}
// The mode of a file changed in place with no other program beside it: the
// table and its index files are opened so, and a file about to be replaced
// is tried so, for what writing over it in place would meet.
inline constexpr uint8_t kReadWriteDenyAll = open_mode(kReadWrite, kDenyAll);

// Seek origins of DOS 42h.
inline constexpr uint8_t kSeekStart = 0;
inline constexpr uint8_t kSeekCurrent = 1;
inline constexpr uint8_t kSeekEnd = 2;

// File attribute bits; a normal file has none of them.
inline constexpr uint8_t kAttributeNormal = 0x00;
inline constexpr uint8_t kAttributeReadOnly = 0x01;
inline constexpr uint8_t kAttributeHidden = 0x02;
inline constexpr uint8_t kAttributeSystem = 0x04;
inline constexpr uint8_t kAttributeDirectory = 0x10;
inline constexpr uint8_t kAttributeArchive = 0x20;

// The two words of DOS 57h: time and date of the last write, as DOS packs them.
struct DosFileTime {
  uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  // The same moment as the host keeps it, finer than DOS's two seconds
  // (POSIX: nanoseconds, Windows: 100 ns ticks, each since its epoch); 0
  // where the host gave none. A host that is given its own value back with
  // unchanged words sets it exactly, so a copy keeps its source's time as
  // the host holds it.
  int64_t host_exact = 0;
  // DOS knows the two words only.
  friend bool operator==(const DosFileTime& a, const DosFileTime& b) {
    return a.time == b.time && a.date == b.date;
  }
};

// Today's date as DOS 2Ah gives it.
struct DosDate {
  uint16_t year = 1980;
  uint8_t month = 1;
  uint8_t day = 1;
};

// Where a DOS name leads on the host, as far as it can be followed. Only the
// host's explanations of a failure and the check of a setup use it; no work
// depends on it.
struct HostPlace {
  enum class Reach : uint8_t {
    kFound,          // path is there: a file, or a folder when is_folder
    kNoFile,         // the folders are there, the last name is not
    kNoFolder,       // folder, a folder of the path, does not exist
    kNotAFolder,     // folder is a file where a folder is needed
    kUnmappedDrive,  // drive stands for no host folder (a host without drives)
    kTooLong,        // the host cannot hold a name that long
    kEmpty,          // the name is empty
    kUnknown,        // the host could not look
  };
  Reach reach = Reach::kUnknown;
  std::string path;          // the host path of the name, as far as known
  std::string folder;        // kNoFolder, kNotAFolder: that folder's host path
  char drive = 0;            // the name's drive letter in capitals; 0 for none
  std::string drive_folder;  // the host folder a DRIVE line maps drive to
  bool is_folder = false;    // kFound
  bool read_only = false;    // kFound: a DOS read-only file
  bool is_special = false;   // kFound: no file, no folder (a FIFO, socket or device)
  // kFound, a folder: another run holds its lock (lock_directory) now.
  bool locked = false;
  // kFound: this user may write the file, or make and remove files in the
  // folder; kNoFile: may make the file in its folder. As far as the host
  // can tell without trying.
  bool writable = false;
  // kFound: the DOS device the name stands for ("NUL" for "C:\PCB\NUL.TXT")
  // on a host that keeps DOS's device names; empty for none.
  std::string device;
  // kFound, kNoFile: the folder that holds path where it refuses this run
  // new files (empty where it takes them or the host cannot tell).
  std::string unwritable_folder;
  // Who this run is on the host, and who owns the folder that holds path:
  // with unwritable_folder, and for kNoFile (who would make the file, and
  // whose folder it would be in); empty elsewhere or where the host cannot
  // tell. Looking names up costs, so a place that asks for no note has none.
  std::string user;
  std::string folder_owner;
  // kFound, a file: this user may read it, as far as the host can tell.
  bool readable = false;
  // kFound, a file this user may not read or write: who owns it, and its
  // permission bits as the host writes them ("0644"), with user; empty
  // elsewhere or where the host keeps none.
  std::string owner;
  std::string mode;
  // kFound, kNoFile: a name of 8.3 characters made beside path (a temporary
  // file) would pass the host's limit on the length of a path.
  bool no_room_beside = false;
  // kFound: what keeps the file or folder from being replaced or removed,
  // whatever its mode says, as the letter of its attribute on Linux ('a'
  // append-only, 'i' immutable, as chattr names them); 0 for nothing. Such a
  // file is read_only too.
  char kept_by = 0;
  // kFound, kNoFile: the folder that holds path where the host keeps every
  // name in it so (its attribute's letter in kept_folder_by): no file there
  // can be replaced or removed. Empty where it does not.
  std::string kept_folder;
  char kept_folder_by = 0;
  // kFound, kNoFile: another run holds the lock of the folder that holds
  // path now (lock_directory), while it replaces files there.
  bool folder_locked = false;
  // kFound, a DOS read-only file: how the sysop makes it writable again, in
  // the host's words ("chmod u+w /bbs/GEN/CNFN, as its owner sysop or root";
  // "attrib -r C:\BBS\GEN\CNFN"); empty where the host has none.
  std::string make_writable;
  // kFound, kNoFile: what stands at the name of the file that locks the
  // folder holding path while a run replaces files there (Windows'
  // ~DIRLOCK.$$$), where it is a folder, which no lock file can replace: its
  // host path. Empty where nothing, or a file, stands there.
  std::string lock_name_taken;
};

// What the host knows a file or folder by, whichever of its names is used
// (a link, a case variant, a true name).
struct FileIdentity {
  uint64_t device = 0;  // POSIX: the device; Windows: the volume's serial number
  uint64_t file = 0;    // POSIX: the inode; Windows: the file index
  uint32_t links = 0;   // how many names (hard links) the file has, its own included
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.file == b.file;
  }
};

// A file as the host keeps it at one look: what it knows it by, its size,
// the time of its last write to the host's precision and the host's clock
// at the look, both in nanoseconds since 1970 (UTC), so that a time can be
// told from the moment it was looked at.
struct FileStatus {
  FileIdentity identity;
  uint64_t size = 0;
  int64_t written = 0;
  int64_t looked = 0;
};

// The parts of a file's metadata beside its bytes and time, as bits: what
// keep_metadata could not give a file.
inline constexpr uint8_t kMetadataOwner = 0x01;
inline constexpr uint8_t kMetadataGroup = 0x02;
inline constexpr uint8_t kMetadataMode = 0x04;      // POSIX mode bits; Windows attributes
inline constexpr uint8_t kMetadataExtended = 0x08;  // extended attributes, ACLs among them
inline constexpr uint8_t kAllMetadata = 0x0F;
// Beside them, from keep_metadata given a folder: the new file is left so
// that the folder's owner may not write it, so neither replace it.
inline constexpr uint8_t kFolderOwnerShutOut = 0x10;

// A read-only view of all bytes of an open file, mapped by the host.
struct MappedView {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  // Where the host's locks cannot keep other programs out, its mark that
  // another program cut the file short under the view: nonzero once a read
  // past the new end has met zeros, as every read there does from then on.
  // nullptr where no other program can change the file under the view (or
  // the view is a copy).
  const volatile std::sig_atomic_t* cut = nullptr;
};

// The primitive DOS services, one implementation per host, chosen at build
// time. Names are DOS names ("C:\PCB\CNAMES.@@@"); the host resolves them.
// Every service gives the DOS error number of a failure (0 for none), its
// other results through pointers, and prints nothing; so do the helpers
// in dos/ that are made of services (replace_folders.h, replaced_file.h,
// replace_together). Tests put a wrapper in front of it to make a chosen
// call fail.
class DosServices {
 public:
  virtual ~DosServices() = default;

  // 3Dh. mode is open_mode of an access and a sharing mode.
  virtual FileError open(std::string_view name, uint8_t mode, TextFile* handle) = 0;
  // 3Ch: creates the file, or cuts an existing one to length 0; opened for
  // reading and writing.
  virtual FileError create(std::string_view name, uint8_t attribute, TextFile* handle) = 0;
  // 5Bh: creates the file; 80 when a file of that name exists already.
  virtual FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) = 0;
  // 3Eh. Writes out what the handle still buffers; a failure to do so is the
  // close's error, and the handle is released all the same.
  virtual FileError close(TextFile handle) = 0;
  // 3Fh. *done is below count only at the end of the file.
  virtual FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) = 0;
  // 40h. A write that stores fewer bytes than asked is a failure (39).
  virtual FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) = 0;
  // 42h. Gives the new position from the start of the file.
  virtual FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) = 0;
  // 41h.
  virtual FileError remove(std::string_view name) = 0;
  // 56h, in the form the host can do in one step: moves the file from over
  // the file to, replacing it when it exists.
  virtual FileError replace(std::string_view from, std::string_view to) = 0;
  // 60h, in the form the host can give: the name by which the host finds
  // the file that name stands for without a search, a symbolic link
  // followed to the file it points to; for a missing file, the name where it
  // would be made. Services take a true name as it is, so a move between
  // true names needs no file descriptor and works when every handle is in
  // use; a file made beside a true name and moved over it replaces the file
  // a link points to, and the link stays.
  virtual FileError true_name(std::string_view name, std::string* true_name) = 0;
  // Locks directory (a DOS directory name, empty for the current one,
  // ending in a separator or not; 3 when it is none) until
  // handle is closed or the process ends, however it ends: a second lock on
  // it, from this process or another, gives 32, at once unless set_wait
  // asks for a wait. It keeps out only other locks, not other changes.
  virtual FileError lock_directory(std::string_view directory, TextFile* handle) = 0;
  // 4Eh: 0 when a file matching name with the search attribute exists (an
  // attribute of 0 finds normal, read-only and archive files only); else 2
  // when none matches (DOS's 18 included), 3 for a missing directory, or
  // the host's failure.
  virtual FileError find_first(std::string_view name, uint8_t attribute) = 0;
  // 4Eh, then 4Fh to the end: the names, last part only, of the regular
  // files in the directory of pattern whose name matches its last part ("*"
  // any run of characters, "?" any one, letters matched without regard to
  // case). 0 with none found; 3 for a missing directory.
  virtual FileError find_files(std::string_view pattern, std::vector<std::string>* names) = 0;
  // 4300h. A folder's read-only bit, which DOS does not use, says that no
  // file in it can be replaced or removed (an append-only or immutable
  // folder on Linux; Windows, which uses the bit on folders for their view,
  // never gives it). A file the host keeps so is a read-only file.
  virtual FileError get_attributes(std::string_view name, uint8_t* attributes) = 0;
  // 5700h and 5701h. The time set is the one the closed file keeps.
  virtual FileError get_time(TextFile handle, DosFileTime* time) = 0;
  virtual FileError set_time(TextFile handle, DosFileTime time) = 0;
  // Maps all bytes of an open file for reading. A failure means: read it
  // instead. The view is valid until the next map_view or the close of the
  // handle, and shows the file as it was when mapped, unless another program
  // cut it (MappedView::cut).
  virtual FileError map_view(TextFile handle, MappedView* view) = 0;
  // 30h: major * 100 + minor (3.30 gives 330); 0 when the host gives none.
  virtual uint16_t version() = 0;
  // 2Ah.
  virtual DosDate today() = 0;

  // Host adaptation: what the host knows the file or folder name stands for
  // by, a symbolic link followed; 2 or 3 when there is none.
  virtual FileError identify(std::string_view name, FileIdentity* identity) = 0;
  // Host adaptation: the status of the open file, from its handle: the
  // file the handle reads, whatever now stands at its name.
  virtual FileError status(TextFile handle, FileStatus* status) = 0;
  // Host adaptation: the status of the file that name stands for now, a
  // symbolic link followed, without opening it for reading or writing, so
  // that no sharing mode of another program is in the way.
  virtual FileError status_of(std::string_view name, FileStatus* status) = 0;
  // Host adaptation: gives the closed file to the metadata of the file from,
  // where to's differs: POSIX: owner and group where the runner may set
  // them (root may; another keeps the group he is in), mode bits (set-user
  // and set-group-ID left out when owner or group cannot be kept, as cp -p
  // does), extended attributes and ACLs; Windows: the hidden, system and
  // not-indexed attributes, owner, group and an access list that NTFS
  // inherited or protected. to keeps its bytes and time. Gives 0 when all
  // was given; else the DOS number of the first failure, and *lost the parts
  // not given (kMetadataOwner, ...; all of them when a file cannot be looked
  // at).
  // from may be the folder to was made in, for a file made where none
  // stood: POSIX gives it the folder's owner and group where the runner may
  // (root may), and read for each class the folder lets in and write for
  // owner and group where it lets them write (never for others), unless a
  // default ACL of the folder gave the file its access already; *lost then
  // holds kFolderOwnerShutOut alone where what could not be given leaves the
  // folder's owner unable to write the file. Windows gives nothing: a new
  // file has what NTFS inherited from the folder.
  virtual FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) = 0;
  // Host adaptation, for a run that makes nothing (--check): what
  // keep_metadata(from, to) would give a file to that this user made now in
  // folder (a DOS directory name as directory_of gives it), as far as the
  // host can tell without trying: the DOS number and *lost as keep_metadata
  // would give them, and in *given the owner, group and mode the file would
  // have, in the host's words ("owner bbs, group bbs, mode 0660"; empty
  // where the host says nothing of them: Windows, whose new file has what
  // NTFS inherits).
  virtual FileError foretell_metadata(std::string_view from, std::string_view folder, uint8_t* lost,
                                      std::string* given) = 0;
  // Host adaptation: DOS drive letter (A to Z, either case) to host
  // directory. An unmapped drive letter gives 3 on hosts without drives. A
  // relative host directory is taken from the folder of the file that the
  // DOS name relative_to names (the configuration file holding the line);
  // from the current directory when relative_to is empty.
  virtual void map_drive(char letter, std::string_view host_directory,
                         std::string_view relative_to) = 0;
  // Host adaptation: the name by which the services find, whatever DRIVE
  // lines map from now on, the file that host_name names in the host's own
  // terms (as the command line gives it, relative to the current folder; on
  // a host whose names know case, looked up without regard to it, as a DOS
  // name is). A name that leads to no file is given as it is.
  virtual std::string host_file_name(std::string_view host_name) = 0;
  // Host adaptation: from now on, a lock or a sharing mode of another
  // program that refuses an open, a create, a change by name or a directory
  // lock is waited for, up to seconds each time, blocking; 0 (the start)
  // refuses at once with 32.
  virtual void set_wait(uint32_t seconds) = 0;
  // The wait set_wait gave, for the words of a refusal after it.
  virtual uint32_t wait_seconds() const = 0;
  // Where name leads on the host, for an explanation in the host's terms.
  // Changes nothing and cannot fail: what the host cannot find out is
  // kUnknown.
  virtual HostPlace locate(std::string_view name) = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_DOS_SERVICES_H_
