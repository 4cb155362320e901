// The plug-in entry: checks that the host answers audioMasterVersion and
// builds one effect, answering its record, or null.
#pragma once

#include "../base/aeffect.h"

extern "C" AEffect* VSTCALLBACK pluginMain(audioMasterCallback hostCallback);
