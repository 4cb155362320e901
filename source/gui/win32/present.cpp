#include "present.h"

namespace {

// Rows top down; 32 bits a pixel, so each row is already DWORD-aligned.
BITMAPINFO formatOf(int32_t width, int32_t rows) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -rows;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  return format;
}

}  // namespace

// The DIB handed over begins at the area's first row and holds just its rows,
// so that no source row has to be counted from the bottom.
void present(HDC target, const Image& picture, const Region& area) {
  if (picture.empty()) return;
  const int32_t width = area.right - area.left + 1, rows = area.bottom - area.top + 1;
  if (area.left < 0 || area.top < 0 || width <= 0 || rows <= 0 || area.right >= picture.width ||
      area.bottom >= picture.height)
    return;
  BITMAPINFO format = formatOf(picture.width, rows);
  StretchDIBits(target, area.left, area.top, width, rows, area.left, 0, width, rows, picture.row(area.top), &format,
                DIB_RGB_COLORS, SRCCOPY);
}

HBITMAP bitmapOf(const Image& picture) {
  if (picture.empty()) return nullptr;
  BITMAPINFO format = formatOf(picture.width, picture.height);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap =
      CreateDIBitmap(screen, &format.bmiHeader, CBM_INIT, picture.pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}
