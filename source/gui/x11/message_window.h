// A small top-level window in the editor's style with a line of text and an
// OK button, on a connection of its own, shown modally on the calling thread.
#pragma once

#include <string>

enum class MessageOutcome {
  answered,   // OK pressed (mouse, Return, Enter, Escape or Space), the window closed, or the display lost
  noDisplay,  // nothing could be shown: no display named, no server there, or no screen
};

// Shows `line` (see message_line.h) under `title` on the X display `display`
// (a $DISPLAY value; null or empty for none) and waits for the answer.
MessageOutcome showMessageWindow(const char* display, const char* title, const std::string& line);
