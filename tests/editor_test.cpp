// The editor for real: a host window under Wine, pixels read back from the
// screen, mouse messages with the real cursor, the dialog and the registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "editor_host.h"
#include "leak_probes.h"
#include "gui/layout.h"
// commctrl.h needs windows.h (through editor_host.h) before it.
#include <commctrl.h>

namespace {

// True only when the value exists as a REG_DWORD. A missing key or value gives false, which the
// tests use to show that nothing was written.
bool readColour(DWORD& value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kColourKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = sizeof value, type = 0;
  LONG result = RegQueryValueExA(key, "UI Color", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD;
}

// Gives the panel's state as the reference picture needs it: knob frame = value × 79 and Q
// selector = value × 10, both truncated. So 0.5 shows frame 39, and 0.1 shows selector 1.
void framesAndSelectors(AEffect* effect, int frames[7], int qSels[7]) {
  for (int band = 0; band < 7; band++) {
    frames[band] = int(double(effect->getParameter(effect, band)) * 79.0);
    qSels[band] = int(double(effect->getParameter(effect, 7 + band)) * 10.0);
  }
}

// Every test starts with colour 100 stored and the editor open. TearDown destroys the editor while
// the host and library members still exist.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library.main, nullptr);
    storeColour(100);
    editor = std::make_unique<EditorHost>(library);
    ASSERT_NE(editor->effect, nullptr);
    ASSERT_TRUE(editor->open());
  }
  void TearDown() override { editor.reset(); }
  Picture expectedNow(std::vector<int> hues = {100}) {
    int frames[7], qSels[7];
    framesAndSelectors(editor->effect, frames, qSels);
    return expectedPanel(library.module, hues, frames, qSels);
  }
  // The opt of each automation call the host recorded for one parameter, oldest first.
  std::vector<float> automatedValues(VstInt32 index) {
    std::vector<float> values;
    for (const HostCall& call : host.callsOf(audioMasterAutomate))
      if (call.index == index) values.push_back(call.opt);
    return values;
  }
  // Builds one control change on MIDI channel 1 (status 0xB0) and hands it straight to
  // effProcessEvents as an event list of one.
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
  PluginLibrary library;
  RecordingHost host;
  std::unique_ptr<EditorHost> editor;
};

TEST_F(Editor, FirstPictureIsTheComposedPanel) {
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
}

TEST_F(Editor, FollowsProgramChangesAndMidi) {
  dispatch(editor->effect, effSetProgram, 0, 2);
  pump(30);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
  // Parameter 14 + band index holds the band's controller as its number × 0.001, here 74.
  editor->effect->setParameter(editor->effect, 14 + 3, 0.074f);  // band 4 on controller 74
  sendControlChange(74, 127);
  pump(30);
  // Value 127 on the bound controller puts band 4's gain at its top, 1.0.
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 3), 1.0f);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
}

