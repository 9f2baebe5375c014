#include "uiplugin/services/CZoruQxLogo.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruQxLogo::OnControlClicked(DWORD) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  return m_pConfigWorker->FeatureEscape(FeatureLogo, FeatureLogoTarget, EscapeLogoClicked, nullptr, nullptr);
}
