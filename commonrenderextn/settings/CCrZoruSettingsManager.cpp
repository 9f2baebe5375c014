/*
 * Carries one PDEV's settings from its private devmode block to the private record or to GDIINFO.
 * Init must succeed first: it loads the block through the importer into the manager and only then
 * creates the two exporters. Each export call binds its exporter to this manager, hands it the
 * target and refreshes the values. A null exporter therefore means that no Init has succeeded, and
 * the exports refuse. Exceptions end as a logged false through CaughtAs.
 */
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"

#include <algorithm>
#include <memory>

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/settings/CCrPdevSettingsExporter.h"
#include "commonrenderextn/settings/CTarnuGdiInfoSettingsExporter.h"

namespace {

void LogError(LPCWSTR where, ULONG line, LPCWSTR text) { ZLogMessage(LogLevel::Error, where, line, text); }

}  // namespace

CCrZoruSettingsManager::CCrZoruSettingsManager()
    : m_pZoruPrivateDevmodeSettingsImporter(nullptr), m_hPrinter(nullptr) {}

// The qualified name states which Delete runs, since a virtual call in a destructor doesn't reach
// a derived class.
CCrZoruSettingsManager::~CCrZoruSettingsManager() { CCrZoruSettingsManager::Delete(); }

bool CCrZoruSettingsManager::Init(PDEVOBJ pdevobj) {
  static constexpr LPCWSTR where = u"CCrZoruSettingsManager::Init";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // Clearing first makes Init repeatable and ensures that a failed call leaves no exporters from
    // an earlier one.
    Delete();
    if (!pdevobj) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptDevObj is NULL or Invalid");
      return false;
    }
    m_hPrinter = pdevobj->hPrinter;
    auto importer = std::make_unique<CZoruPrivateDevmodeSettingsImporter>();
    // The unique_ptr still owns the importer while the base initialises, so it is freed here if
    // the base never takes it.
    const TSettingsImporterList importers = {importer.get()};
    const bool initialised = CTarnuSettingsManager::Init(this, &importers, nullptr);
    // The importer list owns the importer once the base took it.
    if (std::find(m_lstImporters.begin(), m_lstImporters.end(), importer.get()) != m_lstImporters.end()) {
      // Released even when the base reports failure: once the importer is in the list, keeping it
      // here too would delete it twice.
      m_pZoruPrivateDevmodeSettingsImporter = importer.release();
    }
    if (!initialised) {
      LogError(where, __LINE__, u"Init failed");
      return false;
    }
    // The block must be accepted before RefreshAll reads from it; a null block or a wrong checksum
    // ends Init here.
    if (!m_pZoruPrivateDevmodeSettingsImporter->InitFromPrivateDm(static_cast<const _TPrivateDm*>(pdevobj->pOEMDM))) {
      LogError(where, __LINE__, u"m_pZoruPrivateDevmodeSettingsImporter->Init failed");
      return false;
    }
    if (!m_pZoruPrivateDevmodeSettingsImporter->RefreshAll()) {
      LogError(where, __LINE__, u"m_pZoruPrivateDevmodeSettingsImporter->RefreshAll failed");
      return false;
    }
    m_pGdiInfoExporter = std::make_unique<CTarnuGdiInfoSettingsExporter>();
    m_pCrPdevExporter = std::make_unique<CCrPdevSettingsExporter>();
    return true;
  });
}

bool CCrZoruSettingsManager::ExportToGdiInfo(GDIINFO* pGdiInfo) {
  return ExportGdiInfo(pGdiInfo, true, u"CCrZoruSettingsManager::ExportToGdiInfo");
}

bool CCrZoruSettingsManager::ExportColorCountToGdiInfo(GDIINFO* pGdiInfo) {
  return ExportGdiInfo(pGdiInfo, false, u"CCrZoruSettingsManager::ExportColorCountToGdiInfo");
}

bool CCrZoruSettingsManager::ExportGdiInfo(GDIINFO* pGdiInfo, bool geometry, LPCWSTR where) {
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!pGdiInfo || !m_pGdiInfoExporter) {
      LogError(where, __LINE__, u"ptGdiInfo or m_pGdiInfoExporter is Invalid");
      return false;
    }
    if (!m_pGdiInfoExporter->Init(this)) {
      LogError(where, __LINE__, u"m_pGdiInfoExporter->Init(this)");
      return false;
    }
    if (!m_pGdiInfoExporter->InitWithGdiInfo(pGdiInfo)) {
      LogError(where, __LINE__, u"m_pGdiInfoExporter->Init(ptGdiInfo)");
      return false;
    }
    // With geometry false the work ends after InitWithGdiInfo, so the geometry refresh is never
    // run.
    if (geometry && !m_pGdiInfoExporter->RefreshAll()) {
      LogError(where, __LINE__, u"m_pGdiInfoExporter->RefreshAll failed");
      return false;
    }
    return true;
  });
}

bool CCrZoruSettingsManager::ExportPdevInfo(struct _TOemPdev* poempdev) {
  static constexpr LPCWSTR where = u"CCrZoruSettingsManager::ExportPdevInfo";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!poempdev || !m_pCrPdevExporter) {
      LogError(where, __LINE__, u"poempdev or m_pCrPdevExporter is Invalid");
      return false;
    }
    if (!m_pCrPdevExporter->Init(this)) {
      LogError(where, __LINE__, u"m_pCrPdevExporter->Init(this) failed");
      return false;
    }
    // Has to follow Init: the base exporter's Init forgets any earlier record, and its
    // InitWithPdev refuses a record while no manager is set.
    if (!m_pCrPdevExporter->InitWithPrinter(poempdev, m_hPrinter)) {
      LogError(where, __LINE__, u"m_pCrPdevExporter->Init(poempdev) failed");
      return false;
    }
    if (!m_pCrPdevExporter->RefreshAll()) {
      LogError(where, __LINE__, u"m_pCrPdevExporter->RefreshAll failed");
      return false;
    }
    return true;
  });
}

void CCrZoruSettingsManager::Delete() {
  CTarnuSettingsManager::Delete();
  m_pCrPdevExporter.reset();
  m_pGdiInfoExporter.reset();
  // Cleared without a delete, because the importer list owns the object. The printer handle below
  // is likewise the caller's to close.
  m_pZoruPrivateDevmodeSettingsImporter = nullptr;
  m_hPrinter = nullptr;
}
