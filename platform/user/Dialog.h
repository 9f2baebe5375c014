// What the dialog manager keeps for each dialog window, and the creation of a dialog from a
// parsed template (shared by the modeless and the modal functions).
#pragma once

#include <windows.h>
#include <winuser.h>

#include <optional>
#include <string>

#include "DialogTemplate.h"
#include "Window.h"

namespace user {

class DialogState : public ControlState {
 public:
  HFONT font = nullptr;
  bool ownsFont = false;
  // Dialog base units: the average character width and height of the dialog's font.
  int baseX = 8;
  int baseY = 16;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND savedFocus = nullptr;
  WORD defaultId = IDOK;
  // The template's resource id, 0 when made from memory.
  WORD templateId = 0;
};

// The dialog state of a window, or null when it is not a dialog.
DialogState* DialogStateOf(HWND window);
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent, DLGPROC procedure,
                              LPARAM initParam, bool modal, WORD templateId);
// The template of a dialog resource of a module (by name, with its resource id, 0 for a name), or
// of a template in memory (name null).
std::optional<DialogTemplate> ReadDialogTemplate(HINSTANCE instance, LPCWSTR name, LPCDLGTEMPLATEW inMemory,
                                                 WORD* templateId);
// Gives a control of a dialog the focus as the dialog manager does: an edit's text is selected.
void FocusDialogControl(HWND control);

}  // namespace user
