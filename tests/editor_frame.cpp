/*
 * Creates one instance with the recording host's callback and opens its editor into the frame's
 * host window, idling it while events are pumped. It closes the editor and then the instance on
 * destruction.
 */
#include "editor_frame.h"

#include "stopwatch.h"

void idleEditor(AEffect* effect, int milliseconds) {
  Stopwatch stopwatch;
  do {
    dispatch(effect, effEditIdle);
    pump(10);
  } while (stopwatch.milliseconds() < milliseconds);
}

EditorFrame::EditorFrame(PluginLibrary& library) {
  if (library.main) effect = library.main(RecordingHost::callback());
}

EditorFrame::~EditorFrame() {
  if (effect) {
    dispatch(effect, effEditClose);
    pump(10);
    closeEffect(effect);
  }
}

bool EditorFrame::open() {
  if (dispatch(effect, effEditOpen, 0, 0, window.handle()) != 1) return false;
  idleEditor(effect, 60);  // the first paint and a few timer ticks
  return window.children() > 0;
}
