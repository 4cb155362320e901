/*
 * Shows the colour dialog and turns its X events into answers for the face. open tears down any
 * earlier window, builds the painter, layout, window and picture context, and fixes the hue range
 * and starting value. handle sends each event to onPress, onMotion or onRelease, which update
 * value, sliding and pressing and redraw only the slider or the button. handle then sends all
 * drawing with one flush. close frees the context and window before forget clears the state; a
 * destroy notify calls forget alone.
 */
#include "hue_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "put_picture.h"

namespace {

const char kTitle[] = "R4-M Configuration";
const char kWindowClass[] = "r4m-colour\0R4-M";  // instance and class, each ended by a NUL
const char kGroupLabel[] = "UI Color";
const char kCloseLabel[] = "Close";

// Turns inclusive corners into an origin and a size: {8, 5, 65, 105} becomes x 8, y 5, width 58,
// height 101.
PanelRect rectOf(const Region& region) {
  return {int16_t(region.left), int16_t(region.top), uint16_t(region.right - region.left + 1),
          uint16_t(region.bottom - region.top + 1)};
}

bool contains(const Region& region, int32_t x, int32_t y) {
  return region.left <= x && x <= region.right && region.top <= y && y <= region.bottom;
}

}  // namespace

HueDialog::HueDialog() = default;
HueDialog::~HueDialog() = default;