TEST_F(Editor, KnobDragSendsAutomation) {
  Region knob = knobRegion(3);
  int x = knob.left + 12, y = knob.top + 12;
  editor->leftDown(x, y);
  editor->dragTo(x + 30, y);  // the first move never moves the knob: it sends the shown frame × 2
  std::vector<float> sent = automatedValues(2);
  ASSERT_EQ(sent.size(), 1u);
  // A fresh instance shows frame 39 on this knob, which is sent as 78 of 158 steps.
  EXPECT_EQ(sent[0], float(78.0 / 158.0));
  // Each pixel up is one step of 1/158. 170 pixels from 78 would reach 248, so the value stops at
  // 158, that is 1.0.
  for (int step = 1; step <= 17; step++) editor->dragTo(x, y - 10 * step);  // 170 pixels up
  sent = automatedValues(2);
  EXPECT_EQ(sent.back(), 1.0f) << "limited at the top";
  // The position is held at the top rather than counting the overshoot, so a single pixel down
  // already gives 157.
  editor->dragTo(x, y - 169);  // one pixel back down
  EXPECT_EQ(automatedValues(2).back(), float(157.0 / 158.0));
  SendMessageA(editor->editorWindow, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  pump(30);
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 2), float(157.0 / 158.0));
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow())) << "the knob shows its new frame";

  // An outside change: the next drag starts from the frame that change produced.
  editor->effect->setParameter(editor->effect, 2, 0.25f);  // frame 19
  host.clearCalls();
  editor->leftDown(x, y);
  editor->dragTo(x, y + 40);
  ASSERT_EQ(automatedValues(2).size(), 1u);
  // The first move reports the start, 19 × 2 = 38, however far it went. Later moves count from
  // where that first move ended.
  EXPECT_EQ(automatedValues(2)[0], float(38.0 / 158.0));
  editor->dragTo(x, y + 45);
  // Five more pixels down from the first move: 38 − 5 = 33.
  EXPECT_EQ(automatedValues(2).back(), float(33.0 / 158.0));
  SendMessageA(editor->editorWindow, WM_LBUTTONUP, 0, 0);
  editor->leftDown(x, y);  // the same knob again: it goes on from where the drag left it
  editor->dragTo(x, y);
  // A new press keeps 33 rather than recomputing frame 16 × 2 = 32 from the value.
  EXPECT_EQ(automatedValues(2).back(), float(33.0 / 158.0));
  SendMessageA(editor->editorWindow, WM_LBUTTONUP, 0, 0);
}

// A drag whose button-up never reaches the editor ends all the same: a later
// move, with or without a new press elsewhere, drags nothing, and no stale
// position makes a jump.
TEST_F(Editor, ADragWithoutItsButtonUpEnds) {
  const Region knob = knobRegion(1), button = qButtonRegion(3, 2);
  const int x = knob.left + 12, y = knob.top + 12;
  const struct {
    const char* what;
    bool moved;         // the drag began: a move with the button down took the capture
    bool pressesAgain;  // the next move follows a press on band 3's Q button
    std::function<void()> interruption;
  } kCases[] = {
      {"another window takes the capture", true, false, [&] { SetCapture(editor->hostWindow); ReleaseCapture(); }},
      {"the button goes up outside before the first move", false, true, [] {}},
      {"the editor closes and opens again", true, false, [&] { editor->close(); ASSERT_TRUE(editor->open()); }},
  };
  // Each case ends the drag on band 1's knob in its own way, then moves 30 pixels up with the
  // button down. Any automation of parameter 0 would show that the drag lived on.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    editor->leftDown(x, y);
    if (c.moved) editor->dragTo(x, y - 20);
    c.interruption();
    host.clearCalls();
    if (c.pressesAgain) editor->leftDown(button.left + 5, button.top + 5);
    editor->dragTo(button.left + 5, button.top - 25);  // 30 pixels up with the button down
    EXPECT_TRUE(automatedValues(0).empty()) << "band 1 still dragged: " << automatedValues(0).size() << " values";
    // Releases whatever the case left pressed before the next case starts.
    SendMessageA(editor->editorWindow, WM_LBUTTONUP, 0, 0);
  }
}

// Enumeration callback: skips hidden or non-layered windows, then stores the first visible layered
// one and stops.
BOOL CALLBACK findLayered(HWND window, LPARAM found) {
  if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Returns this thread's visible layered window, taken here as the status popup, or null when there
// is none.
HWND findPopup() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findLayered, reinterpret_cast<LPARAM>(&found));
  return found;
}

