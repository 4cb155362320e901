// A captured picture: checked, and encoded as a BMP file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// True when every pixel of a bottom-up 24-bit picture (rows padded to
// `rowBytes`) has the same colour: a window that was never drawn.
bool isFlatPicture(const std::vector<uint8_t>& rows, int width, int height, size_t rowBytes);

// Bytes of each row of a 24-bit picture `width` pixels wide, padded to 4.
inline size_t bmpRowBytes(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }
// The whole file: file header, 40-byte info header, then `rows` as they are
// (bottom-up 24-bit, padded), with no colour table.
std::vector<char> encodeBmp(int width, int height, const std::vector<uint8_t>& rows);
