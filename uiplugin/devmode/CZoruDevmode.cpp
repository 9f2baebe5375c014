/*
 * Answers the core driver's devmode requests for the private block and moves print settings
 * between that block, a snapshot and the public devmode. A settings manager stands in the middle:
 * values are imported from one side, then exported to the other. The snapshot and import functions
 * borrow the manager their owner has set, while the 16-bit limit and the option id remap make a
 * short-lived one from the printer handle. The public devmode is kept as a bare pointer for later
 * comparison in PublicDevmodeFeaturesAltered. Default public fields come from the printer's data
 * file through the shared Database instance.
 */
#include "uiplugin/devmode/CZoruDevmode.h"

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "common/data/Database.h"
#include "common/data/FailedReadWatch.h"
#include "common/devmode/CZoruPrintOemCommon.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "common/identity/DebugOverrides.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "uiplugin/worker/IZoruWorkerHost.h"

namespace {

constexpr WCHAR kGeneralException[] = u"General Exception caught";
// Settings manager key; the 16-bit limit is applied only when the block holds the value 1 under
// it.
constexpr DWORD kSixteenBitLimitKey = 62;
constexpr LONG k16BitApplicationFlag = 0x10000;
// Largest signed 16-bit value, the most pixels a page side may have for a 16-bit application.
constexpr LONG kSixteenBitExtent = 32767;
// Floor of the halving in VUpdateResolutionFor16BitApps; a resolution already at or below it is
// not reduced.
constexpr LONG kLowestLimitedResolution = 300;
constexpr GEOID kUnitedStates = 244;
constexpr SHORT kDmresMedium = -3;  // the medium print-quality level of a devmode

// A failed read gives 0, so callers that compare with a particular option simply take their other
// branch.
DWORD CurrentOption(IZoruSnapShot* snapshot, DWORD featureId) {
  DWORD option = 0;
  DWORD userValue = 0;
  return snapshot->GetCurrentSelectedOption(featureId, &option, &userValue) == ZORU_SUCCESS ? option : 0;
}

// Option name of a feature's current option in UTF-8; false when it cannot be read or converted.
bool CurrentOptionNameUtf8(IZoruSnapShot* snapshot, DWORD featureId, std::string* text) {
  _ZORU_OPTION record{};
  if (snapshot->GetOptionInfo(featureId, CurrentOption(snapshot, featureId), &record) != ZORU_SUCCESS) return false;
  // The conversion below is given length -1 and reads up to a terminator, so one is forced in case
  // the name fills the whole array.
  record.wchOptionName[ZORU_TEXT_CHARS - 1] = 0;
  char utf8[CZoruDevmode::KeywordBytes] = {};
  // A name that needs more than KeywordBytes bytes in UTF-8, terminator included, makes the
  // conversion return 0; the caller's string is then left as it was.
  if (WideCharToMultiByte(CP_UTF8, 0, record.wchOptionName, -1, utf8, sizeof(utf8), nullptr, nullptr) == 0) {
    return false;
  }
  *text = utf8;
  return true;
}

// The settings manager of one call, made for the printer.
std::unique_ptr<CZoruSettingsManager> OwnSettingsManager(HANDLE hPrinter) {
  auto manager = std::make_unique<CZoruSettingsManager>();
  // A manager that could not be initialised is dropped here, so callers need to test for null
  // only.
  if (!manager->Init(hPrinter)) return nullptr;
  return manager;
}

}  // namespace

