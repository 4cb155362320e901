// The editor's life on X11: instances opened and closed many times leave
// nothing behind (descriptors, threads, windows, memory); the colour dialog
// outlives the editor, and the effect's end ends it; a host window destroyed
// under the editor; and no display at all.
#include <gtest/gtest.h>
#include <malloc.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "config_folder_setting.h"
#include "gui/layout.h"
#include "plugin_under_test.h"
#include "scoped_variable.h"
#include "x11_editor_host.h"

namespace {

const char kDialogTitle[] = "R4-M Configuration";
const Region kLogo = {6, 5, 74, 12};

int entriesOf(const char* folder) {
  std::filesystem::directory_iterator entries(folder);
  return int(std::distance(entries, std::filesystem::directory_iterator()));
}
int threadsOfThisProcess() { return entriesOf("/proc/self/task"); }
// The count once the kernel has let go of threads that ended: a joined thread
// may stay listed for a moment after the join returns, while it finishes exiting.
int threadsSettled(int expected) {
  for (int tries = 0; tries < 100 && threadsOfThisProcess() != expected; tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return threadsOfThisProcess();
}
// The threads with nothing of the plug-in running, counted once before any
// editor opened: each test starts from it once the threads of the test before
// have finished exiting, so a late one is not taken for part of the baseline.
int threadsAtRest() {
  static const int atRest = threadsOfThisProcess();
  return threadsSettled(atRest);
}
int descriptorsOfThisProcess() { return entriesOf("/proc/self/fd"); }
size_t heapInUse() { return mallinfo2().uordblks; }

// One connection for the whole program: the display's settings stay while it lives.
X11Probe& sharedProbe() {
  static X11Probe probe;
  return probe;
}

std::vector<xcb_window_t> topLevelWindows(X11Probe& probe) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(probe.link(), xcb_query_tree(probe.link(), probe.root()), nullptr), &std::free);
  if (!tree) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree.get());
  return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
}

// The top-level windows made since `before`: compared as sets, since other
// clients of the same display (Wine's, a test program just ended) may take
// theirs away meanwhile.
std::vector<xcb_window_t> windowsSince(X11Probe& probe, const std::vector<xcb_window_t>& before) {
  std::vector<xcb_window_t> made;
  for (xcb_window_t window : topLevelWindows(probe))
    if (std::find(before.begin(), before.end(), window) == before.end()) made.push_back(window);
  return made;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(probe.connected()) << "needs an X display: run under xvfb-run";
    ASSERT_NE(library.main, nullptr);
    config.storeColour(100);
  }
  void clickLogo(X11EditorHost& editor) { editor.click(kLogo.left + 10, kLogo.top + 3); }

  X11Probe& probe = sharedProbe();
  PluginLibrary library;
  RecordingHost host;
  ScopedConfigFolder config;
};

TEST_F(Lifecycle, OpeningAndClosingManyTimesLeavesNothingBehind) {
  X11EditorHost first(library, probe, {100, 100, 640, 200}), second(library, probe, {100, 400, 640, 200});
  const int threads = threadsAtRest(), descriptors = descriptorsOfThisProcess();
  const std::vector<xcb_window_t> windows = topLevelWindows(probe);
  // Once before the heap is counted: what is allocated once for good (the runtime's and XCB's own) is now.
  for (X11EditorHost* editor : {&first, &second}) {
    ASSERT_TRUE(editor->open());
    editor->close();
    EXPECT_EQ(threadsSettled(threads), threads) << "a thread still running after effEditClose returned";
  }
  const size_t heap = heapInUse();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kCycles = 200;
  for (int cycle = 0; cycle < kCycles; cycle++) {
    for (X11EditorHost* editor : {&first, &second})
      ASSERT_EQ(dispatch(editor->effect, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(editor->hostWindow))),
                1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // exposures and ticks meanwhile
    for (X11EditorHost* editor : {&first, &second}) dispatch(editor->effect, effEditClose);
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("%d cycles of two opens and closes: %lld ms; heap in use %zu bytes before, %zu after\n", kCycles,
              static_cast<long long>(took.count()), heap, heapInUse());
  EXPECT_EQ(threadsSettled(threads), threads);
  EXPECT_EQ(descriptorsOfThisProcess(), descriptors);
  EXPECT_EQ(windowsSince(probe, windows).size(), 0u);
  EXPECT_LT(heapInUse(), heap + 16384) << "a leak of 40 bytes an open would pass 16 KiB";
  for (X11EditorHost* editor : {&first, &second}) EXPECT_TRUE(editor->children().empty());

  // Opened twice without a close: still one editor window, and one thread.
  ASSERT_TRUE(first.open());
  ASSERT_EQ(dispatch(first.effect, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(first.hostWindow))), 1);
  EXPECT_EQ(first.children().size(), 1u);
  EXPECT_EQ(threadsOfThisProcess(), threads + 1);
}

