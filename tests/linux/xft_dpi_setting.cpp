/*
 * Replaces the root window's RESOURCE_MANAGER string for the object's lifetime and restores it in
 * the destructor. The constructor saves the old text, drops its Xft.dpi lines and appends the new
 * one; both the constructor and the destructor end with a round trip, so the change has reached
 * the server when they return.
 */
#include "xft_dpi_setting.h"

#include <cstdlib>
#include <memory>

ScopedXftDpi::ScopedXftDpi(X11Probe& probe, const char* value) : probe(probe) {
  xcb_connection_t* link = probe.link();
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> old(
      xcb_get_property_reply(
          link, xcb_get_property(link, 0, probe.root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20),
          nullptr),
      &std::free);
  existed = old && old->type == XCB_ATOM_STRING && old->format == 8;
  if (existed)
    before.assign(static_cast<const char*>(xcb_get_property_value(old.get())),
                  size_t(xcb_get_property_value_length(old.get())));
  // The other resources stay; any Xft.dpi line gives way to the new one.
  std::string resources;
  // Works line by line, each kept line keeping its '\n'; only lines that begin exactly with
  // "Xft.dpi:" are dropped, so "Xft.dpi :" with a space is kept.
  for (size_t start = 0; start < before.size();) {
    size_t end = before.find('\n', start);
    end = end == std::string::npos ? before.size() : end + 1;
    if (before.compare(start, 8, "Xft.dpi:") != 0) resources += before.substr(start, end - start);
    start = end;
  }
  if (value) resources += std::string("Xft.dpi:\t") + value + "\n";
  write(resources);
}

ScopedXftDpi::~ScopedXftDpi() {
  // When there was no property before, it is deleted rather than written back empty.
  if (existed) {
    write(before);
  } else {
    xcb_delete_property(probe.link(), probe.root(), XCB_ATOM_RESOURCE_MANAGER);
    std::free(xcb_get_input_focus_reply(probe.link(), xcb_get_input_focus(probe.link()), nullptr));
  }
}

// Done when this returns: the round trip comes back after the change.
void ScopedXftDpi::write(const std::string& resources) {
  xcb_change_property(probe.link(), XCB_PROP_MODE_REPLACE, probe.root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                      uint32_t(resources.size()), resources.data());
  std::free(xcb_get_input_focus_reply(probe.link(), xcb_get_input_focus(probe.link()), nullptr));
}
