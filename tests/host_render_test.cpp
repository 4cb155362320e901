// A render through the DLL by r4m-host.exe equals, sample for sample, the
// effect driven directly with the same calls and the same blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "arguments.h"
#include "dsp/stdvst.h"
#include "host_files.h"
#include "host_process.h"
#include "win32/module_instance.h"
#include "output_file.h"
#include "signal.h"
#include "test_host.h"
#include "wav.h"

namespace {

// The effect object itself, fed what the file holds: a mono channel on both inputs.
std::vector<float> renderDirectly(const Wav& input, const PlayerSettings& settings, const Edition& edition) {
  // Here the effect lives in the test program, not in a loaded DLL, so moduleInstance gets the
  // running executable's own handle.
  moduleInstance = GetModuleHandleA(nullptr);
  RecordingHost host;
  auto effect = std::make_unique<stdvst>(RecordingHost::callback(), edition);
  // The calls go in the order the host makes them for a render: rate, block size, mains on, then
  // the program and the parameters.
  effect->dispatcher(effSetSampleRate, 0, 0, nullptr, float(input.rate));
  effect->dispatcher(effSetBlockSize, 0, settings.block, nullptr, 0.0f);
  effect->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
  // Program -1 means no program is set, matching a host run with no --program.
  if (settings.program >= 0) effect->dispatcher(effSetProgram, 0, settings.program, nullptr, 0.0f);
  for (const ParameterValue& parameter : settings.parameters) effect->setParameter(parameter.index, parameter.value);
  // The last block is shorter. For example, 8820 frames in blocks of 512 make 17 full blocks and a
  // last one of 116.
  size_t frames = input.frames(), block = size_t(settings.block);
  std::vector<float> output;
  for (size_t start = 0; start < frames; start += block) {
    size_t count = std::min(block, frames - start);
    std::vector<float> left(count), right(count), outLeft(count), outRight(count);
    for (size_t i = 0; i < count; i++) {
      // frame[0] and frame[channels - 1] are the same sample in a mono file, so both inputs get
      // it. A stereo file gives its left and right.
      const double* frame = &input.samples[(start + i) * size_t(input.channels)];
      left[i] = float(frame[0]);
      right[i] = float(frame[input.channels - 1]);
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    effect->processReplacing(inputs, outputs, VstInt32(count));
    // The output is interleaved left then right, the layout of the two-channel file the host
    // writes.
    for (size_t i = 0; i < count; i++) {
      output.push_back(outLeft[i]);
      output.push_back(outRight[i]);
    }
  }
  // Processing is switched off at the end, as the host does after its last block.
  effect->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
  return output;
}

TEST(HostRender, EqualsTheEffectDrivenDirectly) {
  // The cases cover both editions, mono and stereo, every encoding, and block sizes from 1 to
  // 4096.
  const struct {
    const char* plugin;
    const Edition& edition;
    int rate, channels;
    WavEncoding encoding;
    PlayerSettings settings;
  } kCases[] = {
      {"R4-M.dll", r4mEdition, 44100, 2, WavEncoding::float32, {3, {}, 512}},
      {"R4-M.dll", r4mEdition, 96000, 1, WavEncoding::pcm16, {7, {{2, 0.9f}, {9, 0.0f}}, 100}},
      {"R4-M.dll", r4mEdition, 44100, 1, WavEncoding::pcm24, {-1, {{6, 1.0f}, {13, 0.2f}, {0, 0.0f}}, 1}},
      {"R4-M.dll", r4mEdition, 96000, 2, WavEncoding::pcm32, {1, {{4, 0.25f}}, 4096}},
      {"R4-M-AllRates.dll", allRatesEdition, 48000, 2, WavEncoding::pcm24, {7, {}, 333}},
      {"R4-M-AllRates.dll", allRatesEdition, 192000, 1, WavEncoding::float32, {2, {{12, 0.0f}}, 64}},
  };
  std::string folder = scratchFolder("render");
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.plugin << " at " << c.rate << " Hz, " << c.channels << " channels, block "
                                    << c.settings.block);
    Wav input = testSignal(c.rate, 0.2, c.channels);
    input.encoding = c.encoding;
    std::string in = folder + "in.wav", out = folder + "out.wav", error;
    ASSERT_TRUE(writeFileAtomically(in, encodeWav(input), error)) << error;
    // The input is read back from the file, so the direct render gets the same quantised samples
    // the host reads, such as pcm16's.
    ASSERT_TRUE(readWav(in, input, error)) << error;  // what the host reads, quantised
    std::vector<std::string> args = {"render", c.plugin, in, out, "--block", std::to_string(c.settings.block)};
    if (c.settings.program >= 0) args.insert(args.end(), {"--program", std::to_string(c.settings.program)});
    for (const ParameterValue& p : c.settings.parameters) {
      char text[64];
      // %.9g keeps enough digits for a float to parse back to the same value, so the host gets
      // exactly p.value.
      std::snprintf(text, sizeof text, "%d=%.9g", p.index, double(p.value));
      args.insert(args.end(), {"--param", text});
    }
    // Removed first, so an out.wav left by the previous case cannot pass for this one.
    DeleteFileA(out.c_str());
    HostRun run = runHost(args);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    Wav rendered;
    ASSERT_TRUE(readWav(out, rendered, error)) << error;
    EXPECT_EQ(rendered.rate, c.rate);
    EXPECT_EQ(rendered.channels, 2);
    EXPECT_EQ(rendered.encoding, WavEncoding::float32);
    std::vector<float> expected = renderDirectly(input, c.settings, c.edition);
    std::vector<float> got(rendered.samples.begin(), rendered.samples.end());
    ASSERT_EQ(got.size(), expected.size());
    // The comparison is bit for bit, with no tolerance.
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0);
  }
}

}  // namespace
