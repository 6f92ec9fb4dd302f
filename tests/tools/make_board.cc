// make_board DESCRIPTION DIRECTORY
//
// Writes a board's PCBoard files (PCBOARD.DAT and the CNAMES record file) and
// any further text files from a readable description into DIRECTORY:
//
//   ; comments begin with ; or #
//   [pcboard]
//   file = PCBOARD.DAT            ; name of the file written
//   version = *** PCBoard Version 14.5 & 15.0 data file ***
//   cnames = CNAMES               ; line 31
//   highest_conf = 3              ; line 108; default: the highest conference
//   line 94 = any other line      ; lines 1 to 179
//
//   [cnames]
//   file = CNAMES.@@@             ; default: base name of cnames + ".@@@"
//   head = 0                      ; the 2-byte head
//   records = 4                   ; default: up to the highest conference
//   length = 1098                 ; cut the file to this many bytes
//   generate = 100                ; conferences 0 to 99 with ordinary values
//
//   [conference 0]
//   conf_name = Main Board        ; texts NUL-filled to their size
//   pub_conf = 1                  ; bytes 0 to 255
//   req_sec = -5                  ; signed 16 bits
//   dir_lst = C:\PCB\DIR.LST
//
//   [text TALVORIN.CFG]           ; copied line by line, CR LF after each
//   BOARD_NAME=...
//
// In values, %XX is the byte with hex code XX and %% a percent sign; a value
// in double quotes keeps its surrounding blanks. The conference items are
// those of the CNAMES record: conf_name, pub_conf, priv_upld, priv_msgs,
// echo_mail, req_sec, msg_file, user_menu, sysop_menu, news_file, pubupldsrt,
// pubuplddir, pubupldloc, priupldsrt, priuplddir, priupldloc, dir_menu,
// dir_lst, dir_path. Conferences not described get records of NUL bytes.

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "support/board_fixture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_board DESCRIPTION DIRECTORY\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_board: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    talvorin::write_board(talvorin::parse_board_description(text.str()), argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "make_board: " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
