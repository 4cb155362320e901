// The editor's window on X11, at 96 dpi: knobs following programs and MIDI,
// a drag counted on the screen, the cursor over the logo, the pointer given
// back at close, and a host window 32 bits deep.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cmath>
#include <thread>
#include <vector>

#include "x11_editor_fixture.h"

namespace {

TEST_F(Editor, FollowsProgramChangesAndMidi) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  dispatch(editor->effect, effSetProgram, 0, 3);
  Picture expected = expectedNow();
  EXPECT_TRUE(samePicture(editor->shotWhen(expected), expected)) << "program 3";
  editor->effect->setParameter(editor->effect, 14 + 3, 0.074f);  // band 4 on controller 74
  sendControlChange(74, 127);
  EXPECT_EQ(parameter(3), 1.0f);
  expected = expectedNow();
  EXPECT_TRUE(samePicture(editor->shotWhen(expected), expected)) << "band 4 turned up by MIDI";
}

// The drag counts the pointer's travel on the screen: a host window moved
// under the pointer meanwhile moves no knob.
TEST_F(Editor, ADragCountsThePointersTravelOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  const Point at = centre(knobRegion(5));
  const int start = int(double(parameter(4)) * 79.0) * 2;
  const int screenX = editor->screenX(at.x), screenY = editor->screenY(at.y);
  editor->press(at.x, at.y);
  probe.movePointer(screenX + 5, screenY);
  ASSERT_EQ(automatedValue(4, 1), float(start / 158.0));
  const uint32_t lower = uint32_t(editor->frame.y + 40);
  xcb_configure_window(probe.link(), editor->hostWindow, XCB_CONFIG_WINDOW_Y, &lower);
  xcb_flush(probe.link());
  probe.movePointer(screenX + 5, screenY - 10);  // 50 rows up the window, 10 up the screen
  EXPECT_EQ(automatedValue(4, 2), float((start + 10) / 158.0));
  editor->release();
}

// The cursor shown, as XFixes reads it back, against the cursor font's own.
class CursorImages {
 public:
  explicit CursorImages(X11Probe& probe) : probe(probe) {
    free(xcb_xfixes_query_version_reply(probe.link(), xcb_xfixes_query_version(probe.link(), 4, 0), nullptr));
  }
  std::vector<uint32_t> shown() {
    auto image =
        reply(xcb_xfixes_get_cursor_image_reply(probe.link(), xcb_xfixes_get_cursor_image(probe.link()), nullptr));
    if (!image) return {};
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image.get());
    std::vector<uint32_t> described = {image->width, image->height, image->xhot, image->yhot};
    described.insert(described.end(), pixels, pixels + image->width * image->height);
    return described;
  }
  // A glyph of the cursor font and its mask, as shown over a window of the test's own at (x, y).
  std::vector<uint32_t> glyph(uint16_t shape, int x, int y) {
    xcb_connection_t* link = probe.link();
    xcb_font_t font = xcb_generate_id(link);
    xcb_open_font(link, font, 6, "cursor");
    xcb_cursor_t cursor = xcb_generate_id(link);
    xcb_create_glyph_cursor(link, cursor, font, font, shape, uint16_t(shape + 1), 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    xcb_window_t window = xcb_generate_id(link);
    xcb_create_window(link, XCB_COPY_FROM_PARENT, window, probe.root(), int16_t(x), int16_t(y), 40, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_CURSOR, &cursor);
    xcb_map_window(link, window);
    probe.movePointer(x + 20, y + 20);
    std::vector<uint32_t> image;
    eventually([&] { return !(image = shown()).empty() && image != outside; });
    xcb_destroy_window(link, window);
    xcb_free_cursor(link, cursor);
    xcb_close_font(link, font);
    return image;
  }
  std::vector<uint32_t> outside;  // over the root window, for telling a change

 private:
  X11Probe& probe;
};

