/*
 * Builds the NameOrigin values that go with the names told of in notes. configured_origin fills
 * the record from settings; key_origin and database_origin call it with an empty source first,
 * because their wording needs the config_file it has just looked up.
 */
#include "config/name_origin.h"

#include <utility>

#include "config/settings.h"

namespace talvorin {

namespace {

// " in FILE", the configuration file; nothing before one is named.
std::string in_config(const NameOrigin& origin) {
  return origin.config_file.empty() ? "" : " in " + origin.config_file;
}

}  // namespace

NameOrigin configured_origin(DosServices& dos, std::string source) {
  NameOrigin origin;
  origin.source = std::move(source);
  origin.config_file = host_name_of(dos, config_file_name());
  origin.full_drive_lines = settings.full_drive_lines;
  return origin;
}

NameOrigin key_origin(DosServices& dos, std::string_view key) {
  NameOrigin origin = configured_origin(dos, "");
  origin.source = "named by " + std::string(key) + in_config(origin);
  return origin;
}

NameOrigin database_origin(DosServices& dos) {
  NameOrigin origin = configured_origin(dos, "");
  // With no file named this reads "in the folder that CONFDBF= names", as in_config brings its own
  // leading blank.
  origin.source = settings.conf_dbf_dir.empty()
                      ? "in the current folder, without a CONFDBF= folder" + in_config(origin)
                      : "in the folder that CONFDBF=" + in_config(origin) + " names";
  return origin;
}

}  // namespace talvorin