// The common handler runs first for every mode, and its failure ends the request. OEMDM_DEFAULT
// then adds the data file's defaults, while OEMDM_CONVERT and OEMDM_MERGE adjust the resolution
// and carry option ids over. Any other mode, such as OEMDM_SIZE, gets just the common handling.
HRESULT CZoruDevmode::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::DevMode";
  if (pOemDMParam == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"oemDMParam is invalid");
    return E_FAIL;
  }
  CZoruPrintOemCommon common;
  if (FAILED(common.DevMode(dwMode, pOemDMParam))) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"zoruPrintOemCommon.DevMode failed");
    return E_FAIL;
  }
  HRESULT result = S_OK;
  // The private and public defaults are filled independently: a failure of the first is remembered
  // in result, but the public fields are still attempted.
  if (dwMode == OEMDM_DEFAULT) {
    if (pOemDMParam->pOEMDMOut != nullptr) {
      if (common.DWReportDefaultDevmode(pOemDMParam) == ZORU_FAILURE) {
        result = E_FAIL;
      } else {
        // The GUID is stamped after the default block has been reported, so that the report cannot
        // overwrite it.
        static_cast<_TPrivateDm*>(pOemDMParam->pOEMDMOut)->tGuid = PRIVATEDM_GUID;
      }
    }
    // For defaults the public input devmode is also the destination: ReportDefaultPublicFields
    // writes into it.
    if (pOemDMParam->pPublicDMIn != nullptr) {
      if (pOemDMParam->hPrinter == nullptr) {
        result = E_FAIL;
      } else if (!ReportDefaultPublicFields(pOemDMParam->hPrinter, pOemDMParam->pPublicDMIn)) {
        result = E_FAIL;
      }
    }
  } else if (dwMode == OEMDM_CONVERT || dwMode == OEMDM_MERGE) {
    CTarnuAppFlags appFlags;
    // The flags are asked for only after a successful Init; if that fails, the resolution stays as
    // it is and the request goes on.
    if (appFlags.Init() && (appFlags.GetAppFlags() & k16BitApplicationFlag) != 0) {
      VUpdateResolutionFor16BitApps(pOemDMParam);
    }
    updateUserDevMode(pOemDMParam);
  }
  // Borrowed, not copied: the caller's devmode must stay alive while m_PubDM is in use. A request
  // without a public output keeps the earlier pointer.
  if (pOemDMParam->pPublicDMOut != nullptr) m_PubDM = pOemDMParam->pPublicDMOut;
  return result;
}

// Reads the defaults into a local image and merges them field by field, so fields the data file
// leaves at zero survive. A printer without defaults counts as success with nothing changed; just
// a failed read gives false.
bool CZoruDevmode::ReportDefaultPublicFields(HANDLE hPrinter, DEVMODEW* publicDevmode) {
  DEVMODEW defaults{};
  const DefaultRead read = ReadPublicDefaults(&defaults, hPrinter);
  if (read != DefaultRead::kFound) return read != DefaultRead::kFailed;
  // Value and dmFields bit are set together, because a devmode field counts only when its bit is
  // set. Zero means the default says nothing about the field, so neither is touched.
  auto copy = [publicDevmode](auto& field, auto value, DWORD bit) {
    if (value == 0) return;
    field = value;
    publicDevmode->dmFields |= bit;
  };
  copy(publicDevmode->dmPaperSize, defaults.dmPaperSize, DM_PAPERSIZE);
  copy(publicDevmode->dmDefaultSource, defaults.dmDefaultSource, DM_DEFAULTSOURCE);
  copy(publicDevmode->dmMediaType, defaults.dmMediaType, DM_MEDIATYPE);
  copy(publicDevmode->dmOrientation, defaults.dmOrientation, DM_ORIENTATION);
  copy(publicDevmode->dmICMIntent, defaults.dmICMIntent, DM_ICMINTENT);
  copy(publicDevmode->dmICMMethod, defaults.dmICMMethod, DM_ICMMETHOD);
  copy(publicDevmode->dmPrintQuality, defaults.dmPrintQuality, DM_PRINTQUALITY);
  // A positive quality is a resolution in dpi and is used for both axes: 600 gives dmYResolution
  // 600 with its bit set. A negative one is a quality level such as -4, which has no vertical
  // resolution, so the bit is cleared. Zero leaves both as they were.
  if (defaults.dmPrintQuality > 0) {
    publicDevmode->dmYResolution = defaults.dmPrintQuality;
    publicDevmode->dmFields |= DM_YRESOLUTION;
  } else if (defaults.dmPrintQuality < 0) {
    publicDevmode->dmYResolution = 0;
    publicDevmode->dmFields &= ~DM_YRESOLUTION;
  }
  return true;
}

bool CZoruDevmode::retrievePublicDevmode(DEVMODEW* devmode, HANDLE printerHandle) {
  // Absent defaults and a failed read both become false here; callers that must tell them apart
  // use ReadPublicDefaults.
  return ReadPublicDefaults(devmode, printerHandle) == DefaultRead::kFound;
}

