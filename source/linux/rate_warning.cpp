// The sample-rate messages on Linux: a window in the editor's style on the
// user's X display, and at every message a line on standard error, which is
// all a host without a display shows.
#include "../dsp/rate_warning.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "../gui/message_line.h"
#include "../gui/x11/message_window.h"

namespace {

const char kTitle[] = "R4-M Warning";
const char kDefaultRateQuestion[] = "Impossible to get host sample rate. Set it to 44.1kHz?";

void printMessage(const char* text) { std::fprintf(stderr, "%s: %s\n", kTitle, messageLine(text).c_str()); }

// Read on the caller's thread: a box's thread never reads the environment,
// which the host may be changing meanwhile.
const char* userDisplay() { return std::getenv("DISPLAY"); }

// One warning box, shared by its owner and its thread; whichever lets go
// last deletes it, so neither ever waits for the other.
struct Box {
  Box(const char* display, const char* text) : display(display), text(text) {}
  const std::string display;
  const char* const text;  // a constant of the library, which is never unloaded
  std::atomic<bool> open{true};
  std::atomic<int> holders{2};
};

void letGo(Box* box) {
  if (box->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete box;
}

void* warnOnItsOwnThread(void* argument) {
  Box* box = static_cast<Box*>(argument);
  showMessageWindow(box->display.c_str(), kTitle, messageLine(box->text));
  box->open.store(false, std::memory_order_release);
  letGo(box);
  return nullptr;
}

}  // namespace

RateWarning::~RateWarning() {
  if (boxThread) letGo(static_cast<Box*>(boxThread));  // the box stays up; its thread ends with it
}

void RateWarning::show(const char* text) {
  printMessage(text);  // every warning, shown in a window or not
  if (Box* last = static_cast<Box*>(boxThread)) {
    if (last->open.load(std::memory_order_acquire)) return;  // the user has not closed the last one
    letGo(last);
    boxThread = nullptr;
  }
  const char* display = userDisplay();
  if (!display || !*display) return;  // no display to show it on: standard error is the warning
  Box* box = new (std::nothrow) Box(display, text);
  if (!box) return;  // no memory to spare: the line on standard error has warned
  pthread_attr_t detached;
  pthread_attr_init(&detached);
  pthread_attr_setdetachstate(&detached, PTHREAD_CREATE_DETACHED);  // nobody joins it: it ends when the box closes
  pthread_t thread;
  if (pthread_create(&thread, &detached, warnOnItsOwnThread, box) == 0)
    boxThread = box;
  else
    delete box;  // no thread to spare: the line on standard error has warned, and the host is never held up
  pthread_attr_destroy(&detached);
}

void showUnsupportedRateWarning(const char* text) {
  printMessage(text);
  showMessageWindow(userDisplay(), kTitle, messageLine(text));
}

// The question has one answer, OK, so where nobody can be asked (no display)
// that answer is taken: the host plays at 44.1 kHz as any user's click would
// have set it, the same with a display or without, rather than passing the
// sound through unequalised.
bool acceptDefaultRate() {
  printMessage(kDefaultRateQuestion);
  if (showMessageWindow(userDisplay(), kTitle, kDefaultRateQuestion) == MessageOutcome::noDisplay)
    std::fprintf(stderr, "%s: no display to ask on; 44.1kHz is taken\n", kTitle);
  return true;
}
