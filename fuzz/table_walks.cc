/*
 * Opens the scratch database and walks it in the order of one index by two routes whose records
 * can be compared. One route steps record by record and loads the fields into a record; the other
 * makes a single call and copies them out of the stored record. The table must be open before
 * either walk. Each walk clears the attached indexes and attaches its own, so walks can follow one
 * another on one open table.
 */
#include "fuzz/table_walks.h"

#include "database/field_codec.h"
#include "fuzz/fuzz_targets.h"

namespace talvorin::fuzz {

void open_scratch_table(DosServices& dos) {
  set_index_file(number_index(), "C:\\CN_NUMB.FDX");
  set_index_file(name_index(), "C:\\CN_NAME.FDX");
  open_table(dos, "C:\\CNAMES.DBF");
}

namespace {

// Shared by both walks: a field left out here would stay unset in both, so comparing them would
// not show it.
constexpr std::initializer_list<Field> kAllFields = {
    Field::conf_num,   Field::conf_name,  Field::pub_conf,   Field::priv_upld,  Field::priv_msgs,
    Field::echo_mail,  Field::req_sec,    Field::msg_file,   Field::user_menu,  Field::sysop_menu,
    Field::news_file,  Field::pubupldsrt, Field::pubuplddir, Field::pubupldloc, Field::priupldsrt,
    Field::priuplddir, Field::priupldloc, Field::dir_menu,   Field::dir_lst,    Field::dir_path};

}  // namespace

std::size_t walk_in_order(IndexDef& index, std::size_t step_limit,
                          const std::function<void(const ConferenceRecord&)>& visit) {
  clear_indexes();
  attach_index(index);
  std::size_t steps = 0;
  for (go_top(); !at_end(); skip_record(1)) {
    // Counted before the record is loaded: a limit of 3 lets three records through and fails on
    // the fourth.
    fuzz_check(++steps <= step_limit, "a walk of the table does not end");
    ConferenceRecord record;
    load_fields(record, kAllFields);
    visit(record);
  }
  return steps;
}

std::size_t walk_stored_in_one_call(IndexDef& index, std::size_t step_limit,
                                    const std::function<void(const ConferenceRecord&)>& visit) {
  clear_indexes();
  attach_index(index);
  go_top();
  std::size_t steps = 0;
  walk_stored_records([&](const StoredRecord& stored) {
    fuzz_check(++steps <= step_limit, "a walk of the table does not end");
    ConferenceRecord record;
    for (Field field : kAllFields) {
      if (Text* text = text_value(record, field)) {
        *text = Text(stored.text(field));
      } else if (field == Field::conf_num) {
        record.conf_num = stored.number(field);
      } else {
        // A field without a text is a number, and req_sec is taken to be the only one besides
        // conf_num; another numeric field needs its own branch.
        record.req_sec = static_cast<int16_t>(stored.number(field));
      }
    }
    visit(record);
    return true;
  });
  return steps;
}

}  // namespace talvorin::fuzz