// Locates and opens the printer's data file, picks the column for the user's region and copies the
// first row's blob. The devmode is written only when kFound is returned.
CZoruDevmode::DefaultRead CZoruDevmode::ReadPublicDefaults(DEVMODEW* devmode, HANDLE printerHandle) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::retrievePublicDevmode";
  if (devmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"devmode is NULL");
    return DefaultRead::kAbsent;
  }
  if (printerHandle == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"printerHandle is NULL");
    return DefaultRead::kAbsent;
  }
  CPrinterService service(printerHandle);
  WCHAR dataFile[MAX_PATH] = {};
  Database* database = Database::GetInstance();
  // Created before the service and database calls, so that it covers their reads when the failure
  // branch below asks it.
  const FailedReadWatch failedReads;
  // The order matters: DWGetZDFPath fills dataFile, which zorudb_open then uses, and the null test
  // of database comes before its first use.
  if (!service.EnsureInitialized() || service.DWGetZDFPath(dataFile) != ZORU_SUCCESS || database == nullptr ||
      database->zorudb_open(dataFile) != 0) {
    // A printer without a data file has no defaults; one whose data file could not be read fails.
    return failedReads.Failed() ? DefaultRead::kFailed : DefaultRead::kAbsent;
  }
  const bool unitedStates = GetOverridableUserGeoID() == kUnitedStates;
  // The column name must match the one in the SELECT below, since the blob and its length are
  // looked up by this name.
  const char* column = unitedStates ? "PUBLIC_US" : "PUBLIC_NON_US";
  DatabaseStatement statement;
  database->prepareStatement(unitedStates ? "SELECT PUBLIC_US from DEVMODES" : "SELECT PUBLIC_NON_US from DEVMODES",
                             statement);
  DefaultRead read = DefaultRead::kAbsent;
  const int stepped = statement.Step();
  if (stepped == SQLITE_ROW) {
    const void* blob = database->zorudb_column_blob(statement, column);
    // A row shorter than the public part is not a devmode image.
    if (blob != nullptr && database->zorudb_column_bytes(statement, column) >= static_cast<int>(PUBLIC_DEVMODE_SIZE)) {
      // Copied while the statement is still open, as SQLite's column memory does not outlive it.
      // Just the public part is taken, even from a longer blob.
      std::memcpy(devmode, blob, PUBLIC_DEVMODE_SIZE);
      read = DefaultRead::kFound;
    }
  } else if (statement.ReadFailed(stepped)) {
    ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, kMethod, __LINE__,
                u"Reading the default devmode of %S failed; error = %d", column, stepped);
    read = DefaultRead::kFailed;
  }
  database->zorudb_finalize_stmt(statement);
  return read;
}

// Shared entry check of GetCurrentDevmode and SetCurrentDevmode. The method name is the caller's,
// so the log shows which operation was refused; null means the reason is already logged.
IZoruSnapShot* CZoruDevmode::SnapshotOf(IZoruWorkerHost* controller, LPCWSTR method) {
  if (controller == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pZoruConfigController is invalid");
    return nullptr;
  }
  if (m_pSettingsManager == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pSettingsManager is invalid");
    return nullptr;
  }
  IZoruSnapShot* snapshot = controller->GetSnapShot();
  if (snapshot == nullptr) Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pSnapshot is invalid");
  return snapshot;
}

// Loads the snapshot into the settings manager and writes the manager's values to the block. The
// manager keeps the imported values afterwards, replacing what it held for that import. A failed
// import returns before the export, so the block is not written.
bool CZoruDevmode::GetCurrentDevmode(_TPrivateDm* ptPrivateDm, IZoruWorkerHost* controller) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::GetCurrentDevmode";
  if (ptPrivateDm == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  IZoruSnapShot* snapshot = SnapshotOf(controller, kMethod);
  if (snapshot == nullptr) return false;
  // The false passed here is the answer when the lambda throws, so an exception ends as an
  // ordinary failure.
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kGeneralException, false, [&]() -> bool {
    if (!m_pSettingsManager->ImportFromSnapshot(snapshot, false)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"ImportFromSnapshot Failed");
      return false;
    }
    if (!m_pSettingsManager->ExportToDevmode(ptPrivateDm)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"ExportToDevmode Failed");
      return false;
    }
    return true;
  });
}

