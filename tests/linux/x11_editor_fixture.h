// The editor on X11 in a host's window under Xvfb, for the tests of its
// window: the desktop's Xft.dpi set for the test, a configuration folder of
// its own, the effect's parameters and the host's calls at hand.
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "config_folder_setting.h"
#include "gui/layout.h"
#include "x11_editor_host.h"
#include "xft_dpi_setting.h"

// What the editor must be at each DPI, worked out by hand from the 1x layout
// (a 1x edge e lies at e × scale, halves rounded up).
struct Scale {
  const char* dpi;  // as the desktop writes Xft.dpi
  int halves;
  int width, height;            // the window
  Region knob3;                 // band 3's knob
  Region q23;                   // band 2's third Q button, hit area
  int q11Right;                 // band 1's first Q button ends here, its second begins after
  int popupWidth, popupHeight;  // inside the popup's one-pixel border
  int popupLeft, popupAbove;    // the pointer's place in the popup's window, border included
  int stepsFor30Pixels;         // knob travel
  int dialogPictureWidth, dialogPictureHeight;
};
const Scale kScales[] = {
    {"96", 2, 600, 155, {208, 89, 231, 112}, {151, 46, 171, 61}, 49, 70, 40, 36, 31, 30, 239, 68},
    {"144.0", 3, 900, 233, {312, 134, 347, 169}, {227, 69, 257, 92}, 74, 105, 60, 54, 47, 20, 359, 102},
    {"192", 4, 1200, 310, {416, 178, 463, 225}, {302, 92, 343, 123}, 99, 140, 80, 72, 62, 15, 478, 136},
};

// A host window large enough for the editor at 2x, on the 1280 by 1024 screen,
// above the colour dialog in the middle of the screen at every scale.
constexpr HostFrame kLargeFrame = {20, 20, 1240, 360};
// Long enough for input that was going to change something to have done so.
constexpr auto kAWhile = std::chrono::milliseconds(150);

struct Point {
  int x, y;
};
inline Point centre(const Region& region) {
  return {(region.left + region.right) / 2, (region.top + region.bottom) / 2};
}

// One connection for the whole program: the display's settings stay while it lives.
inline X11Probe& sharedProbe() {
  static X11Probe probe;
  return probe;
}

template <typename T>
std::unique_ptr<T, decltype(&std::free)> reply(T* answer) {
  return {answer, &std::free};
}

// The editor of the plug-in under test in a host window large enough for it at
// 2x, at a scale (96 dpi unless told), program 2 set: knob frames all over and
// lit Q buttons of every kind. Not yet opened.
class Editor : public ::testing::Test {
 protected:
  explicit Editor(const Scale& scale = kScales[0]) : scale(scale) {}
  void SetUp() override {
    ASSERT_TRUE(probe.connected()) << "needs an X display: run under xvfb-run";
    ASSERT_NE(library.main, nullptr);
    dpi.emplace(probe, scale.dpi);
    config.storeColour(100);
    editor = std::make_unique<X11EditorHost>(library, probe, kLargeFrame);
    ASSERT_NE(editor->effect, nullptr);
    dispatch(editor->effect, effSetProgram, 0, 2);  // knob frames all over, lit Q buttons of every kind
  }
  void TearDown() override {
    editor.reset();
    dpi.reset();
  }
  // Opened, and showing its first picture.
  void openShown() {
    ASSERT_TRUE(editor->open());
    const Picture expected = expectedNow();
    ASSERT_TRUE(samePicture(editor->shotWhen(expected), expected));
  }
  Picture expectedNow(const std::vector<int>& hues = {100}) {
    return expectedPanelOf(editor->effect, hues, scale.halves);
  }
  std::vector<float> automatedValues(VstInt32 index) {
    std::vector<float> values;
    for (const HostCall& call : host.callsOf(audioMasterAutomate))
      if (call.index == index) values.push_back(call.opt);
    return values;
  }
  // Waits for the count-th value automated for a parameter; NaN when none came.
  float automatedValue(VstInt32 index, size_t count) {
    eventually([&] { return automatedValues(index).size() >= count; });
    std::vector<float> values = automatedValues(index);
    return values.size() == count ? values.back() : std::numeric_limits<float>::quiet_NaN();
  }
  void sendControlChange(int controller, int value) {
    VstMidiEvent change{};
    change.type = kVstMidiType;
    change.byteSize = sizeof change;
    change.midiData[0] = char(0xB0);
    change.midiData[1] = char(controller);
    change.midiData[2] = char(value);
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&change);
    dispatch(editor->effect, effProcessEvents, 0, 0, &events);
  }
  float parameter(int index) { return editor->effect->getParameter(editor->effect, index); }
  bool parameterBecomes(int index, float value) {
    return eventually([&] { return parameter(index) == value; });
  }

  const Scale& scale;
  X11Probe& probe = sharedProbe();
  PluginLibrary library;
  RecordingHost host;
  ScopedConfigFolder config;
  std::optional<ScopedXftDpi> dpi;
  std::unique_ptr<X11EditorHost> editor;
};
