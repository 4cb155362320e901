#include "panel_style.h"

#include <algorithm>
#include <cstring>

#include "xcb_reply.h"

namespace {

// "fixed" is built into X.Org's servers; the pattern takes any upright
// Latin-1 font of a server without it.
const char* const kFontNames[] = {"fixed", "-*-*-medium-r-normal--*-*-*-*-*-*-iso8859-1"};
constexpr size_t kLongestDrawnLine = 255;  // a core text request carries at most 255 characters

// 8-bit colour channel to the protocol's 16 bits: 0xFF gives 0xFFFF.
uint16_t channel16(uint32_t rgb, int shift) { return uint16_t(((rgb >> shift) & 0xFF) * 0x101); }

// A channel in the upper half of its range.
bool isLight(uint32_t rgb) { return (rgb & 0x808080) != 0; }

size_t drawnLength(const std::string& line) { return std::min(line.size(), kLongestDrawnLine); }

}  // namespace

PanelPainter::PanelPainter(xcb_connection_t* connection, const xcb_screen_t& screen)
    : connection(connection), colormap(screen.default_colormap), gc(xcb_generate_id(connection)) {
  xcb_alloc_color_cookie_t requests[kShades];
  for (int shade = 0; shade < kShades; shade++)
    requests[shade] = xcb_alloc_color(connection, colormap, channel16(kShadeRgb[shade], 16),
                                      channel16(kShadeRgb[shade], 8), channel16(kShadeRgb[shade], 0));
  for (int shade = 0; shade < kShades; shade++) {
    XcbReply<xcb_alloc_color_reply_t> colour(xcb_alloc_color_reply(connection, requests[shade], nullptr));
    allocated[shade] = colour != nullptr;
    // A full colour map: the nearer of black and white keeps the panel readable.
    pixels[shade] = colour ? colour->pixel : isLight(kShadeRgb[shade]) ? screen.white_pixel : screen.black_pixel;
  }
  openFont();
  const uint32_t values[] = {pixel(Shade::text), pixel(Shade::panel), 0};  // foreground, background, no exposures
  xcb_create_gc(connection, gc, screen.root, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  if (font != XCB_NONE) xcb_change_gc(connection, gc, XCB_GC_FONT, &font);
}

PanelPainter::~PanelPainter() {
  xcb_free_gc(connection, gc);
  if (font != XCB_NONE) xcb_close_font(connection, font);
  for (int shade = 0; shade < kShades; shade++)
    if (allocated[shade]) xcb_free_colors(connection, colormap, 0, 1, &pixels[shade]);
}

void PanelPainter::openFont() {
  for (const char* name : kFontNames) {
    xcb_font_t candidate = xcb_generate_id(connection);
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_open_font_checked(connection, candidate, uint16_t(std::strlen(name)), name)));
    if (error) continue;
    font = candidate;
    measureFont();
    return;
  }
}

// The widths of the first row of characters (Latin-1), so that laying out
// and drawing never wait for the server.
void PanelPainter::measureFont() {
  XcbReply<xcb_query_font_reply_t> metrics(xcb_query_font_reply(connection, xcb_query_font(connection, font), nullptr));
  if (!metrics) return;
  fontAscent = metrics->font_ascent, fontDescent = metrics->font_descent;
  const xcb_charinfo_t* characters = xcb_query_font_char_infos(metrics.get());
  const int listed = xcb_query_font_char_infos_length(metrics.get());  // none: all as wide as the widest
  for (int code = 0; code < 256; code++) {
    const int index = code - metrics->min_char_or_byte2;  // rows of a two-byte font follow the first
    if (listed == 0)
      characterWidths[code] = metrics->max_bounds.character_width;
    else if (metrics->min_byte1 == 0 && code <= metrics->max_char_or_byte2 && index >= 0 && index < listed)
      characterWidths[code] = characters[index].character_width;
  }
}

int PanelPainter::textWidth(const std::string& line) const {
  int width = 0;
  for (size_t i = 0; i < drawnLength(line); i++) width += characterWidths[uint8_t(line[i])];
  return width;
}

void PanelPainter::fill(xcb_drawable_t target, PanelRect area, Shade shade) {
  uint32_t foreground = pixel(shade);
  xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &foreground);
  xcb_rectangle_t rectangle{area.x, area.y, area.width, area.height};
  xcb_poly_fill_rectangle(connection, target, gc, 1, &rectangle);
}

void PanelPainter::text(xcb_drawable_t target, int x, int baseline, const std::string& line, Shade ink, Shade paper) {
  if (font == XCB_NONE) return;
  uint32_t colours[] = {pixel(ink), pixel(paper)};
  xcb_change_gc(connection, gc, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND, colours);
  xcb_image_text_8(connection, uint8_t(drawnLength(line)), target, gc, int16_t(x), int16_t(baseline), line.data());
}

void PanelPainter::pushButton(xcb_drawable_t target, PanelRect area, const std::string& label, bool held) {
  const Shade upperLeft = held ? Shade::buttonShadow : Shade::buttonLight;
  const Shade lowerRight = held ? Shade::buttonLight : Shade::buttonShadow;
  const int16_t right = int16_t(area.x + area.width - 1), bottom = int16_t(area.y + area.height - 1);
  fill(target, area, Shade::buttonFace);
  fill(target, {area.x, area.y, area.width, 1}, upperLeft);
  fill(target, {area.x, area.y, 1, area.height}, upperLeft);
  fill(target, {area.x, bottom, area.width, 1}, lowerRight);
  fill(target, {right, area.y, 1, area.height}, lowerRight);
  // Held down, the label moves a pixel towards the light as a pressed key does.
  const int shift = held ? 1 : 0;
  const int x = area.x + (area.width - textWidth(label)) / 2 + shift;
  const int baseline = area.y + (area.height + ascent() - descent()) / 2 + shift;
  text(target, x, baseline, label, held ? Shade::accent : Shade::text, Shade::buttonFace);
}
