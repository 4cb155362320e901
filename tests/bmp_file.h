// A 24-bit BMP file's pixels, read independently of the plug-in's own code,
// for tests to compare what the plug-in shows or unpacks with.
#pragma once

#include <string>

#include "gui/image.h"

// 0x00RRGGBB, rows top down; empty when the file is missing or not a 24-bit BMP.
Image readBmp(const std::string& path);
