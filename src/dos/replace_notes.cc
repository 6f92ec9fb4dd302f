/*
 * Builds the warnings about replaced files, each a full sentence with advice on what to do. Each
 * note function finds out how to name the file on the host, fits the sentence to the facts it is
 * given, and hands back a Note made by warning. The file's name as the sentence says it is also
 * passed apart as the subject, since warnings joined over several files name the others by their
 * subjects. Nothing here prints or changes a file; the caller sends the note on.
 */
#include "dos/replace_notes.h"

#include <vector>

#include "dos/error_meanings.h"
#include "dos/failure_explanation.h"
#include "text/word_list.h"

namespace talvorin {

namespace {

using OldKind = OldFile::Kind;

// "conference table", ...: what the old file is.
std::string_view old_file_words(OldKind kind) {
  switch (kind) {
    case OldKind::kTable:
      return "conference table";
    case OldKind::kIndex:
      return "index file";
    case OldKind::kDisplayFile:
      return "CNFN file";
    // Of the kinds that moved_aside_note lets come this far, only kOld lands here, and nothing
    // more is known of it than that it is a file.
    default:
      return "file";
  }
}

// Why a file of the kind is not whole.
std::string_view partial_words(OldKind kind) {
  switch (kind) {
    case OldKind::kTable:
      return "its size does not agree with its header";
    case OldKind::kIndex:
      return "its length is not the one its head gives";
    // Stands for kDisplayFile, the one kind left of the three for which whole has a meaning.
    default:
      return "it does not end with the @POFF@ line a CNFN file ends with";
  }
}

// What a whole one goes back over.
std::string back_over(const OldFile& old) {
  if (!old.was.empty()) return old.was + " beside it";
  return old.kind == OldKind::kDisplayFile ? "the CNFN file beside it" : "the file it was";
}

}  // namespace

Note moved_aside_note(DosServices& dos, std::string_view name, const OldFile& old) {
  const std::string head = host_name_of(dos, name);
  // rest follows the name directly, so it must begin with its own space or comma.
  const auto said = [&](const std::string& rest) {
    return warning(std::string(name), head + rest, head);
  };
  // These three kinds are settled before whole is looked at. look_at_old_file leaves whole true
  // for an empty or unread file, so without these cases such a file would be described as one fit
  // to move back.
  switch (old.kind) {
    case OldKind::kEmpty:
      return said(
          " is empty: a run took the name to move an old file aside and never did; "
          "moving it back over a file would empty that file; no run removes it: delete it.");
    case OldKind::kForeign:
      return said(
          " is no conference table, index file or CNFN file, though its name is one of an old "
          "file moved aside: look at what it holds before moving it anywhere; no run removes "
          "it.");
    case OldKind::kUnread:
      return said(
          ", an old file that a stopped run moved aside, could not be read, so whether it is "
          "whole is not known: look at what it holds before moving it back; no run removes "
          "it.");
    default:
      break;
  }
  const std::string what(old_file_words(old.kind));
  if (!old.whole) {
    return said(" is an old " + what + " that is not whole, for " +
                std::string(partial_words(old.kind)) +
                ": it is not to be moved back, which would put a damaged file in place; no run "
                "removes it: delete it once the files in place serve.");
  }
  // For a whole table that was CNAMES.DBF, this ends with "move it back over CNAMES.DBF beside it
  // to go back to it."
  return said(" is an old " + what +
              " that a stopped run moved aside to put a new one in its place; no run removes it: "
              "delete it once the files in place serve, or move it back over " +
              back_over(old) + " to go back to it.");
}

Note other_names_note(DosServices& dos, std::string_view name, uint32_t other_names) {
  // other_names leaves out the replaced name itself: a file with 3 links is passed as 2 and reads
  // "had 2 other names (hard links), which keep".
  const std::string count = std::to_string(other_names);
  const std::string subject = named_with_host_path(dos, name);
  return warning(std::string(name),
                 subject + " had " + count +
                     (other_names == 1 ? " other name (a hard link), which keeps"
                                       : " other names (hard links), which keep") +
                     " the previous contents: a replaced file is a new file; make the other names "
                     "symbolic links to follow it.",
                 subject);
}

Note metadata_note(DosServices& dos, std::string_view name, std::string_view source, uint8_t lost,
                   FileError error) {
  std::vector<std::string> parts;
  if ((lost & kMetadataOwner) != 0) parts.emplace_back("owner");
  if ((lost & kMetadataGroup) != 0) parts.emplace_back("group");
  if ((lost & kMetadataMode) != 0) parts.emplace_back("mode");
  if ((lost & kMetadataExtended) != 0) parts.emplace_back("extended attributes");
  // An empty source means the metadata was to come from the replaced file. The same words serve
  // again in the advice below, so both speak of one file.
  const std::string whose =
      source.empty() ? "the file it replaces" : "its source " + std::string(source);
  const std::string subject = named_with_host_path(dos, name);
  std::string text = "the new " + subject + " could not keep the " + listed(parts) + " of " +
                     whose + " (" + error_meaning(error).meaning + ", DOS error " +
                     std::to_string(error) + ")";
  // The advice to run as another user helps only with owner and group, so the other bits are
  // masked out: a lost mode alone adds nothing, one of the two gives "it", both give "them".
  const uint8_t ownership = lost & (kMetadataOwner | kMetadataGroup);
  if (ownership != 0) {
    text += ": it is the runner's; run as the owner of " + whose + ", or as root, to keep ";
    text += ownership == (kMetadataOwner | kMetadataGroup) ? "them" : "it";
  }
  return warning(std::string(name), text + ".", subject);
}

Note shut_out_note(DosServices& dos, std::string_view name) {
  const HostPlace place = dos.locate(name);
  const std::string runner = place.user.empty() ? "the runner" : place.user;
  // Without a known owner the name falls back to "the folder's owner", and the clause "who owns
  // its folder" is left out, as it would say the same twice. With runner sysop and owner bbs the
  // line reads "is sysop's: bbs, who owns its folder, may not write it".
  const bool known = !place.folder_owner.empty();
  const std::string owner = known ? place.folder_owner : "the folder's owner";
  // Said before the file is moved in, where its name leads to no file yet.
  const std::string subject = named_with_path(name, place.path);
  return warning(std::string(name),
                 "the new " + subject + " is " + runner + "'s: " + owner +
                     (known ? ", who owns its folder," : "") +
                     " may not write it and so can no longer replace it; give it to " + owner +
                     " (chown, as root), or make new files there as " + owner + " or root.",
                 subject);
}

}  // namespace talvorin
