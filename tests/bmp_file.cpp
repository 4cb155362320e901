/*
 * Unpacks a 24-bit BMP file, read whole into memory, into an Image of 0x00RRGGBB pixels with the
 * top row first, after checking that every row it reads lies inside the file.
 */
#include "bmp_file.h"

#include <fstream>
#include <iterator>
#include <vector>

Image readBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Image image;
  // Below 54 bytes the headers are incomplete; byte 28 holds the bits per pixel.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file[28] != 24) return image;
  auto word = [&file](size_t at) {
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
           uint32_t(file[at + 3]) << 24;
  };
  const int32_t width = int32_t(word(18)), height = int32_t(word(22));  // positive height: bottom row first
  // Rows are padded to four bytes: a width of 5 needs 15 bytes and is stored in 16.
  const size_t start = word(10), stride = (size_t(width) * 3 + 3) / 4 * 4;
  if (width <= 0 || height <= 0 || file.size() < start + stride * size_t(height)) return image;
  image.resize(width, height);
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* bgr = &file[start + stride * size_t(height - 1 - y)];
    for (int32_t x = 0; x < width; x++, bgr += 3)
      image.row(y)[x] = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
  }
  return image;
}
