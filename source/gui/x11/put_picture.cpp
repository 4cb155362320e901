/*
 * Splits a rectangle of an Image into core ZPixmap PutImage requests that each fit a byte limit.
 * The shorter overload takes the limit from the connection's maximum request length and passes it
 * to the other, which does all the work. Each piece is copied into a word buffer, with the alpha
 * byte set at depth 32 and each word's bytes reversed when the format asks for it. The area goes
 * as column strips, each as runs of rows, and nothing is flushed.
 */
#include "put_picture.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kPutImageHeader = 24;  // bytes of a PutImage request before its pixels
constexpr uint32_t kOpaque = 0xFF000000;

uint32_t swapped(uint32_t word) { return __builtin_bswap32(word); }

}  // namespace

// The maximum counts 4-byte units.
void putPicture(xcb_connection_t* connection, xcb_drawable_t target, xcb_gcontext_t context, const PixelFormat& format,
                const Image& picture, const Region& area, int32_t x, int32_t y) {
  putPicture(connection, target, context, format, picture, area, x, y,
             size_t(xcb_get_maximum_request_length(connection)) * 4);
}

void putPicture(xcb_connection_t* connection, xcb_drawable_t target, xcb_gcontext_t context, const PixelFormat& format,
                const Image& picture, const Region& area, int32_t x, int32_t y, size_t longest) {
  // An area outside the picture or inverted, or a limit too short for the header plus one pixel,
  // puts nothing and tells the caller nothing.
  if (picture.empty() || area.left < 0 || area.top < 0 || area.right >= picture.width ||
      area.bottom >= picture.height || area.left > area.right || area.top > area.bottom ||
      longest < kPutImageHeader + 4)
    return;
  const int32_t areaWidth = area.right - area.left + 1, areaHeight = area.bottom - area.top + 1;
  // Columns per request are what fits after the header: a 1000-byte limit gives (1000 - 24) / 4 =
  // 244, so a 300-wide area goes as a 244-wide strip and then a 56-wide one.
  const int32_t columns = int32_t(std::min<size_t>(size_t(areaWidth), (longest - kPutImageHeader) / 4));
  const uint32_t alpha = format.depth == 32 ? kOpaque : 0;
  std::vector<uint32_t> words;
  for (int32_t left = 0; left < areaWidth; left += columns) {
    const int32_t width = std::min(columns, areaWidth - left);
    // Rows fill the rest of the limit: the 244-wide strip goes one row a request, and the 56-wide
    // strip 4 rows (244 / 56) a request.
    const int32_t rowsAtOnce = int32_t(std::min<size_t>(size_t(areaHeight), (longest - kPutImageHeader) / 4 / width));
    for (int32_t top = 0; top < areaHeight; top += rowsAtOnce) {
      const int32_t rows = std::min(rowsAtOnce, areaHeight - top);
      words.resize(size_t(width) * size_t(rows));
      for (int32_t row = 0; row < rows; row++) {
        const uint32_t* from = picture.row(area.top + top + row) + area.left + left;
        uint32_t* to = words.data() + size_t(row) * size_t(width);
        for (int32_t column = 0; column < width; column++)
          to[column] = format.swapBytes ? swapped(from[column] | alpha) : from[column] | alpha;
      }
      xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target, context, uint16_t(width), uint16_t(rows),
                    int16_t(x + left), int16_t(y + top), 0, format.depth, uint32_t(words.size() * 4),
                    reinterpret_cast<const uint8_t*>(words.data()));
    }
  }
}
