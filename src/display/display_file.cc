#include "display/display_file.h"

#include <cstdint>

#include "config/failure_report.h"
#include "config/name_origin.h"
#include "config/settings.h"
#include "database/conference_table.h"
#include "database/database_names.h"
#include "database/record_source.h"
#include "display/conference_selection.h"
#include "display/file_stem.h"
#include "display/old_board_file.h"
#include "display/screen_layout.h"
#include "dos/dos_name.h"
#include "dos/file_copy.h"
#include "dos/note.h"
#include "dos/replace_folders.h"
#include "dos/replaced_file.h"
#include "dos/replacement_file.h"
#include "dos/text_file.h"

namespace talvorin {

namespace {

// The database in conference-number order: the records a build of this run
// just made, or else the table.
RecordSource open_database(DosServices& dos, const BuiltRecords* built) {
  if (built != nullptr) return RecordSource(*built);
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  set_index_file(number_index(), names.number_index);
  set_index_file(name_index(), names.name_index);
  open_table(dos, names.table);
  clear_indexes();
  attach_index(number_index());
  return RecordSource();
}

NameOrigin cnfn_origin(DosServices& dos) {
  return key_origin(dos, "CNFN=");
}

// What DOS refuses to delete: a read-only file.
bool deletion_refused(DosServices& dos, const Text& name) {
  uint8_t attributes = 0;
  if (dos.get_attributes(name.view(), &attributes) != kDosOk) return false;
  return (attributes & kAttributeReadOnly) != 0;
}

// The old file is kept until the new one is complete, so the checks that
// deleting it and then creating the new file made are made here: the DOS
// error number the creation would have met, 0 when the new file can go in.
FileError creation_error(ReplaceFolders& folders, const Text& cnfn_file, bool old_exists) {
  DosServices& dos = folders.dos();
  if (old_exists) return deletion_refused(dos, cnfn_file) ? kDosFileExists : kDosOk;
  // Nothing to keep: a trial creation finds what is wrong with the name,
  // where the new file will go (a link's file, though the link is there),
  // in a folder where it can be removed again.
  ReplacedFile replaced;
  FileError error = find_replaced_file(dos, cnfn_file.view(), &replaced);
  if (error == kDosOk) error = folders.prepare(replaced.directory.view());
  if (error != kDosOk) return error;
  TextFile trial = 0;
  if (!create_new_file(dos, replaced.true_name, kAttributeNormal, &trial, &error)) return error;
  close_file(dos, trial);
  delete_file(dos, replaced.true_name);
  return kDosOk;
}

// The file of another folder of the run whose lock was refused, beside the
// menu's own; empty where the menu's folder is the one.
Text refused_other(ReplaceFolders& folders, const Text& cnfn_file) {
  const std::string& refused = folders.refused_file();
  if (refused.empty() || directory_of(refused) == directory_of(cnfn_file.view())) return Text();
  return Text(refused);
}

// Keeps the old file as the .BAK file. A failed copy is reported and gives
// false: the old file then stays in place, since replacing it would leave no
// copy of it anywhere. Else *creation is the DOS error number that creating
// the new file meets; when that is known to fail, no copy is made, so the
// older backup stays. A folder of the run that could not be held (held)
// fails the copy, or the creation where there is nothing to copy.
bool back_up(Machine& machine, ReplaceFolders& folders, const Text& cnfn_file, FileError held,
             FileError* creation) {
  const bool old_exists = file_exists(machine.dos, cnfn_file);
  *creation = held != kDosOk ? held : creation_error(folders, cnfn_file, old_exists);
  if (!old_exists || (held == kDosOk && *creation != kDosOk)) return true;
  FileError error = held;
  const Text backup = backup_name(cnfn_file);
  bool at_source = false;
  if (held != kDosOk || !copy_file(folders, cnfn_file, backup, kDenyWrite, &error, &at_source)) {
    // The backup's place is told too where the copy failed beyond the old
    // file: a file held open is the old one, not both.
    // A folder of the run that another run holds may be the database's.
    const Text other = held != kDosOk ? refused_other(folders, cnfn_file)
                       : at_source    ? Text()
                                      : backup;
    report_file_error(machine, "Error backing up ", cnfn_file, error, cnfn_origin(machine.dos),
                      other);
    return false;
  }
  return true;
}

// Everything between the two "@POFF@" lines: the screens, "@MORE@" between
// them. The source is in number order at its first record.
bool write_screens(DosServices& dos, TextFile file, RecordSource& source, uint16_t screen_count,
                   FileError* error) {
  // The main board's file list is the first record's; an empty table has none.
  Text main_dir_list;
  source.walk([&](const StoredRecord& first) {
    main_dir_list = all_trim(Text(first.text(Field::dir_lst)));
    return false;
  });
  attach_order(settings.sort_mode, source);
  source.go_top();
  const EntryFormat format(main_dir_list);
  const ScreenFrame frame;
  ScreenEntries entries;
  for (uint16_t screen_number = 1; screen_number <= screen_count; ++screen_number) {
    fill_screen(entries, format, source);
    if (!write_screen(dos, file, frame, entries, screen_number, screen_count, error)) {
      return false;
    }
    if (screen_number != screen_count &&
        !write_line(dos, file, "@MORE@", CURRENT_POSITION, error)) {
      return false;
    }
  }
  return true;
}

bool write_content(DosServices& dos, TextFile file, RecordSource& source, uint16_t screen_count,
                   FileError* error) {
  return write_line(dos, file, kFrameLine, CURRENT_POSITION, error) &&
         write_screens(dos, file, source, screen_count, error) &&
         write_line(dos, file, kFrameLine, CURRENT_POSITION, error);
}

}  // namespace

bool write_display_file(Machine& machine, ReplaceFolders& folders, const Text& cnfn_file,
                        const BuiltRecords* built) {
  // The run's folders first: a run that holds the table never waits for a
  // folder, which a rebuild holds while it waits for the table.
  const FileError held = folders.hold_all();
  RecordSource source;
  uint16_t screen_count = 0;
  if (held == kDosOk) {
    source = open_database(machine.dos, built);
    const uint32_t listed_count = count_listed(source);
    source.go_top();
    screen_count = screen_count_for(listed_count);
    machine.console.note(
        account(cnfn_file.str(),
                "lists " + std::to_string(listed_count) + " conferences, those of security level " +
                    std::to_string(settings.max_sec) + " (MAXSEC) or below, on " +
                    std::to_string(screen_count) + (screen_count == 1 ? " screen" : " screens")));
  }

  print_message(machine.console, "Backing up (" + cnfn_file + ") CNFN file...");
  FileError error = 0;
  if (!back_up(machine, folders, cnfn_file, held, &error)) return false;
  ReplacementFile output(folders);
  if (error != kDosOk || !output.create(cnfn_file.view(), &error)) {
    report_file_error(machine, "Error creating ", cnfn_file, error, cnfn_origin(machine.dos),
                      held != kDosOk ? refused_other(folders, cnfn_file) : Text());
    return false;
  }
  print_message(machine.console, "Creating (" + cnfn_file + ") CNFN file...");
  if (!write_content(machine.dos, output.file(), source, screen_count, &error)) {
    output.discard();
    report_file_error(machine, "Error writing to ", cnfn_file, error, cnfn_origin(machine.dos));
    return false;
  }
  if (built == nullptr) close_table();
  if (!output.close(&error)) {
    output.discard();
    report_file_error(machine, "Error writing to ", cnfn_file, error, cnfn_origin(machine.dos));
    return false;
  }
  if (!output.commit(&error)) {
    output.discard();
    report_file_error(machine, "Error creating ", cnfn_file, error, cnfn_origin(machine.dos));
    return false;
  }

  print_message(machine.console, "CNFN file (" + cnfn_file + ") has been created...");
  print_message(machine.console, "");
  print_message(machine.console, "Done!");
  print_message(machine.console, "");
  return true;
}

}  // namespace talvorin
