/*
 * Interns the atoms that window managers read from a dialog, writes a dialog's properties with
 * them, and recognises the close-box message. internTopLevelAtoms sends every InternAtom request
 * before reading any reply, so all six cost one round trip. The atoms it returns feed
 * describeDialog, which sets the title, class, protocols, window type and size hints, and
 * asksToClose, which tests a ClientMessage against them.
 */
#include "top_level.h"

#include <cstring>

#include "xcb_reply.h"

namespace {

// In TopLevelAtoms' order.
const char* const kAtomNames[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW",    "_NET_WM_NAME",
                                  "UTF8_STRING",  "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"};
constexpr int kAtoms = sizeof kAtomNames / sizeof kAtomNames[0];
// Ties the name table to the struct: a field without a name, or a name without a field, stops the
// build.
static_assert(sizeof(TopLevelAtoms) == kAtoms * sizeof(xcb_atom_t), "a name for every atom");

// WM_NORMAL_HINTS: the flags, then 17 words, of which the position and size
// (words 1 to 4) and the minimum and maximum sizes (5 to 8) are given here.
constexpr uint32_t kProgramPosition = 4, kProgramSize = 8, kMinimumSize = 16, kMaximumSize = 32;
constexpr int kSizeHintWords = 18;

}  // namespace

TopLevelAtoms internTopLevelAtoms(xcb_connection_t* connection) {
  xcb_intern_atom_cookie_t requests[kAtoms];
  for (int atom = 0; atom < kAtoms; atom++)
    requests[atom] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(kAtomNames[atom])), kAtomNames[atom]);
  xcb_atom_t found[kAtoms];
  for (int atom = 0; atom < kAtoms; atom++) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, requests[atom], nullptr));
    // A missing reply leaves that atom None rather than failing the whole set.
    found[atom] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  }
  // In the struct's field order, which kAtomNames follows.
  return {found[0], found[1], found[2], found[3], found[4], found[5]};
}

void describeDialog(xcb_connection_t* connection, xcb_window_t window, const TopLevelAtoms& atoms, const char* title,
                    const char* windowClass, size_t classLength, int16_t x, int16_t y, uint16_t width,
                    uint16_t height) {
  const uint32_t titleLength = uint32_t(std::strlen(title));
  // The same bytes go out as STRING and as UTF8_STRING; the two readings agree when the title is
  // ASCII.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, titleLength,
                      title);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.netWmName, atoms.utf8String, 8, titleLength,
                      title);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      uint32_t(classLength), windowClass);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.wmProtocols, XCB_ATOM_ATOM, 32, 1,
                      &atoms.wmDeleteWindow);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.netWmWindowType, XCB_ATOM_ATOM, 32, 1,
                      &atoms.netWmWindowTypeDialog);
  // Minimum and maximum both equal the size, asking for a window that cannot be resized; 300 by
  // 120 at (x, y) gives {60, x, y, 300, 120, 300, 120, 300, 120} and zeros for the remaining
  // words.
  const uint32_t across = width, down = height, flags = kProgramPosition | kProgramSize | kMinimumSize | kMaximumSize;
  const uint32_t hints[kSizeHintWords] = {flags, uint32_t(x), uint32_t(y), across, down, across, down, across, down};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      kSizeHintWords, hints);
}

bool asksToClose(const xcb_client_message_event_t& message, const TopLevelAtoms& atoms) {
  // Needs all three: a 32-bit ClientMessage of type WM_PROTOCOLS whose first word is
  // WM_DELETE_WINDOW; other protocol messages give false.
  return message.type == atoms.wmProtocols && message.format == 32 && message.data.data32[0] == atoms.wmDeleteWindow;
}
