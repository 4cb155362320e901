// The editor on X11 for real, at 96, 144 and 192 dpi as the desktop publishes
// it (Xft.dpi): the first picture, the size told to the host, knob drags, Q
// buttons, the status popup, the colour dialog and the colour file, with real
// input through XTEST and the pixels read back from the screen. The same
// behaviours as the Windows editor's tests.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "gui/x11/dialog_layout.h"
#include "gui/x11/panel_style.h"
#include "x11_editor_fixture.h"

namespace {

constexpr uint32_t kPopupOpacity = 0xE6E6E6E6;  // 230/255 of the full 32-bit range

// The status popup: a mapped override-redirect window at the top level.
xcb_window_t findPopup(X11Probe& probe) {
  auto tree = reply(xcb_query_tree_reply(probe.link(), xcb_query_tree(probe.link(), probe.root()), nullptr));
  if (!tree) return XCB_NONE;
  const xcb_window_t* windows = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); i++) {
    auto attributes = reply(
        xcb_get_window_attributes_reply(probe.link(), xcb_get_window_attributes(probe.link(), windows[i]), nullptr));
    if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
      return windows[i];
  }
  return XCB_NONE;
}

uint32_t cardinalProperty(X11Probe& probe, xcb_window_t window, const char* name) {
  auto atom = reply(
      xcb_intern_atom_reply(probe.link(), xcb_intern_atom(probe.link(), 0, uint16_t(std::strlen(name)), name), nullptr));
  auto value = reply(xcb_get_property_reply(
      probe.link(), xcb_get_property(probe.link(), 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  return value && xcb_get_property_value_length(value.get()) == 4
             ? *static_cast<const uint32_t*>(xcb_get_property_value(value.get()))
             : 0;
}

// The part of a capture inside `region` (inclusive bounds).
Picture part(const Capture& shot, const Region& region) {
  Picture cut{region.right - region.left + 1, region.bottom - region.top + 1, {}};
  if (region.right >= shot.width || region.bottom >= shot.height) return {};
  for (int y = region.top; y <= region.bottom; y++)
    for (int x = region.left; x <= region.right; x++) cut.pixels.push_back(shot.pixels[size_t(y) * shot.width + x]);
  return cut;
}

class EditorAtScale : public Editor, public ::testing::WithParamInterface<Scale> {
 protected:
  EditorAtScale() : Editor(GetParam()) {}
};

TEST_P(EditorAtScale, OpensAtTheDesktopsScaleWithTheArtworkOfThatScale) {
  ERect* rect = nullptr;
  dispatch(editor->effect, effEditGetRect, 0, 0, &rect);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, scale.width);
  EXPECT_EQ(rect->bottom - rect->top, scale.height);
  ASSERT_NO_FATAL_FAILURE(openShown());
  EXPECT_EQ(editor->width(), scale.width);
  EXPECT_EQ(editor->height(), scale.height);
  EXPECT_TRUE(host.callsOf(audioMasterSizeWindow).empty()) << "the size answered was right: no resize asked";
}

// A host that asked for the size while the desktop had another DPI is asked
// once to resize when the editor opens.
TEST_P(EditorAtScale, AskedForTheSizeAtAnotherDpiAsksTheHostToResizeAtOpen) {
  const bool at1x = scale.halves == kHalves1x;
  ERect* rect = nullptr;
  {
    ScopedXftDpi other(probe, at1x ? "192" : "96");
    dispatch(editor->effect, effEditGetRect, 0, 0, &rect);
  }
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, at1x ? 1200 : 600);
  ASSERT_NO_FATAL_FAILURE(openShown());
  std::vector<HostCall> resizes = host.callsOf(audioMasterSizeWindow);
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_EQ(resizes[0].index, scale.width);
  EXPECT_EQ(resizes[0].value, scale.height);
  EXPECT_EQ(editor->width(), scale.width);
  dispatch(editor->effect, effEditGetRect, 0, 0, &rect);
  EXPECT_EQ(rect->right - rect->left, scale.width) << "getRect while open: the size shown";
  EXPECT_EQ(rect->bottom - rect->top, scale.height);
}

TEST_P(EditorAtScale, KnobDragSendsAutomationWithTravelAtTheScale) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  const Region& knob = scale.knob3;
  const Point at = centre(knob);
  const int start = int(double(parameter(2)) * 79.0) * 2;  // the shown frame × 2
  editor->press(at.x, at.y);
  editor->moveTo(at.x + 30, at.y);  // the first move never moves the knob: it sends the shown frame × 2
  EXPECT_EQ(automatedValue(2, 1), float(start / 158.0));
  // A step is a pixel at 1x, 1.5 at 1.5x, 2 at 2x: 31 and 32 pixels make 31 and 32, 20 and 21, 15 and 16.
  const int stepPixels = (scale.halves + 1) / 2;  // at least one step
  const int toTheBottom = 158 * scale.halves / 2 + 10;
  const struct {
    const char* what;
    int pixelsUp;  // from the press
    int value;     // in steps
  } kTravel[] = {
      {"30 pixels up", 30, start + scale.stepsFor30Pixels},
      {"31: part of a step waits", 31, start + 62 / scale.halves},
      {"32", 32, start + 64 / scale.halves},
      {"30 down: what waited is spent on the way", -30, start - scale.stepsFor30Pixels},
      {"far down: limited at the bottom", -toTheBottom, 0},
      {"back up: nothing beyond the limit was kept", -toTheBottom + stepPixels, 1},
  };
  size_t sent = 1;
  for (const auto& t : kTravel) {
    SCOPED_TRACE(t.what);
    editor->moveTo(at.x, at.y - t.pixelsUp);
    EXPECT_EQ(automatedValue(2, ++sent), float(t.value / 158.0));
  }
  editor->release();
  EXPECT_TRUE(parameterBecomes(2, float(1 / 158.0)));
  const Picture expected = expectedNow();
  EXPECT_TRUE(samePicture(editor->shotWhen(expected), expected)) << "the knob shows its new frame";

  // The hit area is the scaled image: its last column hits, the next does not.
  for (int x : {knob.right, knob.right + 1}) {
    host.clearCalls();
    editor->press(x, knob.bottom);
    editor->moveTo(x, knob.bottom - 10);
    if (x > knob.right)
      std::this_thread::sleep_for(kAWhile);
    else
      eventually([&] { return !automatedValues(2).empty(); });
    EXPECT_EQ(automatedValues(2).empty(), x > knob.right) << "press at x " << x;
    editor->release();
  }
}

