// The editor's bitmaps from the library's bitmap resources: 24-bit DIBs,
// rows bottom up and padded to four bytes, blue, green, red.
#include <windows.h>

#include <cstring>

#include "../../../resources/resource_ids.h"
#include "../../win32/module_instance.h"
#include "../artwork.h"
#include "../layout.h"

namespace {

// The resource id of a 1x bitmap's counterpart at a scale.
int bitmapAt(int id, int halves) {
  constexpr int kOffsets[] = {0, IDB_OFFSET_150, IDB_OFFSET_200};  // 1x, 1.5x, 2x
  return id + kOffsets[halves - kHalves1x];
}

bool decode(const uint8_t* data, DWORD size, Image& image) {
  BITMAPINFOHEADER header;
  if (size < sizeof header) return false;
  std::memcpy(&header, data, sizeof header);
  if (header.biBitCount != 24 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0)
    return false;
  const int32_t width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  if (header.biSize > size || size - header.biSize < stride * size_t(height)) return false;
  const uint8_t* rows = data + header.biSize;
  image.resize(width, height);
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* from = rows + stride * size_t(header.biHeight < 0 ? y : height - 1 - y);
    uint32_t* to = image.row(y);
    for (int32_t x = 0; x < width; x++, from += 3) to[x] = uint32_t(from[0]) | from[1] << 8 | from[2] << 16;
  }
  return true;
}

}  // namespace

bool loadArtwork(int id, int halves, Image& image) {
  image.clear();
  if (halves < kHalves1x || halves > kHalves1x + 2) return false;
  HRSRC found = FindResourceA(moduleInstance, MAKEINTRESOURCEA(bitmapAt(id, halves)), RT_BITMAP);
  HGLOBAL loaded = found ? LoadResource(moduleInstance, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data && decode(static_cast<const uint8_t*>(data), SizeofResource(moduleInstance, found), image)) return true;
  image.clear();
  return false;
}