TEST_F(Lifecycle, TheColourDialogOutlivesTheEditorAndItsCloseBoxStores) {
  const int threads = threadsAtRest();
  const std::vector<xcb_window_t> windows = topLevelWindows(probe);
  X11EditorHost editor(library, probe);
  ASSERT_TRUE(editor.open());
  clickLogo(editor);
  const xcb_window_t dialog = probe.waitForWindow(kDialogTitle);
  ASSERT_NE(dialog, XCB_NONE);
  editor.close();
  EXPECT_EQ(probe.windowsTitled(kDialogTitle).size(), 1u) << "closed with the editor";
  EXPECT_EQ(threadsOfThisProcess(), threads + 1) << "its thread stays while it is shown";
  config.storeColour(5);  // another instance stored meanwhile
  probe.askToClose(dialog);
  EXPECT_TRUE(probe.waitUntilGone(dialog));
  EXPECT_TRUE(eventually([&] { return config.storedColour() == 100; })) << "the close box stores the colour in use";
  EXPECT_TRUE(eventually([&] { return threadsOfThisProcess() == threads; })) << "nothing is shown: the thread ends";
  EXPECT_EQ(windowsSince(probe, windows), std::vector<xcb_window_t>{editor.hostWindow}) << "the host's window alone";
}

// The effect closed with its editor, the dialog and the popup all shown.
TEST_F(Lifecycle, TheEffectsEndTakesEveryWindowWithIt) {
  const int threads = threadsAtRest(), descriptors = descriptorsOfThisProcess();
  const std::vector<xcb_window_t> windows = topLevelWindows(probe);
  {
    X11EditorHost editor(library, probe);
    ASSERT_TRUE(editor.open());
    clickLogo(editor);
    ASSERT_NE(probe.waitForWindow(kDialogTitle), XCB_NONE);
    const Region knob = knobRegion(2);
    editor.rightClick(knob.left + 5, knob.top + 5, true, false);  // the learning popup
    ASSERT_TRUE(eventually([&] { return windowsSince(probe, windows).size() == 3; })) << "host, dialog and popup";
    closeEffect(editor.effect);
    editor.effect = nullptr;
    EXPECT_EQ(threadsSettled(threads), threads);
    const std::vector<xcb_window_t> hostAlone{editor.hostWindow};
    EXPECT_TRUE(eventually([&] { return windowsSince(probe, windows) == hostAlone; })) << "the host's window alone";
    EXPECT_TRUE(editor.children().empty());
  }
  EXPECT_EQ(descriptorsOfThisProcess(), descriptors);
}

// The host destroys its window under the open editor, in the middle of a drag.
TEST_F(Lifecycle, AHostWindowDestroyedUnderTheEditor) {
  const int threads = threadsAtRest();
  X11EditorHost editor(library, probe);
  ASSERT_TRUE(editor.open());
  const Region knob = knobRegion(4);
  editor.press(knob.left + 12, knob.top + 12);
  editor.moveTo(knob.left + 12, knob.top);
  ASSERT_TRUE(eventually([&] { return !host.callsOf(audioMasterAutomate).empty(); })) << "dragging";
  editor.destroyWindow();
  editor.release();
  EXPECT_TRUE(eventually([&] { return threadsOfThisProcess() == threads; })) << "nothing shown: the thread ends";
  editor.effect->setParameter(editor.effect, 0, 0.9f);  // the editor still counts as open: marked, drawn nowhere
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  editor.close();
  EXPECT_EQ(dispatch(editor.effect, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(editor.hostWindow))), 0)
      << "into a window that is gone";
  EXPECT_EQ(threadsOfThisProcess(), threads);

  editor.makeWindow();  // and into the host's next window, as ever
  ASSERT_TRUE(editor.open());
  const Picture expected = expectedPanelOf(editor.effect, {100}, kHalves1x);
  EXPECT_TRUE(samePicture(editor.shotWhen(expected), expected));
}