TEST_F(Editor, HandCursorOverTheLogoArrowElsewhere) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  CursorImages cursors(probe);
  probe.movePointer(1270, 1010);  // the root window, far from any other
  cursors.outside = cursors.shown();
  const std::vector<uint32_t> hand = cursors.glyph(60, 1100, 800), arrow = cursors.glyph(68, 1160, 800);
  ASSERT_FALSE(hand.empty());
  ASSERT_NE(hand, arrow);
  const struct {
    const char* where;
    int x, y;
    const std::vector<uint32_t>& cursor;
  } kPlaces[] = {{"the logo", 20, 8, hand},
                 {"a knob", 220, 100, arrow},
                 {"the logo's last pixel", 74, 12, hand},
                 {"beside the logo", 75, 12, arrow}};
  for (const auto& place : kPlaces) {
    SCOPED_TRACE(place.where);
    editor->moveTo(place.x, place.y);
    EXPECT_TRUE(eventually([&] { return cursors.shown() == place.cursor; }));
  }
}

// A host may keep its window after effEditClose: the closed editor leaves it
// with the mouse, even in the middle of a drag.
TEST_F(Editor, AClosedEditorLetsGoOfTheMouse) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  const Point at = centre(knobRegion(1));
  editor->press(at.x, at.y);
  editor->moveTo(at.x, at.y - 20);
  ASSERT_FALSE(std::isnan(automatedValue(0, 1))) << "dragging";
  auto grab = [&] {
    auto answer =
        reply(xcb_grab_pointer_reply(probe.link(),
                                     xcb_grab_pointer(probe.link(), 0, probe.root(), 0, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                     nullptr));
    const bool grabbed = answer && answer->status == XCB_GRAB_STATUS_SUCCESS;
    if (grabbed) xcb_ungrab_pointer(probe.link(), XCB_CURRENT_TIME);
    return grabbed;
  };
  EXPECT_FALSE(grab()) << "the drag holds the pointer";
  editor->close();
  EXPECT_TRUE(editor->children().empty()) << "the editor's window is gone";
  EXPECT_TRUE(eventually(grab)) << "still held after close";
  host.clearCalls();
  editor->moveTo(at.x, at.y - 40);
  editor->release();
  editor->click(centre(qButtonRegion(1, 3)).x, centre(qButtonRegion(1, 3)).y);
  std::this_thread::sleep_for(kAWhile);
  EXPECT_TRUE(host.calls().empty()) << host.calls().size() << " calls to the host after close";
}

// A host window 32 bits deep gets an editor of its visual, opaque.
TEST_F(Editor, InAHostWindowWithAlphaThePictureIsOpaque) {
  editor.reset();
  editor = std::make_unique<X11EditorHost>(library, probe, HostFrame{100, 100, 640, 200}, 32);
  dispatch(editor->effect, effSetProgram, 0, 2);
  ASSERT_TRUE(editor->open());
  const Picture expected = expectedNow();
  std::vector<uint32_t> words;
  eventually([&] {
    auto image = reply(xcb_get_image_reply(
        probe.link(), xcb_get_image(probe.link(), XCB_IMAGE_FORMAT_Z_PIXMAP, editor->editorWindow, 0, 0, 600, 155, ~0u),
        nullptr));
    if (!image || image->depth != 32 || xcb_get_image_data_length(image.get()) != 600 * 155 * 4) return false;
    const uint32_t* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    words.assign(data, data + 600 * 155);
    Picture colours{600, 155, words};
    for (uint32_t& pixel : colours.pixels) pixel &= 0xFFFFFF;
    return bool(samePicture(colours, expected));
  });
  ASSERT_EQ(words.size(), 600u * 155u) << "no 32-bit picture read back";
  Picture colours{600, 155, words};
  for (uint32_t& pixel : colours.pixels) pixel &= 0xFFFFFF;
  EXPECT_TRUE(samePicture(colours, expected));
  int transparent = 0;
  for (uint32_t word : words) transparent += (word >> 24) != 0xFF;
  EXPECT_EQ(transparent, 0) << "pixels whose alpha is not opaque";
}

}  // namespace
