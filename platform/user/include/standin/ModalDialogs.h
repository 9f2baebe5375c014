// Test control of modal dialogs, which cannot wait for a person here. Not a platform API.
// DialogBoxParamW and DialogBoxIndirectParamW create the dialog, then call the first handler
// expected for it (by template id or by title); the handler drives the dialog, and the run ends
// with what EndDialog was given. A dialog nobody expected, or a handler that returns without
// EndDialog, is recorded as a fault and closed as Esc would close it (IDCANCEL); a test may ask
// that an unexpected dialog fail instead (the run answers -1 at once).
#pragma once

#include <windows.h>
#include <winuser.h>

#include <functional>
#include <string>
#include <vector>

namespace standin {

struct ModalDialog {
  HWND window;
  // The template's resource id; 0 when it came from memory.
  WORD templateId;
  std::u16string title;
};
using DialogHandler = std::function<void(const ModalDialog& dialog)>;

void ExpectDialog(WORD templateId, DialogHandler handler);
void ExpectDialog(const std::u16string& title, DialogHandler handler);

enum class UnexpectedDialogs { CloseWithCancel, Fail };
void SetUnexpectedDialogs(UnexpectedDialogs answer);

struct ModalRun {
  WORD templateId;
  std::u16string title;
  INT_PTR result;
  bool expected;
  // EndDialog ended it (not the stand-in after the handler returned).
  bool ended;
};
std::vector<ModalRun> ModalRuns();
// What went against the script, one line each.
std::vector<std::u16string> ModalFaults();
// Expectations not yet met.
size_t PendingDialogs();
// Forgets expectations, runs and faults, and answers unexpected dialogs by closing them again.
void ClearModalDialogs();

}  // namespace standin
