/*
 * Hosts the plug-in's editor in a top-level test window on the probe's shared X connection, and
 * drives it with pointer and key input through the probe. The constructor makes and maps the host
 * window before it calls the library's entry. open() hands that window to effEditOpen, takes its
 * one child as the editor window and waits until that child is viewable. Sizes, shots and pointer
 * places then refer to the editor window, so they need a successful open first. The free helpers
 * build expected pictures from hue-shifted resource bitmaps and the effect's parameters, and poll
 * a condition until a deadline.
 */
#include "x11_editor_host.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "bmp_file.h"
#include "gui/hue.h"

namespace {

// xcb allocates its replies with malloc, so they are released with std::free; a failed request
// gives a null reply, which callers test before use.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> reply(T* answer) {
  return Reply<T>(answer, &std::free);
}

// File names of bitmaps 4096 to 4105, without ".bmp".
const char* const kBitmapNames[] = {"skin",           "knob_strip", "knob_mask", "status_learning", "status_forgot",
                                    "dialog_picture", "q_button1",  "q_button2", "q_button3",       "q_button_row"};
const char* const kScaleFolders[] = {"", "150/", "200/"};  // ids from 4096, 4112 and 4128

// The first TrueColor visual of a depth on the probe's screen; 0 for none.
xcb_visualid_t trueColourVisual(X11Probe& probe, int depth) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(probe.link()));
  for (; screens.rem; xcb_screen_next(&screens)) {
    // Only the screen whose root is the probe's counts; other screens' visuals are skipped.
    if (screens.data->root != probe.root()) continue;
    // The depth test sits in the inner loop's condition, so visuals of other depths are never
    // looked at, and the first TrueColor one of the depth wins.
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem && depths.data->depth == depth;
           xcb_visualtype_next(&visuals))
        if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return visuals.data->visual_id;
  }
  return 0;
}

}  // namespace

