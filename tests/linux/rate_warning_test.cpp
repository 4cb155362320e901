// The sample-rate messages on Linux, on a real X server (run under Xvfb with
// a 24-bit screen): the warning's window, its thread and its owner; the modal
// question and each way of answering it; what standard error carries; and
// hosts with no display at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "captured_stderr.h"
#include "dsp/rate_warning.h"
#include "gui/x11/panel_style.h"
#include "x11_probe.h"

namespace {

const char kTitle[] = "R4-M Warning";
const char kRateText[] = "This plug-in only supports 44.1kHz and 96kHz.\t";  // R4-M's own, tab and all
const char kRateLine[] = "R4-M Warning: This plug-in only supports 44.1kHz and 96kHz.\n";
const char kQuestionLine[] = "R4-M Warning: Impossible to get host sample rate. Set it to 44.1kHz?\n";
constexpr uint32_t kTextColour = kShadeRgb[int(Shade::text)];
constexpr uint32_t kPanelColour = kShadeRgb[int(Shade::panel)];
constexpr uint32_t kAccentColour = kShadeRgb[int(Shade::accent)];
constexpr uint32_t kButtonColour = kShadeRgb[int(Shade::buttonFace)];
// Long enough for a window that was going to appear or close to have done so.
constexpr auto kAWhile = std::chrono::milliseconds(300);
constexpr uint32_t kReturn = 0xFF0D, kEscape = 0xFF1B;  // keysyms

int threadsOfThisProcess() {
  auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return int(std::distance(tasks, std::filesystem::directory_iterator()));
}

// One connection for the whole program: Xvfb resets when its last client
// leaves, and a test connecting meanwhile would be refused.
X11Probe& sharedProbe() {
  static X11Probe probe;
  return probe;
}

class RateMessages : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_TRUE(probe.connected()) << "needs an X display: run under xvfb-run"; }

  // The window once it is painted: the button's label is drawn last.
  Capture painted(xcb_window_t window) {
    return probe.captureWhen(window, [](const Capture& shot) {
      Area ok;
      return shot.areaOf(kButtonColour, ok) && shot.count(kTextColour, ok) > 0;
    });
  }
  // Presses and releases the first button on OK, found by its face's colour.
  void clickOk(xcb_window_t window) {
    const Capture shot = painted(window);
    Area ok{};
    EXPECT_TRUE(shot.areaOf(kButtonColour, ok)) << "no button drawn";
    probe.movePointer(shot.x + (ok.left + ok.right) / 2, shot.y + (ok.top + ok.bottom) / 2);
    probe.pressButton();
    probe.releaseButton();
  }
  // The window that is up, once; fails the test when none appears.
  xcb_window_t theWindow() {
    xcb_window_t window = probe.waitForWindow(kTitle);
    EXPECT_NE(window, xcb_window_t(XCB_WINDOW_NONE)) << "no window titled " << kTitle;
    return window;
  }

  X11Probe& probe = sharedProbe();
};

