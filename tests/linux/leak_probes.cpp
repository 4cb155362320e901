/*
 * Measures what the test process holds, so that a test can compare before and after: heap bytes in
 * use, and counts of X windows, open descriptors and threads. systemObjects gathers the three
 * counts from the X server and /proc/self. describe puts a pair of snapshots into words, and
 * noneLeft passes only when all three counts are equal.
 */
#include "leak_probes.h"

#include <dirent.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host_window.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's count of bytes allocated and not yet freed (GCC ships no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The number after `field` in a /proc file of "Name:   value" lines, or -1.
long procField(const char* file, const std::string& field) {
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, field.size(), field) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  return -1;
}

int entriesOf(const char* folder) {
  DIR* listing = opendir(folder);
  if (!listing) return -1;
  int count = 0;
  while (const dirent* entry = readdir(listing))
    if (entry->d_name[0] != '.') count++;
  closedir(listing);
  return count;
}

int windowsUnder(xcb_connection_t* connection, xcb_window_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (!tree) return 0;  // gone meanwhile
  int count = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  // Each child counts itself and its descendants: a root with two children, one of which has a
  // child of its own, gives 3.
  for (int i = 0; i < xcb_query_tree_children_length(tree); i++) count += 1 + windowsUnder(connection, children[i]);
  // Freed only after the loop, because children points into tree.
  std::free(tree);
  return count;
}

int windowsOnTheDisplay() {
  xcb_connection_t* connection = hostConnection();
  if (!connection) return -1;
  // Counts every window under the first screen's root, not counting the root itself.
  return windowsUnder(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
}

}  // namespace

double memoryInUseBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return double(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 heap = mallinfo2();  // every arena's
  // Bytes in chunks handed out plus bytes in separately mapped blocks; mallinfo2's fields are
  // size_t, so a large heap does not overflow them.
  return double(heap.uordblks + heap.hblkhd);
#endif
}

SystemObjects systemObjects() {
  // The connection first, so that its descriptor is counted every time.
  const int windows = windowsOnTheDisplay();
  const int fileDescriptors = entriesOf("/proc/self/fd") - 1;  // without the listing's own
  return {windows, fileDescriptors, int(procField("/proc/self/status", "Threads:"))};
}

std::string describe(const SystemObjects& before, const SystemObjects& after) {
  std::ostringstream text;
  text << "windows on the display " << before.windows << " -> " << after.windows << ", file descriptors "
       << before.fileDescriptors << " -> " << after.fileDescriptors << ", threads " << before.threads << " -> "
       << after.threads;
  return text.str();
}

::testing::AssertionResult noneLeft(const SystemObjects& before, const SystemObjects& after) {
  // Equal counts pass even if objects were both freed and made in between; only the totals are
  // compared.
  if (after.windows == before.windows && after.fileDescriptors == before.fileDescriptors &&
      after.threads == before.threads)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "left behind: " << describe(before, after);
}
