/*
 * Implements the probe on a single xcb connection, opened at construction and closed at
 * destruction, through which every query and every faked input goes. Each query sends a request
 * and waits for its reply at once, holding the reply in a Reply that frees it; a null reply, from
 * an error or a broken connection, makes the query answer empty, XCB_WINDOW_NONE or 0. The waiting
 * helpers poll through within() every 20 ms until a condition holds or the time is up. Faked input
 * goes through XTEST against the root window and is followed by a round trip, so each call returns
 * once the server has handled it.
 */
#include "x11_probe.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// xcb hands out replies as malloc'd blocks, so the deleter releases them with free.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Calls `done` until it answers true or the time is up; its last answer.
template <typename Done>
bool within(int milliseconds, Done done) {
  // done() is called before the first deadline check, so it runs at least once even for 0 ms. With
  // 5000 ms and 20 ms sleeps that is about 250 tries, fewer when each try takes time itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

// The area is expected to lie within width x height, since each index is computed directly as row
// * width + column.
int Capture::count(uint32_t rgb, Area area) const {
  int found = 0;
  for (int row = area.top; row < area.bottom; row++)
    for (int column = area.left; column < area.right; column++)
      found += pixels[size_t(row) * size_t(width) + size_t(column)] == rgb;
  return found;
}

bool Capture::areaOf(uint32_t rgb, Area& area) const {
  // Starts from an inverted area that each match widens, so right stays 0 only when no pixel
  // matched. Example: matches at (3, 5) and (7, 2) give left 3, top 2, right 8, bottom 6.
  area = {width, height, 0, 0};
  for (int row = 0; row < height; row++)
    for (int column = 0; column < width; column++)
      if (pixels[size_t(row) * size_t(width) + size_t(column)] == rgb)
        area = {std::min(area.left, column), std::min(area.top, row), std::max(area.right, column + 1),
                std::max(area.bottom, row + 1)};
  return area.right > 0;
}

X11Probe::X11Probe() {
  int screenNumber = 0;
  // xcb_connect sets screenNumber from $DISPLAY, so ":0.1" gives 1; the loop below steps the roots
  // iterator that many times.
  connection = xcb_connect(nullptr, &screenNumber);
  // On failure screen stays null, so connected() answers false; the destructor still disconnects.
  if (xcb_connection_has_error(connection)) return;
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; roots.rem && screenNumber > 0; screenNumber--) xcb_screen_next(&roots);
  // A screen number past the last screen leaves rem at 0 and screen null.
  if (roots.rem) screen = roots.data;
}

X11Probe::~X11Probe() { xcb_disconnect(connection); }

xcb_atom_t X11Probe::atom(const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string X11Probe::textProperty(xcb_window_t window, const char* property) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr));
  // An absent property comes back with format 0 and, like any 16- or 32-bit property, gives an
  // empty string.
  if (!reply || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     size_t(xcb_get_property_value_length(reply.get())));
}

std::vector<xcb_window_t> X11Probe::windowsTitled(const std::string& title) {
  std::vector<xcb_window_t> found;
  Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr));
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); i++) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr));
    // Windows mapped under an unmapped parent are not VIEWABLE and are skipped; the title must
    // match byte for byte.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && textProperty(children[i], "WM_NAME") == title)
      found.push_back(children[i]);
  }
  return found;
}

xcb_window_t X11Probe::waitForWindow(const std::string& title, int milliseconds) {
  xcb_window_t window = XCB_WINDOW_NONE;
  within(milliseconds, [&] {
    std::vector<xcb_window_t> windows = windowsTitled(title);
    // When several windows match, the first in the query tree's order is taken, which is the
    // bottom-most in stacking order.
    if (!windows.empty()) window = windows.front();
    return window != XCB_WINDOW_NONE;
  });
  return window;
}

bool X11Probe::waitUntilGone(xcb_window_t window, int milliseconds) {
  return within(milliseconds, [&] {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    // A destroyed window fails the request, so it counts as gone just like an unmapped one.
    return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
  });
}

Capture X11Probe::capture(xcb_window_t window) {
  Capture shot;
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
  // Only depth-24 windows are read; any other depth gives an empty Capture of width 0.
  if (!geometry || !place || geometry->depth != 24) return shot;
  Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
      connection,
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
      nullptr));
  const size_t count = size_t(geometry->width) * geometry->height;
  // A ZPixmap at depth 24 stores each pixel in 32 bits, so any other data length is refused.
  if (!image || size_t(xcb_get_image_data_length(image.get())) != count * 4) return shot;  // 32 bits a pixel
  shot.x = place->dst_x, shot.y = place->dst_y, shot.width = geometry->width, shot.height = geometry->height;
  shot.pixels.resize(count);
  std::memcpy(shot.pixels.data(), xcb_get_image_data(image.get()), count * 4);
  // Clears the unused top byte so that pixels compare as 0xRRGGBB.
  for (uint32_t& pixel : shot.pixels) pixel &= 0xFFFFFF;
  return shot;
}

Capture X11Probe::captureWhen(xcb_window_t window, const std::function<bool(const Capture&)>& ready, int milliseconds) {
  Capture shot;
  within(milliseconds, [&] {
    // Each try takes a fresh capture, so after the time is up the last one is returned, which may
    // be empty.
    shot = capture(window);
    return ready(shot);
  });
  return shot;
}

void X11Probe::fakeInput(uint8_t type, uint8_t detail, int16_t x, int16_t y) {
  // The root window and x, y only matter for motion; button and key events pass 0, 0.
  xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, screen->root, x, y, 0);
  // Requests are handled in order, so the reply to this cheap request arrives only after the faked
  // input has been processed.
  Reply<xcb_get_input_focus_reply_t> processed(  // a round trip: the server has taken the input
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void X11Probe::movePointer(int screenX, int screenY) {
  fakeInput(XCB_MOTION_NOTIFY, 0, int16_t(screenX), int16_t(screenY));  // detail 0: absolute
}

void X11Probe::pressButton(uint8_t button) { fakeInput(XCB_BUTTON_PRESS, button); }

void X11Probe::releaseButton(uint8_t button) { fakeInput(XCB_BUTTON_RELEASE, button); }

void X11Probe::focus(xcb_window_t window) {
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  // Same round trip as in fakeInput: the focus has changed by the time this returns.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));  // done when it returns
}

xcb_keycode_t X11Probe::keycodeOf(uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // Keycodes run from min to max inclusive, so 8 to 255 gives 248 entries.
  const int keys = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(keys)), nullptr));
  if (!map) return 0;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
  for (int key = 0; key < keys; key++)
    if (symbols[key * map->keysyms_per_keycode] == keysym) return xcb_keycode_t(setup->min_keycode + key);
  return 0;
}

void X11Probe::typeKey(uint32_t keysym) {
  pressKey(keysym);
  releaseKey(keysym);
}

void X11Probe::pressKey(uint32_t keysym) {
  if (xcb_keycode_t key = keycodeOf(keysym)) fakeInput(XCB_KEY_PRESS, key);
}

void X11Probe::releaseKey(uint32_t keysym) {
  if (xcb_keycode_t key = keycodeOf(keysym)) fakeInput(XCB_KEY_RELEASE, key);
}

void X11Probe::askToClose(xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask, X sends the event to the client that created the window, which is
  // how a window manager's close request reaches its owner.
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // No reply is awaited here, so the flush is what actually sends the request.
  xcb_flush(connection);
}

void X11Probe::killOwner(xcb_window_t window) {
  // Given a window, KillClient closes the connection of the client that created that window.
  xcb_kill_client(connection, window);
  xcb_flush(connection);
}
