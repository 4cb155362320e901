// Every kernel of processReplacing (SSE2, AVX and AVX-512) that this processor
// runs against the plain scalar
// step run in the same floating-point mode: random blocks, programs,
// parameter changes, every rate set of the plug-in under test and rates
// without tables, both layouts, every output sample and memory
// value; the pipeline's filling and draining in short blocks; changes made by
// another thread in the middle of a block; the choice of kernel.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dsp/cascade_kernels.h"
#include "dsp/section_lanes.h"
#include "effect_fixture.h"
#include "mxcsr_mode.h"
#include "reference_cascade.h"

namespace {

constexpr float kUntouched = -12345.0f;

// Built for AVX-512 by this function alone, which runs only where the
// processor has it: zmm1 all ones, its upper 256 bits in use.
__attribute__((target("avx512f"))) void dirtyZmmUpperHalves() {
  __asm__ volatile("vpternlogd $0xFF, %%zmm1, %%zmm1, %%zmm1" ::: "xmm1");
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The kernels this processor can run, each made the one in use while a test
// runs; the output says which are left untested here.
std::vector<CascadeKernel> runnableKernels() {
  std::vector<CascadeKernel> kernels;
  for (CascadeKernel kernel : {CascadeKernel::sse2, CascadeKernel::avx, CascadeKernel::avx512})
    if (kernel <= runnableKernel())
      kernels.push_back(kernel);
    else
      std::printf("this processor (or its system) cannot run the %s kernel: not tested here\n", kernelName(kernel));
  return kernels;
}
const char* nameOf(CascadeKernel kernel) { return kernelName(kernel); }

class KernelInUse {
 public:
  explicit KernelInUse(CascadeKernel kernel) : before(cascadeKernel()) { useCascadeKernel(kernel); }
  ~KernelInUse() { useCascadeKernel(before); }

 private:
  CascadeKernel before;
};

class CascadeKernels : public EffectFixture {
 protected:
  // What happens between two blocks: a program, some parameters, the rate, the layout.
  void changeSomething(std::mt19937& random) {
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    switch (random() % 4) {
      case 0: effect->setProgram(VstInt32(random() % kNumPrograms)); break;
      case 1:
        for (unsigned n = 1 + random() % 5; n > 0; n--) effect->setParameter(VstInt32(random() % 14), value(random));
        break;
      case 2: inspect().setSampleRateInt(anyRate(random)); break;
      default: inspect().setMonoInput(random() % 3 == 0); break;
    }
  }
  // Each rate set of the plug-in as often as a rate it passes through.
  static int32_t anyRate(std::mt19937& random) {
    const int rateSets = pluginUnderTest().rateSets;
    const unsigned pick = random() % unsigned(rateSets + 1);
    return int(pick) < rateSets ? kRateOfSet[pick] : rateWithoutTables();
  }
  CascadeSettings current() {
    CascadeSettings s{rateSetUnderTest(inspect().sampleRateInt()), {}, {}};
    for (int band = 0; band < 7; band++) {
      s.gainRow[band] = inspect().gainRow(band + 1);
      s.qSel[band] = inspect().qSel(band + 1);
    }
    return s;
  }
  // One block through the effect and through the reference; both must agree
  // on every sample and on the memory afterwards.
  void blockAgrees(ReferenceCascade& reference, const StereoBlock& input) {
    const CascadeSettings settings = current();
    const bool mono = inspect().monoInput();
    const size_t length = input.left.size();
    StereoBlock output{std::vector<float>(length, kUntouched), std::vector<float>(length, kUntouched)};
    float* inputs[2] = {const_cast<float*>(input.left.data()), const_cast<float*>(input.right.data())};
    float* outputs[2] = {output.left.data(), output.right.data()};
    effect->processReplacing(inputs, outputs, int32_t(length));
    StereoBlock expected;
    underMode(kAudioPathMode, [&] { expected = reference.run(settings, input, mono ? 1 : 2); });
    ASSERT_TRUE(sameBits(output.left, expected.left));
    ASSERT_TRUE(sameBits(output.right, expected.right));
    ASSERT_EQ(std::memcmp(inspect().filterMemory(), reference.memory, sizeof reference.memory), 0);
  }
};

// Loud, ordinary and subnormal float input.
StereoBlock randomInput(std::mt19937& random, int frames) {
  const float scales[] = {1.0f, 1000.0f, 1e-39f};
  StereoBlock block = noiseBlock(size_t(frames), uint32_t(random()));
  const float scale = scales[random() % 3];
  for (float& sample : block.left) sample *= scale;
  for (float& sample : block.right) sample *= scale;
  return block;
}

TEST_F(CascadeKernels, RandomBlocksMatchThePlainStepBitForBit) {
  constexpr long kTotalFrames = 250000;
  constexpr int kLongestBlock = 700;
  for (CascadeKernel kernel : runnableKernels()) {
    SCOPED_TRACE(nameOf(kernel));
    KernelInUse inUse(kernel);
    std::mt19937 random(8);
    ReferenceCascade reference;
    std::memcpy(reference.memory, inspect().filterMemory(), sizeof reference.memory);
    long frames = 0, monoFrames = 0, bypassed = 0, framesAt[kAllRateSets] = {};
    for (int block = 0; frames < kTotalFrames; block++) {
      changeSomething(random);
      const int length = 1 + int(random() % kLongestBlock);
      const CascadeSettings settings = current();
      SCOPED_TRACE(testing::Message() << "block " << block << " of " << length << " frames at frame " << frames
                                      << (inspect().monoInput() ? " mono" : " stereo") << " rate set "
                                      << settings.rateSet);
      blockAgrees(reference, randomInput(random, length));
      if (HasFatalFailure()) return;
      frames += length;
      monoFrames += inspect().monoInput() ? length : 0;
      (settings.rateSet < 0 ? bypassed : framesAt[settings.rateSet]) += length;
    }
    // Both layouts, every rate set and the bypass had their share of the frames.
    EXPECT_GT(monoFrames, kTotalFrames / 10);
    EXPECT_LT(monoFrames, kTotalFrames - kTotalFrames / 10);
    for (int rateSet = 0; rateSet < pluginUnderTest().rateSets; rateSet++)
      EXPECT_GT(framesAt[rateSet], kTotalFrames / 20) << "rate set " << rateSet;
    EXPECT_GT(bypassed, kTotalFrames / 50);
  }
}

// Blocks shorter than, as long as and a little longer than the pipeline is
// deep (7 steps from band 1 to band 7 with AVX, 13 with AVX-512), the
// selectors of some band changed between every pair of blocks.
TEST_F(CascadeKernels, ShortBlocksAroundThePipelinesDepth) {
  for (CascadeKernel kernel : runnableKernels()) {
    SCOPED_TRACE(nameOf(kernel));
    KernelInUse inUse(kernel);
    std::mt19937 random(16);
    std::uniform_real_distribution<float> value(0.0f, 0.3f);  // Q up to the first value that names no width
    ReferenceCascade reference;
    std::memcpy(reference.memory, inspect().filterMemory(), sizeof reference.memory);
    for (int round = 0; round < 40; round++) {
      inspect().setMonoInput(round % 5 == 4);
      inspect().setSampleRateInt(kRateOfSet[round % pluginUnderTest().rateSets]);
      for (int length = 1; length <= 20; length++) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << length << " frames");
        const VstInt32 band = VstInt32(random() % 7);
        effect->setParameter(band, std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
        effect->setParameter(7 + band, value(random));
        blockAgrees(reference, randomInput(random, length));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The SSE2 kernel's step with each channel on its own row, as when a change
// lands between a band's two row reads: each lane must follow its own row.
TEST(CascadeLanePair, ChannelsOnDifferentRowsEachFollowTheirOwn) {
  std::mt19937 random(21);
  underMode(kAudioPathMode, [&] {
    for (int trial = 0; trial < 200; trial++) {
      const auto& table = tablesOfRateSet(int(random() % kAllRateSets))[random() % kTableBands][random() % kWidths];
      const int leftRow = int(random() % kGainRows), rightRow = (leftRow + 1 + int(random() % 99)) % kGainRows;
      SCOPED_TRACE(testing::Message() << "rows " << leftRow << " and " << rightRow);
      LaneMemory lanes{};
      SectionMemory left{}, right{};
      const StereoBlock input = noiseBlock(64, uint32_t(random()));
      for (size_t i = 0; i < input.left.size(); i++) {
        const __m128d x = _mm_set_pd(input.right[i], input.left[i]);
        const RowInLanes rows = pairOfRows(table[leftRow], table[rightRow]);
        const __m128d y = i % 2 ? runSection<1>(rows, lanes, x) : runSection<0>(rows, lanes, x);
        double lanesOut[2];
        _mm_storeu_pd(lanesOut, y);
        ASSERT_EQ(lanesOut[0], referenceStep(table[leftRow], left, input.left[i]));
        ASSERT_EQ(lanesOut[1], referenceStep(table[rightRow], right, input.right[i]));
      }
      BandMemory stored;
      fromLanes(lanes, stored);  // an even number of steps: back in phase 0
      ASSERT_EQ(std::memcmp(&stored[0], &left, sizeof left), 0);
      ASSERT_EQ(std::memcmp(&stored[1], &right, sizeof right), 0);
    }
  });
}

// Another thread changes something once while blocks run. Every frame reads
// the layout and rate once, every band its width once and its row once for
// each channel: so each output must be the plain cascade's with the change
// landing at one frame, for the layout and rate all bands at once, for a row
// the left channel at most one frame after the right (which reads it later).
class ConcurrentChange : public CascadeKernels {
 protected:
  static constexpr int kBlock = 2048;

  // Runs blocks with `change` made by another thread at a random moment until
  // `wanted` of them saw it land inside the block; `check` gets each block's
  // input and output with the settings before and after.
  template <class Change, class Undo, class Check>
  void landInside(Change change, Undo undo, Check check, int wanted) {
    std::mt19937 random(5);
    int inside = 0;
    for (int attempt = 0; attempt < 4000 && inside < wanted; attempt++) {
      const CascadeSettings before = current();
      const bool monoBefore = inspect().monoInput();
      SectionMemory memory[7][2];
      std::memcpy(memory, inspect().filterMemory(), sizeof memory);
      const StereoBlock input = noiseBlock(kBlock, uint32_t(random()));
      StereoBlock output{std::vector<float>(kBlock, kUntouched), std::vector<float>(kBlock, kUntouched)};
      float* inputs[2] = {const_cast<float*>(input.left.data()), const_cast<float*>(input.right.data())};
      float* outputs[2] = {output.left.data(), output.right.data()};
      std::atomic<bool> waiting{false}, started{false};
      const unsigned spin = random() % 20000;
      std::thread changer([&] {
        waiting = true;
        while (!started) {
        }
        for (volatile unsigned i = 0; i < spin; i = i + 1) {
        }
        change();
      });
      // The block starts once the other thread runs: the time a new thread
      // takes to start, longer under load than a block of the fastest kernel,
      // would otherwise put most changes after the block.
      while (!waiting) {
      }
      started = true;
      effect->processReplacing(inputs, outputs, kBlock);
      changer.join();
      inside += check(memory, before, monoBefore, current(), inspect().monoInput(), input, output);
      if (HasFatalFailure()) return;
      undo();
    }
    EXPECT_GE(inside, wanted) << "too few changes landed inside a block to tell";
  }

  // The frames of one channel at which the output may have started to follow
  // `after`, latest first; none when no single frame explains it. Where a
  // frame's output rounds to the same float under both settings, the frame
  // before and the frame after both explain it.
  static std::vector<int> landingFrames(const SectionMemory (&memory)[7][2], const CascadeSettings& before,
                                        const CascadeSettings& after, int channel, const std::vector<float>& input,
                                        const std::vector<float>& output) {
    // The first frame that differs from `before` all along is the last candidate.
    ReferenceCascade unchanged;
    std::memcpy(unchanged.memory, memory, sizeof unchanged.memory);
    int firstDifferent = kBlock;
    underMode(kAudioPathMode, [&] {
      for (int i = 0; i < kBlock; i++)
        if (unchanged.frame(before, channel, input[size_t(i)]) != output[size_t(i)]) {
          firstDifferent = i;
          break;
        }
    });
    std::vector<int> frames;
    for (int k = firstDifferent; k >= 0 && k >= firstDifferent - 8; k--) {
      ReferenceCascade reference;
      std::memcpy(reference.memory, memory, sizeof reference.memory);
      bool same = true;
      underMode(kAudioPathMode, [&] {
        for (int i = 0; i < kBlock && same; i++)
          same = reference.frame(i < k ? before : after, channel, input[size_t(i)]) == output[size_t(i)];
      });
      if (same) frames.push_back(k);
    }
    return frames;
  }

  // Whether some frame of the left channel's and some of the right's stand `lag` frames apart, left later.
  static bool landApart(const std::vector<int>& left, const std::vector<int>& right, int lag) {
    for (int l : left)
      for (int r : right)
        if (l == r + lag) return true;
    return false;
  }
  static std::string listed(const std::vector<int>& frames) {
    std::string text;
    for (int frame : frames) text += " " + std::to_string(frame);
    return frames.empty() ? " none" : text;
  }
};

TEST_F(ConcurrentChange, ARateChangeLandsForWholeFrames) {
  for (CascadeKernel kernel : runnableKernels()) {
    SCOPED_TRACE(nameOf(kernel));
    KernelInUse inUse(kernel);
    landInside([&] { inspect().setSampleRateInt(kRate96k); },
               [&] { inspect().setSampleRateInt(kRate44k); },
               [&](const SectionMemory(&memory)[7][2], const CascadeSettings& before, bool, const CascadeSettings& after,
                   bool, const StereoBlock& input, const StereoBlock& output) {
                 const auto left = landingFrames(memory, before, after, 0, input.left, output.left);
                 const auto right = landingFrames(memory, before, after, 1, input.right, output.right);
                 EXPECT_FALSE(left.empty());
                 EXPECT_TRUE(landApart(left, right, 0))
                     << "both channels of a frame run at the rate it read: left" << listed(left) << ", right"
                     << listed(right);
                 return !left.empty() && left.front() > 0 && left.front() < kBlock;
               },
               20);
  }
}

TEST_F(ConcurrentChange, ARowChangeLandsForEachChannelOnce) {
  for (CascadeKernel kernel : runnableKernels()) {
    SCOPED_TRACE(nameOf(kernel));
    KernelInUse inUse(kernel);
    effect->setParameter(2, 0.3f);  // band 3, row 29
    landInside([&] { effect->setParameter(2, 0.9f); }, [&] { effect->setParameter(2, 0.3f); },
               [&](const SectionMemory(&memory)[7][2], const CascadeSettings& before, bool, const CascadeSettings& after,
                   bool, const StereoBlock& input, const StereoBlock& output) {
                 const auto left = landingFrames(memory, before, after, 0, input.left, output.left);
                 const auto right = landingFrames(memory, before, after, 1, input.right, output.right);
                 EXPECT_FALSE(right.empty());
                 EXPECT_TRUE(landApart(left, right, 0) || landApart(left, right, 1))
                     << "left" << listed(left) << ", right" << listed(right);
                 return !right.empty() && right.front() > 0 && right.front() < kBlock;
               },
               20);
  }
}

// Upper halves of the vector registers left in use by whoever called before
// (of a ymm register, and where AVX-512 runs, of a zmm register): every kernel
// gives the same result, and where AVX runs the kernel chosen is VEX or EVEX
// code throughout, which pays nothing for that state.
TEST_F(CascadeKernels, DirtyUpperRegisterStateChangesNothing) {
  if (!std::getenv("R4M_CASCADE_KERNEL")) {
    EXPECT_EQ(cascadeKernel(), runnableKernel());
  }
  for (CascadeKernel kernel : runnableKernels()) {
    SCOPED_TRACE(nameOf(kernel));
    KernelInUse inUse(kernel);
    ReferenceCascade reference;
    std::memcpy(reference.memory, inspect().filterMemory(), sizeof reference.memory);
    std::mt19937 random(3);
    for (int block = 0; block < 20; block++) {
      if (runnableKernel() >= CascadeKernel::avx) __asm__ volatile("vpcmpeqd %%ymm7, %%ymm7, %%ymm7" ::: "xmm7");
      if (runnableKernel() == CascadeKernel::avx512) dirtyZmmUpperHalves();
      blockAgrees(reference, randomInput(random, 300));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(KernelChoice, TheFastestThatRunsAndAnotherOnlyOnRequest) {
  using K = CascadeKernel;
  const struct {
    K fastest;
    const char* asked;
    K chosen;
  } kCases[] = {
      {K::avx512, nullptr, K::avx512}, {K::avx, nullptr, K::avx},       {K::sse2, nullptr, K::sse2},
      {K::avx512, "sse2", K::sse2},    {K::avx512, "avx", K::avx},      {K::avx, "avx512", K::avx},
      {K::sse2, "avx512", K::sse2},    {K::sse2, "avx", K::sse2},       {K::avx, "sse2", K::sse2},
      {K::avx512, "", K::avx512},      {K::avx512, "AVX", K::avx512},   {K::avx, "avx1024", K::avx},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(kernelFor(c.fastest, c.asked), c.chosen)
        << kernelName(c.fastest) << " " << (c.asked ? c.asked : "(none)");
  const char* asked = std::getenv("R4M_CASCADE_KERNEL");
  std::printf("this processor runs the %s kernel at most; the kernel in use is %s%s%s\n", kernelName(runnableKernel()),
              nameOf(cascadeKernel()), asked ? ", asked for " : "", asked ? asked : "");
}

}  // namespace
