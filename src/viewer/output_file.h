#ifndef TALVORIN_VIEWER_OUTPUT_FILE_H_
#define TALVORIN_VIEWER_OUTPUT_FILE_H_

#include <string>
#include <string_view>

namespace talvorin {

// Creates or replaces the file at the host path with these bytes. Gives
// false and why.
bool write_output_file(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_OUTPUT_FILE_H_
