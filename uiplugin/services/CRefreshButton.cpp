#include "uiplugin/services/CRefreshButton.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CRefreshButton::OnNotify(DWORD) {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
  wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
  wrapper.ClearMediaState();
  const struct {
    DWORD classId;
    DWORD escapeId;
  } requests[] = {{LoadedRollClass, escape::ESCAPE_REFRESH_LOADED_ROLL_INFO},
                  {AutoRotateClass, escape::ESCAPE_FORGET_LOADED_ROLLS},
                  {AutoRotateClass, escape::ESCAPE_READ_LOADED_ROLLS}};
  for (const auto& request : requests) {
    if (IZoruFeature* object = m_pConfigWorker->FeatureClassObject(request.classId)) {
      // The receiver acts on it; its answer is its own affair.
      static_cast<void>(object->FeatureEscape(0, request.escapeId, nullptr, nullptr));
    }
  }
  // The alert is a hint: a failure leaves it as it was.
  static_cast<void>(m_pConfigWorker->UpdatePaperSourceAlert());
  m_pConfigWorker->UpdateMediaTypeAlert();
  return ZORU_SUCCESS;
}
