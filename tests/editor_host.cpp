/*
 * Gives editor tests a host window holding the plug-in's real editor, plus two kinds of picture:
 * reference pictures from the plug-in's bitmap resources and screen captures of what the editor
 * shows. Both kinds go through fromBitmap, so they share one layout and can be compared pixel for
 * pixel. EditorHost makes its window and instance when constructed. open must find the editor's
 * child window before shot, screen and the mouse methods are used, since they all act on
 * editorWindow.
 */
#include "editor_host.h"

#include "gui/hue.h"

namespace {

// Reads any bitmap as 32-bit rows, top row first because of the negative height. It then clears
// each pixel's top byte, so resources and screen captures compare on colour alone.
Picture fromBitmap(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  Picture picture;
  picture.width = info.bmWidth;
  picture.height = info.bmHeight;
  picture.pixels.resize(size_t(picture.width) * picture.height);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = picture.width;
  format.bmiHeader.biHeight = -picture.height;  // top down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, picture.height, picture.pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  for (uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
  return picture;
}

}  // namespace

Picture resourcePicture(HMODULE module, int id, std::vector<int> hues) {
  // LR_CREATEDIBSECTION makes a DIB section, whose pixel memory GetObjectA reports in bmBits, so
  // the hues can shift it in place. A missing resource gives an empty picture.
  auto bitmap = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return {};
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  for (int hue : hues)
    shiftHue(static_cast<uint8_t*>(info.bmBits), info.bmWidth, info.bmHeight, info.bmWidthBytes, uint8_t(hue & 0xFF));
  Picture picture = fromBitmap(bitmap);
  DeleteObject(bitmap);
  return picture;
}

Picture capture(HWND window, int width, int height) {
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // The copy is deselected from the memory DC before fromBitmap runs, because GetDIBits needs a
  // bitmap that is not selected into any DC.
  SelectObject(memory, previous);
  Picture picture = fromBitmap(bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return picture;
}

// Wine takes the pointer position back from the X server, whose reports of
// earlier moves may still be on their way: wait until the cursor has stayed
// where it was put.
void moveCursor(POINT point) {
  SetCursorPos(point.x, point.y);
  int steady = 0;
  // Runs at most 500 rounds of a 1 ms pump. Five matching readings in a row end it; any miss
  // resets the count and puts the cursor back. It returns quietly even if the position never
  // settles.
  for (int attempt = 0; attempt < 500 && steady < 5; attempt++) {
    pump(1);
    POINT now;
    GetCursorPos(&now);
    if (now.x == point.x && now.y == point.y) {
      steady++;
    } else {
      steady = 0;
      SetCursorPos(point.x, point.y);
    }
  }
}

void holdKeys(bool control, bool shift) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // 0x80 is the bit GetKeyState reports as down; every other key keeps the state just read.
  keys[VK_CONTROL] = control ? 0x80 : 0;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
}

Picture expectedPanel(HMODULE module, std::vector<int> hues, const int frames[7], const int qSels[7], int halves) {
  return expectedPanel([module](int id, const std::vector<int>& shifts) { return resourcePicture(module, id, shifts); },
                       hues, frames, qSels, halves);
}

EditorHost::EditorHost(PluginLibrary& library, RECT frame) : library(library) {
  hostWindow = makeHostWindow(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  if (library.main) effect = library.main(RecordingHost::callback());
}

EditorHost::~EditorHost() {
  if (effect) {
    // The editor is closed before the instance, and the host window goes only after both. The last
    // pump lets the destroy messages be handled.
    close();
    closeEffect(effect);
  }
  DestroyWindow(hostWindow);
  pump(10);
}

bool EditorHost::open() {
  if (dispatch(effect, effEditOpen, 0, 0, hostWindow) != 1) return false;
  // The host window's first child is taken as the editor's window. editorWindow stays null when
  // none appears, and open then returns false.
  editorWindow = FindWindowExA(hostWindow, nullptr, nullptr, nullptr);
  pump(60);  // the first paint and a few timer ticks
  return editorWindow != nullptr;
}

void EditorHost::close() {
  dispatch(effect, effEditClose);
  pump(10);
}

Picture EditorHost::shot() {
  RECT client{};
  GetClientRect(editorWindow, &client);
  return capture(editorWindow, client.right, client.bottom);
}

POINT EditorHost::screen(int x, int y) {
  POINT point{x, y};
  ClientToScreen(editorWindow, &point);
  return point;
}

void EditorHost::leftDown(int x, int y) { SendMessageA(editorWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

void EditorHost::rightDown(int x, int y) { SendMessageA(editorWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y)); }

void EditorHost::dragTo(int x, int y) {
  moveCursor(screen(x, y));
  SendMessageA(editorWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
}

const char kColourKey[] = "Software\\Morlin\\Sonic Creatures\\R4-M";

void storeColour(DWORD value) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kColourKey, &key), ERROR_SUCCESS);
  RegSetValueExA(key, "UI Color", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}
