#include "xft_dpi.h"

#include "display_connection.h"
#include "xcb_reply.h"

namespace {

constexpr char kName[] = "Xft.dpi";
constexpr unsigned kHighestDpi = 10000;  // far beyond any screen: larger values are not a DPI

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }  // '\r': a file written on Windows, merged

// "144", "144.0" or "143.6" after the colon, with blanks around; 0 when it is no positive number.
unsigned valueOf(const std::string& line, size_t at) {
  while (at < line.size() && isBlank(line[at])) at++;
  double dpi = 0.0, fraction = 0.1;
  bool digits = false, point = false;
  for (; at < line.size(); at++) {
    const char c = line[at];
    if (c >= '0' && c <= '9' && !point) {
      dpi = dpi * 10.0 + (c - '0');
    } else if (c >= '0' && c <= '9') {
      dpi += fraction * (c - '0');
      fraction /= 10.0;
    } else if (c == '.' && !point) {
      point = true;
      continue;
    } else {
      break;
    }
    digits = true;
    if (dpi > kHighestDpi) return 0;
  }
  while (at < line.size() && isBlank(line[at])) at++;
  if (!digits || at != line.size()) return 0;
  return unsigned(dpi + 0.5);
}

}  // namespace

unsigned dpiFromResources(const std::string& resources) {
  unsigned dpi = 0;
  for (size_t start = 0; start < resources.size();) {
    size_t end = resources.find('\n', start);
    if (end == std::string::npos) end = resources.size();
    const std::string line = resources.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, sizeof kName - 1, kName) != 0) continue;
    size_t colon = sizeof kName - 1;
    while (colon < line.size() && isBlank(line[colon])) colon++;
    if (colon == line.size() || line[colon] != ':') continue;  // another resource, as "Xft.dpiScale"
    dpi = valueOf(line, colon + 1);
  }
  return dpi ? dpi : kBaseDpi;
}

unsigned xftDpi(xcb_connection_t* connection) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  if (!screens.rem) return kBaseDpi;
  const xcb_window_t root = screens.data->root;
  // The whole property: a resource database is a few kilobytes at most (the length counts 4-byte units).
  constexpr uint32_t kLongestRead = 1 << 20;
  xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, kLongestRead);
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->format != 8) return kBaseDpi;
  const char* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return dpiFromResources(std::string(text, size_t(xcb_get_property_value_length(reply.get()))));
}

unsigned xftDpiOfDisplay() {
  xcb_connection_t* connection = connectToDisplay(nullptr, nullptr);  // never null: a failure is a connection in error
  const unsigned dpi = xcb_connection_has_error(connection) ? kBaseDpi : xftDpi(connection);
  xcb_disconnect(connection);
  return dpi;
}
