// Pixels put on the server exactly, whatever the longest request it takes:
// split by rows, and by columns too where one row is too long; the alpha byte
// opaque at depth 32; nothing outside the area touched.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "gui/x11/put_picture.h"

namespace {

constexpr uint32_t kUntouched = 0x123456;  // the pixmap's colour before the picture is put

TEST(PutPicture, EveryPixelOfTheAreaAtItsPlaceInRequestsOfAnyLength) {
  xcb_connection_t* link = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(link)) << "needs an X display: run under xvfb-run";
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link)).data;
  Image picture;
  picture.resize(300, 60);
  std::mt19937 random(4);
  for (uint32_t& pixel : picture.pixels) pixel = random() & 0xFFFFFF;
  // Edges are inclusive, as the inside test below uses <=: 254 - 5 + 1 = 250 and 44 - 3 + 1 = 42.
  const Region area = {5, 3, 254, 44};  // 250 by 42 pixels
  // The area's corner (5,3) lands at (7,2), so it fills columns 7 to 256 and rows 2 to 43 of the
  // 280 by 50 pixmap, with untouched pixels on every side.
  const int32_t atX = 7, atY = 2;
  const struct {
    const char* what;
    uint8_t depth;
    // Each limit is 24 bytes plus 4-byte pixels: four 250-pixel rows; 144 pixels, less than a row,
    // so each row needs two requests (144 + 106); or a single pixel.
    size_t longest;  // bytes; 0: the connection's own maximum
  } kCases[] = {
      {"at once", 24, 0},
      {"four rows a request", 24, 24 + 4 * 250 * 4},
      {"each row in two requests", 24, 24 + 144 * 4},
      {"a pixel a request", 24, 24 + 4},
      {"at depth 32", 32, 24 + 144 * 4},
  };
  // A fresh pixmap is filled with kUntouched for each case, so an earlier case's pixels cannot
  // make a later one pass.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const uint16_t width = 280, height = 50;
    xcb_pixmap_t pixmap = xcb_generate_id(link);
    xcb_create_pixmap(link, c.depth, pixmap, screen->root, width, height);
    xcb_gcontext_t context = xcb_generate_id(link);
    const uint32_t untouched = kUntouched;
    xcb_create_gc(link, context, pixmap, XCB_GC_FOREGROUND, &untouched);
    const xcb_rectangle_t all = {0, 0, width, height};
    xcb_poly_fill_rectangle(link, pixmap, context, 1, &all);
    const PixelFormat format{c.depth, false};
    if (c.longest)
      putPicture(link, pixmap, context, format, picture, area, atX, atY, c.longest);
    else
      putPicture(link, pixmap, context, format, picture, area, atX, atY);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(link, xcb_get_image(link, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, width, height, ~0u),
                            nullptr),
        &std::free);
    ASSERT_TRUE(image);
    // The check needs 4 bytes for every pixel at depth 24 as well as 32, so the data can be read
    // as uint32_t below.
    ASSERT_EQ(xcb_get_image_data_length(image.get()), width * height * 4);
    const uint32_t* shown = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    // At depth 24 the top byte holds no colour and is masked off; at depth 32 it is alpha and must
    // be 0xFF.
    const uint32_t colourBits = c.depth == 32 ? 0xFFFFFFFF : 0xFFFFFF;
    int wrong = 0;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        // This maps a pixmap place back into the picture: (7,2) gives (5,3), the area's top-left
        // corner.
        const int fromX = x - atX + area.left, fromY = y - atY + area.top;
        const bool inside = fromX >= area.left && fromX <= area.right && fromY >= area.top && fromY <= area.bottom;
        // The random pixels have a zero top byte (masked when drawn), so at depth 32 the expected
        // value adds an opaque alpha.
        const uint32_t expected = inside ? picture.row(fromY)[fromX] | (c.depth == 32 ? 0xFF000000 : 0) : kUntouched;
        // Counting mismatches gives one failure for all 14,000 pixels instead of one per pixel.
        wrong += (shown[y * width + x] & colourBits) != expected;
      }
    EXPECT_EQ(wrong, 0) << "pixels not as they should be";
    xcb_free_gc(link, context);
    xcb_free_pixmap(link, pixmap);
  }
  xcb_disconnect(link);
}

}  // namespace
