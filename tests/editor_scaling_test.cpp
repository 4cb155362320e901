// The editor on a scaled display, for real under Wine: run as
// `editor_scaling_test DPI` (144 or 192). Wine gives every window of a process
// the prefix's DPI, read when the process starts, so the program runs itself
// again with the prefix set to DPI (and puts the setting back); the second run
// is a per-monitor DPI-aware host, as current hosts are.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "win32/display_dpi.h"
#include "editor_host.h"
#include "gui/layout.h"
// commctrl.h needs windows.h (through editor_host.h) before it.
#include <commctrl.h>

namespace {

const char kChildMark[] = "R4M_SCALING_TEST_RUN";

// What the editor must be at each DPI, worked out by hand from the 1x layout
// (a 1x edge e lies at e × scale, halves rounded up).
struct Expected {
  unsigned dpi;
  int halves;
  int width, height;                        // the window
  Region knob3;                             // band 3's knob
  Region q23;                               // band 2's third Q button, hit area
  int q11Right;                             // band 1's first Q button ends here, its second begins after
  int popupWidth, popupHeight;              // the popup's window, border included
  int popupLeft, popupAbove;                // the pointer's place in it
  int stepsFor30Pixels;                     // knob travel
  int dialogPictureWidth, dialogPictureHeight;
};
const Expected kAtDpi[] = {
    {144, 3, 900, 233, {312, 134, 347, 169}, {227, 69, 257, 92}, 74, 107, 62, 54, 47, 20, 359, 102},
    {192, 4, 1200, 310, {416, 178, 463, 225}, {302, 92, 343, 123}, 99, 142, 82, 72, 62, 15, 478, 136},
};
const Expected* expected = nullptr;  // this run's row

POINT centre(const Region& region) { return {(region.left + region.right) / 2, (region.top + region.bottom) / 2}; }

SIZE clientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

SIZE rectSize(AEffect* effect) {
  ERect* rect = nullptr;
  dispatch(effect, effEditGetRect, 0, 0, &rect);
  return rect ? SIZE{rect->right - rect->left, rect->bottom - rect->top} : SIZE{0, 0};
}

// A host window large enough for the editor at 2x, on the 1280-pixel screen.
constexpr RECT kLargeFrame = {20, 100, 1260, 460};

class ScaledEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library.main, nullptr);
    storeColour(100);
    editor = std::make_unique<EditorHost>(library, kLargeFrame);
    ASSERT_NE(editor->effect, nullptr);
    ASSERT_EQ(windowDpi(editor->hostWindow), expected->dpi) << "the host window is not at this run's DPI";
    dispatch(editor->effect, effSetProgram, 0, 2);  // knob frames all over, lit Q buttons of every kind
  }
  void TearDown() override {
    editor.reset();
    storeColour(100);
  }
  Picture expectedNow(std::vector<int> hues = {100}, int halves = 0) {
    int frames[7], qSels[7];
    for (int band = 0; band < 7; band++) {
      frames[band] = int(double(editor->effect->getParameter(editor->effect, band)) * 79.0);
      qSels[band] = int(double(editor->effect->getParameter(editor->effect, 7 + band)) * 10.0);
    }
    return expectedPanel(library.module, hues, frames, qSels, halves ? halves : expected->halves);
  }
  std::vector<float> automatedValues(VstInt32 index) {
    std::vector<float> values;
    for (const HostCall& call : host.callsOf(audioMasterAutomate))
      if (call.index == index) values.push_back(call.opt);
    return values;
  }
  PluginLibrary library;
  RecordingHost host;
  std::unique_ptr<EditorHost> editor;
};

TEST_F(ScaledEditor, OpensAtItsWindowsScaleWithTheArtworkOfThatScale) {
  SIZE answered = rectSize(editor->effect);
  EXPECT_EQ(answered.cx, expected->width) << "getRect from a DPI-aware thread";
  EXPECT_EQ(answered.cy, expected->height);
  ASSERT_TRUE(editor->open());
  SIZE shown = clientSize(editor->editorWindow);
  EXPECT_EQ(shown.cx, expected->width);
  EXPECT_EQ(shown.cy, expected->height);
  EXPECT_TRUE(host.callsOf(audioMasterSizeWindow).empty()) << "the size answered was right: no resize asked";
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));

  // The next open takes the window's DPI again, whatever happened meanwhile.
  SendMessageA(editor->editorWindow, WM_DPICHANGED, MAKEWPARAM(96, 96), 0);
  editor->close();
  ASSERT_TRUE(editor->open());
  EXPECT_EQ(clientSize(editor->editorWindow).cx, expected->width);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
}

