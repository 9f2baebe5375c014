/*
 * Ties the collate controls, the page stack picture and two message boxes to the printing
 * application and the copy count. Opening the user interface records the application and picks
 * which controls show; from then on escapes and notifications re-read the current options through
 * the worker and redraw. The application flag has to arrive by escape before the open, since the
 * open decides on it. Control states held by the worker steer later calls: a hidden collate
 * control or picture is skipped by its update. The recorded name and version are used again when a
 * box is worded.
 */
#include "uiplugin/features/CCollateFeature.h"

#include <winuser.h>

#include <initializer_list>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "uiplugin/features/CallingApplication.h"
#include "uiplugin/features/JournalNote.h"
#include "uiplugin/features/SubstitutedText.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// Counts the terminator, so a text holds at most MAX_PATH - 1 characters.
constexpr DWORD kTextChars = MAX_PATH;
constexpr DWORD kSecondOption = 2;  // back to front for the page order, on for collation
// The one option of the picture feature whose bitmap is exchanged; the user never chooses it, the
// code only rewrites its record.
constexpr DWORD kPictureOption = 1;

// Bitmaps of the resource library by (page order back to front, collated) and copies 0 to 3.
constexpr DWORD kCollatePictures[4][4] = {
    {0, 281, 286, 287},  // front to back, uncollated
    {0, 278, 282, 283},  // back to front, uncollated
    {0, 281, 284, 285},  // front to back, collated
    {0, 278, 279, 280},  // back to front, collated
};

// A text of the system code page as wide text; empty when it cannot be converted.
std::u16string WideOrEmpty(const std::string& text) {
  // The length -1 converts up to and including the terminator. A text too long for the buffer
  // makes the call return 0 and so gives an empty result, not a cut one. An empty text skips the
  // call and leaves the zeroed buffer.
  WCHAR wide[kTextChars] = {};
  if (!text.empty() && MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, kTextChars) == 0) return {};
  wide[kTextChars - 1] = 0;
  return wide;
}

}  // namespace

// The page order adds 1 to the row and collation adds 2; any value other than 2 counts as the
// first choice. Five copies, back to front (2) and collated (2) give row 3, column 3, bitmap 280.
// Two copies, front to back and collated give row 2, column 2, bitmap 284.
DWORD CCollateFeature::CollatePicture(DWORD copies, DWORD pageOrder, DWORD collate) {
  const DWORD row = (pageOrder == kSecondOption ? 1 : 0) + 2 * (collate == kSecondOption ? 1 : 0);
  // Three pages stacks are the most a picture shows, so 3 and 999 copies share the last column;
  // the cap also keeps the index inside the table.
  return kCollatePictures[row][copies < 3 ? copies : 3];
}

// Uses the name and major version recorded by OnUserOpen; before that call the name is empty and
// the version 0.
bool CCollateFeature::IsAppInCollateList(const ApplicationRule* list, size_t count) const {
  return IsApplicationListed(list, count, m_strAppName.c_str(), m_uiAppMajorVersion);
}

// The copies feature must have been opened first: its OnUserOpen sends the escape that sets
// m_bAppHandlesCopies. In the other order only the lists would decide here. An application in the
// second list alone changes no control.
DWORD CCollateFeature::OnUserOpen(DEVMODEW*) {
  const CallingApplication application = CallingApplication::Identify();
  m_strAppName = application.name;
  m_strAppVersion = application.version;
  m_uiAppMajorVersion = application.majorVersion;
  // The application is recorded before this check, so the texts can name it even when there is no
  // worker to set controls on.
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  const DWORD self = static_cast<DWORD>(m_nClassID);
  if (m_bAppHandlesCopies || IsAppInCollateList(FirstCollateApplications, FirstCollateApplicationCount)) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(
        m_pConfigWorker->SetAssociatedControlState(self, kFeatureCollateInfo, ControlState::ShownEnabled));
    // Hiding the control also switches off UpdateCollateControlState, which leaves an invisible
    // control alone; otherwise the next change of copies would show it again.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(self, kFeatureCollate, ControlState::Invisible));
    static_cast<void>(
        m_pConfigWorker->SetAssociatedControlState(self, kFeatureCollatePicture, ControlState::Invisible));
  } else if (!IsAppInCollateList(SecondCollateApplications, SecondCollateApplicationCount)) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(
        m_pConfigWorker->SetAssociatedControlState(self, kFeatureCollateWarning, ControlState::ShownEnabled));
  }
  return ZORU_SUCCESS;
}

DWORD CCollateFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD capability, void*, DEVMODEW*, void*, DWORD,
                                            DWORD* result, int* handled) {
  constexpr WCHAR kMethod[] = u"CCollateFeature::OnDeviceCapabilities";
  // Refused before the pointers are looked at, so another capability leaves result and handled as
  // the caller set them.
  if (capability != DC_COLLATE) return RefuseCapability(kMethod, capability, u"Collate");
  if (m_pConfigWorker == nullptr || result == nullptr || handled == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  // DC_COLLATE is a yes or no question, and 1 is yes.
  return AnswerCapability(1, result, handled);
}

DWORD CCollateFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  // The cases that only break keep this value, so their failure answer does not mean that the
  // request was ignored.
  DWORD status = ZORU_FAILURE;
  switch (escapeId) {
    case escape::ESCAPE_SELECT_OPTION:
      status = CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
      break;
    case escape::ESCAPE_COPIES_CHANGED:
      status = UpdateCollateControlState();
      break;
    case escape::ESCAPE_APP_HANDLES_COPIES:
      // Nothing in this class sets the flag back, so it holds for the object's lifetime.
      m_bAppHandlesCopies = true;
      break;
    case escape::ESCAPE_COLLATE_PAGE_ORDER_CHANGED:
      break;
    default:
      // Returns at once, so an unknown escape does not redraw the picture.
      return RefuseEscape(u"CCollateFeature::FeatureEscape", requestingFeatureId, escapeId);
  }
  // The picture only shows the choice; the escape's answer is the choice's.
  static_cast<void>(UpdateCollatePicture());
  return status;
}

