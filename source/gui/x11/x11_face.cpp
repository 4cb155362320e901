// Interim: the X11 face is being written; until then the editor does not open on Linux.
#include <new>

#include "../gui.h"

namespace {
class NoWindowFace : public GuiFace {
 public:
  unsigned dpiNow() override { return 96; }
  unsigned dpiOf(void*) override { return 96; }
  bool openWindow(void*, int32_t, int32_t) override { return false; }
  void closeWindow() override {}
  void releaseMouse() override {}
  void resizeWindow(int32_t, int32_t) override {}
  void show(const Region&) override {}
  void repaintFrame() override {}
  void repaintAll() override {}
  void setHandCursor(bool) override {}
  bool pointerOnScreen(int32_t&, int32_t&) override { return false; }
  void showPopup(int32_t, int32_t, int32_t, int32_t, const Image&, int) override {}
  void closePopup() override {}
  bool dialogShown() override { return false; }
  void openDialog(const Image&, int32_t, int32_t, int32_t) override {}
  void closeDialog() override {}
};
}  // namespace

GuiFace* makeGuiFace(Gui&) { return new (std::nothrow) NoWindowFace; }
