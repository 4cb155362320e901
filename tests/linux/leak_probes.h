// What a leak would leave behind in this test process, read from the heap,
// /proc/self and the X server.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The heap in use, as the allocator counts it: glibc's every arena and the
// blocks it maps alone (a sanitizer's own allocator in a checking build).
// Not the process's private pages: editors' threads each take an arena of
// their own, and those pages come and go by hundreds of kilobytes.
double memoryInUseBytes();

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
