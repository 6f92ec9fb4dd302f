/*
 * Writes a run's output files in two steps that share staged_. stage() checks a name, writes the
 * bytes to a ReplacementFile and keeps it there; commit() then puts all the kept files in place.
 * The caller therefore stages every file before it commits.
 */
#include "viewer/output_files.h"

#include <algorithm>

#include "dos/error_meanings.h"
#include "viewer/viewer_note.h"

namespace talvorin {

namespace {

constexpr uint32_t kWritePiece = 1 << 20;

std::string failed(const char* what, const std::string& name, FileError error) {
  return std::string(what) + name + ": " + dos_error_words(error);
}

FileError write_all(DosServices& dos, TextFile handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const uint32_t piece = static_cast<uint32_t>(std::min<std::size_t>(bytes.size(), kWritePiece));
    uint32_t done = 0;
    if (FileError error = dos.write(handle, bytes.data(), piece, &done)) return error;
    bytes.remove_prefix(piece);
  }
  return kDosOk;
}

}  // namespace

OutputFiles::OutputFiles(DosServices& dos, ViewerTerminal& terminal, const std::string& input)
    : dos_(dos),
      folders_(dos, [&terminal](const Note& note) { write_viewer_note(terminal, note); }),
      input_(input) {
  if (dos_.identify(input, &input_identity_) != kDosOk) input_identity_ = FileIdentity{};
}

bool OutputFiles::check_name(const std::string& name, std::string* error) {
  FileIdentity identity;
  // A name that cannot be identified, such as that of a new file, passes here; create() in stage()
  // then reports what stands in the way.
  if (dos_.identify(name, &identity) != kDosOk) return true;
  // Device 0 with file 0 counts as no identity, so two names that both give it are not taken for
  // the same file.
  if (identity == input_identity_ && (identity.device != 0 || identity.file != 0)) {
    *error = name + " is the display file shown (" + input_ + "): give the output another name";
    return false;
  }
  uint8_t attributes = 0;
  if (dos_.get_attributes(name, &attributes) == kDosOk && (attributes & kAttributeDirectory) != 0) {
    *error = name + " is a folder, not a file";
    return false;
  }
  return true;
}

bool OutputFiles::stage(const std::string& name, std::string_view bytes, std::string* error) {
  if (!check_name(name, error)) return false;
  auto file = std::make_unique<ReplacementFile>(folders_);
  FileError failure = kDosOk;
  if (!file->create(name, &failure)) {
    *error = failed("cannot create ", name, failure);
    return false;
  }
  failure = write_all(dos_, file->file(), bytes);
  // A full disk can show only when the last bytes go out at the close.
  FileError closed = kDosOk;
  file->close(&closed);
  // The first error is the one reported: that of the close counts only when the writes went well.
  if (failure == kDosOk) failure = closed;
  if (failure != kDosOk) {
    *error = failed("cannot write ", name, failure);
    return false;
  }
  // Only a file written and closed without error is kept; the early returns above destroy theirs
  // with the local pointer.
  staged_.push_back({name, std::move(file)});
  return true;
}

bool OutputFiles::commit(std::string* error) {
  if (staged_.empty()) return true;
  FileError failure = kDosOk;
  // The first name stands in the message unless replace_together() points to another staged file.
  std::string failed_name = staged_.front().name;
  if (staged_.size() == 1) {
    // One file goes in by one move, so it is never missing.
    staged_.front().file->commit(&failure);
  } else {
    std::vector<ReplacementFile*> files;
    // These pointers are borrowed: staged_ still owns the files, and the loop below compares
    // addresses to find the name that failed.
    for (const Staged& staged : staged_) files.push_back(staged.file.get());
    ReplacementFile* met = nullptr;
    failure = replace_together(files, &met);
    for (const Staged& staged : staged_) {
      if (staged.file.get() == met) failed_name = staged.name;
    }
  }
  if (failure != kDosOk) {
    *error = failed("cannot write ", failed_name, failure);
    return false;
  }
  staged_.clear();
  return true;
}

}  // namespace talvorin
