/*
 * Finds SAUCE records and their comment blocks in a file's bytes, both to leave them out of what
 * is shown and to read the width and colours they give. display_text looks only at the very end of
 * the file, where a record belongs; sauce_block_at and next_sauce_block find blocks anywhere, for
 * a reader that steps over them. The texts given back are views into the caller's bytes, which
 * must outlive them.
 */
#include "viewer/display_bytes.h"

#include <algorithm>
#include <cstdint>

namespace talvorin {

namespace {

constexpr char kEndOfText = '\x1A';
constexpr std::size_t kRecordSize = 128;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineSize = 64;
constexpr int kMostCommentLines = 255;

// Where the record's numbers lie, and what they mean.
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kFileTypeAt = 95;
constexpr std::size_t kWidthAt = 96;
constexpr std::size_t kCommentsAt = 104;
constexpr std::size_t kFlagsAt = 105;
constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kBinaryText = 5;
constexpr uint8_t kNonBlinkFlag = 0x01;

uint8_t byte_at(std::string_view text, std::size_t at) {
  // A plain char may be signed, and bytes from 80h up would then come out negative.
  return static_cast<uint8_t>(text[at]);
}

bool is_record_at(std::string_view text, std::size_t at) {
  // The size is checked first, because the subtraction would wrap round for a text shorter than a
  // record. Past this test, each fixed place in the record can be read.
  return text.size() >= kRecordSize && at <= text.size() - kRecordSize &&
         text.substr(at, kRecordId.size()) == kRecordId;
}

// The width and the iCE colours of ASCII, ANSI and ANSImation text (the
// other character types keep no flags) and of binary text, whose width
// its file type gives in pairs of columns.
void read_record(std::string_view record, DisplayText& shown) {
  const uint8_t data_type = byte_at(record, kDataTypeAt);
  const uint8_t file_type = byte_at(record, kFileTypeAt);
  const bool flagged = (data_type == kCharacterData && file_type <= 2) || data_type == kBinaryText;
  if (data_type == kCharacterData && file_type != 3) {
    // Two bytes, the low one first: 50h 00h is 80 columns.
    shown.width = byte_at(record, kWidthAt) | byte_at(record, kWidthAt + 1) << 8;
  } else if (data_type == kBinaryText) {
    // A file type of 80 means 160 columns.
    shown.width = file_type * 2;
  }
  shown.ice_colors = flagged && (byte_at(record, kFlagsAt) & kNonBlinkFlag) != 0;
}

}  // namespace

std::string_view shown_text(std::string_view file) {
  return file.substr(0, file.find(kEndOfText));
}

DisplayText display_text(std::string_view file) {
  DisplayText shown;
  std::size_t end = file.size();
  // In a file shorter than a record the min gives 0, and is_record_at then refuses it.
  if (is_record_at(file, file.size() - std::min(file.size(), kRecordSize))) {
    end -= kRecordSize;
    read_record(file.substr(end), shown);
    // With 2 comment lines the block takes 5 + 2 * 64 = 133 bytes, right before the record.
    const std::size_t comments =
        kCommentId.size() + kCommentLineSize * byte_at(file, end + kCommentsAt);
    // Without the id in its place the bytes stay part of the text: a count alone does not prove
    // that comments are there.
    if (byte_at(file, end + kCommentsAt) != 0 && end >= comments &&
        file.substr(end - comments, kCommentId.size()) == kCommentId) {
      end -= comments;
    }
  }
  // Cut at Ctrl-Z last: the record usually stands after one, and would be lost if the cut came
  // first.
  shown.text = shown_text(file.substr(0, end));
  return shown;
}

std::size_t sauce_block_at(std::string_view text, std::size_t at) {
  if (is_record_at(text, at)) return kRecordSize;
  if (text.substr(at, kCommentId.size()) != kCommentId) return 0;
  for (int lines = 1; lines <= kMostCommentLines; ++lines) {
    // The number of lines is known only from the record after them, so each possible number is
    // tried until a record stands there and gives that same number. Two lines make a block of 5 +
    // 128 + 128 = 261 bytes.
    const std::size_t record = at + kCommentId.size() + kCommentLineSize * lines;
    if (!is_record_at(text, record)) continue;
    if (byte_at(text, record + kCommentsAt) == lines) return record + kRecordSize - at;
  }
  return 0;
}

std::size_t next_sauce_block(std::string_view text, std::size_t from) {
  std::size_t record = text.find(kRecordId, from);
  // The id too near the end of the text for a whole record is no record.
  while (record != std::string_view::npos && !is_record_at(text, record)) {
    record = text.find(kRecordId, record + 1);
  }
  // A comment block counts only before the record that counts its lines.
  for (std::size_t comment = text.find(kCommentId, from);
       comment != std::string_view::npos && comment < record;
       comment = text.find(kCommentId, comment + 1)) {
    if (sauce_block_at(text, comment) > 0) return comment;
  }
  return record;
}

}  // namespace talvorin
