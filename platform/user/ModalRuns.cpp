// Modal dialogs and message boxes without a message loop: the dialog is made, the owner disabled,
// and the handler a test expected for it runs in place of the person at the screen; a message box
// takes the answer of the next message box handler expected.
#include <winuser.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "Dialog.h"
#include "MessageBoxAnswers.h"
#include "standin/ModalDialogs.h"

namespace {

// Keeps one script per process of what a test expects, and plays it when the code under test opens
// a modal dialog or message box. RunModal creates the dialog, takes the first matching
// expectation, runs its handler in place of a message loop and records the run; AnswerMessageBox
// takes the front of a separate queue. Whatever departs from the script is added to the faults,
// which a test reads back. ScriptLock guards the message box queue and the faults, and must not be
// held when a handler or AddFault is called, because the mutex is not recursive.
struct Expectation {
  WORD templateId;
  std::u16string title;
  standin::DialogHandler handler;
};

struct ModalScript {
  std::vector<Expectation> expectations;
  std::deque<standin::MessageBoxHandler> messageBoxes;
  std::vector<standin::ModalRun> runs;
  std::vector<std::u16string> faults;
  standin::UnexpectedDialogs unexpected = standin::UnexpectedDialogs::CloseWithCancel;
};

// The script's lock: message boxes may be shown from any thread; dialogs run on their test's.
std::mutex& ScriptLock() {
  static std::mutex lock;
  return lock;
}

ModalScript& Script() {
  static ModalScript script;
  return script;
}

// Takes the lock itself, so a caller that already holds it, such as AnswerMessageBox, has to
// append to the faults directly.
void AddFault(const std::u16string& fault) {
  std::lock_guard<std::mutex> guard(ScriptLock());
  Script().faults.push_back(fault);
}

// The button a box's Cancel would press: Cancel itself, else the one way out it offers.
int CancelAnswer(UINT style) {
  // The mask drops icon and default-button flags: MB_YESNO | MB_ICONWARNING is 0x34, which leaves
  // 4, MB_YESNO. The types that do have a Cancel button fall to the default.
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDCANCEL;
  }
}

// Names a dialog in a fault: the quoted title, followed by the template id when there is one, as
// in "Confirm" (template 120).
std::u16string Describe(const standin::ModalDialog& dialog) {
  std::u16string text = u"\"" + dialog.title + u"\"";
  if (dialog.templateId != 0) {
    // The digits are plain ASCII, so copying them one by one into UTF-16 units is a correct
    // conversion.
    const std::string digits = std::to_string(dialog.templateId);
    text += u" (template " + std::u16string(digits.begin(), digits.end()) + u")";
  }
  return text;
}

// Finds the oldest expectation that fits and removes it, so each one serves a single dialog and
// two for the same title are used in the order they were added. An expectation with a template id
// is compared by id alone, one without by title alone.
bool TakeHandler(const standin::ModalDialog& dialog, standin::DialogHandler* handler) {
  auto& expectations = Script().expectations;
  auto match = std::find_if(expectations.begin(), expectations.end(), [&](const Expectation& expected) {
    return expected.templateId != 0 ? expected.templateId == dialog.templateId : expected.title == dialog.title;
  });
  if (match == expectations.end()) return false;
  *handler = std::move(match->handler);
  expectations.erase(match);
  return true;
}

// Closes a dialog that its script left open, as Esc would; ends it when it ignores that too.
void CloseWithCancel(HWND dialog) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  // The command may have ended or even destroyed the dialog, so its state is looked up again
  // afterwards and may be null.
  user::DialogState* state = user::DialogStateOf(dialog);
  if (state != nullptr && !state->ended) EndDialog(dialog, IDCANCEL);
}