TEST_F(ScaledEditor, KnobTravelAndHitAreaScale) {
  ASSERT_TRUE(editor->open());
  const Region& knob = expected->knob3;
  const POINT at = centre(knob);
  const int start = int(double(editor->effect->getParameter(editor->effect, 2)) * 79.0) * 2;  // shown frame × 2
  editor->leftDown(at.x, at.y);
  editor->dragTo(at.x, at.y);
  ASSERT_EQ(automatedValues(2).size(), 1u);
  EXPECT_EQ(automatedValues(2).back(), float(start / 158.0));
  const struct {
    int pixelsUp;
    int steps;
  } kTravel[] = {
      {30, expected->stepsFor30Pixels},
      {31, expected->stepsFor30Pixels},  // part of a step waits
      {32, expected->stepsFor30Pixels + 1},
      {-30, -expected->stepsFor30Pixels},  // down past the start: what waited is spent on the way
  };
  for (const auto& t : kTravel) {
    SCOPED_TRACE(t.pixelsUp);
    editor->dragTo(at.x, at.y - t.pixelsUp);
    EXPECT_EQ(automatedValues(2).back(), float((start + t.steps) / 158.0));
  }
  SendMessageA(editor->editorWindow, WM_LBUTTONUP, 0, 0);

  // The hit area is the scaled image: its last column hits, the next does not.
  for (int x : {knob.right, knob.right + 1}) {
    host.clearCalls();
    editor->leftDown(x, knob.bottom);
    editor->dragTo(x, knob.bottom - 10);
    EXPECT_EQ(automatedValues(2).empty(), x > knob.right) << "press at x " << x;
    SendMessageA(editor->editorWindow, WM_LBUTTONUP, 0, 0);
  }
}

TEST_F(ScaledEditor, QButtonsAtTheirScaledPlaces) {
  ASSERT_TRUE(editor->open());
  const Region& q23 = expected->q23;
  const int qTop = q23.top;  // every Q button's
  const struct {
    const char* what;
    int x, y;
    int index;  // the Q parameter the click must set, or -1 for none
    float value;
  } kClicks[] = {
      {"band 2 button 3, last row and column of its hit area", q23.right, q23.bottom, 8, 0.2f},
      {"band 2 button 3, the row below", q23.right, q23.bottom + 1, -1, 0.0f},
      {"band 1 button 1, its last column", expected->q11Right, qTop, 7, 0.0f},
      {"band 1 button 2, its first column", expected->q11Right + 1, qTop, 7, 0.1f},
  };
  for (const auto& c : kClicks) {
    SCOPED_TRACE(c.what);
    editor->effect->setParameter(editor->effect, 7 + 1, 0.0f);  // band 2 wide, so that a hit shows
    editor->effect->setParameter(editor->effect, 7 + 0, 0.2f);  // band 1 narrow
    float before[7];
    for (int band = 0; band < 7; band++) before[band] = editor->effect->getParameter(editor->effect, 7 + band);
    editor->leftDown(c.x, c.y);
    for (int band = 0; band < 7; band++)
      EXPECT_EQ(editor->effect->getParameter(editor->effect, 7 + band), 7 + band == c.index ? c.value : before[band])
          << "Flt 0" << band + 1 << " Q";
    pump(30);
    EXPECT_TRUE(samePicture(editor->shot(), expectedNow())) << "the buttons as the Q settings say";
  }
}

BOOL CALLBACK findLayered(HWND window, LPARAM found) {
  if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

TEST_F(ScaledEditor, StatusPopupAtItsScaledPlace) {
  ASSERT_TRUE(editor->open());
  const POINT at = centre(expected->knob3);
  const POINT point = editor->screen(at.x, at.y);
  moveCursor(point);
  holdKeys(true, false);
  editor->rightDown(at.x, at.y);
  holdKeys(false, false);
  pump(30);
  HWND popup = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findLayered, reinterpret_cast<LPARAM>(&popup));
  ASSERT_NE(popup, nullptr);
  RECT frame;
  GetWindowRect(popup, &frame);
  EXPECT_EQ(frame.right - frame.left, expected->popupWidth);
  EXPECT_EQ(frame.bottom - frame.top, expected->popupHeight);
  EXPECT_EQ(frame.left, point.x - expected->popupLeft);
  EXPECT_EQ(frame.top, point.y - expected->popupAbove);
  SIZE client = clientSize(popup);
  EXPECT_TRUE(samePicture(capture(popup, client.cx, client.cy),
                          resourcePicture(library.module, bitmapId(4099, expected->halves))));
}

TEST_F(ScaledEditor, ColourChangeRepaintsTheScaledFrameAndTheDialogShowsItsScaledPicture) {
  ASSERT_TRUE(editor->open());
  editor->leftDown(scaledEdge(20, expected->halves), scaledEdge(8, expected->halves));  // the logo
  HWND dialog = FindWindowA(nullptr, "R4-M Configuration");
  ASSERT_NE(dialog, nullptr);
  auto picture = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(dialog, 10019, STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  ASSERT_EQ(GetObjectA(picture, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, expected->dialogPictureWidth);
  EXPECT_EQ(info.bmHeight, expected->dialogPictureHeight);
  HWND slider = GetDlgItem(dialog, 10005);
  SendMessageA(slider, TBM_SETPOS, TRUE, 180);
  SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 180), reinterpret_cast<LPARAM>(slider));
  pump(30);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow({100, 180}))) << "the whole frame region repainted";
  editor->leftDown(scaledEdge(20, expected->halves), scaledEdge(8, expected->halves));  // closed, not stored
  EXPECT_FALSE(IsWindow(dialog));
}