// done is called at least once, even when the time is zero or less, and is then polled every 2 ms
// until it holds or the deadline has passed.
bool eventually(const std::function<bool()>& done, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

Picture bmpPicture(int id, const std::vector<int>& hues) {
  // Ids run 16 to a scale: for example 4117 gives scale (4117-4096)/16 = 1 and index 21%16 = 5, so
  // the file read is "150/dialog_picture.bmp".
  const int scale = (id - 4096) / 16, index = (id - 4096) % 16;
  // Ids below 4096, scales past 2 or indexes past the ten names give an empty Picture.
  if (id < 4096 || scale > 2 || index >= int(sizeof kBitmapNames / sizeof kBitmapNames[0])) return {};
  Image image = readBmp(std::string(R4M_RESOURCES_DIR "/") + kScaleFolders[scale] + kBitmapNames[index] + ".bmp");
  // Each hue in the list shifts the image again, in turn; rows are width × 4 bytes and only the
  // hue's low byte is used.
  for (int hue : hues)
    shiftHue(reinterpret_cast<uint8_t*>(image.pixels.data()), image.width, image.height, ptrdiff_t(image.width) * 4,
             uint8_t(hue & 0xFF), 4);
  return Picture{image.width, image.height, image.pixels};
}

Picture pictureOf(const Capture& capture) { return Picture{capture.width, capture.height, capture.pixels}; }

Picture expectedPanelOf(AEffect* effect, const std::vector<int>& hues, int halves) {
  int frames[7], qSels[7];
  for (int band = 0; band < 7; band++) {
    // Parameters 0 to 6 become frame numbers and 7 to 13 become selections, truncated: a value of
    // 0.5 gives frame 39 (39.5) and selection 5.
    frames[band] = int(double(effect->getParameter(effect, band)) * 79.0);
    qSels[band] = int(double(effect->getParameter(effect, 7 + band)) * 10.0);
  }
  return expectedPanel(bmpPicture, hues, frames, qSels, halves);
}

X11EditorHost::X11EditorHost(PluginLibrary& library, X11Probe& probe, HostFrame frame, int depth)
    : frame(frame), probe(probe), depth(depth) {
  makeWindow();
  // With no entry in the library the effect stays null, and the destructor then skips closing it.
  if (library.main) effect = library.main(RecordingHost::callback());
}

void X11EditorHost::makeWindow() {
  xcb_connection_t* link = probe.link();
  hostWindow = xcb_generate_id(link);
  editorWindow = XCB_NONE;
  if (depth == 32) {  // a window of another depth than its parent names its own border and colour map
    const xcb_visualid_t visual = trueColourVisual(probe, 32);
    // The colour map is made once and kept, so a remade window reuses it.
    if (colours == XCB_NONE) {
      colours = xcb_generate_id(link);
      xcb_create_colormap(link, XCB_COLORMAP_ALLOC_NONE, colours, probe.root(), visual);
    }
    // The values go in the order of the mask's bits: background, border, colour map.
    const uint32_t values[] = {0xFF000000, 0, colours};  // opaque black; black border
    xcb_create_window(link, 32, hostWindow, probe.root(), int16_t(frame.x), int16_t(frame.y), uint16_t(frame.width),
                      uint16_t(frame.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
  } else {
    const uint32_t black = 0;
    xcb_create_window(link, XCB_COPY_FROM_PARENT, hostWindow, probe.root(), int16_t(frame.x), int16_t(frame.y),
                      uint16_t(frame.width), uint16_t(frame.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &black);
  }
  const char title[] = "R4-M test host";
  xcb_change_property(link, XCB_PROP_MODE_REPLACE, hostWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1,
                      title);
  xcb_map_window(link, hostWindow);
  std::free(xcb_get_input_focus_reply(link, xcb_get_input_focus(link), nullptr));  // mapped when this returns
}

void X11EditorHost::destroyWindow() {
  xcb_destroy_window(probe.link(), hostWindow);
  // The round trip makes sure the server has destroyed the window before the caller goes on.
  std::free(xcb_get_input_focus_reply(probe.link(), xcb_get_input_focus(probe.link()), nullptr));
}

X11EditorHost::~X11EditorHost() {
  if (effect) {
    // The editor is closed and the effect released while the host window, the editor's parent,
    // still exists.
    close();
    closeEffect(effect);
  }
  destroyWindow();
  if (colours != XCB_NONE) xcb_free_colormap(probe.link(), colours);
  // Nothing here waits for a reply, so without this flush the last requests could stay in the
  // buffer.
  xcb_flush(probe.link());
}

std::vector<xcb_window_t> X11EditorHost::children() const {
  auto tree = reply(xcb_query_tree_reply(probe.link(), xcb_query_tree(probe.link(), hostWindow), nullptr));
  if (!tree) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree.get());
  return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
}

bool X11EditorHost::open() {
  // Any result of effEditOpen other than 1 counts as failure.
  if (dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(hostWindow))) != 1) return false;
  std::vector<xcb_window_t> made = children();
  // Exactly one child must appear; none or several leave editorWindow as XCB_NONE, and open
  // returns false.
  editorWindow = made.size() == 1 ? made[0] : XCB_NONE;
  return editorWindow != XCB_NONE && eventually([&] {
           auto attributes = reply(xcb_get_window_attributes_reply(
               probe.link(), xcb_get_window_attributes(probe.link(), editorWindow), nullptr));
           return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
         });
}

void X11EditorHost::close() { dispatch(effect, effEditClose); }

int X11EditorHost::width() const {
  // Reads 0 when the geometry request fails, for example when no editor window was found.
  auto geometry = reply(xcb_get_geometry_reply(probe.link(), xcb_get_geometry(probe.link(), editorWindow), nullptr));
  return geometry ? geometry->width : 0;
}

int X11EditorHost::height() const {
  auto geometry = reply(xcb_get_geometry_reply(probe.link(), xcb_get_geometry(probe.link(), editorWindow), nullptr));
  return geometry ? geometry->height : 0;
}

Picture X11EditorHost::shotWhen(const Picture& expected) {
  // Waits up to 3000 ms for the editor's window to show the expected picture.
  return pictureOf(probe.captureWhen(
      editorWindow, [&](const Capture& shown) { return samePicture(pictureOf(shown), expected); }, 3000));
}

void X11EditorHost::moveTo(int x, int y) { probe.movePointer(screenX(x), screenY(y)); }

void X11EditorHost::press(int x, int y, uint8_t button) {
  moveTo(x, y);
  probe.pressButton(button);
}

void X11EditorHost::release(uint8_t button) { probe.releaseButton(button); }

void X11EditorHost::click(int x, int y, uint8_t button) {
  press(x, y, button);
  release(button);
}

void X11EditorHost::rightClick(int x, int y, bool control, bool shift) {
  // Modifiers go down before the click and come up in reverse order after it, so both press and
  // release see them held.
  if (control) probe.pressKey(kControlKey);
  if (shift) probe.pressKey(kShiftKey);
  click(x, y, kRightButton);
  if (shift) probe.releaseKey(kShiftKey);
  if (control) probe.releaseKey(kControlKey);
}