// The reverse of GetCurrentDevmode: block into settings manager, then manager into snapshot. The
// mode does not affect the import, which gets 0; it only decides the flag of the export, where 1
// or any other non-zero value becomes true.
bool CZoruDevmode::SetCurrentDevmode(DEVMODEW* ptPublicDm, _TPrivateDm* ptPrivateDm, IZoruWorkerHost* controller,
                                     DWORD mode) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::SetCurrentDevmode";
  if (ptPublicDm == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptPublicDm is invalid");
    return false;
  }
  if (ptPrivateDm == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  IZoruSnapShot* snapshot = SnapshotOf(controller, kMethod);
  if (snapshot == nullptr) return false;
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kGeneralException, false, [&]() -> bool {
    if (!m_pSettingsManager->ImportFromDevmode(ptPrivateDm, 0)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"ImportFromDevmode Failed");
      return false;
    }
    if (!m_pSettingsManager->ExportToSnapshot(snapshot, mode != 0)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"ExportToSnapshot Failed");
      return false;
    }
    // Set last, so a failed import or export leaves the previously remembered public devmode in
    // place.
    m_PubDM = ptPublicDm;
    return true;
  });
}

// Does just the first half of SetCurrentDevmode: the manager is filled, but neither a snapshot nor
// m_PubDM is touched. Here the mode goes to the import itself.
bool CZoruDevmode::ImportSettingsFromDevmode(const _TPrivateDm* ptPrivateDm, DWORD mode) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::ImportSettingsFromDevmode";
  if (ptPrivateDm == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  if (m_pSettingsManager == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSettingsManager is invalid");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kGeneralException, false, [&]() -> bool {
    if (!m_pSettingsManager->ImportFromDevmode(ptPrivateDm, mode)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"ImportFromDevmode Failed");
      return false;
    }
    return true;
  });
}

// Compares the remembered public devmode with what the manager imported, so it needs both a
// settings manager and an m_PubDM from DevMode, SetCurrentDevmode or SetPublicDevmode. False can
// mean a missing pointer or the manager's own answer; the latter is logged as General, not Error.
bool CZoruDevmode::PublicDevmodeFeaturesAltered(std::list<DWORD>* features) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::PublicDevmodeFeaturesAltered";
  if (m_pSettingsManager == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSettingsManager is invalid");
    return false;
  }
  if (m_PubDM == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_PubDM is invalid");
    return false;
  }
  if (!m_pSettingsManager->PublicDevmodeFeaturesAltered(m_PubDM, features)) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__,
                u"m_pSettingsManager->PublicDevmodeFeaturesAltered returned false");
    return false;
  }
  return true;
}

// Keeps the pointer without copying, so the devmode must stay alive until another replaces it or
// ClearPointers runs.
void CZoruDevmode::SetPublicDevmode(DEVMODEW* ptPublicDm) {
  if (ptPublicDm == nullptr) {
    Refuse(u"CZoruDevmode::SetPublicDevmode", __LINE__, ERROR_INVALID_DATA, u"ptPublicDm is invalid");
  }
  m_PubDM = ptPublicDm;
}

// Both pointers must be non-null; the two callers check them first. It is a preview pass only if
// the preview option is 2, the preview flag is set and the render flag is clear. With both flags
// set, for example, the answer is true. An unreadable option also counts as a print pass.
bool CZoruDevmode::IsPrintPassResolution(IZoruSnapShot* snapshot, const _TPrivateDm* ptPrivateDm) {
  const DWORD flags = ptPrivateDm->dwFlags;
  const bool previewPass = CurrentOption(snapshot, kFeaturePreviewPass) == 2 &&
                           (flags & PRIVATEDM_FLAG_PREVIEW_PASS) != 0 && (flags & PRIVATEDM_FLAG_RENDER_PASS) == 0;
  return !previewPass;
}

