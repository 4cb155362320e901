/*
 * Sets the X11 root window's Xft.dpi resource and puts it back. readResources fetches the
 * RESOURCE_MANAGER text. withXftDpi drops its Xft.dpi lines and appends one with the new value.
 * writeResources stores the result, or deletes the property to restore a desktop that had none,
 * then waits for the server.
 */
#include "desktop_dpi.h"

#include <X11/Xatom.h>

#include <sstream>

namespace {

// "Xft.dpi", blanks, ':' and a value: a line the editor reads its DPI from.
bool isXftDpiLine(const std::string& line) {
  // Only a line that starts at its first character with "Xft.dpi" counts. "Xft.dpi :144" matches,
  // while "Xft.dpiX:1" and " Xft.dpi:1" do not.
  if (line.compare(0, 7, "Xft.dpi") != 0) return false;
  const size_t colon = line.find_first_not_of(" \t\r", 7);
  return colon != std::string::npos && line[colon] == ':';
}

}  // namespace

std::string withXftDpi(const std::string& resources, unsigned dpi) {
  std::string result;
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line))
    if (!isXftDpiLine(line)) result += line + '\n';
  // The new line always goes last. Every kept line ends in '\n', even if the input's last line did
  // not.
  return result + "Xft.dpi:\t" + std::to_string(dpi) + '\n';
}

bool readResources(Display* display, std::string& resources) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Up to 64 MiB in 32-bit units: the whole property.
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1L << 24, False, XA_STRING, &type,
                         &format, &count, &remaining, &data) != Success)
    return false;
  // If the property is missing, type comes back as None, so the answer is false and resources is
  // left untouched.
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
  // XSync makes sure the change has reached the server before the shot starts or the program moves
  // on.
  XSync(display, False);
}
