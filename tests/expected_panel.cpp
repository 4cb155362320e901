/*
 * Composes the editor picture a test expects from the plug-in's bitmaps, and compares it with the
 * one shown. expectedPanel starts from the recoloured skin, cuts in each knob's frame with the
 * mask and the strip, then copies the lit half of each band's chosen Q button over it. samePicture
 * counts every differing pixel but keeps only the first one's place.
 */
#include "expected_panel.h"

#include "gui/layout.h"

::testing::AssertionResult samePicture(const Picture& shown, const Picture& expected) {
  if (shown.width != expected.width || shown.height != expected.height)
    return ::testing::AssertionFailure() << "sizes differ: " << shown.width << "x" << shown.height << " against "
                                         << expected.width << "x" << expected.height;
  int count = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < shown.height; y++)
    for (int x = 0; x < shown.width; x++)
      if (shown.at(x, y) != expected.at(x, y) && count++ == 0) firstX = x, firstY = y;
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels differ, the first at (" << firstX << ", " << firstY
                                       << "): shown " << std::hex << shown.at(firstX, firstY) << ", expected "
                                       << expected.at(firstX, firstY);
}

int bitmapId(int id, int halves) {
  const int offsets[] = {0, 16, 32};  // 1x, 1.5x, 2x
  // Halves 2, 3 and 4 pick offsets 0, 16 and 32: 4096 at 1.5x becomes 4112.
  return id + offsets[halves - 2];
}

Picture expectedPanel(const BitmapSource& bitmaps, const std::vector<int>& hues, const int frames[7],
                      const int qSels[7], int halves) {
  Picture panel = bitmaps(bitmapId(4096, halves), hues);
  Picture strip = bitmaps(bitmapId(4097, halves), {});
  Picture mask = bitmaps(bitmapId(4098, halves), {});
  const int size = mask.width;  // the knob image at this scale
  const int buttonIds[3] = {4102, 4103, 4104};
  for (int band = 1; band <= 7; band++) {
    Region knob = scaledRegion(knobRegion(band), halves);
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        uint32_t& pixel = panel.at(knob.left + x, knob.top + y);
        // The strip stacks frames vertically, each size rows tall: with size 40, frame 3 starts at
        // row 120.
        pixel = (pixel & mask.at(x, y)) | strip.at(x, size * frames[band - 1] + y);
      }
    int selector = qSels[band - 1];
    // A selector outside 0 to 2 leaves that band without a lit button.
    if (selector < 0 || selector > 2) continue;
    Picture button = bitmaps(bitmapId(buttonIds[selector], halves), {});
    // qButtonRegion counts selectors from 1, unlike qSels.
    Region place = scaledRegion(qButtonRegion(band, selector + 1), halves);
    const int height = button.height / 2;  // released above, lit below
    for (int y = 0; y < height; y++)
      for (int x = 0; x < button.width; x++) panel.at(place.left + x, place.top + y) = button.at(x, height + y);
  }
  return panel;
}
