/*
 * Turns a click into one escape sent through the config worker and returns that call's status
 * unchanged.
 */
#include "uiplugin/services/CZoruQxLogo.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruQxLogo::OnControlClicked(DWORD) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  return escape::Send<escape::ESCAPE_LOGO_CLICKED>(m_pConfigWorker, FeatureLogo, FeatureLogoTarget, nullptr, nullptr);
}
