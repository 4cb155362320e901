// Answers the plug-in's warnings from a second thread, as a user would. On
// Linux a warning is a line on standard error, "R4-M Warning: <text>", and,
// on a display, a top-level window of that title with an OK button. The
// watcher reads standard error through a pipe while it lives (passing it on
// to where it went before), finds the windows by title on a connection of its
// own, and answers them by asking them to close (WM_DELETE_WINDOW), which the
// window takes as OK, at once or when told to.
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenBox {
  std::string text;  // from its line on standard error
  bool printed;      // a line came with the window
};

// The text as its line shows it: control characters (an edition's rate text
// ends in a tab) as spaces, no trailing blanks.
std::string asShown(const char* text);
// Its line was printed: every warning is on standard error, window or not.
inline ::testing::AssertionResult isTheWarningBox(const SeenBox& box) {
  if (box.printed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a window with no line on standard error";
}

// WhenTold still answers a window left open for five seconds.
enum class Answer { AtOnce, WhenTold };

class MessageBoxWatcher {
 public:
  explicit MessageBoxWatcher(Answer answer = Answer::AtOnce, const char* title = "R4-M Warning");
  // Answers what is still open (waiting a while for it to go), then gives
  // standard error back.
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // Each window of the title that has appeared, in order.
  std::vector<SeenBox> seen() const;
  // False when fewer than `count` warnings appeared within the time.
  bool waitForSeen(size_t count, int milliseconds) const;
  // The windows of the title that are up now.
  std::vector<xcb_window_t> openBoxes() const;
  void answerFromNowOn() { answering = true; }

 private:
  void watch();
  void readStandardError() const;  // with the lock held
  void askToClose(xcb_window_t window);
  // Those of `windows` that show the title now.
  std::vector<xcb_window_t> ofTheTitle(const xcb_window_t* windows, int count) const;
  xcb_atom_t atom(const char* name) const;

  const std::string title, linePrefix;
  std::atomic<bool> answering;
  std::atomic<bool> stopping{false};
  int formerStandardError = -1;
  int lines[2] = {-1, -1};  // the pipe standard error goes into
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_atom_t netName = XCB_ATOM_NONE, utf8 = XCB_ATOM_NONE, protocols = XCB_ATOM_NONE, deleteWindow = XCB_ATOM_NONE;
  mutable std::mutex mutex;
  mutable std::string partLine;                // read up to no newline yet
  mutable std::vector<std::string> unclaimed;  // warning texts printed since the last window was found
  mutable std::vector<SeenBox> boxes;
  std::thread thread;
};