TEST_P(EditorAtScale, QButtonsAtTheirScaledPlacesAreNotAutomation) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  const Region& q23 = scale.q23;
  const struct {
    const char* what;
    int x, y;
    int index;  // the Q parameter the click must set, or -1 for none
    float value;
  } kClicks[] = {
      {"band 2 button 3, last row and column of its hit area", q23.right, q23.bottom, 8, 0.2f},
      {"band 2 button 3, the row below", q23.right, q23.bottom + 1, -1, 0.0f},
      {"band 1 button 1, its last column", scale.q11Right, q23.top, 7, 0.0f},
      {"band 1 button 2, its first column", scale.q11Right + 1, q23.top, 7, 0.1f},
  };
  for (const auto& c : kClicks) {
    SCOPED_TRACE(c.what);
    editor->effect->setParameter(editor->effect, 7 + 1, 0.0f);  // band 2 wide, so that a hit shows
    editor->effect->setParameter(editor->effect, 7 + 0, 0.2f);  // band 1 narrow
    float before[7];
    for (int band = 0; band < 7; band++) before[band] = parameter(7 + band);
    editor->click(c.x, c.y);
    if (c.index >= 0)
      EXPECT_TRUE(parameterBecomes(c.index, c.value));
    else
      std::this_thread::sleep_for(kAWhile);
    for (int band = 0; band < 7; band++)
      EXPECT_EQ(parameter(7 + band), 7 + band == c.index ? c.value : before[band]) << "Flt 0" << band + 1 << " Q";
    const Picture expected = expectedNow();
    EXPECT_TRUE(samePicture(editor->shotWhen(expected), expected)) << "the buttons as the Q settings say";
  }
  EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
}

