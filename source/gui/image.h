// A picture in memory, the unit the editor composes with. No platform
// dependency: a window system's face takes these pixels to the screen as they are.
#pragma once

#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB words, rows top down: in memory each is blue, green,
// red and an unused byte, the order of a Windows DIB section and of an X11
// ZPixmap of depth 24 on a little-endian machine.
struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;

  bool empty() const { return pixels.empty(); }
  void resize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    pixels.assign(size_t(newWidth) * size_t(newHeight), 0);
  }
  uint32_t* row(int32_t y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* row(int32_t y) const { return pixels.data() + size_t(y) * size_t(width); }
  void clear() {
    width = height = 0;
    pixels.clear();
    pixels.shrink_to_fit();  // a closed editor holds no pixels
  }
};
