/*
 * Reads and writes the X11 Xft.dpi resource. xftDpiIn finds the DPI in the RESOURCE_MANAGER text.
 * withXftDpi replaces its Xft.dpi lines. readResources and writeResources move that text to and
 * from the root window. Both kinds of line parsing go through xftDpiValue.
 */
#include "xft_dpi.h"

#include <X11/Xatom.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr unsigned kDefaultDpi = 96;  // what X11 toolkits take when no desktop says otherwise

// The value of an Xft.dpi line ("Xft.dpi", blanks, ':', the value), or null.
const char* xftDpiValue(const std::string& line) {
  // Leading blanks and tabs are skipped. The pointer returned points into line's buffer and is
  // valid only while line is unchanged.
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, 7, "Xft.dpi") != 0) return nullptr;
  at = line.find_first_not_of(" \t", at + 7);
  return at != std::string::npos && line[at] == ':' ? line.c_str() + at + 1 : nullptr;
}

}  // namespace

unsigned xftDpiIn(const std::string& resources) {
  unsigned dpi = kDefaultDpi;
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line)) {  // a later line overrides an earlier one, as in the resource database
    const char* value = xftDpiValue(line);
    if (!value) continue;
    char* end = nullptr;
    // "144.0" gives 144 and "96.7" is truncated to 96. Text with no number leaves end at value and
    // is ignored. Values below 1 or from 100000 up are also ignored, so the previous DPI stays.
    const double number = std::strtod(value, &end);
    if (end != value && std::isfinite(number) && number >= 1.0 && number < 100000.0) dpi = unsigned(number);
  }
  return dpi;
}

std::string withXftDpi(const std::string& resources, unsigned dpi) {
  std::string result;
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line))
    if (!xftDpiValue(line)) result += line + '\n';
  return result + "Xft.dpi:\t" + std::to_string(dpi) + '\n';
}

bool readResources(Display* display, std::string& resources) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Up to 64 MiB in 32-bit units: the whole property.
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1L << 24, False, XA_STRING,
                         &type, &format, &count, &remaining, &data) != Success)
    return false;
  const bool present = type == XA_STRING && format == 8;
  if (present) resources.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return present;
}

void writeResources(Display* display, const std::string* resources) {
  if (resources)
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources->data()), int(resources->size()));
  else
    XDeleteProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER);
  XSync(display, False);
}
