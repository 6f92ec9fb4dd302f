// A stand-in for the conference table while its files are not built yet: the
// same operations over records held in memory, in the same orders. Left out
// of the build once the real table exists (see tests/CMakeLists.txt).
#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "database/conference_table.h"
#include "database/database_build.h"
#include "fileio/run_time_error.h"

namespace talvorin {

namespace {

using TextMember = Text ConferenceRecord::*;

// conf_num and req_sec are not in the map, and at() would throw for them; copy_field handles both
// before it gets here.
TextMember text_member(Field field) {
  static const std::map<Field, TextMember> members = {
      {Field::conf_name, &ConferenceRecord::conf_name},
      {Field::pub_conf, &ConferenceRecord::pub_conf},
      {Field::priv_upld, &ConferenceRecord::priv_upld},
      {Field::priv_msgs, &ConferenceRecord::priv_msgs},
      {Field::echo_mail, &ConferenceRecord::echo_mail},
      {Field::msg_file, &ConferenceRecord::msg_file},
      {Field::user_menu, &ConferenceRecord::user_menu},
      {Field::sysop_menu, &ConferenceRecord::sysop_menu},
      {Field::news_file, &ConferenceRecord::news_file},
      {Field::pubupldsrt, &ConferenceRecord::pubupldsrt},
      {Field::pubuplddir, &ConferenceRecord::pubuplddir},
      {Field::pubupldloc, &ConferenceRecord::pubupldloc},
      {Field::priupldsrt, &ConferenceRecord::priupldsrt},
      {Field::priuplddir, &ConferenceRecord::priuplddir},
      {Field::priupldloc, &ConferenceRecord::priupldloc},
      {Field::dir_menu, &ConferenceRecord::dir_menu},
      {Field::dir_lst, &ConferenceRecord::dir_lst},
      {Field::dir_path, &ConferenceRecord::dir_path},
  };
  return members.at(field);
}

// Copies one field; character fields are stored padded to their width.
void copy_field(const ConferenceRecord& from, ConferenceRecord& to, Field field, bool store) {
  if (field == Field::conf_num) {
    to.conf_num = from.conf_num;
  } else if (field == Field::req_sec) {
    to.req_sec = from.req_sec;
  } else {
    // Storing cuts a long value to the field's width and fills a short one with spaces. Loading
    // copies the value as it is held, padding included.
    TextMember member = text_member(field);
    to.*member = store ? pad_to_width(left_part(from.*member, field_def(field).width),
                                      field_def(field).width, ' ')
                       : from.*member;
  }
}

// Makes table names ignore case, so "conf.dat" and "CONF.DAT" reach the same records.
std::string key_of(const Text& name) {
  return to_upper(name).str();
}

// The records of each table stay in disk after it is closed, and records points at the open
// table's entry or is null. Map entries do not move when others are added, so that pointer stays
// valid. order lists record numbers in the current sort order, and position is a place in order,
// not a record number; position equal to order.size() means past the end.
struct State {
  std::map<std::string, std::vector<ConferenceRecord>> disk;
  std::vector<ConferenceRecord>* records = nullptr;
  std::vector<size_t> order;
  size_t position = 0;
  const IndexDef* index = nullptr;
};

State& state() {
  static State s;
  return s;
}

// Has to run before anything that follows the records pointer, which is null while no table is
// open.
void require_open() {
  if (state().records == nullptr) raise_run_time_error(52);
}

std::string name_key(const ConferenceRecord& record) {
  return pad_to_width(to_upper(record.conf_name), 15, ' ').str();
}

// Rebuilds order from scratch and needs an open table. Record numbers 3, 1, 2 sorted by conf_num
// give the order 1, 2, 0. The stable sort keeps records with equal keys in the order they were
// added, and without an index that order is all there is.
void set_order() {
  State& s = state();
  s.order.resize(s.records->size());
  std::iota(s.order.begin(), s.order.end(), 0);
  if (s.index == nullptr) return;
  const std::vector<ConferenceRecord>& r = *s.records;
  if (s.index->key == IndexKey::conf_num) {
    std::stable_sort(s.order.begin(), s.order.end(),
                     [&](size_t a, size_t b) { return r[a].conf_num < r[b].conf_num; });
  } else {
    std::stable_sort(s.order.begin(), s.order.end(),
                     [&](size_t a, size_t b) { return name_key(r[a]) < name_key(r[b]); });
  }
}

}  // namespace

// The same object is returned on each call, so the pointer that attach_index keeps stays valid.
IndexDef& number_index() {
  static IndexDef index{IndexKey::conf_num, Text()};
  return index;
}

IndexDef& name_index() {
  static IndexDef index{IndexKey::conf_name, Text()};
  return index;
}

void set_index_file(IndexDef& index, const Text& file_name) {
  index.file_name = file_name;
}

// The file made through dos stays empty and only marks that the table exists, which open_table
// checks later. The records themselves live in memory, and creating a table again under the same
// name drops its old ones.
void create_table(DosServices& dos, const Text& file_name) {
  DosHandle handle = 0;
  if (dos.create(file_name.view(), 0, &handle) != kDosOk) raise_run_time_error(2);
  dos.close(handle);
  State& s = state();
  s.records = &s.disk[key_of(file_name)];
  s.records->clear();
  s.index = nullptr;
  set_order();
  s.position = 0;
}

void open_table(DosServices& dos, const Text& file_name) {
  State& s = state();
  auto it = s.disk.find(key_of(file_name));
  // Both are needed: the file must be found through dos and the table must have been created
  // earlier in this process.
  if (dos.find_first(file_name.view(), 0) != kDosOk || it == s.disk.end()) {
    raise_run_time_error(2);
  }
  s.records = &it->second;
  s.index = nullptr;
  set_order();
  s.position = 0;
}

void append_blank() {
  require_open();
  State& s = state();
  ConferenceRecord blank;
  // Copying the record onto itself in store mode pads its text fields to their widths, as
  // replace_field does for later values.
  for (int f = 0; f < kFieldCount; ++f) copy_field(blank, blank, static_cast<Field>(f), true);
  s.records->push_back(blank);
  set_order();
  // With no index attached, order is 0, 1, 2 and so on, so the last place is the new record.
  s.position = s.records->size() - 1;
}

void replace_field(const ConferenceRecord& record, Field field) {
  require_open();
  State& s = state();
  copy_field(record, (*s.records)[s.order[s.position]], field, true);
}

void load_fields(ConferenceRecord& record, std::initializer_list<Field> fields) {
  require_open();
  State& s = state();
  ConferenceRecord blank;
  // Past the end the fields are loaded from a default record, so no old values stay in the
  // caller's record.
  const ConferenceRecord& current =
      s.position < s.order.size() ? (*s.records)[s.order[s.position]] : blank;
  for (Field field : fields) copy_field(current, record, field, false);
}

// There is nothing to build, because attach_index sorts the records when the index is put to use.
void build_index(IndexDef&) {
  require_open();
}

// Keeps the address of index, which must outlive its use here. position keeps its number while
// order changes, so the current record may become another one until go_top is called.
void attach_index(IndexDef& index) {
  require_open();
  state().index = &index;
  set_order();
}

void clear_indexes() {
  require_open();
  state().index = nullptr;
  set_order();
}

void go_top() {
  require_open();
  state().position = 0;
}

void skip_record(int32_t count) {
  require_open();
  State& s = state();
  // The sum is signed and 64 bits wide, so stepping back before the start cannot wrap around. With
  // four records, place 3 plus 2 stops at 4, the end, and place 1 minus 5 stops at 0.
  const int64_t target = static_cast<int64_t>(s.position) + count;
  s.position = static_cast<size_t>(std::clamp<int64_t>(target, 0, s.order.size()));
}

bool at_end() {
  require_open();
  return state().position >= state().order.size();
}

void close_table() {
  require_open();
  // Only the pointer is dropped; the records stay in disk for the next open_table.
  state().records = nullptr;
}

bool table_is_open() {
  return state().records != nullptr;
}

// Can be called whether or not a table is open, unlike close_table, which raises an error when
// none is.
void close_table_on_exit() {
  if (table_is_open()) close_table();
}

bool build_conference_database(Host&, const Text&) {
  return false;
}

}  // namespace talvorin
