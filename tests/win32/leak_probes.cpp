/*
 * Measures what a leak would leave in this process: committed private memory found by walking the
 * address space, windows of the calling thread with their children, and the table index of a
 * freshly made GDI bitmap. systemObjects snapshots the last two, so a test takes one before and
 * one after its work and hands both to noneLeft.
 */
#include "leak_probes.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

double memoryInUseBytes() {
  double total = 0;
  MEMORY_BASIC_INFORMATION region;
  // Starts at address zero and steps to the end of each region. The walk stops when VirtualQuery
  // returns fewer bytes than the structure, past the last region.
  for (char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
       address = static_cast<char*>(region.BaseAddress) + region.RegionSize)
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += double(region.RegionSize);
  return total;
}

namespace {
BOOL CALLBACK countWindow(HWND window, LPARAM total) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  // LPARAM carries a pointer to the caller's int counter.
  if (std::strcmp(name, "IME") != 0) ++*reinterpret_cast<int*>(total);  // made with the thread's first window
  EnumChildWindows(window, countWindow, total);
  return TRUE;
}
}  // namespace

int windowsOfThisThread() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

unsigned nextGdiIndex() {
  HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
  // The low 16 bits of the handle are kept as the table index.
  unsigned index = unsigned(reinterpret_cast<uintptr_t>(probe) & 0xFFFF);
  DeleteObject(probe);
  return index;
}

namespace {
constexpr unsigned kGdiSlack = 200;  // entries the table may move on without a leak
}

SystemObjects systemObjects() { return {windowsOfThisThread(), nextGdiIndex()}; }

std::string describe(const SystemObjects& before, const SystemObjects& after) {
  return "windows " + std::to_string(before.windows) + " -> " + std::to_string(after.windows) + ", next GDI index " +
         std::to_string(before.nextGdiIndex) + " -> " + std::to_string(after.nextGdiIndex);
}

::testing::AssertionResult noneLeft(const SystemObjects& before, const SystemObjects& after) {
  // Windows must match exactly, while the GDI index may only grow by less than kGdiSlack. For
  // example, a before of 300 passes up to 499 and fails at 500.
  if (after.windows == before.windows && after.nextGdiIndex < before.nextGdiIndex + kGdiSlack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "left behind: " << describe(before, after);
}