// A host that asked for the size from a thread that is not DPI-aware, and then
// opens the editor in its DPI-aware window, is asked once to resize.
TEST_F(ScaledEditor, AskedForTheSizeAt96DpiAndOpenedAtThisDpi) {
  ASSERT_TRUE(makeThreadDpiAware(false));
  SIZE answered = rectSize(editor->effect);
  ASSERT_TRUE(makeThreadDpiAware(true));
  EXPECT_EQ(answered.cx, 600);
  EXPECT_EQ(answered.cy, 155);
  ASSERT_TRUE(editor->open());
  std::vector<HostCall> resizes = host.callsOf(audioMasterSizeWindow);
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_EQ(resizes[0].index, expected->width);
  EXPECT_EQ(resizes[0].value, expected->height);
  EXPECT_EQ(clientSize(editor->editorWindow).cx, expected->width);
  SIZE now = rectSize(editor->effect);
  EXPECT_EQ(now.cx, expected->width) << "getRect while open: the size shown";
  EXPECT_EQ(now.cy, expected->height);
}

// Windows stretches the windows of a host whose thread is not DPI-aware: the
// editor stays at 1x there, and its picture is the 1x one.
TEST(ScaledDisplay, AHostThreadThatIsNotDpiAwareGets1x) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  storeColour(100);
  ASSERT_TRUE(makeThreadDpiAware(false));
  {
    EditorHost editor(library, kLargeFrame);
    EXPECT_EQ(windowDpi(editor.hostWindow), 96u);
    SIZE answered = rectSize(editor.effect);
    EXPECT_EQ(answered.cx, 600);
    EXPECT_EQ(answered.cy, 155);
    ASSERT_TRUE(editor.open());
    EXPECT_EQ(clientSize(editor.editorWindow).cx, 600);
    EXPECT_EQ(clientSize(editor.editorWindow).cy, 155);
    EXPECT_TRUE(host.callsOf(audioMasterSizeWindow).empty());
    int frames[7] = {39, 39, 39, 39, 39, 39, 39}, qSels[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(samePicture(editor.shot(), expectedPanel(library.module, {100}, frames, qSels)));
  }
  ASSERT_TRUE(makeThreadDpiAware(true));
}

// Wine has one DPI for every screen, so a window never really moves to another
// DPI here; what the editor does with the message a host passes on is tested.
TEST_F(ScaledEditor, FollowsADpiChangePassedOnByTheHost) {
  ASSERT_TRUE(editor->open());
  const struct {
    unsigned dpi;
    int halves, width, height;
  } kChanges[] = {{96, 2, 600, 155}, {expected->dpi, expected->halves, expected->width, expected->height}};
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.dpi);
    host.clearCalls();
    SendMessageA(editor->editorWindow, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), 0);
    pump(30);
    std::vector<HostCall> resizes = host.callsOf(audioMasterSizeWindow);
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_EQ(resizes[0].index, c.width);
    EXPECT_EQ(resizes[0].value, c.height);
    EXPECT_EQ(clientSize(editor->editorWindow).cx, c.width);
    EXPECT_EQ(clientSize(editor->editorWindow).cy, c.height);
    EXPECT_TRUE(samePicture(editor->shot(), expectedNow({100}, c.halves)));
    // A Q button at that scale's place answers.
    Region button = scaledRegion(qButtonRegion(4, 1), c.halves);
    editor->leftDown(button.left, button.top);
    EXPECT_EQ(editor->effect->getParameter(editor->effect, 7 + 3), 0.0f);
    editor->effect->setParameter(editor->effect, 7 + 3, 0.2f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  unsigned dpi = argc > 1 ? unsigned(std::atoi(argv[1])) : 0;
  for (const Expected& row : kAtDpi)
    if (row.dpi == dpi) expected = &row;
  if (!expected) {
    std::fprintf(stderr, "usage: editor_scaling_test 144|192\n");
    return 2;
  }
  if (!makeThreadDpiAware()) {
    std::fprintf(stderr, "no per-monitor DPI awareness on this system\n");
    return 1;
  }
  if (threadDpi() != dpi) {
    if (std::getenv(kChildMark)) {
      std::fprintf(stderr, "the prefix was set to %u dpi, but this run has %u\n", dpi, threadDpi());
      return 1;
    }
    DWORD exitCode = 1;
    if (runAgainAtDpi(dpi, kChildMark, exitCode)) return int(exitCode);
    std::fprintf(stderr, "could not run again at %u dpi (Windows error %lu)\n", dpi, GetLastError());
    return 1;
  }
  std::printf("running at %u dpi\n", dpi);
  return RUN_ALL_TESTS();
}
