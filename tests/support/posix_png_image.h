#ifndef TALVORIN_TESTS_SUPPORT_POSIX_PNG_IMAGE_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_PNG_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/vga_palette.h"

namespace talvorin {

// A picture's pixels, read with libpng whatever its colour type.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row

  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads the PNG file's pixels; false when it is no PNG file libpng reads.
bool read_png_file(const std::string& path, PngImage* image);
// The same for a PNG file's bytes.
bool read_png_bytes(const std::string& bytes, PngImage* image);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_PNG_IMAGE_H_