// Writes the snapshot's resolution to the public devmode in one of two forms: a dpi number for
// both axes, or a negative quality level with a keyword naming it. The keyword buffer is written
// in the second form only.
DWORD CZoruDevmode::updateResolutionFromSnapshotToDevmode(DEVMODEW* publicDevmode, IZoruSnapShot* snapshot,
                                                          const _TPrivateDm* privateDevmode, LPSTR optionKeyword) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::updateResolutionFromSnapshotToDevmode";
  if (publicDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"publicDevMode is invalid");
    return ZORU_FAILURE;
  }
  if (snapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"snapShot is invalid");
    return ZORU_FAILURE;
  }
  if (privateDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"privateDevmode is invalid");
    return ZORU_FAILURE;
  }
  // In a preview pass the public devmode is left alone, and that counts as success.
  if (!IsPrintPassResolution(snapshot, privateDevmode)) return ZORU_SUCCESS;
  // A level is used only in resolution mode 2 and when the quality feature exists. Otherwise the
  // option id of the resolution is itself the dpi: option 600 gives 600 for both dmPrintQuality
  // and dmYResolution.
  if (CurrentOption(snapshot, kFeatureResolutionMode) != 2 || !snapshot->IsFeaturePresent(kFeatureQualityLevel)) {
    // The resolution the job prints at (its header's), so that the core driver rasterises at it too.
    const auto dpi = static_cast<SHORT>(CurrentOption(snapshot, kFeatureResolution));
    publicDevmode->dmPrintQuality = dpi;
    publicDevmode->dmYResolution = dpi;
    publicDevmode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    return ZORU_SUCCESS;
  }
  const DWORD level = CurrentOption(snapshot, kFeatureQualityLevel);
  // Levels 1 to 4 map to the devmode's predefined qualities -1 to -4, so level 4 becomes -4. Any
  // other value, including the 0 of a failed read, becomes medium. The cast to LONG comes before
  // the minus because negating a DWORD would wrap.
  publicDevmode->dmPrintQuality =
      level >= 1 && level <= 4 ? static_cast<SHORT>(-static_cast<LONG>(level)) : kDmresMedium;
  // A predefined quality carries no vertical dpi, so an old value must not remain marked as valid.
  publicDevmode->dmYResolution = 0;
  publicDevmode->dmFields &= ~DM_YRESOLUTION;
  publicDevmode->dmFields |= DM_PRINTQUALITY;
  getOptionNameforOptItem(snapshot, optionKeyword);
  return ZORU_SUCCESS;
}

// Joins the names of the current resolution and quality level with an underscore: "A" and "B" give
// "A_B". If the resolution name cannot be read the buffer is untouched; if just the level cannot,
// the text ends with the underscore. The buffer must have room for KeywordBytes bytes.
void CZoruDevmode::getOptionNameforOptItem(IZoruSnapShot* snapshot, LPSTR optionKeyword) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::getOptionNameforOptItem";
  if (optionKeyword == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"resolutionOptionName is invalid");
    return;
  }
  if (snapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"snapShot is invalid");
    return;
  }
  std::string keyword;
  if (!CurrentOptionNameUtf8(snapshot, kFeatureResolution, &keyword)) return;
  keyword += "_";
  std::string level;
  if (CurrentOptionNameUtf8(snapshot, kFeatureQualityLevel, &level)) keyword += level;
  // One byte is kept for the terminator, so at most 259 bytes of text are copied.
  const size_t length = std::min<size_t>(keyword.size(), KeywordBytes - 1);
  std::memcpy(optionKeyword, keyword.data(), length);
  optionKeyword[length] = 0;
}

