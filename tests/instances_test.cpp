// Many instances side by side, and hosts that call things in odd orders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor_frame.h"
#include "leak_probes.h"

namespace {

// Both channels get the same 256-sample sine. The same input is processed for every block, and the
// output is not checked.
void processNoise(AEffect* effect, int blocks) {
  std::vector<float> left(256), right(256), outLeft(256), outRight(256);
  for (int i = 0; i < 256; i++) left[i] = right[i] = float(std::sin(i * 0.3));
  float* inputs[2] = {left.data(), right.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  for (int block = 0; block < blocks; block++) effect->processReplacing(effect, inputs, outputs, 256);
}

// Makes 32 frames with programs 0 to 7 in turn and opens an editor on every fourth, 8 in all. All
// 32 are destroyed when the vector goes out of scope at return.
void runManyInstances(PluginLibrary& library) {
  std::vector<std::unique_ptr<EditorFrame>> instances;
  for (int i = 0; i < 32; i++) {
    instances.push_back(std::make_unique<EditorFrame>(library));
    // An ASSERT that fails here returns only from this helper, not from the calling test.
    ASSERT_NE(instances.back()->effect, nullptr);
    dispatch(instances.back()->effect, effSetProgram, 0, i % 8);
    if (i % 4 == 0) {
      ASSERT_TRUE(instances.back()->open());  // 8 editors open
    }
  }
  for (auto& instance : instances) processNoise(instance->effect, 20);
  pump(50);
}

TEST(ManyInstances, ThirtyTwoAtOnceThenAllClosed) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  // The first run is not measured. The baseline comes after it, so growth that happens only once
  // is not counted as a leak.
  runManyInstances(library);  // the heap and the system's own caches grow the first time
  const SystemObjects objectsBefore = systemObjects();
  const double memoryBefore = memoryInUseBytes();
  // Three rounds: 96 instances and 24 editors, as the failure message says.
  for (int round = 0; round < 3; round++) runManyInstances(library);
  const double memoryAfter = memoryInUseBytes();
  const SystemObjects objectsAfter = systemObjects();
  std::printf("%s, memory in use %.0f KiB -> %.0f KiB\n", describe(objectsBefore, objectsAfter).c_str(),
              memoryBefore / 1024, memoryAfter / 1024);
  EXPECT_TRUE(noneLeft(objectsBefore, objectsAfter));
  EXPECT_LT(memoryAfter - memoryBefore, 256.0 * 1024) << "96 instances and 24 editors leaked";
}

// The odd orders in which hosts call: none may crash or leave anything behind.
TEST(OddHosts, EditorAndMainsCallsInOddOrders) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  const SystemObjects before = systemObjects();
  for (int round = 0; round < 3; round++) {
    EditorFrame closeFirst(library);
    // effEditClose on an editor that was never opened, twice, then effEditIdle.
    dispatch(closeFirst.effect, effEditClose);  // never opened
    dispatch(closeFirst.effect, effEditClose);
    dispatch(closeFirst.effect, effEditIdle);

    EditorFrame openTwice(library);
    ASSERT_TRUE(openTwice.open());
    // A second effEditOpen on an open editor still answers 1, and the window must hold only one
    // child.
    ASSERT_EQ(dispatch(openTwice.effect, effEditOpen, 0, 0, openTwice.window.handle()), 1);
    pump(20);
    EXPECT_EQ(openTwice.window.children(), 1) << "opened twice, one editor window";

    EditorFrame mains(library);
    // Suspended twice, processed while suspended, then resumed twice and processed again.
    dispatch(mains.effect, effMainsChanged, 0, 0);
    dispatch(mains.effect, effMainsChanged, 0, 0);
    processNoise(mains.effect, 4);
    dispatch(mains.effect, effMainsChanged, 0, 1);
    dispatch(mains.effect, effMainsChanged, 0, 1);
    processNoise(mains.effect, 4);

    // Closed by the host with its editor still open: the destructor cleans up.
    AEffect* effect = library.main(RecordingHost::callback());
    ASSERT_NE(effect, nullptr);
    EditorFrame frame(library);
    ASSERT_EQ(dispatch(effect, effEditOpen, 0, 0, frame.window.handle()), 1);
    pump(20);
    // The effect is closed with its editor still open in frame's window. The frame itself is
    // destroyed at the end of the round.
    closeEffect(effect);
    pump(20);
  }
  // Compared against the count taken before the first round, so each of the three rounds must
  // clean up after itself.
  EXPECT_TRUE(noneLeft(before, systemObjects()));
}

}  // namespace