TEST_P(EditorAtScale, LearnAndForgetWithTheStatusPopup) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  const Point at = centre(scale.knob3);
  const Point pointer = {editor->screenX(at.x), editor->screenY(at.y)};
  const struct {
    const char* what;
    bool control, shift;
    int status;  // its bitmap
  } kGestures[] = {{"Ctrl and right click: learning", true, false, 4099},
                   {"Shift and right click: forgot", false, true, 4100}};
  for (const auto& g : kGestures) {
    SCOPED_TRACE(g.what);
    editor->rightClick(at.x, at.y, g.control, g.shift);
    xcb_window_t popup = XCB_NONE;
    ASSERT_TRUE(eventually([&] { return (popup = findPopup(probe)) != XCB_NONE; })) << "no popup";
    const auto shown = std::chrono::steady_clock::now();
    auto geometry = reply(xcb_get_geometry_reply(probe.link(), xcb_get_geometry(probe.link(), popup), nullptr));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, pointer.x - scale.popupLeft);
    EXPECT_EQ(geometry->y, pointer.y - scale.popupAbove);
    EXPECT_EQ(geometry->width, scale.popupWidth);
    EXPECT_EQ(geometry->height, scale.popupHeight);
    EXPECT_EQ(geometry->border_width, 1);
    EXPECT_EQ(cardinalProperty(probe, popup, "_NET_WM_WINDOW_OPACITY"), kPopupOpacity);
    const Picture status = bmpPicture(bitmapId(g.status, scale.halves));
    EXPECT_TRUE(samePicture(
        pictureOf(probe.captureWhen(popup, [&](const Capture& c) { return samePicture(pictureOf(c), status); })),
        status));

    if (g.control) {
      sendControlChange(74, 127);  // the next control change binds band 3
      EXPECT_EQ(parameter(2), 1.0f);
      EXPECT_EQ(parameter(14 + 2), float(74 * 0.001));
    } else {
      EXPECT_TRUE(parameterBecomes(14 + 2, -1.0f)) << "forgotten: bound to no controller";
      sendControlChange(74, 0);
      EXPECT_EQ(parameter(2), 1.0f) << "no longer bound";
    }
    ASSERT_TRUE(probe.waitUntilGone(popup, 3000));
    const auto lasted = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown);
    std::printf("%s: the popup went after %lld ms\n", g.what, static_cast<long long>(lasted.count()));
    EXPECT_GT(lasted.count(), 600) << "about 800 ms";
    EXPECT_LT(lasted.count(), 1300) << "about 800 ms";
  }
}

