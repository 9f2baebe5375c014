/*
 * Ties the hold option to the selected output destination: destination 1 switches hold on, locks
 * its control and shows the information control, and any other destination unlocks hold and hides
 * that control. executeConstraints applies this rule after a devmode has updated the snapshot and
 * when an escape asks for it. The warning takes two calls: ConstraintCallBack builds the text in
 * m_wsHoldMessage, and a later OnNotify for the warning control shows it.
 */
#include "uiplugin/pagelayout/CHoldForAttendedMode.h"

#include <winuser.h>

#include <cstdlib>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kHoldDelivery = kFeatureOutputDestination;
constexpr DWORD kHoldHold = kFeatureHoldForAttendedPrinting;
constexpr DWORD kHoldDeliveryLimited = 1;
constexpr DWORD kHoldHoldOn = 1;
constexpr DWORD kHoldCaption = 6005;
constexpr WCHAR kHoldNoWorker[] = u"Config Worker is not valid";

}  // namespace

namespace {}  // namespace

// Reads the destination afresh and sets both control states in either branch, so it can be
// repeated at any time. Leaving destination 1 only unlocks hold: the option keeps the value it
// has, including one forced on earlier.
void CHoldForAttendedMode::executeConstraints() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CHoldForAttendedMode::executeConstraints", __LINE__, ERROR_INVALID_DATA, kHoldNoWorker);
    return;
  }
  const DWORD classId = static_cast<DWORD>(m_nClassID);
  DWORD delivery = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(kHoldDelivery, &delivery, nullptr));
  // An unread destination is still 0 and so takes the other branch, which leaves hold open to the
  // user.
  if (delivery == kHoldDeliveryLimited) {
    const DWORD feature = kHoldHold;
    const DWORD on = kHoldHoldOn;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(classId, &feature, &on, OptionState::Enabled, 0, 0, 1));
    // A control's look only: the worker logs a refusal.
    static_cast<void>(
        m_pConfigWorker->SetAssociatedControlState(classId, InformationControl, ControlState::ShownEnabled));
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(classId, kHoldHold, ControlState::ShownDisabled));
  } else {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(classId, InformationControl, ControlState::Invisible));
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(classId, kHoldHold, ControlState::ShownEnabled));
  }
}

// Selections go to the base class and report success even when they are refused. The
// execute-constraints code ignores both buffers, and any other code is logged and fails.
DWORD CHoldForAttendedMode::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CHoldForAttendedMode::FeatureEscape";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kHoldNoWorker);
    return ZORU_FAILURE;
  }
  if (escapeId == escape::ESCAPE_SELECT_OPTION) {
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out));
    return ZORU_SUCCESS;
  }
  if (escapeId == escape::ESCAPE_HOLD_EXECUTE_CONSTRAINTS) {
    executeConstraints();
    return ZORU_SUCCESS;
  }
  ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Sent unknown escape code %d", escapeId);
  return ZORU_FAILURE;
}

// A devmode can bring in destination 1 together with hold off, so the rule has to run again after
// the update.
DWORD CHoldForAttendedMode::OnSnapshotUpdateFromDevmode(DWORD*) {
  executeConstraints();
  return ZORU_SUCCESS;
}

DWORD CHoldForAttendedMode::OnNotify(DWORD featureId) {
  if (featureId == HoldWarningControl) {
    const std::u16string caption = LocalizedText(*this, kHoldCaption);
    // The foreground window becomes the owner; if there is none, the box opens without an owner.
    // The style names no buttons, which gives a single OK, so the result is not needed.
    MessageBoxW(GetForegroundWindow(), m_wsHoldMessage.c_str(), caption.c_str(), MB_ICONWARNING);
  } else if (featureId == InformationControl) {
    const std::u16string text = LocalizedText(*this, 5452) + u"\n\n" + LocalizedText(*this, 8464);
    const std::u16string caption = LocalizedText(*this, kHoldCaption);
    MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONINFORMATION);
  }
  return ZORU_SUCCESS;
}

// The first two data strings hold text ids in decimal: "5452" becomes 5452, and a string without
// leading digits becomes 0. The two texts are joined with a blank line between them. A call for
// another control, or with either string null, keeps the previous message.
DWORD CHoldForAttendedMode::ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2, LPCSTR) {
  if (featureId != HoldWarningControl || actionData1 == nullptr || actionData2 == nullptr) return ZORU_SUCCESS;
  m_wsHoldMessage = LocalizedText(*this, static_cast<DWORD>(std::strtoul(actionData1, nullptr, 10))) + u"\n\n" +
                    LocalizedText(*this, static_cast<DWORD>(std::strtoul(actionData2, nullptr, 10)));
  return ZORU_SUCCESS;
}