TEST_F(RateMessages, TheWarningShowsItsWindowAndReturnsAtOnce) {
  // A runtime's helper threads (a sanitizer's) start with the first thread; the
  // joined one is counted out once the kernel no longer lists it.
  pid_t first = 0;
  std::thread([&first] { first = gettid(); }).join();
  const std::string firstTask = "/proc/self/task/" + std::to_string(first);
  for (int tries = 0; tries < 100 && std::filesystem::exists(firstTask); tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const int threadsBefore = threadsOfThisProcess();
  CapturedStderr messages;
  RateWarning warning;
  warning.show(kRateText);                // a show that waited for OK would never get past here
  EXPECT_EQ(messages.text(), kRateLine);  // the tab gone, one line

  const xcb_window_t window = theWindow();
  ASSERT_NE(window, xcb_window_t(XCB_WINDOW_NONE));
  EXPECT_EQ(probe.textProperty(window, "_NET_WM_NAME"), kTitle);
  const Capture shot = painted(window);
  EXPECT_NEAR(shot.x, (probe.screenWidth() - shot.width) / 2, 1);
  EXPECT_NEAR(shot.y, (probe.screenHeight() - shot.height) / 2, 1);
  EXPECT_GT(shot.width, 240);  // wider than the narrowest box: the line's width counts
  EXPECT_GT(shot.count(kPanelColour), shot.width * shot.height / 2);
  Area ok{};
  ASSERT_TRUE(shot.areaOf(kButtonColour, ok));
  EXPECT_GT(shot.count(kTextColour) - shot.count(kTextColour, ok), 100);  // the line: some 45 characters' strokes
  EXPECT_GT(shot.count(kTextColour, ok), 10);                             // the label
  EXPECT_GT(shot.count(kAccentColour), 0);                                // the rule
  EXPECT_EQ(shot.count(kAccentColour, ok), 0);                            // lit only while held
  EXPECT_EQ(threadsOfThisProcess(), threadsBefore + 1);

  clickOk(window);
  EXPECT_TRUE(probe.waitUntilGone(window));
  // The box's thread ends with its box.
  for (int tries = 0; tries < 50 && threadsOfThisProcess() > threadsBefore; tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
}

TEST_F(RateMessages, OneBoxAtATimeForEachOwner) {
  CapturedStderr messages;
  RateWarning warning, another;
  warning.show(kRateText);
  ASSERT_NE(theWindow(), xcb_window_t(XCB_WINDOW_NONE));
  warning.show(kRateText);  // still up: no second box
  std::this_thread::sleep_for(kAWhile);
  EXPECT_EQ(probe.windowsTitled(kTitle).size(), 1u);
  another.show(kRateText);  // another instance has a box of its own
  std::this_thread::sleep_for(kAWhile);
  EXPECT_EQ(probe.windowsTitled(kTitle).size(), 2u);
  EXPECT_EQ(messages.text(), std::string(kRateLine) + kRateLine + kRateLine);  // every warning is written

  // Both are centred, one over the other: the one on top (listed last) is answered first.
  std::vector<xcb_window_t> boxes = probe.windowsTitled(kTitle);
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    clickOk(*box);
    EXPECT_TRUE(probe.waitUntilGone(*box));
  }
  warning.show(kRateText);  // the last one closed: the next resume shows one again
  const xcb_window_t again = theWindow();
  clickOk(again);
  EXPECT_TRUE(probe.waitUntilGone(again));
}

TEST_F(RateMessages, TheOwnerMayGoWhileItsBoxIsUp) {
  auto warning = std::make_unique<RateWarning>();
  warning->show(kRateText);
  const xcb_window_t window = theWindow();
  warning.reset();
  std::this_thread::sleep_for(kAWhile);
  EXPECT_EQ(probe.windowsTitled(kTitle).size(), 1u);
  clickOk(window);
  EXPECT_TRUE(probe.waitUntilGone(window));
}

// The edition's trailing tab is not drawn: the boxes of its text, the
// warning's and the modal one, have the size and pixels of the box of the
// text without it.
TEST_F(RateMessages, TheTrailingTabDrawsNothing) {
  auto answered = [this](xcb_window_t window) {
    const Capture shot = painted(window);
    clickOk(window);
    EXPECT_TRUE(probe.waitUntilGone(window));
    return shot;
  };
  auto modalBox = [&](const char* text) {
    auto shown = std::async(std::launch::async, showUnsupportedRateWarning, text);
    const Capture shot = answered(theWindow());
    EXPECT_EQ(shown.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return shot;
  };
  auto warningBox = [&] {
    RateWarning warning;
    warning.show(kRateText);
    return answered(theWindow());
  };
  const Capture plain = modalBox("This plug-in only supports 44.1kHz and 96kHz."), modal = modalBox(kRateText),
                warning = warningBox();
  EXPECT_GT(plain.count(kTextColour), 100);
  for (const Capture* withTab : {&modal, &warning}) {
    EXPECT_EQ(withTab->width, plain.width);
    EXPECT_EQ(withTab->height, plain.height);
    EXPECT_TRUE(withTab->pixels == plain.pixels);
  }
}

// Where the press and the release happen: only both on OK answer.
TEST_F(RateMessages, OkAnswersAPressAndReleaseOnIt) {
  struct Case {
    const char* what;
    bool pressOnOk, releaseOnOk, answers;
  };
  const Case cases[] = {
      {"press and release on OK", true, true, true},
      {"pressed on OK, released on the text", true, false, false},
      {"pressed on the text, released on OK", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto answer = std::async(std::launch::async, acceptDefaultRate);
    const xcb_window_t window = theWindow();
    const Capture shot = painted(window);
    Area ok{};
    ASSERT_TRUE(shot.areaOf(kButtonColour, ok));
    const int okX = shot.x + (ok.left + ok.right) / 2, okY = shot.y + (ok.top + ok.bottom) / 2;
    const int textX = shot.x + 20, textY = shot.y + shot.height / 3;  // within the line of text
    probe.movePointer(c.pressOnOk ? okX : textX, c.pressOnOk ? okY : textY);
    probe.pressButton();
    // Held down, OK's label lights in the accent; a press elsewhere leaves it be.
    auto lit = [&ok](const Capture& now) { return now.count(kAccentColour, ok) > 0; };
    EXPECT_EQ(lit(probe.captureWhen(window, lit, c.pressOnOk ? 5000 : 300)), c.pressOnOk);
    probe.movePointer(c.releaseOnOk ? okX : textX, c.releaseOnOk ? okY : textY);
    probe.releaseButton();
    const bool answered = answer.wait_for(c.answers ? std::chrono::seconds(5) : kAWhile) == std::future_status::ready;
    EXPECT_EQ(answered, c.answers);
    if (!answered) clickOk(window);
    EXPECT_TRUE(answer.get());
    EXPECT_TRUE(probe.waitUntilGone(window));
  }
}

// The question waits, whichever way it is answered, and the answer is OK.
TEST_F(RateMessages, TheQuestionWaitsForItsAnswer) {
  struct Case {
    const char* what;
    void (*answer)(RateMessages& test, X11Probe& probe, xcb_window_t window);
  };
  const Case cases[] = {
      {"OK clicked", [](RateMessages& test, X11Probe&, xcb_window_t window) { test.clickOk(window); }},
      {"the close box", [](RateMessages&, X11Probe& probe, xcb_window_t window) { probe.askToClose(window); }},
      {"Return", [](RateMessages&, X11Probe& probe, xcb_window_t w) { probe.focus(w), probe.typeKey(kReturn); }},
      {"Escape", [](RateMessages&, X11Probe& probe, xcb_window_t w) { probe.focus(w), probe.typeKey(kEscape); }},
      {"the display's connection lost", [](RateMessages&, X11Probe& probe, xcb_window_t w) { probe.killOwner(w); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedStderr messages;
    auto answer = std::async(std::launch::async, acceptDefaultRate);
    const xcb_window_t window = theWindow();
    const Capture shot = painted(window);
    EXPECT_GT(shot.count(kTextColour), 100);
    EXPECT_EQ(answer.wait_for(kAWhile), std::future_status::timeout) << "did not wait for the user";
    c.answer(*this, probe, window);
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(answer.get());
    EXPECT_TRUE(probe.waitUntilGone(window));
    EXPECT_EQ(messages.text(), kQuestionLine);
  }
}

// With no display to show on, each message is a line on standard error and
// nothing waits. Each case runs in a fresh process of its own (the display
// variable is the process's), which the alarm ends if anything blocks.
TEST(RateMessagesWithoutDisplay, WriteToStandardErrorAndNeverBlock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string expected = std::string("^") + kRateLine + kRateLine + kRateLine + kQuestionLine +
                               "R4-M Warning: no display to ask on; 44.1kHz is taken\n$";
  std::string pattern;
  for (char c : expected) {  // the lines are matched as they are: their dots and question mark escaped
    if (c == '.' || c == '?') pattern += '\\';
    pattern += c;
  }
  const char* const displays[] = {nullptr, "", ":7597", "not a display"};  // unset, empty, no server, nonsense
  for (const char* display : displays) {
    SCOPED_TRACE(display ? display : "unset");
    EXPECT_EXIT(
        {
          alarm(10);
          display ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
          RateWarning warning;
          warning.show(kRateText);
          warning.show(kRateText);
          showUnsupportedRateWarning(kRateText);
          const bool accepted = acceptDefaultRate();
          std::fflush(stderr);
          _exit(accepted ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), pattern);
  }
}

}  // namespace