void HueDialog::open(X11Display& on, const Image& shown, int32_t lowestHue, int32_t highestHue, int32_t hue,
                     int halves) {
  // Calling open while the dialog is shown first destroys the old window, so at most one is ever
  // kept.
  close();
  const xcb_screen_t& screen = on.defaultScreen();
  // An empty or inverted range returns before anything is made. The range used by thumbCentreFor
  // and hueAt is therefore never zero while the dialog is shown.
  if (highestHue <= lowestHue || !on.formatOf(screen, screen.root_visual, screen.root_depth, format)) return;
  xcb_connection_t* link = on.connection();
  // A failed allocation leaves painter null and window still XCB_NONE, so the dialog stays closed.
  painter.reset(new (std::nothrow) PanelPainter(link, screen));
  if (!painter) return;
  display = &on;
  picture = shown;
  layout = dialogLayoutFor(halves);
  lowest = lowestHue, highest = highestHue;
  value = std::clamp(hue, lowest, highest);  // shown within the range, as a trackbar does; nothing is reported
  sliding = pressing = false;

  window = xcb_generate_id(link);
  // Centred on the default screen, and pinned at 0 when the dialog is wider than the screen: a
  // 1920-pixel screen and a width of 324 give x 798.
  const int16_t x = int16_t(std::max(0, (screen.width_in_pixels - layout.width) / 2));
  const int16_t y = int16_t(std::max(0, (screen.height_in_pixels - layout.height) / 2));
  // The values follow the order of the mask's bits: back pixel, then event mask. Motion is asked
  // for only while the first button is held.
  const uint32_t values[] = {painter->pixel(Shade::panel),
                             XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_BUTTON_1_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(link, XCB_COPY_FROM_PARENT, window, screen.root, x, y, uint16_t(layout.width),
                    uint16_t(layout.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  describeDialog(link, window, on.topLevelAtoms(), kTitle, kWindowClass, sizeof kWindowClass, x, y,
                 uint16_t(layout.width), uint16_t(layout.height));
  // Graphics exposures are off, so PutImage through this context causes no NoExposure events.
  pictureContext = xcb_generate_id(link);
  const uint32_t noExposures = 0;
  xcb_create_gc(link, pictureContext, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  xcb_map_window(link, window);
  xcb_flush(link);
}

void HueDialog::close() {
  if (!shown()) return;
  xcb_connection_t* link = display->connection();
  xcb_free_gc(link, pictureContext);
  xcb_destroy_window(link, window);
  // forget sets display to null, so the flush uses the link saved above.
  forget();
  xcb_flush(link);
}

// Whatever the painter still asks of a connection in error is dropped.
void HueDialog::forget() {
  window = XCB_NONE;
  pictureContext = XCB_NONE;
  display = nullptr;
  picture.clear();
  painter.reset();  // its colours and font
}

void HueDialog::paint() {
  // The group's frame runs through the middle of its label, which breaks the top line.
  const Region& group = layout.group;
  const int32_t labelLeft = group.left + layout.labelIndent;
  // The frame's top line runs through the middle of the label's text height.
  const int32_t lineRow = group.top + (painter->ascent() + painter->descent()) / 2;
  const int32_t labelRight = labelLeft + painter->textWidth(kGroupLabel);
  // The top edge is split into two segments, leaving a gap from labelLeft - 3 to labelRight + 2
  // around the label.
  const Region lines[] = {{group.left, lineRow, labelLeft - 3, lineRow},
                          {labelRight + 2, lineRow, group.right, lineRow},
                          {group.left, lineRow, group.left, group.bottom},
                          {group.right, lineRow, group.right, group.bottom},
                          {group.left, group.bottom, group.right, group.bottom}};
  for (const Region& line : lines) painter->fill(window, rectOf(line), Shade::buttonLight);
  painter->text(window, labelLeft, group.top + painter->ascent(), kGroupLabel, Shade::text, Shade::panel);

  // The picture sunk by one pixel: shadow above and left, light below and right.
  const Region& at = layout.picture;
  painter->fill(window, rectOf({at.left - 1, at.top - 1, at.right + 1, at.top - 1}), Shade::buttonShadow);
  painter->fill(window, rectOf({at.left - 1, at.top - 1, at.left - 1, at.bottom + 1}), Shade::buttonShadow);
  painter->fill(window, rectOf({at.left - 1, at.bottom + 1, at.right + 1, at.bottom + 1}), Shade::buttonLight);
  painter->fill(window, rectOf({at.right + 1, at.top - 1, at.right + 1, at.bottom + 1}), Shade::buttonLight);
  // Only the overlap of the picture and the sunken area is put on, taken from the picture's
  // top-left corner.
  if (!picture.empty())
    putPicture(display->connection(), window, pictureContext, format, picture,
               {0, 0, std::min(picture.width, at.right - at.left + 1) - 1,
                std::min(picture.height, at.bottom - at.top + 1) - 1},
               at.left, at.top);
  paintSlider();
  paintButton();
}

// A groove down the middle and a raised thumb, sunk while it is held.
void HueDialog::paintSlider() {
  const Region& slider = layout.slider;
  painter->fill(window, rectOf(slider), Shade::panel);
  // Centres the groove in the slider: with left 28, right 48 and width 4, grooveLeft is (28 + 48 +
  // 1 - 4) / 2 = 36.
  const int32_t grooveLeft = (slider.left + slider.right + 1 - layout.grooveWidth) / 2;
  painter->fill(window,
                rectOf({grooveLeft, trackTop(layout), grooveLeft + layout.grooveWidth - 1,
                        trackTop(layout) + trackLength(layout)}),
                Shade::buttonShadow);
  // With slider rows 20 to 100 and a thumb of 11, trackTop is 25 and trackLength is 70. A hue of
  // 50 in 0 to 100 then gives 25 + (50 * 70 + 50) / 100 = 60.
  const int32_t centre = thumbCentreFor(layout, value, lowest, highest);
  const int32_t top = centre - layout.thumbHeight / 2;
  painter->pushButton(window, rectOf({slider.left, top, slider.right, top + layout.thumbHeight - 1}), "", sliding);
}

void HueDialog::paintButton() {
  painter->pushButton(window, rectOf(layout.button), kCloseLabel, pressing && pressingInside);
}

DialogAnswer HueDialog::onPress(const xcb_button_press_event_t& press) {
  if (press.detail != XCB_BUTTON_INDEX_1) return DialogAnswer::nothing;
  if (contains(layout.slider, press.event_x, press.event_y)) {
    // On the thumb, it keeps its place under the pointer; elsewhere it jumps there.
    const int32_t centre = thumbCentreFor(layout, value, lowest, highest);
    // A press within half the thumb's height of its centre counts as on the thumb.
    const bool onThumb = std::abs(press.event_y - centre) <= layout.thumbHeight / 2;
    grabOffset = onThumb ? press.event_y - centre : 0;
    sliding = true;
    // Off the thumb, grabOffset is 0, so the hue comes from the pressed row itself and the thumb
    // jumps there.
    DialogAnswer answer = onMotion(press.event_y);
    // Repainted even when the hue is unchanged, so the thumb shows as sunk now that sliding is
    // set.
    paintSlider();
    return answer;
  }
  if (contains(layout.button, press.event_x, press.event_y)) {
    pressing = pressingInside = true;
    paintButton();
  }
  return DialogAnswer::nothing;
}

DialogAnswer HueDialog::onMotion(int32_t row) {
  if (!sliding) return DialogAnswer::nothing;
  // Removing grabOffset keeps the grabbed point under the pointer; rows past the track give lowest
  // or highest.
  const int32_t moved = hueAt(layout, row - grabOffset, lowest, highest);
  // When rounding lands on the same hue, nothing is repainted or reported.
  if (moved == value) return DialogAnswer::nothing;
  value = moved;
  paintSlider();
  return DialogAnswer::hueMoved;
}

// The press's implicit grab brings the release here wherever the pointer is.
DialogAnswer HueDialog::onRelease(const xcb_button_release_event_t& release) {
  if (release.detail != XCB_BUTTON_INDEX_1) return DialogAnswer::nothing;
  if (sliding) {
    sliding = false;
    paintSlider();
  }
  if (!pressing) return DialogAnswer::nothing;
  pressing = false;
  paintButton();
  // Close is asked for only if the release falls on the button; moving off it before releasing
  // gives nothing.
  return contains(layout.button, release.event_x, release.event_y) ? DialogAnswer::closeAsked : DialogAnswer::nothing;
}

DialogAnswer HueDialog::handle(const xcb_generic_event_t& event) {
  DialogAnswer answer = DialogAnswer::nothing;
  switch (event.response_type & 0x7F) {  // the top bit marks events sent by other clients
    case XCB_EXPOSE:
      // Only the last expose of a series repaints, and then the whole dialog is repainted.
      if (reinterpret_cast<const xcb_expose_event_t&>(event).count == 0) paint();
      break;
    case XCB_BUTTON_PRESS: answer = onPress(reinterpret_cast<const xcb_button_press_event_t&>(event)); break;
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      answer = onMotion(motion.event_y);
      // pressingInside flips only when the pointer crosses the button's edge, so the button is
      // redrawn only when its look changes.
      if (pressing && contains(layout.button, motion.event_x, motion.event_y) != pressingInside) {
        pressingInside = !pressingInside;
        paintButton();
      }
      break;
    }
    case XCB_BUTTON_RELEASE: answer = onRelease(reinterpret_cast<const xcb_button_release_event_t&>(event)); break;
    case XCB_CLIENT_MESSAGE:
      if (asksToClose(reinterpret_cast<const xcb_client_message_event_t&>(event), display->topLevelAtoms()))
        return DialogAnswer::closeAsked;
      break;
    // The window is already gone, so forget clears the state without freeing anything on the
    // server.
    case XCB_DESTROY_NOTIFY:  // destroyed by another client: nothing to close or store
      forget();
      return DialogAnswer::nothing;
  }
  // Skipped after forget, which left display null.
  if (shown()) xcb_flush(display->connection());
  return answer;
}
