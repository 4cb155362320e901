// A message as one printable line, for a window's core font and for a line of
// standard error: control characters (an edition's rate text ends in a tab)
// become spaces and trailing blanks go. No platform dependency.
#pragma once

#include <string>

inline std::string messageLine(const char* text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  line.erase(line.find_last_not_of(' ') + 1);  // all blank: npos + 1 is 0, nothing is left
  return line;
}