TEST_P(EditorAtScale, ColourDialogRecoloursThePanelAndItsCloseStoresTheColour) {
  ASSERT_NO_FATAL_FAILURE(openShown());
  const Point logo = {scaledEdge(20, scale.halves), scaledEdge(8, scale.halves)};
  const DialogLayout layout = dialogLayoutFor(scale.halves);
  editor->click(logo.x, logo.y);
  xcb_window_t dialog = probe.waitForWindow("R4-M Configuration");
  ASSERT_NE(dialog, XCB_NONE);
  const Picture dialogPicture = bmpPicture(bitmapId(4101, scale.halves));
  ASSERT_EQ(dialogPicture.width, scale.dialogPictureWidth);
  ASSERT_EQ(dialogPicture.height, scale.dialogPictureHeight);
  const Region pictureArea = {layout.picture.left, layout.picture.top, layout.picture.left + dialogPicture.width - 1,
                              layout.picture.top + dialogPicture.height - 1};
  // Lettering in the panel's text colour: the group's label on its top edge, and the button's.
  const Area label = {layout.group.left, layout.group.top, layout.group.right + 1, layout.slider.top};
  const Area button = {layout.button.left, layout.button.top, layout.button.right + 1, layout.button.bottom + 1};
  const uint32_t text = kShadeRgb[int(Shade::text)];
  const Capture shot = probe.captureWhen(dialog, [&](const Capture& c) {
    return samePicture(part(c, pictureArea), dialogPicture) && c.count(text, label) > 0 && c.count(text, button) > 0;
  });
  EXPECT_EQ(shot.width, layout.width);
  EXPECT_EQ(shot.height, layout.height);
  EXPECT_TRUE(samePicture(part(shot, pictureArea), dialogPicture)) << "the dialog picture of this scale";
  EXPECT_GT(shot.count(text, label), 0) << "\"UI Color\"";
  EXPECT_GT(shot.count(text, button), 0) << "\"Close\"";

  // The thumb dragged with the mouse: to the top, the bottom, then a little below where it began.
  const int sliderX = shot.x + (layout.slider.left + layout.slider.right) / 2;
  const int thumb = shot.y + thumbCentreFor(layout, 100, 1, 240);
  const int belowStart = hueAt(layout, thumbCentreFor(layout, 100, 1, 240) + 20, 1, 240);
  probe.movePointer(sliderX, thumb);
  probe.pressButton();
  std::vector<int> hues = {100};
  const struct {
    int row;
    int hue;
  } kMoves[] = {{thumb - 300, 1}, {thumb + 300, 240}, {thumb + 20, belowStart}};
  for (const auto& move : kMoves) {
    SCOPED_TRACE(move.hue);
    probe.movePointer(sliderX, move.row);
    hues.push_back(move.hue);  // each move recolours the skin as it stands
    const Picture expected = expectedNow(hues);
    EXPECT_TRUE(samePicture(editor->shotWhen(expected), expected));
  }
  probe.releaseButton();
  const Point close = {shot.x + centre(layout.button).x, shot.y + centre(layout.button).y};
  probe.movePointer(close.x, close.y);
  probe.pressButton();
  probe.releaseButton();
  EXPECT_TRUE(probe.waitUntilGone(dialog));
  EXPECT_TRUE(eventually([&] { return config.storedColour() == belowStart; })) << "stored on Close";

  // Opened again, at the colour in use; the logo closes it without storing.
  editor->click(logo.x, logo.y);
  dialog = probe.waitForWindow("R4-M Configuration");
  ASSERT_NE(dialog, XCB_NONE);
  const int thumbNow = shot.y + thumbCentreFor(layout, belowStart, 1, 240);
  probe.movePointer(sliderX, thumbNow);
  probe.pressButton();
  probe.movePointer(sliderX, thumbNow - 300);
  probe.releaseButton();
  hues.push_back(1);
  const Picture expected = expectedNow(hues);
  EXPECT_TRUE(samePicture(editor->shotWhen(expected), expected));
  editor->click(logo.x, logo.y);
  EXPECT_TRUE(probe.waitUntilGone(dialog));
  std::this_thread::sleep_for(kAWhile);
  EXPECT_EQ(config.storedColour(), belowStart) << "closed by the logo: not stored";

  // The colour stays for this instance across close and open.
  editor->close();
  ASSERT_TRUE(editor->open());
  const Picture reopened = expectedNow({1});
  EXPECT_TRUE(samePicture(editor->shotWhen(reopened), reopened));
}

INSTANTIATE_TEST_SUITE_P(Dpi, EditorAtScale, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                           return std::to_string(info.param.halves * 50) + "percent";
                         });

}  // namespace