// Does not check the worker; both callers do so first. The user value is required by the call and
// dropped.
DWORD CCollateFeature::Current(DWORD featureId, DWORD* optionId) {
  DWORD userValue = 0;
  return m_pConfigWorker->GetCurrentSelectedOption(featureId, optionId, &userValue);
}

// Enables collation from two copies on: a count of 1 disables the control, 2 enables it. A missing
// worker, a hidden control or an unreadable count is a failure and changes nothing.
DWORD CCollateFeature::UpdateCollateControlState() {
  if (m_pConfigWorker == nullptr ||
      m_pConfigWorker->GetAssociatedCurrentControlState(kFeatureCollate) == ControlState::Invisible) {
    return ZORU_FAILURE;
  }
  DWORD copies = 0;
  if (Current(kFeatureCopies, &copies) != ZORU_SUCCESS) return ZORU_FAILURE;
  DWORD owner = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetClassIDForFeature(kFeatureCollate, &owner));
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(
      owner, kFeatureCollate, copies > 1 ? ControlState::ShownEnabled : ControlState::ShownDisabled));
  return ZORU_SUCCESS;
}

// Rewrites only the bitmap of the picture's option. A hidden picture is a success without any
// work, unlike the hidden control above.
DWORD CCollateFeature::UpdateCollatePicture() {
  if (m_pConfigWorker == nullptr ||
      m_pConfigWorker->GetAssociatedCurrentControlState(kFeatureCollatePicture) == ControlState::Invisible) {
    return ZORU_SUCCESS;
  }
  DWORD copies = 0;
  DWORD pageOrder = 0;
  DWORD collate = 0;
  for (const auto& [featureId, option] :
       {std::pair{kFeatureCopies, &copies}, {kFeaturePageOrder, &pageOrder}, {kFeatureCollate, &collate}}) {
    // The first option that cannot be read ends the update, so the bitmap is never picked from a
    // half-read choice.
    if (const DWORD status = Current(featureId, option); status != ZORU_SUCCESS) return status;
  }
  _ZORU_OPTION picture{};
  // The whole record is read first because it is written back whole; starting from an empty one
  // would wipe its other fields.
  DWORD status = m_pConfigWorker->GetOptionInfo(kFeatureCollatePicture, kPictureOption, &picture);
  if (status != ZORU_SUCCESS) return status;
  picture.dwBitmapID = CollatePicture(copies, pageOrder, collate);
  status =
      m_pConfigWorker->SetOptionInfo(static_cast<DWORD>(m_nClassID), kFeatureCollatePicture, kPictureOption, &picture);
  if (status != ZORU_SUCCESS) return status;
  // Journalled only after the write succeeded, so the journal does not report a change that was
  // refused.
  NoteOptionsChanged(*m_pConfigWorker, kFeatureCollatePicture);
  return ZORU_SUCCESS;
}

// Both box methods get the same id and each reacts to its own control only, so one notification
// brings up at most one box.
DWORD CCollateFeature::OnNotify(DWORD featureId) {
  // The picture only shows the choice; the notification goes on to the texts.
  static_cast<void>(UpdateCollatePicture());
  ShowCollateInfo(featureId);
  ShowCollateWarning(featureId);
  return ZORU_SUCCESS;
}

DWORD CCollateFeature::OnSnapshotUpdateFromDevmode(DWORD*) {
  // An invisible collate control has no state to keep, which it answers as a failure.
  static_cast<void>(UpdateCollateControlState());
  // The picture's status is the answer, so a hidden picture counts as success here.
  return UpdateCollatePicture();
}

std::u16string CCollateFeature::Text(DWORD stringId) {
  WCHAR text[kTextChars] = {};
  DWORD chars = kTextChars;
  if (ReadString(stringId, text, &chars) != ZORU_SUCCESS) return {};
  text[kTextChars - 1] = 0;
  return text;
}

// The three values fill the placeholders in order, so a format naming the application once uses
// just the first. With ILLUSTRATOR and 7.0 the warning reads "ILLUSTRATOR 7.0 may print copies
// itself; set copies in ILLUSTRATOR."
std::u16string CCollateFeature::AboutApplication(DWORD formatId) {
  const std::u16string name = WideOrEmpty(m_strAppName);
  return Substituted(Text(formatId), {name, WideOrEmpty(m_strAppVersion), name});
}

void CCollateFeature::ShowCollateInfo(DWORD featureId) {
  if (featureId != kFeatureCollateInfo) return;
  const std::u16string caption = Text(CaptionInfo);
  const std::u16string text = AboutApplication(m_bAppHandlesCopies ? FormatCopiesByApplication : FormatCopiesByDriver);
  // Modal: the notification does not return until the user closes the box.
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

void CCollateFeature::ShowCollateWarning(DWORD featureId) {
  if (featureId != kFeatureCollateWarning) return;
  const std::u16string caption = Text(CaptionWarning);
  // The comparison is case-sensitive and relies on the recorded name being in capitals. DLLHOST is
  // the Windows process that hosts COM components, so its name would not tell the user which
  // application to turn to.
  const std::u16string text = m_strAppName == "DLLHOST" ? Substituted(Text(TextSetCopiesInApplication), {})
                                                        : AboutApplication(FormatMayPrintCopies);
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}