// Works in the other direction, and only in a preview pass: the public devmode's quality is
// selected for both resolution features of the snapshot. A value the snapshot does not know is
// first added as an option.
DWORD CZoruDevmode::updateResolutionToSnapshotForPreviewPass(const DEVMODEW* publicDevmode, IZoruSnapShot* snapshot,
                                                             const _TPrivateDm* privateDevmode) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::updateResolutionToSnapshotForPreviewPass";
  if (publicDevmode == nullptr || snapshot == nullptr || privateDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"publicDevMode, snapShot or privateDevmode is invalid");
    return ZORU_FAILURE;
  }
  // A print pass leaves the snapshot's resolution as it is and answers 1.
  if (IsPrintPassResolution(snapshot, privateDevmode)) return 1;
  // The sign is kept through the conversion: -3 becomes 0xFFFFFFFD, which the cast back to LONG
  // below turns into the text "-3" again.
  DWORD quality = static_cast<DWORD>(static_cast<LONG>(publicDevmode->dmPrintQuality));
  DWORD result = ZORU_FAILURE;
  for (DWORD featureId : {kFeatureResolution, kFeatureRenderingResolution}) {
    DWORD valid = 0;
    // A failed validity query is treated like an unknown option, so the value is added in both
    // cases.
    if (snapshot->IsOptionValidForFeature(featureId, quality, &valid) != ZORU_SUCCESS || valid == 0) {
      LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
      record->dwFeatureID = featureId;
      const std::string text = std::to_string(static_cast<LONG>(quality));
      std::copy(text.begin(), text.end(), record->wchDisplayName);
      // An option the snapshot refuses is then refused by the selection below, whose answer is returned.
      static_cast<void>(snapshot->AddOption(featureId, quality, record.release(), 1));
    }
    DWORD id = featureId;
    result = snapshot->SetCurrentSelectedOptionWithoutConstraints(&id, &quality, OptionState::Enabled, 0, 0, 1, 0);
  }
  return result;
}

// Lowers the resolution for 16-bit applications when the block asks for it. The page size comes
// from the private input block, the starting resolution from the public input devmode, and the
// result goes to the public output. A missing input or an unreadable setting ends the method
// without a change.
void CZoruDevmode::VUpdateResolutionFor16BitApps(POEMDMPARAM pOemDMParam) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::VUpdateResolutionFor16BitApps";
  if (pOemDMParam == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam is invalid");
    return;
  }
  if (pOemDMParam->hPrinter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam->hPrinter is invalid");
    return;
  }
  if (pOemDMParam->pOEMDMIn == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam->pOEMDMIn is invalid");
    return;
  }
  if (pOemDMParam->pPublicDMIn == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam->pPublicDMIn is invalid");
    return;
  }
  std::unique_ptr<CZoruSettingsManager> manager = OwnSettingsManager(pOemDMParam->hPrinter);
  if (manager == nullptr) return;
  const auto* block = static_cast<const _TPrivateDm*>(pOemDMParam->pOEMDMIn);
  // Imports this single key instead of the whole block, as no other setting is needed here.
  if (!manager->ImportDwordKeyFromDevmode(block, kSixteenBitLimitKey)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pZoruSettingsManager->ImportDwordKeyFromDevmode returned false");
    return;
  }
  DWORD limit = 0;
  if (!manager->GetDword(kSixteenBitLimitKey, &limit)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pZoruSettingsManager->GetDword returned false");
    return;
  }
  if (limit != 1) return;
  // Microns to inches, 25400 to the inch: 431800 microns are 17 inches.
  const double width = block->dwPageWidthMicrons / 25400.0;
  const double height = block->dwPageHeightMicrons / 25400.0;
  LONG quality = pOemDMParam->pPublicDMIn->dmPrintQuality;
  // The longer page side in pixels at the current quality; quality is captured by reference, so
  // the loop sees each reduced value.
  auto extent = [&]() {
    const auto across = static_cast<DWORD>(static_cast<LONGLONG>(quality * width));
    const auto down = static_cast<DWORD>(static_cast<LONGLONG>(quality * height));
    return std::max(across, down);
  };
  // At 2400 dpi a 17-inch side is 40800 pixels, too many; halved to 1200 it is 20400 and the loop
  // ends. The second condition also stops negative quality levels, whose extent wraps to a huge
  // DWORD.
  while (extent() > static_cast<DWORD>(kSixteenBitExtent) && quality > kLowestLimitedResolution) {
    // Halving never goes below the floor: 500 would give 250 and becomes 300, which ends the loop.
    quality = quality / 2 >= kLowestLimitedResolution ? quality / 2 : kLowestLimitedResolution;
    pOemDMParam->pPublicDMIn->dmYResolution = 0;
  }
  if (pOemDMParam->pPublicDMOut != nullptr) {
    pOemDMParam->pPublicDMOut->dmPrintQuality = static_cast<SHORT>(quality);
    pOemDMParam->pPublicDMOut->dmYResolution = 0;
  }
}