// Ids the editor cannot draw in: it answers 0 and keeps nothing of the attempt.
TEST_F(Lifecycle, WindowsTheEditorCannotOpenIn) {
  const int threads = threadsAtRest(), descriptors = descriptorsOfThisProcess();
  X11EditorHost editor(library, probe);
  xcb_connection_t* link = probe.link();
  const xcb_window_t inputOnly = xcb_generate_id(link), gone = xcb_generate_id(link);
  xcb_create_window(link, 0, inputOnly, probe.root(), 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_create_window(link, XCB_COPY_FROM_PARENT, gone, probe.root(), 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_destroy_window(link, gone);
  const xcb_pixmap_t pixmap = xcb_generate_id(link);
  xcb_create_pixmap(link, 24, pixmap, probe.root(), 100, 100);
  std::free(xcb_get_input_focus_reply(link, xcb_get_input_focus(link), nullptr));  // all made when this returns
  const struct {
    const char* what;
    uint32_t id;
  } kParents[] = {{"an input-only window", inputOnly}, {"a destroyed window", gone}, {"a pixmap", pixmap}};
  for (const auto& parent : kParents) {
    SCOPED_TRACE(parent.what);
    EXPECT_EQ(dispatch(editor.effect, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(parent.id))), 0);
    EXPECT_EQ(threadsOfThisProcess(), threads);
    EXPECT_EQ(descriptorsOfThisProcess(), descriptors);
  }
  xcb_destroy_window(link, inputOnly);
  xcb_free_pixmap(link, pixmap);
  ASSERT_TRUE(editor.open()) << "and then into the host's window";
}

// A host that closes the editor from inside the automation call a drag makes:
// the call comes from the editor's own thread, which must not wait for itself.
TEST_F(Lifecycle, AHostClosingTheEditorFromItsAutomationCallback) {
  const int threads = threadsAtRest();
  X11EditorHost editor(library, probe);
  ASSERT_TRUE(editor.open());
  bool closed = false;
  host.respond = [&](const HostCall& call) -> VstIntPtr {
    if (call.opcode == audioMasterAutomate && !closed) {
      closed = true;
      dispatch(editor.effect, effEditClose);
    }
    return 0;
  };
  const Region knob = knobRegion(3);
  editor.press(knob.left + 12, knob.top + 12);
  editor.moveTo(knob.left + 12, knob.top);
  EXPECT_TRUE(eventually([&] { return threadsOfThisProcess() == threads; })) << "the thread ends";
  editor.release();
  EXPECT_TRUE(closed);
  // Its window goes on the thread's own connection, which the server may serve after this one.
  EXPECT_TRUE(eventually([&] { return editor.children().empty(); }));
  host.respond = nullptr;
  ASSERT_TRUE(editor.open()) << "and opens again";
}

// A host on a system without X (a server, a render farm) still loads and
// plays the plug-in; only the editor does not open.
TEST(WithoutADisplay, TheEffectProcessesAndTheEditorDoesNotOpen) {
  const char* const kDisplays[] = {nullptr, ":4711"};  // none named; one where no server answers
  for (const char* display : kDisplays) {
    SCOPED_TRACE(display ? display : "DISPLAY unset");
    ScopedVariable unset("DISPLAY", display);
    const int threads = threadsAtRest(), descriptors = descriptorsOfThisProcess();
    PluginLibrary library;
    ASSERT_NE(library.main, nullptr);
    RecordingHost host;
    AEffect* effect = library.main(RecordingHost::callback());
    ASSERT_NE(effect, nullptr);
    ERect* rect = nullptr;
    dispatch(effect, effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 600);
    EXPECT_EQ(rect->bottom - rect->top, 155);
    EXPECT_EQ(dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x400001))), 0);
    dispatch(effect, effEditClose);

    dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effect, effMainsChanged, 0, 1);
    effect->setParameter(effect, 0, 1.0f);  // band 1 at its highest gain
    std::vector<float> left(512, 0.0f), right(512, 0.0f), outLeft(512), outRight(512);
    left[0] = right[0] = 1.0f;
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    effect->processReplacing(effect, inputs, outputs, 512);
    float energy = 0.0f;
    for (float sample : outLeft) energy += sample * sample;
    EXPECT_GT(energy, 1.0f) << "the impulse comes out louder through the raised band";
    closeEffect(effect);
    EXPECT_EQ(threadsOfThisProcess(), threads);
    EXPECT_EQ(descriptorsOfThisProcess(), descriptors);
  }
}

}  // namespace
