/*
 * Joins the parts as they come, so operation must bring its own trailing space.
 */
#include "dos/file_error_text.h"

namespace talvorin {

Text file_error_text(const Text& operation, const Text& name, FileError error) {
  return operation + name + ", #" + number_to_text(error) + ".";
}

}  // namespace talvorin
