/*
 * Decodes a PNG image through libpng's simplified interface, which turns any colour type into
 * 8-bit RGB samples, and packs each three into one Rgb.
 */
#include "support/posix_png_image.h"

#include <png.h>

#include "support/temp_dir.h"

namespace talvorin {

bool read_png_bytes(const std::string& bytes, PngImage* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> samples(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, samples.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  // Reached only after a full decode, so on failure the caller's image keeps what it held.
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.clear();
  for (std::size_t i = 0; i + 2 < samples.size(); i += 3) {
    image->pixels.push_back(Rgb{samples[i], samples[i + 1], samples[i + 2]});
  }
  return true;
}

bool read_png_file(const std::string& path, PngImage* image) {
  return read_png_bytes(read_whole_file(path), image);
}

}  // namespace talvorin