// A host may keep its parent window after effEditClose, and with it our child
// window: the closed editor lets go of the mouse and ignores what reaches it.
TEST_F(Editor, AClosedEditorLetsGoOfTheMouseAndIgnoresIt) {
  const Region knob = knobRegion(1), button = qButtonRegion(2, 3);
  const int x = knob.left + 12, y = knob.top + 12;
  editor->leftDown(x, y);
  editor->dragTo(x, y - 20);
  ASSERT_EQ(GetCapture(), editor->editorWindow) << "a drag holds the capture";
  HWND stale = editor->editorWindow;
  editor->close();
  ASSERT_TRUE(IsWindow(stale)) << "the child stays after close";
  EXPECT_NE(GetCapture(), stale) << "still captured after close";

  // Band 2's Q before any gesture. Each gesture starts again from this value, with band 3 bound to
  // controller 74, so every gesture is checked from the same state.
  const float q = editor->effect->getParameter(editor->effect, 8);
  moveCursor(editor->screen(x, y));
  const struct {
    const char* what;
    std::function<void()> gesture;
  } kGestures[] = {
      {"a click on band 2's third Q button",
       [&] { SendMessageA(stale, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 5, button.top + 5)); }},
      {"a drag on band 1's knob",
       [&] {
         SendMessageA(stale, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
         moveCursor(editor->screen(x, y - 30));
         SendMessageA(stale, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 30));
       }},
      {"Shift and right click on band 3's knob",
       [&] {
         holdKeys(false, true);
         // The right click lands on band 3's knob, using band 3's left edge and taking band 1's
         // top as band 3's.
         SendMessageA(stale, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(knobRegion(3).left + 5, knob.top + 5));
         holdKeys(false, false);
       }},
      {"a click on the logo", [&] { SendMessageA(stale, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8)); }},
  };
  for (const auto& g : kGestures) {
    SCOPED_TRACE(g.what);
    editor->effect->setParameter(editor->effect, 8, q);
    editor->effect->setParameter(editor->effect, 14 + 2, 0.074f);  // band 3 on controller 74
    host.clearCalls();
    g.gesture();
    // Gives any popup, dialog or repaint the gesture might start time to appear before the checks.
    pump(30);
    EXPECT_EQ(editor->effect->getParameter(editor->effect, 8), q) << "Flt 02 Q changed";
    EXPECT_EQ(editor->effect->getParameter(editor->effect, 16), 0.074f) << "band 3 forgot its controller";
    EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
    EXPECT_NE(GetCapture(), stale);
    EXPECT_EQ(findPopup(), nullptr) << "a status popup";
    EXPECT_EQ(FindWindowA(nullptr, "R4-M Configuration"), nullptr) << "the colour dialog";
    // Ends any drag the gesture started, so the next gesture begins with the button up.
    SendMessageA(stale, WM_LBUTTONUP, 0, 0);
  }
}

TEST_F(Editor, QButtonClickIsNotAutomation) {
  // Button n of band b sets parameter 6 + b to (n − 1) × 0.1. Here parameter 7 becomes 0.2, and
  // band 6's first button below sets parameter 12 to 0.
  Region button = qButtonRegion(1, 3);
  editor->leftDown(button.left + 5, button.bottom);  // the hit area is one row taller than the image
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 7), 0.2f);
  // A Q click changes the parameter without telling the host through automation.
  EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
  pump(30);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
  Region wide = qButtonRegion(6, 1);
  editor->leftDown(wide.left, wide.top);
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 12), 0.0f);
  pump(30);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
}

TEST_F(Editor, ReopenShowsChangesMadeWhileClosed) {
  HWND oldChild = editor->editorWindow;
  editor->close();
  dispatch(editor->effect, effSetProgram, 0, 3);  // while closed: nothing may be drawn
  // Invalidates and ticks the old child, so any painting or timer work it would still do happens
  // before the reopen.
  InvalidateRect(oldChild, nullptr, FALSE);
  SendMessageA(oldChild, WM_TIMER, 0, 0);
  pump(30);
  ASSERT_TRUE(editor->open());
  // The reopen makes a new child window and destroys the one left over from the last open.
  EXPECT_FALSE(IsWindow(oldChild)) << "the child left from the last open is replaced";
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow()));
}

