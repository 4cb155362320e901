// The editor's picture as it must look, composed from the plug-in's bitmaps
// independently of the editor: the recoloured skin, each knob's frame cut in
// with the mask (AND) and the strip (OR), and each band's lit Q button. No
// platform dependency: each system's test host says where the bitmaps come from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

// 0x00RRGGBB pixels, rows top down.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
};

// Equal pixel for pixel; otherwise says how many differ and where the first is.
::testing::AssertionResult samePicture(const Picture& shown, const Picture& expected);

// The resource id of a 1x bitmap's counterpart at a scale (halves: 2 1x, 3 1.5x, 4 2x).
int bitmapId(int id, int halves);

// Bitmap `id` (with its scale's offset) recoloured with each hue in turn, as
// the editor recolours it; empty when there is none.
using BitmapSource = std::function<Picture(int id, const std::vector<int>& hues)>;

// The skin with the knobs at `frames` and the lit Q button of each band's `qSel`
// drawn on it, from the set of a scale and at that scale's places.
Picture expectedPanel(const BitmapSource& bitmaps, const std::vector<int>& hues, const int frames[7],
                      const int qSels[7], int halves);
