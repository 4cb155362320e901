/*
 * Fakes a VST host: the static callback forwards each plug-in call to the most recently
 * constructed RecordingHost, logs it under a mutex, and answers from the respond hook or the
 * opcode table, else zero. PluginLibrary opens the plug-in file and looks up its entry point.
 */
#include "test_host.h"

#include "plugin_under_test.h"

namespace {
RecordingHost* currentHost = nullptr;
}

RecordingHost::RecordingHost() {
  answers[audioMasterVersion] = 2300;
  currentHost = this;
}

RecordingHost::~RecordingHost() {
  // Clears the pointer only if no later host has replaced it, so destroying an older host leaves
  // the newer one reachable.
  if (currentHost == this) currentHost = nullptr;
}

audioMasterCallback RecordingHost::callback() { return &RecordingHost::dispatch; }

VstIntPtr VSTCALLBACK RecordingHost::dispatch(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                              float opt) {
  RecordingHost* host = currentHost;
  // With no live host, every call answers zero and is not recorded.
  if (!host) return 0;
  HostCall call{opcode, index, value, ptr, opt};
  {
    std::lock_guard<std::mutex> lock(host->mutex);
    host->log.push_back(call);
  }
  if (host->respond) return host->respond(call);
  auto found = host->answers.find(opcode);
  return found == host->answers.end() ? 0 : found->second;
}

std::vector<HostCall> RecordingHost::calls() const {
  std::lock_guard<std::mutex> lock(mutex);
  return log;
}

std::vector<HostCall> RecordingHost::callsOf(VstInt32 opcode) const {
  std::vector<HostCall> matching;
  for (const HostCall& call : calls())
    if (call.opcode == opcode) matching.push_back(call);
  return matching;
}

void RecordingHost::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex);
  log.clear();
}

PluginLibrary::PluginLibrary() : PluginLibrary(pluginUnderTest().file) {}

PluginLibrary::PluginLibrary(const char* file) {
  module = openLibrary(file);
  // main stays null when the file did not open.
  if (module) main = reinterpret_cast<MainEntry>(entryOf(module));
}

PluginLibrary::~PluginLibrary() {
  if (module) closeLibrary(module);
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void closeEffect(AEffect* effect) { dispatch(effect, effClose); }