// Runs one dialog from creation to destruction on the caller's stack and returns its result, or -1
// if it could not be created. A handler may open further dialogs, which come back through here
// before the outer call goes on.
INT_PTR RunModal(HINSTANCE instance, const user::DialogTemplate& dialogTemplate, WORD templateId, HWND parent,
                 DLGPROC procedure, LPARAM initParam) {
  // The parent may be a child control; it is the top-level window around it that has to be
  // disabled.
  HWND owner = parent != nullptr ? GetAncestor(parent, GA_ROOT) : nullptr;
  // Only an owner that was enabled is disabled and later enabled again, so a run under an already
  // disabled owner leaves it disabled.
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  // Done before creation, so the dialog procedure already finds its owner disabled during
  // WM_INITDIALOG.
  if (disableOwner) EnableWindow(owner, FALSE);
  HWND window =
      user::CreateDialogFromTemplate(instance, dialogTemplate, parent, procedure, initParam, true, templateId);
  if (window == nullptr) {
    if (disableOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  const standin::ModalDialog dialog{window, templateId, dialogTemplate.title};
  standin::ModalRun run{templateId, dialogTemplate.title, IDCANCEL, false, false};
  standin::DialogHandler handler;
  // The expectation is used up even if the dialog ended itself while starting, so it does not stay
  // pending.
  run.expected = TakeHandler(dialog, &handler);
  // A dialog that called EndDialog in WM_INITDIALOG is never shown.
  if (!user::DialogStateOf(window)->ended) ShowWindow(window, SW_SHOWNORMAL);
  if (run.expected) {
    if (!user::DialogStateOf(window)->ended) handler(dialog);
    // The handler may have destroyed the window, after which there is no state to read; that
    // counts as ended, like a call to EndDialog.
    if (IsWindow(window) && !user::DialogStateOf(window)->ended) {
      AddFault(u"dialog " + Describe(dialog) + u" was left open by its handler");
      CloseWithCancel(window);
    } else {
      run.ended = true;
    }
  } else {
    AddFault(u"unexpected dialog " + Describe(dialog));
    if (Script().unexpected == standin::UnexpectedDialogs::Fail) {
      EndDialog(window, -1);
    } else if (!user::DialogStateOf(window)->ended) {
      CloseWithCancel(window);
    }
  }
  user::DialogState* state = user::DialogStateOf(window);
  // If the window is gone, its result went with it, and IDCANCEL stands in.
  run.result = state != nullptr ? state->result : IDCANCEL;
  // The owner is enabled before the dialog is destroyed, since Windows does not activate a
  // disabled window and the activation could otherwise go elsewhere.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (IsWindow(window)) DestroyWindow(window);
  if (owner != nullptr && IsWindow(owner)) SetActiveWindow(owner);
  // Recorded at the end of the run, so an inner dialog comes before the outer one that opened it.
  Script().runs.push_back(run);
  return run.result;
}

}  // namespace

namespace standin {

namespace user {

// Fills in the box's answer and whether it was expected. An unexpected box gets 0, the failure
// result of MessageBox, or what its Cancel would give, depending on the script's setting.
void AnswerMessageBox(ShownMessageBox& box) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> guard(ScriptLock());
    ModalScript& script = Script();
    if (script.messageBoxes.empty()) {
      box.expected = false;
      box.answer = script.unexpected == UnexpectedDialogs::Fail ? 0 : CancelAnswer(box.style);
      script.faults.push_back(u"unexpected message box \"" + box.caption + u"\": " + box.text);
      return;
    }
    // Moved out and popped under the lock, so that two threads showing boxes cannot take the same
    // handler.
    handler = std::move(script.messageBoxes.front());
    script.messageBoxes.pop_front();
  }
  // The handler runs unlocked: it may expect the boxes that follow.
  box.answer = handler ? handler(box) : IDOK;
  box.expected = true;
}

}  // namespace user

void ExpectMessageBox(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> guard(ScriptLock());
  Script().messageBoxes.push_back(std::move(handler));
}

// Wraps the fixed answer in a handler and leaves the locking to the other overload; taking the
// lock here as well would deadlock.
void ExpectMessageBox(int answer) {
  ExpectMessageBox([answer](const ShownMessageBox&) { return answer; });
}

void ExpectDialog(WORD templateId, DialogHandler handler) {
  Script().expectations.push_back({templateId, u"", std::move(handler)});
}

void ExpectDialog(const std::u16string& title, DialogHandler handler) {
  // Id 0 marks an expectation that is matched by title.
  Script().expectations.push_back({0, title, std::move(handler)});
}

void SetUnexpectedDialogs(UnexpectedDialogs answer) { Script().unexpected = answer; }

std::vector<ModalRun> ModalRuns() { return Script().runs; }

std::vector<std::u16string> ModalFaults() {
  std::lock_guard<std::mutex> guard(ScriptLock());
  return Script().faults;
}

// Counts what was expected but has not been shown yet, dialogs and message boxes together; 0 means
// the script was played to its end.
size_t PendingDialogs() {
  std::lock_guard<std::mutex> guard(ScriptLock());
  return Script().expectations.size() + Script().messageBoxes.size();
}

void ClearModalDialogs() {
  std::lock_guard<std::mutex> guard(ScriptLock());
  // Cleared in place: a fresh script would allocate, and this runs in destructors, out of memory too.
  ModalScript& script = Script();
  script.expectations.clear();
  script.messageBoxes.clear();
  script.runs.clear();
  script.faults.clear();
  script.unexpected = UnexpectedDialogs::CloseWithCancel;
}

}  // namespace standin

extern "C" {

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  WORD templateId = 0;
  auto parsed = user::ReadDialogTemplate(hInstance, lpTemplateName, nullptr, &templateId);
  // A template that cannot be read gives -1 before the owner is touched or an expectation used up.
  return parsed ? RunModal(hInstance, *parsed, templateId, hWndParent, lpDialogFunc, dwInitParam) : -1;
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  if (hDialogTemplate == nullptr) return -1;
  WORD templateId = 0;
  auto parsed = user::ReadDialogTemplate(hInstance, nullptr, hDialogTemplate, &templateId);
  // A template passed in memory runs with id 0, so only an expectation by title can match it.
  return parsed ? RunModal(hInstance, *parsed, 0, hWndParent, lpDialogFunc, dwInitParam) : -1;
}

}  // extern "C"
