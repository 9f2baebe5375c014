#include "uiplugin/settings/CZoruSettingsManager.h"

#include "common/diagnostics/ZLog.h"

CZoruSettingsManager::CZoruSettingsManager() = default;

CZoruSettingsManager::~CZoruSettingsManager() { Delete(); }

bool CZoruSettingsManager::Init(HANDLE hPrinter) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) {
    ZLogMessage(LogLevel::Error, u"CZoruSettingsManager::Init", __LINE__, u"hPrinter Invalid");
    return false;
  }
  try {
    Delete();
    m_hPrinter = hPrinter;
    m_pPrivateDevmodeImporter = std::make_unique<CZoruPrivateDevmodeSettingsImporter>();
    m_pPrivateDevmodeExporter = std::make_unique<CZoruPrivateDevmodeSettingsExporter>();
    if (!CTarnuSettingsManager::Init(this, nullptr, nullptr)) {
      ZLogMessage(LogLevel::Error, u"CZoruSettingsManager::Init", __LINE__, u"Init Failed");
      return false;
    }
    return true;
  } catch (...) {
    ZLogMessage(LogLevel::Exception, u"CZoruSettingsManager::Init", __LINE__, u"General Exception caught");
    return false;
  }
}

void CZoruSettingsManager::Delete() {
  CTarnuSettingsManager::Delete();
  m_pPrivateDevmodeExporter.reset();
  m_pPrivateDevmodeImporter.reset();
  m_hPrinter = nullptr;
}
