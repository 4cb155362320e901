// Where the user's settings live, by the XDG base directory rules.
#pragma once

#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, else .config in the user's
// home ($HOME when it is an absolute path, else the password database's
// entry); empty when no home is known.
std::string userConfigFolder();
