// The editor's geometry, in client pixels. No platform dependency.
#pragma once

#include <cstdint>

struct Region {
  int32_t left, top, right, bottom;  // all inclusive
};

inline void fillRegion(Region& region, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  region = {left, top, right, bottom};
}

// x and y arrive as signed 16-bit values: negative while the mouse is captured outside.
inline bool checkMouseRgn(const Region& region, int16_t x, int16_t y) {
  return region.left <= x && x <= region.right && region.top <= y && y <= region.bottom;
}

constexpr int16_t kEditorWidth = 600, kEditorHeight = 155;
constexpr int32_t kKnobFrames = 80;
constexpr int32_t kKnobSize = 24;
constexpr int32_t kQButtons = 3;
constexpr int32_t kQButtonWidth = 21, kQButtonHeight = 15;
constexpr int32_t kFirstKnobControl = 1001;  // activeControl of the knob of band 1
constexpr int32_t kDragSteps = 158;          // pixels of travel for the whole gain range

inline Region knobRegion(int band) {  // band 1 to 7
  int32_t left = 48 + 80 * (band - 1);
  return {left, 89, left + kKnobSize - 1, 89 + kKnobSize - 1};
}

// One row more than the image: the hit area is 21 by 16.
inline Region qButtonRegion(int band, int button) {  // button 1 to 3
  int32_t left = 29 + 80 * (band - 1) + kQButtonWidth * (button - 1);
  return {left, 46, left + 20, 61};
}

constexpr Region kConfigRegion = {6, 5, 74, 12};  // the logo
// The frame round the inner panel (10,42)-(586,146), right and bottom exclusive:
// every coloured pixel of the skin lies there.
constexpr int32_t kInnerLeft = 10, kInnerTop = 42, kInnerRight = 586, kInnerBottom = 146;

// Display scaling. A scale is counted in halves (2: 1x, 3: 1.5x, 4: 2x) so
// that every scaled size is whole; a 1x edge e lies at e × halves / 2, halves
// rounded up, where the artwork generator draws it too. At 1x every edge is
// itself.
constexpr int kHalves1x = 2;

inline int halvesForDpi(unsigned dpi) {
  constexpr struct {
    unsigned fromDpi;
    int halves;
  } kScales[] = {{192, 4}, {144, 3}};  // below 144 dpi: 1x
  for (const auto& scale : kScales)
    if (dpi >= scale.fromDpi) return scale.halves;
  return kHalves1x;
}

inline int32_t scaledEdge(int32_t edge, int halves) { return (edge * halves + 1) / 2; }

// The pixels from `left` to `right` inclusive at 1x, at a scale: neighbouring
// regions still meet without a gap or an overlap.
inline Region scaledRegion(const Region& region, int halves) {
  return {scaledEdge(region.left, halves), scaledEdge(region.top, halves), scaledEdge(region.right + 1, halves) - 1,
          scaledEdge(region.bottom + 1, halves) - 1};
}

// Every size the editor draws with, at one scale.
struct Geometry {
  int halves;
  int32_t width, height;              // the window
  int32_t knobSize;                   // a knob image is square
  int32_t qButtonHeight;              // the image; the hit area is one 1x row taller
  int32_t qRowWidth;                  // a band's three buttons side by side
  int32_t workSize;                   // the full repaint's work bitmap
  int32_t popupWidth, popupHeight;    // the status popup's client area
  int32_t popupLeft, popupAbove;      // the pointer's place in the popup's window
  int32_t innerLeft, innerTop, innerRight, innerBottom;  // the frame region's hole
};

inline Geometry geometryFor(int halves) {
  auto at = [halves](int32_t edge) { return scaledEdge(edge, halves); };
  const Region firstButton = qButtonRegion(1, 1);
  return {halves,
          at(kEditorWidth),
          at(kEditorHeight),
          at(kKnobSize),
          at(firstButton.top + kQButtonHeight) - at(firstButton.top),
          at(firstButton.left + kQButtons * kQButtonWidth) - at(firstButton.left),
          at(40),
          at(70),
          at(40),
          at(36),
          at(31),
          at(kInnerLeft),
          at(kInnerTop),
          at(kInnerRight),
          at(kInnerBottom)};
}