// Whether a block is old is judged by the input's version, while the remap works on the output
// block. For that reason it runs after the common handler in DevMode. A block of the current
// version is left alone, so its ids are not mapped a second time.
void CZoruDevmode::updateUserDevMode(POEMDMPARAM pOemDMParam) {
  constexpr WCHAR kMethod[] = u"CZoruDevmode::updateUserDevMode";
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Entering UpgradePrinter->updateUserDevMode()");
  if (pOemDMParam == nullptr || pOemDMParam->pOEMDMIn == nullptr || pOemDMParam->pOEMDMOut == nullptr) return;
  if (static_cast<const _TPrivateDm*>(pOemDMParam->pOEMDMIn)->dwVersion == PRIVATEDM_VERSION) return;
  auto* out = static_cast<_TPrivateDm*>(pOemDMParam->pOEMDMOut);
  // Stamped before the remap, which imports and rewrites this same block, so both steps see the
  // current version.
  out->dwVersion = PRIVATEDM_VERSION;
  if (!RemapOptionIds(pOemDMParam->hPrinter, out, kMethod)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The block's option ids could not be carried over");
  }
}

// Imports the whole block into its own manager, maps the ids there and exports once at the end. No
// step before that export writes to the block, so an early return leaves its contents as they
// were.
bool CZoruDevmode::RemapOptionIds(HANDLE hPrinter, _TPrivateDm* block, LPCWSTR method) {
  std::unique_ptr<CZoruSettingsManager> manager = OwnSettingsManager(hPrinter);
  // Writing back a store that could not read the block would empty the block.
  if (manager == nullptr || !manager->ImportFromDevmode(block, 0)) return false;
  DWORD type = 0;
  DWORD previousVersion = 0;
  DWORD needed = 0;
  // The const_cast is needed because GetPrinterDataW takes its value name as a non-const pointer.
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(u"PreviousDriverVersion"), &type,
                      reinterpret_cast<BYTE*>(&previousVersion), sizeof(previousVersion), &needed) != ERROR_SUCCESS) {
    // Without a readable recorded version the mapping is done as from version 0.
    previousVersion = 0;
  }
  CPrinterService service(hPrinter);
  WCHAR dataFile[MAX_PATH] = {};
  Database* database = Database::GetInstance();
  // The new option ids come from the new data file: without it the block keeps the old ones.
  if (!service.EnsureInitialized() || service.DWGetZDFPath(dataFile) != ZORU_SUCCESS || database == nullptr ||
      database->zorudb_open(dataFile) != SQLITE_OK) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"The data file of the printer cannot be opened");
    return false;
  }
  for (DWORD featureId = TARNU_FEATURE_PAPERSIZE; featureId <= TARNU_FEATURE_LAST_KEPT; ++featureId) {
    // Manager keys run parallel to the feature ids at a distance of 4103, so feature 4110 would
    // have key 7. The range of the loop must not start below 4103, or the unsigned key would wrap.
    const DWORD key = featureId - 4103;
    DWORD option = 0;
    // Settings the block does not hold are skipped, so the remap adds none of its own.
    if (!manager->GetDword(key, &option)) continue;
    // Starts as the old id, so an id the mapping does not change is written back as it was.
    LONG mapped = static_cast<LONG>(option);
    CZoruCommonAPIs::updateNewOptionIdForFeature(static_cast<LONG>(featureId), &mapped,
                                                 static_cast<LONG>(previousVersion));
    // A block half carried over would hold ids of two versions: it stays as it was.
    if (!manager->SetDword(key, static_cast<DWORD>(mapped))) {
      ZLogMessage(LogLevel::Error, method, __LINE__, u"SetDword(%d) failed", key);
      return false;
    }
  }
  // An export that lacks some settings still writes the block it could make.
  if (!manager->ExportToDevmode(block)) ZLogMessage(LogLevel::Error, method, __LINE__, u"ExportToDevmode Failed");
  return true;
}