TEST_F(Editor, HandCursorOverTheLogo) {
  // (20, 8) lies on the logo and (300, 100) off it. The cursor is read straight after each move
  // message.
  SendMessageA(editor->editorWindow, WM_MOUSEMOVE, 0, MAKELPARAM(20, 8));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  SendMessageA(editor->editorWindow, WM_MOUSEMOVE, 0, MAKELPARAM(300, 100));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(Editor, LearnAndForgetWithTheStatusPopup) {
  Region knob = knobRegion(2);
  POINT point = editor->screen(knob.left + 12, knob.top + 12);
  moveCursor(point);
  // Holding Ctrl while right-clicking arms learning for the knob's band.
  holdKeys(true, false);
  editor->rightDown(knob.left + 12, knob.top + 12);
  pump(30);
  HWND popup = findPopup();
  ASSERT_NE(popup, nullptr) << "the learning popup";
  RECT frame;
  GetWindowRect(popup, &frame);
  // The popup's 72 × 42 frame holds a 70 × 40 client area, placed 36 pixels left of the pointer
  // and 31 above it.
  EXPECT_EQ(frame.right - frame.left, 72);
  EXPECT_EQ(frame.bottom - frame.top, 42);
  EXPECT_EQ(frame.left, point.x - 36);
  EXPECT_EQ(frame.top, point.y - 31);
  BYTE alpha = 0;
  DWORD flags = 0;
  GetLayeredWindowAttributes(popup, nullptr, &alpha, &flags);
  // 230 of 255 opacity.
  EXPECT_EQ(alpha, 230);
  EXPECT_TRUE(samePicture(capture(popup, 70, 40), resourcePicture(library.module, 4099)));

  sendControlChange(74, 127);  // the next control change binds band 2
  // The control change both binds and applies: value 127 puts band 2's gain at 1.0, and the
  // binding is stored as 74 × 0.001.
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 1), 1.0f);
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 15), float(74 * 0.001));

  pump(900);
  EXPECT_FALSE(IsWindow(popup)) << "gone after about 800 ms";

  holdKeys(false, true);
  // Shift with a right click forgets band 2's controller and shows the other popup bitmap.
  editor->rightDown(knob.left, knob.top);
  holdKeys(false, false);
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 15), -1.0f) << "forgotten: bound to no controller";
  pump(30);
  popup = findPopup();
  ASSERT_NE(popup, nullptr) << "the forgot popup";
  EXPECT_TRUE(samePicture(capture(popup, 70, 40), resourcePicture(library.module, 4100)));
  sendControlChange(74, 0);
  // Value 0 on controller 74 leaves the gain at 1.0, now that band 2 is bound to nothing.
  EXPECT_EQ(editor->effect->getParameter(editor->effect, 1), 1.0f) << "no longer bound";
}

// Every gesture that shows "LEARNING..." arms one learn, even for the band
// that learned last; a click on the knob that is already waiting arms nothing.
TEST_F(Editor, EachLearningGestureBindsTheNextControlChange) {
  auto knobCentre = [](int band) { return POINT{knobRegion(band).left + 12, knobRegion(band).top + 12}; };
  auto armWithCtrl = [&](int band) {
    holdKeys(true, false);
    editor->rightDown(knobCentre(band).x, knobCentre(band).y);
    holdKeys(false, false);
  };
  // Bands count from 1 here, so band 2's binding is parameter 15.
  auto boundValue = [&](int band) { return editor->effect->getParameter(editor->effect, 13 + band); };
  moveCursor(editor->screen(knobCentre(2).x, knobCentre(2).y));
  armWithCtrl(2);
  sendControlChange(74, 127);
  EXPECT_EQ(boundValue(2), float(74 * 0.001));

  armWithCtrl(3);
  armWithCtrl(2);  // band 2 again, before any MIDI
  sendControlChange(75, 127);
  EXPECT_EQ(boundValue(2), float(75 * 0.001)) << "the band armed last learns";
  // Band 3 was armed first, but arming band 2 after it took the learn, so band 3 keeps no binding,
  // -1.
  EXPECT_EQ(boundValue(3), -1.0f);
  sendControlChange(76, 127);
  EXPECT_EQ(boundValue(2), float(75 * 0.001)) << "one binding per arming";

  armWithCtrl(2);  // already waiting: passed over
  sendControlChange(77, 127);
  EXPECT_EQ(boundValue(2), float(75 * 0.001));

  // The other way to have that band learn anew: forget it, then arm it.
  holdKeys(false, true);
  editor->rightDown(knobCentre(2).x, knobCentre(2).y);
  holdKeys(false, false);
  // After the forget, this arming counts, and the next controller, 78, binds.
  armWithCtrl(2);
  sendControlChange(78, 127);
  EXPECT_EQ(boundValue(2), float(78 * 0.001)) << "forgotten, then armed again";
}

