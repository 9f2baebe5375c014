// Test control of modal dialogs and message boxes, which cannot wait for a person here. Not a
// platform API. DialogBoxParamW and DialogBoxIndirectParamW create the dialog, then call the first
// handler expected for it (by template id or by title); the handler drives the dialog, and the run
// ends with what EndDialog was given. MessageBoxW takes the first message box handler expected, in
// the order expected, and returns its answer. A dialog or box nobody expected, or a dialog handler
// that returns without EndDialog, is recorded as a fault: the dialog is closed as Esc would close
// it (IDCANCEL) and the box answered as its Cancel button would (a box without one: OK alone, No
// of Yes and No, Abort of Abort, Retry and Ignore); a test may ask that an unexpected dialog or box
// fail instead (the run answers -1, the box 0, at once). The test programs fail a test that left a
// fault or an expectation not met.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <functional>
#include <string>
#include <vector>

#include "standin/Screen.h"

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

// Decides the answer of a message box from what it shows.
using MessageBoxHandler = std::function<int(const ShownMessageBox& box)>;
void ExpectMessageBox(MessageBoxHandler handler);
void ExpectMessageBox(int answer);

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
// Expectations of dialogs and message boxes not yet met.
size_t PendingDialogs();
// Forgets expectations, runs and faults, and answers unexpected dialogs and boxes as Cancel again.
void ClearModalDialogs();

}  // namespace standin
