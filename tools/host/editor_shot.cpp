// `editor`: opens the plug-in's editor in a window of ours and saves what it
// shows as a 24-bit BMP.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "editor_window.h"
#include "output_file.h"
#include "picture.h"
#include "plugin.h"

namespace {

// Loads the plug-in, sizes a window from the editor's rectangle, opens the editor in it and saves
// what it shows. Each failure goes through fail with exit code 1.
int shoot(const std::string& pluginPath, const std::string& outPath, int program, unsigned dpi) {
  Plugin plugin;
  std::string error;
  if (!plugin.load(pluginPath, error)) return fail(error, 1);
  ERect* rect = nullptr;
  // effEditGetRect writes a pointer to its rectangle into rect; if rect stays null, there is no
  // editor.
  plugin.dispatch(effEditGetRect, 0, 0, &rect);
  if (!rect) return fail("the plug-in has no editor", 1);
  int width = rect->right - rect->left, height = rect->bottom - rect->top;
  std::unique_ptr<EditorWindow> window = EditorWindow::make(width, height, error);
  if (!window) return fail(error, 1);
  const unsigned shownDpi = window->dpi();
  // The program is set before effEditOpen, so the editor first draws that program.
  plugin.dispatch(effSetProgram, 0, program);
  if (!plugin.dispatch(effEditOpen, 0, 0, window->handle())) return fail("the plug-in's editor did not open", 1);
  // The editor may have found another DPI than it answered for: the size it has now.
  plugin.dispatch(effEditGetRect, 0, 0, &rect);
  if (rect && (rect->right - rect->left != width || rect->bottom - rect->top != height)) {
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    window->resize(width, height);
  }
  std::vector<uint8_t> rows;
  const bool captured = window->capture(plugin, width, height, rows);
  // The editor is closed while its window still exists, and the window is destroyed before any
  // failure is reported.
  plugin.dispatch(effEditClose);
  window.reset();
  if (!captured) return fail("cannot read the editor's window back from the screen", 1);
  // A single flat colour means the editor never drew into the window, so no file is written.
  if (isFlatPicture(rows, width, height, bmpRowBytes(width)))
    return fail("the editor's window shows a single flat colour: it was never drawn (is the display reachable?)", 1);
  if (!writeFileAtomically(outPath, encodeBmp(width, height, rows), error)) return fail(error, 1);
  if (dpi)
    std::printf("editor of program %d at %u dpi (%d by %d) saved to %s\n", program, shownDpi, width, height,
                outPath.c_str());
  else
    std::printf("editor of program %d saved to %s\n", program, outPath.c_str());
  return 0;
}

}  // namespace

// atDisplayDpi puts the display at dpi (0 leaves it as it is) around one call of shoot and answers
// shoot's exit code.
int runEditorShot(const std::string& pluginPath, const std::string& outPath, int program, unsigned dpi) {
  return atDisplayDpi(dpi, [&] { return shoot(pluginPath, outPath, program, dpi); });
}
