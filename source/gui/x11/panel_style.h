// The editor's look on a window drawn with XCB: the skin's panel colours, a
// core font, lines of text and a push button. Shared by the plug-in's small
// windows (the rate warning, the colour dialog's Close button).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

enum class Shade { panel, text, accent, buttonFace, buttonLight, buttonShadow };

// 0xRRGGBB of each shade, taken from the skin at the default hue (100): the
// dark panel, its light lettering, the green of its LEDs and rules, and the
// Q buttons' face with its lit and shaded edges. In Shade's order.
constexpr uint32_t kShadeRgb[] = {0x343434, 0xD6D6D6, 0x6DF224, 0x3C3C3C, 0x4E4E4E, 0x181818};
constexpr int kShades = int(sizeof kShadeRgb / sizeof kShadeRgb[0]);

struct PanelRect {
  int16_t x, y;
  uint16_t width, height;

  bool contains(int pointX, int pointY) const {
    return pointX >= x && pointY >= y && pointX < x + width && pointY < y + height;
  }
};

// Draws on any window of `screen` made with its root depth and visual. The
// colours and the font are the connection's until the painter goes; nothing
// is flushed here.
class PanelPainter {
 public:
  PanelPainter(xcb_connection_t* connection, const xcb_screen_t& screen);
  ~PanelPainter();
  PanelPainter(const PanelPainter&) = delete;
  PanelPainter& operator=(const PanelPainter&) = delete;

  uint32_t pixel(Shade shade) const { return pixels[int(shade)]; }
  // Pixels above and below the baseline of a line of text.
  int ascent() const { return fontAscent; }
  int descent() const { return fontDescent; }
  // Pixels; from the font's metrics, without asking the server.
  int textWidth(const std::string& line) const;

  void fill(xcb_drawable_t target, PanelRect area, Shade shade);
  // `line` is printable Latin-1 (see message_line.h); at most its first 255 characters are drawn.
  void text(xcb_drawable_t target, int x, int baseline, const std::string& line, Shade ink, Shade paper);
  // A raised face with its label centred; sunken, the label lit in the accent, while held down.
  void pushButton(xcb_drawable_t target, PanelRect area, const std::string& label, bool held);

 private:
  void openFont();
  void measureFont();

  xcb_connection_t* connection;
  xcb_colormap_t colormap;
  xcb_gcontext_t gc;
  xcb_font_t font = XCB_NONE;            // none when the server has no usable font: nothing is lettered
  int fontAscent = 11, fontDescent = 2;  // pixels; those of "fixed", for the layout without a font
  int16_t characterWidths[256] = {};     // pixels, by Latin-1 code; all 0 without a font
  uint32_t pixels[kShades];
  bool allocated[kShades] = {};
};