TEST_F(Editor, ColourDialog) {
  editor->leftDown(20, 8);  // the logo
  HWND dialog = FindWindowA(nullptr, "R4-M Configuration");
  ASSERT_NE(dialog, nullptr);
  HWND slider = GetDlgItem(dialog, 10005);
  ASSERT_NE(slider, nullptr);
  LONG style = GetWindowLongA(dialog, GWL_STYLE);
  // A top-level window with a caption and a system menu.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(GetParent(dialog), nullptr) << "no owner";
  EXPECT_TRUE(GetWindowLongA(slider, GWL_STYLE) & TBS_VERT);
  HWND picture = GetDlgItem(dialog, 10019);
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "the dialog picture is shown";
  char caption[64] = {};
  GetDlgItemTextA(dialog, 10004, caption, sizeof caption);
  EXPECT_STREQ(caption, "Close");
  // The slider starts at the stored hue, 100, and spans 1 to 240.
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 1);
  EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 240);
  SendMessageA(slider, TBM_SETPOS, TRUE, 180);
  // TBM_SETPOS moves the thumb without notifying the dialog, so the scroll message a user's drag
  // would bring is sent by hand.
  SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 180), reinterpret_cast<LPARAM>(slider));
  pump(30);
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow({100, 180}))) << "each step recolours the recoloured skin";
  // Close stores the slider's hue in the registry as UI Color.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(10004, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(dialog));
  DWORD stored = 0;
  ASSERT_TRUE(readColour(stored));
  EXPECT_EQ(stored, 180u);

  // A second logo click closes the dialog without storing.
  editor->leftDown(20, 8);
  dialog = FindWindowA(nullptr, "R4-M Configuration");
  ASSERT_NE(dialog, nullptr);
  slider = GetDlgItem(dialog, 10005);
  SendMessageA(slider, TBM_SETPOS, TRUE, 50);
  // TB_ENDTRACK carries no position, so the 50 the editor shows later comes from the slider
  // itself.
  SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
  editor->leftDown(20, 8);
  EXPECT_FALSE(IsWindow(dialog));
  ASSERT_TRUE(readColour(stored));
  EXPECT_EQ(stored, 180u);
  // The colour stays for this instance across close and open.
  editor->close();
  ASSERT_TRUE(editor->open());
  // After the reopen the skin is recoloured with 50 alone, not on top of 100 and 180 as while the
  // dialog was live.
  EXPECT_TRUE(samePicture(editor->shot(), expectedNow({50})));
}

