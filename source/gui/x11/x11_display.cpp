/*
 * Opens and holds the editor's X connection. connect finds the screen the display name gives and
 * wraps the link; the constructor interns atoms, prefetches the maximum request length and creates
 * the two cursors before any window exists. screenOf and formatOf read only the setup data
 * received on connecting, so neither waits for the server. The destructor's disconnect releases
 * the cursors and everything else made on the link.
 */
#include "x11_display.h"

#include <new>

#include "display_connection.h"
#include "xcb_reply.h"

namespace {

const char kOpacityName[] = "_NET_WM_WINDOW_OPACITY";

// Glyphs of the cursor font, each followed by its mask (X11/cursorfont.h).
constexpr uint16_t kHandGlyph = 60, kArrowGlyph = 68;

// Counts `number` down while stepping through the setup's screens; null when it is past the last
// one.
const xcb_screen_t* nthScreen(xcb_connection_t* link, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(link));
  for (; screens.rem; xcb_screen_next(&screens), number--)
    if (number == 0) return screens.data;
  return nullptr;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::connect() {
  int screenNumber = 0;
  xcb_connection_t* link = connectToDisplay(nullptr, &screenNumber);  // never null: a failure is a connection in error
  // A connection in error, or a screen number past the list, ends in disconnecting, so a failure
  // leaves nothing open.
  const xcb_screen_t* screen = xcb_connection_has_error(link) ? nullptr : nthScreen(link, screenNumber);
  if (!screen) {
    xcb_disconnect(link);
    return nullptr;
  }
  // nothrow keeps an allocation failure from throwing into the host; the link is then closed here,
  // since no object owns it yet.
  std::unique_ptr<X11Display> display(new (std::nothrow) X11Display(link, screen));
  if (!display) xcb_disconnect(link);
  return display;
}

X11Display::X11Display(xcb_connection_t* link, const xcb_screen_t* screen)
    : link(link), screen(screen), atoms(internTopLevelAtoms(link)) {
  xcb_prefetch_maximum_request_length(link);  // asked now, so that putting pixels never waits for the answer
  XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(link, xcb_intern_atom(link, 0, sizeof kOpacityName - 1, kOpacityName), nullptr));
  // None when the reply is missing.
  opacity = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  makeCursors();
}

X11Display::~X11Display() { xcb_disconnect(link); }

// Black on white, as X's own cursors are.
void X11Display::makeCursors() {
  const char kFontName[] = "cursor";
  xcb_font_t font = xcb_generate_id(link);
  xcb_open_font(link, font, sizeof kFontName - 1, kFontName);
  const struct {
    uint16_t glyph;
    xcb_cursor_t* cursor;
  } kCursors[] = {{kHandGlyph, &handCursor}, {kArrowGlyph, &arrowCursor}};
  for (const auto& made : kCursors) {
    *made.cursor = xcb_generate_id(link);
    // Glyph `glyph` as the shape and `glyph + 1` as its mask, from the same font; foreground black
    // (0, 0, 0) and background white (0xFFFF each).
    xcb_create_glyph_cursor(link, *made.cursor, font, font, made.glyph, uint16_t(made.glyph + 1), 0, 0, 0, 0xFFFF,
                            0xFFFF, 0xFFFF);
  }
  xcb_close_font(link, font);  // the cursors keep what they need of it
}

const xcb_screen_t* X11Display::screenOf(xcb_window_t root) const {
  for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(link)); screens.rem;
       xcb_screen_next(&screens))
    if (screens.data->root == root) return screens.data;
  return nullptr;
}

bool X11Display::formatOf(const xcb_screen_t& on, xcb_visualid_t visual, uint8_t depth, PixelFormat& format) const {
  if (depth != 24 && depth != 32) return false;
  const xcb_setup_t* setup = xcb_get_setup(link);
  bool wholeWords = false;
  for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
    if (formats.data->depth == depth) wholeWords = formats.data->bits_per_pixel == 32;
  if (!wholeWords) return false;
  for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(&on); depths.rem; xcb_depth_next(&depths)) {
    if (depths.data->depth != depth) continue;
    for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t& type = *visuals.data;
      if (type.visual_id != visual) continue;
      // The visual must be TrueColor with 8-bit channels where 0x00RRGGBB has them, so words go
      // over without conversion.
      if (type._class != XCB_VISUAL_CLASS_TRUE_COLOR || type.red_mask != 0xFF0000 || type.green_mask != 0xFF00 ||
          type.blue_mask != 0xFF)
        return false;
      format.depth = depth;
      // Set whenever the server's image byte order is most significant first; putPicture then
      // reverses each word's bytes.
      format.swapBytes = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
      return true;
    }
  }
  return false;
}
