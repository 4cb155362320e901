// The plug-in as a host sees it: the real DLL, loaded and driven through its record.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "plugin_under_test.h"
#include "test_host.h"

namespace {

// Each test gets a fresh library, a RecordingHost and one effect from the library's main. TearDown
// runs before the members are destroyed, so closeEffect still reaches the effect while the host
// and the library exist.
class HostFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here ends the test before main is called, which leaves effect null, so
    // TearDown has nothing to close.
    ASSERT_NE(library.main, nullptr) << pluginUnderTest().file << " or its main export not found";
    effect = library.main(RecordingHost::callback());
    ASSERT_NE(effect, nullptr);
  }
  void TearDown() override {
    if (effect) closeEffect(effect);
  }
  PluginLibrary library;
  RecordingHost host;
  AEffect* effect = nullptr;
};

// The host answers 0 to every call, the version question included. main then asks that one
// question and returns no record. main with no callback at all also returns null.
TEST(HostEntry, HostThatAnswersNothingGetsNoRecord) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  host.respond = [](const HostCall&) -> VstIntPtr { return 0; };
  EXPECT_EQ(library.main(RecordingHost::callback()), nullptr);
  ASSERT_EQ(host.calls().size(), 1u);  // only the version question
  EXPECT_EQ(host.calls()[0].opcode, audioMasterVersion);
  EXPECT_EQ(library.main(nullptr), nullptr);
}

TEST_F(HostFrame, RecordFieldsAfterMain) {
  // Fixed values for this plug-in: 8 programs, 21 parameters, two inputs and two outputs. Every
  // reserved field and future byte must be zero, and every function pointer must be set.
  EXPECT_EQ(effect->magic, 0x56737450);
  EXPECT_EQ(effect->numPrograms, 8);
  EXPECT_EQ(effect->numParams, 21);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->flags, 0x19);
  EXPECT_EQ(effect->uniqueID, pluginUnderTest().uniqueId);
  EXPECT_EQ(effect->version, 1);
  EXPECT_EQ(effect->ioRatio, 1.0f);
  EXPECT_EQ(effect->resvd1, 0);
  EXPECT_EQ(effect->resvd2, 0);
  EXPECT_EQ(effect->initialDelay, 0);
  EXPECT_EQ(effect->realQualities, 0);
  EXPECT_EQ(effect->offQualities, 0);
  EXPECT_EQ(effect->user, nullptr);
  EXPECT_NE(effect->object, nullptr);
  EXPECT_NE(effect->dispatcher, nullptr);
  EXPECT_NE(effect->process, nullptr);
  EXPECT_NE(effect->processReplacing, nullptr);
  EXPECT_NE(effect->setParameter, nullptr);
  EXPECT_NE(effect->getParameter, nullptr);
  for (char reserved : effect->future) EXPECT_EQ(reserved, 0);
}

TEST_F(HostFrame, FixedAnswers) {
  struct Case {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    VstIntPtr expected;
  };
  // Each row is an opcode, index and value, and the answer expected. effSetTotalSampleToProcess
  // returns its value unchanged. The last four rows are opcodes with no entry here, and they must
  // answer 0.
  const Case cases[] = {
      {effIdentify, 0, 0, 0x4E764566},
      {effGetVstVersion, 0, 0, 2300},
      {effKeysRequired, 0, 0, 1},
      {effGetCurrentMidiProgram, 0, 0, -1},
      {effSetTotalSampleToProcess, 0, 12345, 12345},
      // Answered whole at either word size: 64-bit hosts count past 2^32 samples.
      {effSetTotalSampleToProcess, 0, std::numeric_limits<VstIntPtr>::max(), std::numeric_limits<VstIntPtr>::max()},
      {effSetTotalSampleToProcess, 0, std::numeric_limits<VstIntPtr>::min(), std::numeric_limits<VstIntPtr>::min()},
      {effCanBeAutomated, 5, 0, 1},
      {effGetNumProgramCategories, 0, 0, 1},
      {effConnectInput, 1, 1, 1},
      {effConnectOutput, 0, 0, 1},
      {effGetPlugCategory, 0, 0, 1},
      {effGetVu, 0, 0, 0},
      {effGetChunk, 0, 0, 0},
      {effSetBypass, 0, 1, 0},
      {effGetTailSize, 0, 0, 0},
      {effGetVendorVersion, 0, 0, 0},
      {effEditKeyDown, 65, 0, -1},
      {effEditKeyUp, 65, 0, -1},
      {effEditDraw, 0, 0, 0},
      {effStartProcess, 0, 0, 0},
      {77, 0, 0, 0},
      {100, 0, 0, 0},
      {-1, 0, 0, 0},
      {-10, 0, 0, 0},
  };
  // Running in a loop, the message names the opcode, so a failure points at its row.
  for (const Case& c : cases)
    EXPECT_EQ(dispatch(effect, c.opcode, c.index, c.value), c.expected) << "opcode " << c.opcode;
}

TEST_F(HostFrame, LabelsAndDisplaysAreEmptyForEveryIndex) {
  for (VstInt32 opcode : {VstInt32(effGetParamLabel), VstInt32(effGetParamDisplay)}) {
    // The indices go past both ends of the 21 parameters (-1, 21, 200) and cover ones inside.
    for (VstInt32 index : {-1, 0, 6, 13, 20, 21, 200}) {
      char text[64];
      // The buffer is prefilled with 'x', so an empty string proves the call itself wrote a
      // terminator at text[0].
      std::memset(text, 'x', sizeof text);
      EXPECT_EQ(dispatch(effect, opcode, index, 0, text), 0);
      EXPECT_STREQ(text, "") << "opcode " << opcode << " index " << index;
    }
  }
}