// The dialog may stay open after the editor closes: its picture is its own.
TEST_F(Editor, TheDialogPictureLivesAsLongAsTheDialog) {
  editor->leftDown(20, 8);  // the logo
  HWND dialog = FindWindowA(nullptr, "R4-M Configuration");
  ASSERT_NE(dialog, nullptr);
  auto picture = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(dialog, 10019, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(picture, nullptr);
  editor->close();
  BITMAP info{};
  // GetObjectA fills the whole BITMAP only while the handle is alive. After the dialog goes, a 0
  // shows that the bitmap was deleted with it.
  EXPECT_EQ(GetObjectA(picture, sizeof info, &info), int(sizeof info)) << "deleted while the dialog shows it";
  EXPECT_GT(info.bmWidth, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(10004, BN_CLICKED), 0);
  ASSERT_FALSE(IsWindow(dialog));
  EXPECT_EQ(GetObjectA(picture, sizeof info, &info), 0) << "left behind by the dialog";
}

TEST(EditorColour, StoredColourAtFirstOpen) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  // Removing the whole key gives the state of a first start for this user.
  RegDeleteTreeA(HKEY_CURRENT_USER, kColourKey);
  {
    EditorHost editor(library);
    ASSERT_TRUE(editor.open());
    DWORD stored = 0;
    ASSERT_TRUE(readColour(stored)) << "a first start creates the key";
    EXPECT_EQ(stored, 100u);
    int frames[7] = {39, 39, 39, 39, 39, 39, 39}, qSels[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(samePicture(editor.shot(), expectedPanel(library.module, {100}, frames, qSels)));
  }
  {
    HKEY key;  // the key without its value: the default colour, and nothing written
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kColourKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "UI Color");
    RegCloseKey(key);
    EditorHost editor(library);
    ASSERT_TRUE(editor.open());
    int frames[7] = {39, 39, 39, 39, 39, 39, 39}, qSels[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(samePicture(editor.shot(), expectedPanel(library.module, {100}, frames, qSels)));
    DWORD stored = 0;
    EXPECT_FALSE(readColour(stored));
  }
  storeColour(356);  // only the low byte is a hue
  {
    EditorHost editor(library);
    ASSERT_TRUE(editor.open());
    int frames[7] = {39, 39, 39, 39, 39, 39, 39}, qSels[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(samePicture(editor.shot(), expectedPanel(library.module, {100}, frames, qSels)));
  }
  // Leaves the colour as the other tests expect it.
  storeColour(100);
}

TEST(EditorLifecycle, OpenAndCloseManyTimesLeaksNothing) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  // This thread's window count and the next GDI handle index are taken before any instance exists.
  int windowsBefore = windowsOfThisThread();
  unsigned gdiBefore = nextGdiIndex();
  char classNames[2][32] = {};
  {
    EditorHost first(library), second(library);  // two instances open at once
    // 200 open-and-close cycles of two instances side by side, each open answering 1, make 400
    // opens in all.
    for (int cycle = 0; cycle < 200; cycle++) {
      for (EditorHost* editor : {&first, &second})
        ASSERT_EQ(dispatch(editor->effect, effEditOpen, 0, 0, editor->hostWindow), 1);
      pump(2);  // paints and timer ticks
      for (EditorHost* editor : {&first, &second}) dispatch(editor->effect, effEditClose);
    }
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    // A second effEditOpen without a close must not add another child window.
    dispatch(first.effect, effEditOpen, 0, 0, first.hostWindow);  // opened twice: still one editor window
    pump(20);
    EXPECT_EQ(windowsOfThisThread(), windowsBefore + 2 + 2) << "two host windows, one editor in each";
    for (EditorHost* editor : {&first, &second}) {
      HWND child = FindWindowExA(editor->hostWindow, nullptr, nullptr, nullptr);
      // Index 0 is for the first instance and 1 for the second.
      GetClassNameA(child, classNames[editor == &second], sizeof classNames[0]);
    }
    EXPECT_STRNE(classNames[0], classNames[1]) << "each instance has classes of its own";
  }  // closed with the editors open
  // Lets the destroy messages of both hosts' windows be handled before counting.
  pump(20);
  EXPECT_EQ(windowsOfThisThread(), windowsBefore);
  for (const char* name : classNames) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    // Each instance's window class must be unregistered once its instance is gone.
    EXPECT_FALSE(GetClassInfoExA(library.module, name, &info)) << name << " is still registered";
  }
  unsigned gdiAfter = nextGdiIndex();
  std::printf("windows %d before and after; next GDI handle index %u before, %u after\n", windowsBefore, gdiBefore,
              gdiAfter);
  // Without a leak the index stays below a few hundred here; one object leaked
  // per open (400 opens) would push it past 400.
  EXPECT_LT(gdiAfter, 400u);
}

}  // namespace
