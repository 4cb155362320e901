#include "editor_window.h"

#include <algorithm>

#include "put_picture.h"
#include "xcb_reply.h"

namespace {

constexpr uint8_t kLeftButton = 1, kRightButton = 3;  // X's button numbers

Region unite(const Region& a, const Region& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

bool EditorWindow::open(X11Display& on, xcb_window_t parent, int32_t width, int32_t height) {
  xcb_connection_t* link = on.connection();
  xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(link, parent);
  xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(link, parent);
  XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(link, geometryCookie, nullptr));
  XcbReply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(link, attributesCookie, nullptr));
  if (!geometry || !attributes || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) return false;
  const xcb_screen_t* screen = on.screenOf(geometry->root);
  if (!screen || !on.formatOf(*screen, attributes->visual, geometry->depth, format)) return false;

  display = &on;
  window = xcb_generate_id(link);
  // No background: every pixel is the editor's, put on at each exposure.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                             XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                             on.cursor(false)};
  const xcb_void_cookie_t made =
      xcb_create_window_checked(link, XCB_COPY_FROM_PARENT, window, parent, 0, 0, uint16_t(width), uint16_t(height), 0,
                                XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
  context = xcb_generate_id(link);
  const uint32_t noExposures = 0;  // PutImage needs none
  xcb_create_gc(link, context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  const xcb_void_cookie_t mapped = xcb_map_window_checked(link, window);
  // Waiting for the answers is a round trip: the window is there for every
  // request the host makes after effEditOpen, or the parent went meanwhile.
  XcbReply<xcb_generic_error_t> mapError(xcb_request_check(link, mapped)), makeError(xcb_request_check(link, made));
  handShown = false;
  anyExposed = false;
  if (!mapError && !makeError) return true;
  close();
  return false;
}

void EditorWindow::close() {
  if (!shown()) return;
  xcb_connection_t* link = display->connection();
  releaseMouse();
  xcb_free_gc(link, context);
  xcb_destroy_window(link, window);
  xcb_flush(link);
  forget();
}

void EditorWindow::forget() {
  window = XCB_NONE;
  context = XCB_NONE;
  display = nullptr;
}

void EditorWindow::resize(int32_t width, int32_t height) {
  if (!shown()) return;
  const uint32_t size[] = {uint32_t(width), uint32_t(height)};
  xcb_configure_window(display->connection(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(display->connection());
}

// Ends the grab a button press gave this client, if it holds one.
void EditorWindow::releaseMouse() {
  if (!shown()) return;
  xcb_ungrab_pointer(display->connection(), XCB_CURRENT_TIME);
  xcb_flush(display->connection());
}

void EditorWindow::setHandCursor(bool hand) {
  if (!shown() || hand == handShown) return;  // a request only when the shape changes
  handShown = hand;
  const uint32_t cursor = display->cursor(hand);
  xcb_change_window_attributes(display->connection(), window, XCB_CW_CURSOR, &cursor);
  xcb_flush(display->connection());
}

void EditorWindow::show(const Image& picture, const Region& area) {
  if (!shown()) return;
  putPicture(display->connection(), window, context, format, picture, area, area.left, area.top);
  xcb_flush(display->connection());
}

void EditorWindow::onExpose(const xcb_expose_event_t& expose, Gui& gui) {
  const Region area = {expose.x, expose.y, expose.x + expose.width - 1, expose.y + expose.height - 1};
  exposed = anyExposed ? unite(exposed, area) : area;
  anyExposed = true;
  if (expose.count > 0) return;  // more of the same series follow: one paint for all
  anyExposed = false;
  if (!gui.isOpen()) return;
  gui.paint();
  const Image& picture = gui.picture();
  show(picture, {exposed.left, exposed.top, std::min(exposed.right, picture.width - 1),
                 std::min(exposed.bottom, picture.height - 1)});
}

// Closed, the editor has no picture and ignores the mouse; events already on
// their way when it closed find it so.
void EditorWindow::handle(const xcb_generic_event_t& event, Gui& gui) {
  switch (event.response_type & 0x7F) {  // the top bit marks events sent by other clients
    case XCB_EXPOSE: onExpose(reinterpret_cast<const xcb_expose_event_t&>(event), gui); return;
    case XCB_BUTTON_PRESS: {
      const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
      if (!gui.isOpen()) return;
      if (press.detail == kLeftButton) gui.leftBtnDown(press.event_x, press.event_y);
      if (press.detail == kRightButton)
        gui.rghtBtnDown(press.event_x, press.event_y, press.state & XCB_MOD_MASK_CONTROL,
                        press.state & XCB_MOD_MASK_SHIFT);
      return;
    }
    case XCB_BUTTON_RELEASE:
      if (gui.isOpen() && reinterpret_cast<const xcb_button_release_event_t&>(event).detail == kLeftButton)
        gui.leftBtnUp();
      return;
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      if (!gui.isOpen()) return;
      gui.mouseMove(motion.event_x, motion.event_y, motion.state & XCB_BUTTON_MASK_1, motion.root_y);
      gui.changeCursor();
      return;
    }
    case XCB_DESTROY_NOTIFY:  // the host destroyed its window, and ours with it
      forget();
      return;
  }
}
