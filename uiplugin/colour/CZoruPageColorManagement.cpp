#include "uiplugin/colour/CZoruPageColorManagement.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruPageColorManagement::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruPageColorManagement::OnNotify", __LINE__, u"Config Worker is not yet set");
    return ZORU_FAILURE;
  }
  DWORD option = 0;
  return m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr);
}

DWORD CZoruPageColorManagement::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION) {
    return RefuseEscape(u"CZoruPageColorManagement::FeatureEscape", requestingFeatureId, escapeId);
  }
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) return ZORU_FAILURE;
  const DWORD target = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  const DWORD option = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  DWORD owner = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (m_pConfigWorker->GetSnapShot() != nullptr)
    static_cast<void>(m_pConfigWorker->GetClassIDForFeature(target, &owner));
  DWORD stateA = 0;
  DWORD stateB = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(FeatureStateA, &stateA, nullptr));
  const DWORD readB = m_pConfigWorker->GetCurrentSelectedOption(FeatureStateB, &stateB, nullptr);
  if ((stateA == 1 && stateB == 1) || (stateB == 2 && target != FeaturePageColorManagement)) {
    return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(owner, &target, &option);
  }
  // A refused selection is a failure to the sender, also when the states could be read.
  return readB != ZORU_SUCCESS ? readB : ZORU_FAILURE;
}
