// The colour dialog: the library's dialog template, with the trackbar of the
// common controls and the picture drawn for the editor's scale.
#include "win32_face.h"
// commctrl.h needs windows.h (through win32_face.h) before it.
#include <commctrl.h>

#include "../../../resources/resource_ids.h"
#include "../../win32/module_instance.h"
#include "present.h"

bool Win32Face::dialogShown() { return dlgWnd && IsWindowVisible(dlgWnd); }

void Win32Face::openDialog(const Image& picture, int32_t lowest, int32_t highest, int32_t hue) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};  // the trackbar class
  InitCommonControlsEx(&controls);
  dlgWnd = CreateDialogParamA(moduleInstance, MAKEINTRESOURCEA(IDD_CONFIGURATION), nullptr, dlgProc, 0);
  if (!dlgWnd) return;
  SetWindowLongPtrA(dlgWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The dialog's own copy: it may outlive the editor's bitmaps, which close frees.
  dialogPicture = bitmapOf(picture);
  SendDlgItemMessageA(dlgWnd, IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(dialogPicture));
  SendDlgItemMessageA(dlgWnd, IDC_HUE_SLIDER, TBM_SETRANGE, FALSE, MAKELPARAM(lowest, highest));
  SendDlgItemMessageA(dlgWnd, IDC_HUE_SLIDER, TBM_SETPOS, TRUE, hue);
}

void Win32Face::closeDialog() {
  DestroyWindow(dlgWnd);
  dlgWnd = nullptr;
}

INT_PTR CALLBACK Win32Face::dlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* face = reinterpret_cast<Win32Face*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  if (!face) return FALSE;  // still being created
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) != IDC_CLOSE) return FALSE;
      [[fallthrough]];
    case WM_CLOSE:
      face->closeDialog();
      face->gui.storeDlgConf();
      return TRUE;
    case WM_VSCROLL:
      face->gui.setHueVal(int32_t(SendMessageA(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0)));
      return FALSE;
    case WM_NCDESTROY:  // the picture's control has gone before its dialog
      face->forgetWindow(dialog);
      if (face->dialogPicture) DeleteObject(face->dialogPicture);
      face->dialogPicture = nullptr;
      return FALSE;
  }
  return FALSE;
}
