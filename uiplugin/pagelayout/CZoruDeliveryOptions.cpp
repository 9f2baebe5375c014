/*
 * Decides whether the current page is too long for delivery 1 and shows or hides the warning
 * control accordingly. Escapes bring the page size, orientation and rotation into fields that stay
 * until the next escape, and each accepted escape then works out the warning again. A delivery
 * change by the user does the same before the hold-for-attended feature is told to run its
 * constraints. A click on the warning opens a message box whose text follows the delivery selected
 * at that moment.
 */
#include "uiplugin/pagelayout/CZoruDeliveryOptions.h"

#include <winuser.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/FeatureUnavailableTexts.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kDeliveryDelivery = kFeatureOutputDestination;
constexpr DWORD kDeliveryHoldForAttended = kFeatureHoldForAttendedPrinting;
constexpr DWORD kDeliveryDeliveryLimited = 1;
// The warning starts this much before the limit: with a limit of 1000000, a length of 999970 shows
// it and 999969 does not.
constexpr LONG kDeliveryLimitMargin = 30;
constexpr int kDeliveryProductTypeAlwaysPortrait = 3;
constexpr DWORD kDeliveryLandscape = 2;
constexpr WCHAR kDeliveryNoWorker[] = u"m_pConfigWorker is invalid";

}  // namespace

CZoruDeliveryOptions::CZoruDeliveryOptions()
    : m_nWidth(0), m_nHeight(0), m_nRotationCode(0), m_nOrientation(0), m_nProductType(0) {}

DWORD CZoruDeliveryOptions::OnUserOpen(DEVMODEW*) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruDeliveryOptions::OnUserOpen", __LINE__, ERROR_INVALID_DATA, kDeliveryNoWorker);
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}

void CZoruDeliveryOptions::UpdateDeliveryWarning() {
  if (m_pConfigWorker == nullptr) return;
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  LONG limit = 0;
  std::vector<std::string> values;
  const int keys[] = {27, 28};
  // Both values must come back, though only the second, that of key 28, is used. Otherwise the
  // limit stays 0, which keeps the warning hidden.
  if (productData != nullptr && productData->GetAttributesFromProductData(values, keys, 2) == ZORU_SUCCESS &&
      values.size() == 2) {
    limit = std::atol(values[1].c_str());
  }
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (productData != nullptr) static_cast<void>(productData->GetProductType(&m_nProductType));
  // Product type 3 counts as portrait whatever orientation is selected.
  const bool landscape = m_nOrientation == kDeliveryLandscape && m_nProductType != kDeliveryProductTypeAlwaysPortrait;
  const bool turned = m_nRotationCode == layout::Rotation90 || m_nRotationCode == layout::Rotation270;
  // Landscape and a quarter turn each exchange the sides, and together they cancel out. A
  // landscape page of 999970 x 10 is measured by its width, but turned by 90 degrees as well it is
  // measured by its height, 10.
  const LONG length = landscape != turned ? m_nWidth : m_nHeight;
  DWORD delivery = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(kDeliveryDelivery, &delivery, nullptr));
  // The limit less the margin must be above 0; without that test an unread limit of 0 would give
  // -30 and every page would count as too long.
  const bool tooLong = delivery == kDeliveryDeliveryLimited && limit - kDeliveryLimitMargin > 0 &&
                       length >= limit - kDeliveryLimitMargin;
  // A control's look only: the worker logs a refusal.
  static_cast<void>(
      m_pConfigWorker->SetAssociatedControlState(static_cast<DWORD>(m_nClassID), DeliveryWarningControl,
                                                 tooLong ? ControlState::ShownEnabled : ControlState::Invisible));
}

DWORD CZoruDeliveryOptions::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruDeliveryOptions::OnNotifyFeatureChanged", __LINE__, ERROR_INVALID_DATA, kDeliveryNoWorker);
    return ZORU_FAILURE;
  }
  // Changes with other bits are accepted without any work.
  if (featureId == kDeliveryDelivery && changeBits == layout::ChangedByUser) {
    UpdateDeliveryWarning();
    escape::Notify<escape::ESCAPE_HOLD_EXECUTE_CONSTRAINTS>(m_pConfigWorker, kDeliveryDelivery,
                                                            kDeliveryHoldForAttended, nullptr, nullptr);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruDeliveryOptions::OnNotify(DWORD featureId) {
  if (featureId != DeliveryWarningControl || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  DWORD delivery = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(kDeliveryDelivery, &delivery, nullptr));
  // Delivery 1 has a text of its own and deliveries 3 and 6 share one.
  const DWORD textId = delivery == kDeliveryDeliveryLimited ? 8445 : (delivery == 3 || delivery == 6) ? 8583 : 0;
  const std::u16string text = textId != 0 ? LocalizedText(*this, textId) : std::u16string();
  const std::u16string caption = LocalizedText(*this, 8446);
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONWARNING);
  return ZORU_SUCCESS;
}

DWORD CZoruDeliveryOptions::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CZoruDeliveryOptions::FeatureEscape";
  // Checked ahead of the switch because the cases below read through this pointer.
  if (in == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pvInputEscapeData is invalid");
    return ZORU_FAILURE;
  }
  switch (escapeId) {
    // The base class makes the selection; the warning is then worked out from the delivery that
    // results.
    case escape::ESCAPE_SELECT_OPTION:
      // A refused selection is logged by the worker and leaves the one before.
      static_cast<void>(CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out));
      break;
    case escape::ESCAPE_AUTO_ROTATE_STATE:
      if (m_pConfigWorker != nullptr) {
        DWORD value = 0;
        // The value is copied only after a successful read, so a failed one leaves the field as
        // the last escape set it.
        if (m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureOrientation, &value, nullptr) == ZORU_SUCCESS) {
          m_nOrientation = value;
        }
        if (m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureRotation, &value, nullptr) == ZORU_SUCCESS) {
          m_nRotationCode = value;
        }
      }
      // This must follow the read of the selected rotation, which it overrides: any nonzero turn
      // counts as 90 degrees. A later escape with 0 brings the selected rotation back.
      if (escape::InOf<escape::ESCAPE_AUTO_ROTATE_STATE>(in)->m_nRotate != 0) m_nRotationCode = layout::Rotation90;
      break;
    case escape::ESCAPE_REPORT_PDO_SIZE:
      m_nWidth = escape::InOf<escape::ESCAPE_REPORT_PDO_SIZE>(in)->width;
      m_nHeight = escape::InOf<escape::ESCAPE_REPORT_PDO_SIZE>(in)->length;
      break;
    default:
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"FeatureEscape called with unknown Escape mode: %d", escapeId);
      // Leaves before the update below, so an unknown escape does not touch the control.
      return ZORU_FAILURE;
  }
  UpdateDeliveryWarning();
  return ZORU_SUCCESS;
}

DWORD CZoruDeliveryOptions::GetCustomConflictList(DWORD, ZoruConflictList*, DWORD* dialogId, LPWSTR containerName) {
  return FillFeatureUnavailableTexts(*this, 1, 8585, dialogId, containerName);
}
