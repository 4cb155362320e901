// What a leak would leave behind in this test process, read from /proc/self
// and from the X server.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Memory of this process alone that is in use: its private pages, clean and
// dirty, as /proc/self/smaps_rollup counts them (under a sanitizer, its heap
// in use).
double privateMemoryBytes();

// What instances and their editors take from the system besides memory.
struct SystemObjects {
  int windows;          // on the display, at every depth: an editor's, its popup's, a dialog's
  int fileDescriptors;  // open in this process: an X connection is one
  int threads;          // of this process
};
SystemObjects systemObjects();
std::string describe(const SystemObjects& before, const SystemObjects& after);
// Every count as it was.
::testing::AssertionResult noneLeft(const SystemObjects& before, const SystemObjects& after);
