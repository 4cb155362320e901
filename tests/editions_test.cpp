// The two plug-ins side by side, each loaded from its own library as a host
// loads it: their identities, the same output at the rates they share, and
// what each does at 48 kHz. (The DLLs' version resources: win32/version_resource_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugin_under_test.h"
#include "reference_cascade.h"
#include "test_host.h"

namespace {

// Holds one library for a test together with every instance opened from it. The destructor body
// closes those instances before the library member is destroyed, because members go only after the
// body has run.
struct Loaded {
  explicit Loaded(const PluginUnderTest& plugin) : plugin(plugin), library(plugin.file) {}
  // Makes a new instance on each call, and returns null when the library has no entry point or the
  // entry point gives none. The rate is set before effMainsChanged turns the instance on, and the
  // program is chosen last.
  AEffect* open(float rate, int program) {
    AEffect* effect = library.main ? library.main(RecordingHost::callback()) : nullptr;
    if (!effect) return nullptr;
    effects.push_back(effect);
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
    dispatch(effect, effMainsChanged, 0, 1);
    dispatch(effect, effSetProgram, 0, program);
    return effect;
  }
  ~Loaded() {
    for (AEffect* effect : effects) closeEffect(effect);
  }
  const PluginUnderTest& plugin;
  PluginLibrary library;
  std::vector<AEffect*> effects;
};

// Feeds the input through processReplacing in blocks of at most 256 frames, into a zeroed output
// of the same length. For example, 4000 frames go as 15 blocks of 256 and one block of 160.
StereoBlock render(AEffect* effect, const StereoBlock& input) {
  StereoBlock output{std::vector<float>(input.left.size()), std::vector<float>(input.right.size())};
  float* inputs[2] = {const_cast<float*>(input.left.data()), const_cast<float*>(input.right.data())};
  float* outputs[2] = {output.left.data(), output.right.data()};
  for (size_t frame = 0; frame < input.left.size(); frame += 256) {
    float* in[2] = {inputs[0] + frame, inputs[1] + frame};
    float* out[2] = {outputs[0] + frame, outputs[1] + frame};
    effect->processReplacing(effect, in, out, VstInt32(std::min<size_t>(256, input.left.size() - frame)));
  }
  return output;
}

// Equal only when the left lengths match and both channels agree byte for byte, so outputs that
// differ in any bit, even by rounding, do not count as the same.
bool sameBits(const StereoBlock& a, const StereoBlock& b) {
  return a.left.size() == b.left.size() &&
         std::memcmp(a.left.data(), b.left.data(), a.left.size() * sizeof(float)) == 0 &&
         std::memcmp(a.right.data(), b.right.data(), a.right.size() * sizeof(float)) == 0;
}

// The buffer starts zeroed, so the returned string ends at the plug-in's own terminator. The
// opcode must answer 1.
std::string text(AEffect* effect, VstInt32 opcode) {
  char buffer[256] = {};
  EXPECT_EQ(dispatch(effect, opcode, 0, 0, buffer), 1);
  return buffer;
}

TEST(Editions, EachAnswersWithItsOwnIdentity) {
  RecordingHost host;
  for (const PluginUnderTest* plugin : {&kR4m, &kR4mAllRates}) {
    SCOPED_TRACE(plugin->file);
    Loaded loaded(*plugin);
    AEffect* effect = loaded.open(44100.0f, 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->uniqueID, plugin->uniqueId);
    EXPECT_EQ(text(effect, effGetEffectName), plugin->name);
    EXPECT_EQ(text(effect, effGetProductString), plugin->name);
    EXPECT_EQ(text(effect, effGetVendorString), "Morlin");
    EXPECT_EQ(effect->numParams, 21);
    EXPECT_EQ(effect->numPrograms, 8);
  }
  // The two editions must not share an ID, because hosts tell plug-ins apart by it.
  EXPECT_NE(kR4m.uniqueId, kR4mAllRates.uniqueId);
}

// Every program at the rates both have: All Rates gives R4-M's output exactly.
TEST(Editions, AllRatesEqualsR4mAt44And96Kilohertz) {
  RecordingHost host;
  Loaded r4m(kR4m), allRates(kR4mAllRates);
  const StereoBlock input = noiseBlock(4000, 5);
  for (float rate : {44100.0f, 96000.0f})
    for (int program = 0; program < 8; program++) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, program " << program);
      // New instances are made for each rate and program, and the Loaded objects keep them all
      // open until the test ends.
      AEffect* original = r4m.open(rate, program);
      AEffect* other = allRates.open(rate, program);
      ASSERT_TRUE(original && other);
      const StereoBlock expected = render(original, input), output = render(other, input);
      EXPECT_TRUE(sameBits(output, expected));
      // Guards against a match that holds only because both instances pass the input through
      // unchanged.
      EXPECT_FALSE(sameBits(output, input)) << "no filtering at all";
    }
}

// At 48 kHz R4-M passes its input through; All Rates filters, as the plain
// cascade does with the 48 kHz tables.
TEST(Editions, At48KilohertzR4mPassesAllRatesFilters) {
  RecordingHost host;
  Loaded r4m(kR4m), allRates(kR4mAllRates);
  const StereoBlock input = noiseBlock(2000, 9);
  AEffect* original = r4m.open(48000.0f, 7);
  AEffect* other = allRates.open(48000.0f, 7);
  ASSERT_TRUE(original && other);
  EXPECT_TRUE(sameBits(render(original, input), input));
  CascadeSettings settings{2, {}, {}};
  for (int band = 0; band < 7; band++) {
    // The reference takes integers: gain row = value × 99 and Q selector = value × 10, both
    // truncated, so 0.5 gives row 49 and 0.2 gives selector 2.
    settings.gainRow[band] = VstInt32(other->getParameter(other, band) * 99.0);
    settings.qSel[band] = VstInt32(other->getParameter(other, 7 + band) * 10.0);
  }
  ReferenceCascade reference;
  EXPECT_TRUE(sameBits(render(other, input), reference.run(settings, input)));
}

}  // namespace
