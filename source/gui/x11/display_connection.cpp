/*
 * Serialises xcb_connect behind one function-local mutex shared by every caller in the process.
 */
#include "display_connection.h"

#include <mutex>

xcb_connection_t* connectToDisplay(const char* display, int* screenNumber) {
  static std::mutex connecting;
  std::lock_guard<std::mutex> oneAtATime(connecting);
  return xcb_connect(display, screenNumber);
}
