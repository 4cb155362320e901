/*
 * Creates, paints and removes the status popup's window on an X11Display's connection. show closes
 * any earlier popup, then keeps its own copy of the picture with the display, window, context and
 * deadline; close frees the context and window and then forgets them. forget only clears the
 * fields, for when the window or connection is already gone. handle repaints the whole copy on an
 * Expose and forgets on DestroyNotify; closing at deadline() is left to the caller.
 */
#include "status_popup.h"

#include "../gui_face.h"
#include "put_picture.h"

namespace {

// _NET_WM_WINDOW_OPACITY is a fraction of 0xFFFFFFFF: 255ths scale by 0x01010101.
constexpr uint32_t kOpacity = uint32_t(kPopupOpacity) * 0x01010101u;
constexpr uint32_t kBorderPixel = 0x000000;  // black, as a Windows popup's frame

}  // namespace

void StatusPopup::show(X11Display& on, int32_t x, int32_t y, int32_t width, int32_t height, const Image& shown,
                       int milliseconds) {
  close();
  const xcb_screen_t& screen = on.defaultScreen();
  // No area, or a root visual the editor cannot draw on, shows nothing; close has already run, so
  // shown() is then false.
  if (width <= 0 || height <= 0 || !on.formatOf(screen, screen.root_visual, screen.root_depth, format)) return;
  xcb_connection_t* link = on.connection();
  display = &on;
  picture = shown;
  window = xcb_generate_id(link);
  // In the mask bits' order: no background, so exposed areas are not cleared before putPicture
  // draws; the border opaque at depth 32; override-redirect, so no window manager frames or moves
  // it; and expose and structure events.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, kBorderPixel | (format.depth == 32 ? 0xFF000000u : 0u), 1,
                             XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(link, XCB_COPY_FROM_PARENT, window, screen.root, int16_t(x), int16_t(y), uint16_t(width),
                    uint16_t(height), 1, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, on.opacityAtom(), XCB_ATOM_CARDINAL, 32, 1, &kOpacity);
  context = xcb_generate_id(link);
  const uint32_t noExposures = 0;
  xcb_create_gc(link, context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  xcb_map_window(link, window);
  xcb_flush(link);
  goes = Clock::now() + std::chrono::milliseconds(milliseconds);
}

void StatusPopup::close() {
  // Also makes a second close, or a close before any show, do nothing.
  if (!shown()) return;
  xcb_free_gc(display->connection(), context);
  xcb_destroy_window(display->connection(), window);
  xcb_flush(display->connection());
  forget();
}

void StatusPopup::forget() {
  window = XCB_NONE;
  context = XCB_NONE;
  display = nullptr;
  picture.clear();
}

void StatusPopup::handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {  // the top bit marks events sent by other clients
    case XCB_EXPOSE:
      // The last of a series paints all; an empty picture puts nothing.
      if (reinterpret_cast<const xcb_expose_event_t&>(event).count > 0) return;
      putPicture(display->connection(), window, context, format, picture, {0, 0, picture.width - 1, picture.height - 1},
                 0, 0);
      xcb_flush(display->connection());
      return;
    // The server has destroyed the window and its context with it, so only the fields are cleared.
    case XCB_DESTROY_NOTIFY: forget(); return;
  }
}
