// Where the colour dialog's parts lie on X11, in pixels of its window at each
// scale: the layout of the Windows dialog template (216 by 71 dialog units at
// 6 by 13 pixels of font) at 1x, scaled as the editor's regions are. Also the
// slider's mapping between hue and the thumb's place. No platform dependency.
#pragma once

#include <cstdint>

#include "../layout.h"

struct DialogLayout {
  int32_t width, height;  // the window
  Region group;           // the "UI Color" group's frame
  Region slider;          // the vertical slider, all of it hit area
  Region picture;         // the dialog picture, inside a one-pixel sunken edge
  Region button;          // "Close"
  int32_t thumbHeight;    // the slider's thumb
  int32_t grooveWidth;    // the slider's groove, down its middle
  int32_t labelIndent;    // from the group's left edge to its label
};

inline DialogLayout dialogLayoutFor(int halves) {
  auto at = [halves](const Region& region) { return scaledRegion(region, halves); };
  return {scaledEdge(324, halves), scaledEdge(115, halves), at({8, 5, 65, 105}),
          at({28, 20, 48, 100}),   at({74, 11, 312, 78}),   at({75, 84, 312, 103}),
          scaledEdge(11, halves),  scaledEdge(4, halves),   scaledEdge(6, halves)};
}

// The rows the thumb's centre travels: `lowest` at the top, as on the Windows trackbar.
inline int32_t trackTop(const DialogLayout& layout) { return layout.slider.top + layout.thumbHeight / 2; }
inline int32_t trackLength(const DialogLayout& layout) {
  return layout.slider.bottom - layout.thumbHeight / 2 - trackTop(layout);
}

// The thumb's centre row for `hue` (lowest to highest), rounded to the nearest row.
inline int32_t thumbCentreFor(const DialogLayout& layout, int32_t hue, int32_t lowest, int32_t highest) {
  const int32_t range = highest - lowest;
  return trackTop(layout) + ((hue - lowest) * trackLength(layout) + range / 2) / range;
}

// The hue whose thumb centre lies nearest to `row`; rows beyond the track give its ends.
inline int32_t hueAt(const DialogLayout& layout, int32_t row, int32_t lowest, int32_t highest) {
  const int32_t length = trackLength(layout), range = highest - lowest;
  int32_t along = row - trackTop(layout);
  along = along < 0 ? 0 : along > length ? length : along;
  return lowest + (along * range + length / 2) / length;
}
