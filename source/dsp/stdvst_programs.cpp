// Program selection and names. Programs are live: every parameter change is
// written into the current one.
#include <cstring>

#include "stdvst.h"

void stdvst::initPrograms() { writeBuiltInPrograms(programs); }

void stdvst::applyGains(const float (&gains)[kBands]) {
  for (int band = 0; band < kBands; band++) setParameter(kFirstGainParam + band, gains[band]);
}

void stdvst::applyQs(const float (&qs)[kBands]) {
  for (int band = 0; band < kBands; band++) setParameter(kFirstQParam + band, qs[band]);
}

// The controller bindings are deliberately not applied: they belong to the
// session, not to the program.
void stdvst::setProgram(VstInt32 program) {
  storeShared(currentProgram, program);
  // A copy: the calls below write into the same record, which another thread may be changing too.
  float gains[kBands], qs[kBands];
  for (int band = 0; band < kBands; band++) {
    gains[band] = loadShared(programs[program].gain[band]);
    qs[band] = loadShared(programs[program].q[band]);
  }
  applyGains(gains);
  applyQs(qs);
  applyGains(gains);
}

void stdvst::setProgramName(char* name) {
  char* target = current().name;
  std::strncpy(target, name, kProgramNameChars);
  target[kProgramNameChars] = 0;
}

void stdvst::getProgramName(char* name) { std::strcpy(name, current().name); }

bool stdvst::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
  if (index < 0 || index >= kNumPrograms) return false;
  std::strcpy(text, programs[index].name);
  return true;
}
