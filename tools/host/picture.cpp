#include "picture.h"

#include <cstring>

namespace {

void put(std::vector<char>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; i++) bytes.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool isFlatPicture(const std::vector<uint8_t>& rows, int width, int height, size_t rowBytes) {
  if (width <= 0 || height <= 0 || rows.size() < rowBytes * size_t(height)) return true;
  const uint8_t* first = rows.data();
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)  // the padding at the end of each row is not part of the picture
      if (std::memcmp(rows.data() + size_t(y) * rowBytes + size_t(x) * 3, first, 3) != 0) return false;
  return true;
}

std::vector<char> encodeBmp(int width, int height, const std::vector<uint8_t>& rows) {
  constexpr uint32_t kFileHeader = 14, kInfoHeader = 40;
  std::vector<char> bytes;
  bytes.push_back('B');
  bytes.push_back('M');
  put(bytes, kFileHeader + kInfoHeader + uint32_t(rows.size()), 4);  // the file's size
  put(bytes, 0, 4);                                                  // reserved
  put(bytes, kFileHeader + kInfoHeader, 4);                          // where the pixels start
  put(bytes, kInfoHeader, 4);
  put(bytes, uint32_t(width), 4);
  put(bytes, uint32_t(height), 4);  // positive: bottom up
  put(bytes, 1, 2);                 // planes
  put(bytes, 24, 2);                // bits per pixel
  put(bytes, 0, 4);                 // BI_RGB: uncompressed
  put(bytes, uint32_t(rows.size()), 4);
  for (int unused = 0; unused < 4; unused++) put(bytes, 0, 4);  // no resolution, no colour table
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}