TEST_F(HostFrame, ParameterNamesThroughTheDispatcher) {
  char text[64];
  dispatch(effect, effGetParamName, 0, 0, text);
  EXPECT_STREQ(text, "Flt 01 Gain");
  dispatch(effect, effGetParamName, 13, 0, text);
  EXPECT_STREQ(text, "Flt 07 Q");
  // Index 14 is the first past the gain and Q names, and it gets a row of dashes.
  dispatch(effect, effGetParamName, 14, 0, text);
  EXPECT_STREQ(text, "-------------------");
}

TEST_F(HostFrame, ProgramOutsideTheRangeIsIgnored) {
  dispatch(effect, effSetProgram, 0, 3);
  EXPECT_EQ(dispatch(effect, effGetProgram), 3);
  // 8 is one past the last of the 8 programs. Each of these leaves program 3 in place.
  for (VstIntPtr outside : {VstIntPtr(8), VstIntPtr(-1), VstIntPtr(1000)}) {
    dispatch(effect, effSetProgram, 0, outside);
    EXPECT_EQ(dispatch(effect, effGetProgram), 3) << outside;
  }
}

TEST_F(HostFrame, EditorRectangle) {
  ERect* rect = nullptr;
  // The rectangle comes back through a pointer to a pointer: the plug-in sets rect to its own
  // ERect, 600 wide and 155 high at the origin, and answers 0.
  EXPECT_EQ(dispatch(effect, effEditGetRect, 0, 0, &rect), 0);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 155);
  EXPECT_EQ(rect->right, 600);
}

// A null ptr where an opcode reads or writes text or a record: no crash, answer 0.
TEST_F(HostFrame, NullPointersAnswerZero) {
  const VstInt32 opcodes[] = {effSetProgramName,   effGetProgramName,         effGetParamLabel,
                              effGetParamDisplay,  effGetParamName,           effEditGetRect,
                              effProcessEvents,    effString2Parameter,       effGetProgramNameIndexed,
                              effGetEffectName,    effGetErrorText,           effGetVendorString,
                              effGetProductString, effCanDo,                  effShellGetNextPlugin,
                              effGetSpeakerArrangement, effSetSpeakerArrangement, effGetInputProperties};
  // Each opcode is called with a null ptr and must answer 0 without crashing.
  for (VstInt32 opcode : opcodes) EXPECT_EQ(dispatch(effect, opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
  char name[32];
  dispatch(effect, effGetProgramName, 0, 0, name);
  // A fresh effect is on program 0, whose name is "Clean".
  EXPECT_STREQ(name, "Clean");  // still answers after the null calls
}

TEST_F(HostFrame, HostSetsAndReadsParameters) {
  effect->setParameter(effect, 2, 0.25f);
  effect->setParameter(effect, 9, 0.2f);
  EXPECT_EQ(effect->getParameter(effect, 2), 0.25f);
  EXPECT_EQ(effect->getParameter(effect, 9), 0.2f);
  // Values the host sets are read back exactly, and the plug-in makes no audioMasterAutomate call
  // for them.
  EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty()) << "host changes are not reported back";
}

// A control change on a bound controller moves the gain and is reported as automation.
TEST_F(HostFrame, MidiControlChangeMovesBoundGain) {
  // Parameter 17 is the controller setting of band 4, whose gain is parameter 3.
  effect->setParameter(effect, 14 + 3, 0.007f);  // band 4 on controller 7
  VstMidiEvent change{};
  change.type = kVstMidiType;
  change.byteSize = sizeof change;
  // Status 0xB3 is a control change on the fourth MIDI channel. Controller 7 at 127, the top
  // value, must put the bound gain at 1.0.
  change.midiData[0] = char(0xB3);
  change.midiData[1] = 7;
  change.midiData[2] = 127;
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&change);
  // Cleared so that only the calls made while the event is processed are counted.
  host.clearCalls();
  EXPECT_EQ(dispatch(effect, effProcessEvents, 0, 0, &events), 1);
  EXPECT_EQ(effect->getParameter(effect, 3), 1.0f);
  auto automation = host.callsOf(audioMasterAutomate);
  ASSERT_EQ(automation.size(), 1u);
  EXPECT_EQ(automation[0].index, 3);
  // The automation report names gain parameter 3 and carries its new value 1.0.
  EXPECT_EQ(automation[0].opt, 1.0f);
}

TEST(HostEntry, CloseAnswersOneAndInstancesAreIndependent) {
  PluginLibrary library;
  ASSERT_NE(library.main, nullptr);
  RecordingHost host;
  AEffect* first = library.main(RecordingHost::callback());
  AEffect* second = library.main(RecordingHost::callback());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  first->setParameter(first, 0, 0.9f);
  // The two instances from one library are separate records. Setting parameter 0 on the first
  // leaves the second at its default 0.5, and so does closing the first. effClose answers 1.
  EXPECT_EQ(second->getParameter(second, 0), 0.5f);
  EXPECT_EQ(dispatch(first, effClose), 1);
  EXPECT_EQ(second->getParameter(second, 0), 0.5f);
  EXPECT_EQ(dispatch(second, effClose), 1);
}

}  // namespace
