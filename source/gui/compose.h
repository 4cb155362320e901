// The three transfers the editor composes its picture with, on images in
// memory: a copy, and a bitwise AND and OR for the knobs' cut-out (the mask
// blackens the disc, the strip's black surroundings leave the skin). No
// platform dependency.
#pragma once

#include <algorithm>

#include "image.h"

enum class Transfer { Copy, And, Or };

// `width` by `height` pixels of `source` from (sourceX, sourceY) onto `target`
// at (targetX, targetY), limited to what lies inside both images.
inline void transfer(Image& target, int32_t targetX, int32_t targetY, const Image& source, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height, Transfer how = Transfer::Copy) {
  if (target.empty() || source.empty()) return;  // a bitmap that could not be loaded draws nothing
  // Cut at the left and top edges of either image, then at the right and bottom ones.
  const int32_t skipX = std::max({0, -targetX, -sourceX}), skipY = std::max({0, -targetY, -sourceY});
  targetX += skipX, sourceX += skipX, width -= skipX;
  targetY += skipY, sourceY += skipY, height -= skipY;
  width = std::min({width, target.width - targetX, source.width - sourceX});
  height = std::min({height, target.height - targetY, source.height - sourceY});
  for (int32_t y = 0; y < height; y++) {
    uint32_t* to = target.row(targetY + y) + targetX;
    const uint32_t* from = source.row(sourceY + y) + sourceX;
    switch (how) {
      case Transfer::Copy: std::copy(from, from + width, to); break;
      case Transfer::And: for (int32_t x = 0; x < width; x++) to[x] &= from[x]; break;
      case Transfer::Or: for (int32_t x = 0; x < width; x++) to[x] |= from[x]; break;
    }
  }
}
