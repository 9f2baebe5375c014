/*
 * Fills the settings store from a devmode's private block: the base class first takes a single
 * importer, and only then is that importer pointed at the block.
 */
#include "filterui/CFilterUISettingsManager.h"

#include <memory>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"

CFilterUISettingsManager::CFilterUISettingsManager() : m_pPrivateDevmodeImporter(nullptr) {}

CFilterUISettingsManager::~CFilterUISettingsManager() {
  CTarnuSettingsManager::Delete();
  m_pPrivateDevmodeImporter = nullptr;
}

void CFilterUISettingsManager::Delete() {
  // The importer belongs to the base's list, so the pointer is only cleared here, never deleted.
  CTarnuSettingsManager::Delete();
  m_pPrivateDevmodeImporter = nullptr;
}

bool CFilterUISettingsManager::Init(const _TPrivateDm* pZoruDevmode) {
  constexpr WCHAR kMethod[] = u"CFilterUISettingsManager::Init";
  if (pZoruDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pZoruDevmode is invalid");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // Clearing first lets one manager be initialized again without keeping the earlier importer.
    Delete();
    auto importer = std::make_unique<CZoruPrivateDevmodeSettingsImporter>();
    const TSettingsImporterList importers = {importer.get()};
    if (!CTarnuSettingsManager::Init(this, &importers, nullptr)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Init Failed");
      return false;
    }
    // The importer list owns it from here.
    m_pPrivateDevmodeImporter = importer.release();
    // On failure the importer stays in the list; the next Delete or the destructor drops it.
    if (!m_pPrivateDevmodeImporter->InitFromPrivateDm(pZoruDevmode)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Init[Zoru private DEVMODE] Failed");
      return false;
    }
    return true;
  });
}
