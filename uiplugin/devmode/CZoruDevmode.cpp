#include "uiplugin/devmode/CZoruDevmode.h"

#include "common/devmode/CZoruPrintOemCommon.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"

HRESULT CZoruDevmode::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  if (pOemDMParam == nullptr) {
    Refuse(u"CZoruDevmode::DevMode", __LINE__, ERROR_INVALID_DATA, u"oemDMParam is invalid");
    return E_FAIL;
  }
  CZoruPrintOemCommon common;
  if (FAILED(common.DevMode(dwMode, pOemDMParam))) {
    ZLogMessage(LogLevel::Error, u"CZoruDevmode::DevMode", __LINE__, u"zoruPrintOemCommon.DevMode failed");
    return E_FAIL;
  }
  HRESULT result = S_OK;
  if (dwMode == OEMDM_DEFAULT && pOemDMParam->pOEMDMOut != nullptr) {
    if (common.DWReportDefaultDevmode(pOemDMParam) == ZORU_FAILURE) {
      result = E_FAIL;
    } else {
      static_cast<_TPrivateDm*>(pOemDMParam->pOEMDMOut)->tGuid = PRIVATEDM_GUID;
    }
  }
  if (pOemDMParam->pPublicDMOut != nullptr) m_PubDM = pOemDMParam->pPublicDMOut;
  return result;
}
