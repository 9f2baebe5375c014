#include "uiplugin/media/CResolutionFeature.h"

#include <stdio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/ScopeExit.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/CPageResolutionPTHandler.h"
#include "uiplugin/printschema/PageResolutionProperties.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kResolutionNoWorker[] = u"m_pConfigWorker is invalid";
constexpr char kResolutionQuery[] =
    "SELECT EKeyDword_PrintQualityIndex,EKeyDword_PmReportedHorzDpi, EKeyDword_PmReportedVertDpi, "
    "PrintingResolutionX, PrintingResolutionY FROM FDT4115 WHERE MediaGroup=@MediaGroup AND "
    "PrintQualityLevel=@PrintQualityLevel AND MaximumDetail=@MaximumDetail AND Economode=@Economode AND "
    "MorePasses=@MorePasses AND Unidirectional=@Unidirectional";
constexpr char kMinimumQuery[] = "SELECT MIN(OptionId+0) FROM CAP_OPTIONS_INFO WHERE FeatureID=@FeatureID";
constexpr WCHAR kQualityFeature[] = u"PageOutputQuality";
constexpr WCHAR kResolutionFeature[] = u"PageResolution";
constexpr const char16_t* kQualityNames[] = {u"Draft", u"Normal", u"High", u"Other"};
constexpr double kMicrometresPerInch = 25400.0;
constexpr float kAreaLimit = 4294967296.0f;
// Maximum application resolution modes: 1 automatic, 2-4 at most 300, 600, 1200 dpi.
constexpr DWORD kAutomaticMode = 1;
constexpr LONG kModeCaps[] = {300, 600, 1200};
// Product types without the pixel-area limit; type 5 has it unless the print mode is banded.
constexpr int kUnlimitedProducts[] = {4, 6};
constexpr int kSwitchableProduct = 5;
constexpr DWORD kSwitchOn = 2;

struct ResolutionChoice {
  LONG dpi;
  DWORD optionIndex;
};
// The private option index of each resolution in tickets; anything else goes as 300 dpi.
constexpr ResolutionChoice kTicketResolutions[] = {{75, 4}, {150, 3}, {300, 0}, {600, 1}, {1200, 2}};

// The qualitative resolution of a print-quality level: 1 draft, 2 normal, 3 and the model's
// highest level 4 high (quality index 2); a level the model does not offer goes as draft.
LONG QualityIndexOfLevel(DWORD level) {
  constexpr LONG kIndexes[] = {0, 1, 2, 2};
  return level >= 1 && level <= std::size(kIndexes) ? kIndexes[level - 1] : 0;
}

long NumberOfText(const char* text) { return text != nullptr ? std::strtol(text, nullptr, 10) : 0; }

}  // namespace

CResolutionFeature::CResolutionFeature()
    : m_bPixelLimit(0), m_bAreaLimit(1), m_sMinimumResolution(0), m_sMinimumReportedResolution(0) {}

CResolutionFeature::~CResolutionFeature() = default;

DWORD CResolutionFeature::CurrentOr(DWORD featureId, DWORD fallback) {
  DWORD option = fallback;
  if (m_pConfigWorker == nullptr || m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr) != 0) {
    return fallback;
  }
  return option;
}

void CResolutionFeature::SelectFor(DWORD featureId, DWORD optionId) {
  DWORD owner = static_cast<DWORD>(m_nClassID);
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetClassIDForFeature(featureId, &owner));
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(owner, &featureId, &optionId, 2, 0, 0, 0));
}

DWORD CResolutionFeature::OptionDetailsCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context) {
  if (context == nullptr) return ZORU_FAILURE;
  return static_cast<CResolutionFeature*>(context)->OptionDetails(index, optionId, optionName);
}

DWORD CResolutionFeature::OptionDetails(DWORD index, DWORD optionId, LPCWSTR) {
  _ZORU_OPTION option{};
  // The description holds five entries: a sixth option is not described.
  if (m_pConfigWorker->GetOptionInfo(Resolution, optionId, &option) == ZORU_SUCCESS &&
      IsSchemaName(option.wchVocabMap) && m_schema.count >= 0 &&
      m_schema.count < static_cast<LONG>(PageResolutionProperties::OptionCount)) {
    SchemaNamePair& entry = m_schema.options[m_schema.count];
    entry.Name = MakeBstr(QualifiedName(option.wchVocabNameSpace, option.wchVocabMap));
    entry.Present = 1;
    entry.StringId = 0;
    entry.DisplayName = MakeBstr(option.wchPTDisplayName);
    entry.Filled = 1;
    entry.IdentityOption = option.dwPTIdentityOption;
    ++m_schema.count;
  }
  if (!m_bCollectingPairs || 2 * static_cast<size_t>(index) + 1 >= m_resolutionPairs.size()) {
    ZLogMessage(LogLevel::Error, u"CResolutionFeature::OptionDetails", __LINE__, u"Buffer For Resolution UnAllocated");
    return ZORU_FAILURE;
  }
  m_resolutionPairs[2 * index] = static_cast<LONG>(optionId);
  m_resolutionPairs[2 * index + 1] = static_cast<LONG>(optionId);
  return ZORU_SUCCESS;
}

DWORD CResolutionFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD capability, void* output, DEVMODEW*, void*, DWORD,
                                               DWORD* result, int* handled) {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::OnDeviceCapabilities";
  if (m_pConfigWorker == nullptr || result == nullptr || handled == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kResolutionNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  if (capability != DC_ENUMRESOLUTIONS) return RefuseCapability(kMethod, capability, u"resolution");
  const DWORD count = m_pConfigWorker->GetOptionCount(Resolution);
  if (output == nullptr) return AnswerCapability(count, result, handled);
  *result = count;
  const ScopeExit release([this] {
    m_resolutionPairs = {};
    m_bCollectingPairs = false;
  });
  m_resolutionPairs.assign(2 * static_cast<size_t>(count), 0);
  m_bCollectingPairs = true;
  if (count > 0 && m_pConfigWorker->EnumOptionsofFeature(Resolution, OptionDetailsCallback, this) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"EnumOptionsofFeature Failed");
    return static_cast<DWORD>(E_FAIL);
  }
  std::memcpy(output, m_resolutionPairs.data(), m_resolutionPairs.size() * sizeof(LONG));
  return AnswerCapability(count, result, handled);
}

DWORD CResolutionFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  if (printTicket == nullptr || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  CGenericPTHandler handler(printTicket);
  // A feature the ticket lacks is no option; one that could not be read (out of memory) fails the
  // conversion rather than pass for a ticket without it.
  HRESULT unread = S_OK;
  const auto ticketOption = [&handler, &unread](const char16_t* featureName) {
    OwnedBstr feature = MakeBstr(featureName);
    OwnedBstr option;
    const HRESULT read = PrintSchemaCalls::Presence(handler.GenericGetFeatureOption(feature.get(), option.put()));
    if (FAILED(read)) unread = read;
    if (read != S_OK || !option) return std::u16string();
    return BstrText(option.get());
  };
  const std::u16string quality = ticketOption(kQualityFeature);
  if (FAILED(unread)) return static_cast<DWORD>(unread);
  DWORD level = 0;
  for (DWORD index = 0; index < std::size(kQualityNames); ++index) {
    if (quality == kQualityNames[index]) level = index + 1;
  }
  // A quality of no level (the driver's own Custom, say) keeps the level the devmode holds.
  if (level != 0) {
    escape::Notify<escape::ESCAPE_SELECT_PQ_LEVEL>(m_pConfigWorker, Resolution, PrintQuality, &level, nullptr);
    // The level the quality's own constraints choose (best quality's fourth) stands over the one the
    // ticket's quality names, as when the quality is picked on the pages; where they choose none,
    // the ticket's stays. Constraints that cannot run leave the selections as they are.
    if (IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot()) {
      static_cast<void>(snapshot->ExecuteConstraints(PrintQuality, 1));
    }
  }
  // The resolution after the quality: a quality chosen in the sheets derives a resolution, a
  // ticket's own resolution stands.
  const std::u16string resolution = ticketOption(kResolutionFeature);
  if (FAILED(unread)) return static_cast<DWORD>(unread);
  bool named = false;
  // The model's resolution nearest to the asked one; the lower of two as near.
  LONG nearest = 0;
  const LONG asked = TicketResolution(handler);
  for (DWORD index = 0; index < PageResolutionProperties::OptionCount; ++index) {
    const LONG dpi = PageResolutionProperties::Resolutions[index];
    DWORD present = 0;
    if (m_pConfigWorker->IsOptionPresentInFeature(Resolution, static_cast<DWORD>(dpi), &present) != ZORU_SUCCESS ||
        present == 0) {
      continue;
    }
    if (resolution == PageResolutionProperties::PrivateOptionNames[index]) {
      SelectFor(Resolution, static_cast<DWORD>(dpi));
      named = true;
    }
    // Sizes of no resolution (0 or less, a hostile ticket's least number) have no nearest.
    if (asked <= 0) continue;
    const LONG distance = std::abs(dpi - asked);
    const LONG nearestDistance = std::abs(nearest - asked);
    if (nearest == 0 || distance < nearestDistance || (distance == nearestDistance && dpi < nearest)) nearest = dpi;
  }
  // A resolution in the schema's own terms (its sizes, no option of the driver's) takes the nearest.
  if (!named && asked > 0 && nearest != 0) SelectFor(Resolution, static_cast<DWORD>(nearest));
  return ZORU_SUCCESS;
}

LONG CResolutionFeature::TicketResolution(CGenericPTHandler& handler) {
  OwnedBstr feature = MakeBstr(kResolutionFeature);
  LONG sides[2] = {0, 0};
  const char16_t* names[2] = {u"ResolutionX", u"ResolutionY"};
  for (size_t side = 0; side < 2; ++side) {
    OwnedBstr property = MakeBstr(names[side]);
    if (handler.GetScoredPropertyValue(feature.get(), property.get(), &sides[side]) != S_OK) sides[side] = 0;
  }
  // The finer of the two sides: the page is not printed coarser than the ticket asks either way.
  return std::max(sides[0], sides[1]);
}

DWORD CResolutionFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::OnDevmodeToPrintTicketConversion";
  if (printTicket == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPrintTicket is NULL");
    return ZORU_SUCCESS;
  }
  DWORD level = 0;
  DWORD resolution = 0;
  DWORD status = ZORU_FAILURE;
  if (m_pConfigWorker != nullptr) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(QualityLevel, &level, nullptr));
    status = m_pConfigWorker->GetCurrentSelectedOption(Resolution, &resolution, nullptr);
  }
  PageResolutionData data{0, 300, 300, 0};
  for (const ResolutionChoice& choice : kTicketResolutions) {
    if (static_cast<LONG>(resolution) == choice.dpi) data = {choice.optionIndex, choice.dpi, choice.dpi, 0};
  }
  data.qualityIndex = QualityIndexOfLevel(level);
  const HRESULT written = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CPageResolutionPTHandler handler(printTicket);
    return handler.SetData(&data);
  });
  return FAILED(written) ? static_cast<DWORD>(written) : status;
}

void CResolutionFeature::SchemaInit() {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::SchemaInit";
  if (m_pConfigWorker == nullptr || m_pConfigWorker->GetSnapShot() == nullptr) return;
  CaughtAs(kMethod, __LINE__, LogLevel::Error, u"General Exception caught", [&] {
    _FEATURE_INFO* info = nullptr;
    DWORD featureId = Resolution;
    if (m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr ||
        info->pPrintTicketInfo == nullptr || !IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) {
      return;
    }
    m_schema.feature.Name = MakeBstr(info->pPrintTicketInfo->wchVocabMap);
    m_schema.feature.Present = 1;
    m_schema.feature.StringId = 0;
    m_schema.feature.Filled = 1;
    m_schema.feature.IdentityOption = 0;
    m_schema.feature.DisplayName = MakeBstr(info->pPrintTicketInfo->wchDisplayName);
    for (SchemaNamePair& entry : m_schema.options) {
      FreeSchemaNamePair(entry);
      entry.Present = 0;
    }
    m_schema.count = 0;
    // No pairs are collected here: each option's pair write is refused and logged.
    // Each option's callback answers for itself; a feature without options has none.
    static_cast<void>(m_pConfigWorker->EnumOptionsofFeature(Resolution, OptionDetailsCallback, this));
  });
}

DWORD CResolutionFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::OnCompletePrintCapabilities";
  SchemaInit();
  if (capabilities == nullptr || m_schema.feature.Present == 0) return ZORU_SUCCESS;
  const HRESULT completed = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CPageResolutionPCHandler handler(capabilities);
    handler.m_pSchemaData = &m_schema;
    return handler.SetCapabilities();
  });
  return FAILED(completed) ? ZORU_FAILURE : ZORU_SUCCESS;
}

DWORD CResolutionFeature::FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) {
  switch (escapeId) {
    case escape::ESCAPE_MEDIA_GROUP_CHANGED:
    case escape::ESCAPE_REEVALUATE_RESOLUTION:
      // A choice of media or quality (in the sheets, the tool or a ticket) gets the resolution of
      // the new print mode; a devmode being read keeps the resolution it carries.
      if (!ReadingDevmode()) VGetResolutionInfoFromDatabase();
      return ZORU_SUCCESS;
    case escape::ESCAPE_PAPER_CHANGED:
      // The paper bounds the resolution only under the automatic maximum, through the page's pixel
      // limits: then a new paper gets the resolution again on every road, as a quality does.
      if (!ReadingDevmode() && AutomaticMaximum()) VGetResolutionInfoFromDatabase();
      return ZORU_SUCCESS;
    case escape::ESCAPE_SELECT_OPTION:
      if (m_pConfigWorker != nullptr && in != nullptr && out != nullptr) {
        const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
        const DWORD optionId = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
        DWORD owner = static_cast<DWORD>(m_nClassID);
        // Unread, the value keeps the one it starts with, which the code below goes on with.
        static_cast<void>(m_pConfigWorker->GetClassIDForFeature(featureId, &owner));
        // A refused selection is logged by the worker and leaves the one before.
        static_cast<void>(m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(owner, &featureId, &optionId));
      }
      return ZORU_SUCCESS;
    default:
      return ZORU_FAILURE;
  }
}

bool CResolutionFeature::AutomaticMaximum() {
  DWORD mode = 0;
  DWORD userValue = 0;
  return m_pConfigWorker != nullptr &&
         m_pConfigWorker->GetCurrentSelectedOption(MaxAppResolution, &mode, &userValue) == ZORU_SUCCESS &&
         userValue == 0 && mode == kAutomaticMode;
}

bool CResolutionFeature::ReadingDevmode() {
  IZoruSnapShot* snapshot = m_pConfigWorker != nullptr ? m_pConfigWorker->GetSnapShot() : nullptr;
  DWORD exporting = 0;
  return snapshot != nullptr && snapshot->GetExportInProgress(&exporting) == ZORU_SUCCESS && exporting != 0;
}

DWORD CResolutionFeature::ConstraintCallBack(DWORD, LPCSTR, LPCSTR, LPCSTR) {
  if (!ReadingDevmode()) VGetResolutionInfoFromDatabase();
  return ZORU_SUCCESS;
}

void CResolutionFeature::VGetResolutionInfoFromDatabase() {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::VGetResolutionInfoFromDatabase";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kResolutionNoWorker);
    return;
  }
  DWORD group = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(MediaGroup, &group, nullptr) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption(TARNU_FEATURE_MEDIA_GROUP) failed");
    return;
  }
  DWORD level = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(QualityLevel, &level, nullptr) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                m_pConfigWorker->IsFeaturePresent(QualityLevel) != 0
                    ? u"GetCurrentSelectedOption(TARNU_CUST_PRINT_QUALITY_LEVEL) failed"
                    : u"TARNU_CUST_PRINT_QUALITY_LEVEL not present in snapshot yet");
    return;
  }
  struct Key {
    DWORD featureId;
    const char16_t* failure;
    DWORD value;
  };
  Key keys[] = {{MaximumDetail, u"GetCurrentSelectedOption[Max Detail] Failed", 1},
                {Economode, u"GetCurrentSelectedOption[Economode] Failed", 1},
                {MorePasses, u"GetCurrentSelectedOption[MorePasses] Failed", 1},
                {Unidirectional, u"GetCurrentSelectedOption[Unidirectional] Failed", 1}};
  for (Key& key : keys) {
    if (m_pConfigWorker->GetCurrentSelectedOption(key.featureId, &key.value, nullptr) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, key.failure);
      key.value = 1;
    }
  }
  Database* database = Database::GetInstance();
  if (database == nullptr) return;
  CaughtAs(kMethod, __LINE__, LogLevel::Error, u"General Exception caught", [&] {
    DatabaseStatement statement;
    database->prepareStatement(kResolutionQuery, statement);
    const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
    database->zorudb_bind_int("@MediaGroup", static_cast<int>(group), statement);
    database->zorudb_bind_int("@PrintQualityLevel", static_cast<int>(level), statement);
    database->zorudb_bind_int("@MaximumDetail", static_cast<int>(keys[0].value), statement);
    database->zorudb_bind_int("@Economode", static_cast<int>(keys[1].value), statement);
    database->zorudb_bind_int("@MorePasses", static_cast<int>(keys[2].value), statement);
    database->zorudb_bind_int("@Unidirectional", static_cast<int>(keys[3].value), statement);
    if (statement.Step() == SQLITE_ROW &&
        ResolutionInfoReader(static_cast<DWORD>(database->zorudb_column_int(statement, "EKeyDword_PrintQualityIndex")),
                             database->zorudb_column_int(statement, "EKeyDword_PmReportedHorzDpi"),
                             database->zorudb_column_int(statement, "EKeyDword_PmReportedVertDpi"),
                             NumberOfText(database->zorudb_column_text(statement, "PrintingResolutionX")),
                             NumberOfText(database->zorudb_column_text(statement, "PrintingResolutionY"))) !=
            ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The resolution of the quality could not be selected");
    }
  });
}

DWORD CResolutionFeature::ResolutionInfoReader(DWORD qualityIndex, LONG horizontalDpi, LONG, LONG resolutionX,
                                               LONG resolutionY) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CResolutionFeature::ResolutionInfoReader", __LINE__, ERROR_INVALID_DATA, kResolutionNoWorker);
    return ZORU_FAILURE;
  }
  LONG resolution = horizontalDpi;
  UpdateResolutionLimits();
  DWORD mode = 0;
  DWORD userValue = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(MaxAppResolution, &mode, &userValue) == ZORU_SUCCESS &&
      userValue == 0) {
    if (CurrentOr(RaiseMaxAppResolution, 0) == 1 && mode == 2) mode = 3;
    if (mode == kAutomaticMode) {
      resolution = ISetMaxAppResolution(resolution);
    } else if (mode >= 2 && mode <= 4) {
      resolution = std::min(resolution, kModeCaps[mode - 2]);
    }
  }
  SelectFor(Resolution, static_cast<DWORD>(std::max<LONG>(resolution, m_sMinimumResolution)));
  SelectFor(ReportedResolution, static_cast<DWORD>(resolution));
  DWORD owner = static_cast<DWORD>(m_nClassID);
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetClassIDForFeature(QualityIndex, &owner));
  const DWORD status = m_pConfigWorker->SetCurrentSelectedOption(owner, &QualityIndex, &qualityIndex, 2, 0, 0, 0);
  // The printing resolution only mirrors the reported one; a model without its feature answers failure.
  static_cast<void>(SetPrintingResolutionOptionInfo(resolutionX, resolutionY));
  return status;
}

void CResolutionFeature::UpdateResolutionLimits() {
  m_bPixelLimit = CurrentOr(PixelLimitSwitch, 0) == kSwitchOn ? 1 : 0;
  if (m_sMinimumResolution == 0) m_sMinimumResolution = GetMinimumResolutionForFeature(Resolution);
  m_bAreaLimit = 1;
  int productType = 0;
  if (m_pConfigWorker->ProductDataManager() != nullptr &&
      m_pConfigWorker->ProductDataManager()->GetProductType(&productType) == ZORU_SUCCESS) {
    if (std::find(std::begin(kUnlimitedProducts), std::end(kUnlimitedProducts), productType) !=
            std::end(kUnlimitedProducts) ||
        (productType == kSwitchableProduct && CurrentOr(AreaLimitSwitch, 0) == kSwitchOn)) {
      m_bAreaLimit = 0;
    }
  }
  if (m_sMinimumReportedResolution == 0) {
    m_sMinimumReportedResolution = GetMinimumResolutionForFeature(ReportedResolution);
  }
}

SHORT CResolutionFeature::GetMinimumResolutionForFeature(DWORD featureId) {
  char id[16] = {};
  if (snprintf(id, sizeof id, "%u", static_cast<unsigned>(featureId)) <= 0) {
    ZLogMessage(LogLevel::Error, u"CResolutionFeature::GetMinimumResolutionForFeature", __LINE__,
                u"Failed to Convert the ID to String");
    return 300;
  }
  Database* database = Database::GetInstance();
  if (database == nullptr) return 0;
  DatabaseStatement statement;
  database->prepareStatement(kMinimumQuery, statement);
  const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
  database->zorudb_bind_text("@FeatureID", id, statement);
  if (statement.Step() != SQLITE_ROW) return 0;
  return static_cast<SHORT>(sqlite3_column_int(statement.m_pStmt, 0));
}

LONG CResolutionFeature::ISetMaxAppResolution(LONG resolution) {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::ISetMaxAppResolution";
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker or pptCurrentPaperDim is NULL");
    return resolution;
  }
  DWORD paper = 0;
  DWORD userValue = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(PaperSize, &paper, &userValue);
  if (read != ZORU_SUCCESS || userValue != 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Failed to retreive the current selected paper size. Error=%d",
                read);
    return resolution;
  }
  escape::PaperDimension size;
  const DWORD asked = escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, PaperDimensionRequester,
                                                                         PaperSize, &paper, &size);
  if (asked != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Feature Escape Failed for paperdimesion. Error=%d", asked);
    return resolution;
  }
  const double width = size.width / kMicrometresPerInch;
  const double length = size.length / kMicrometresPerInch;
  if (m_bPixelLimit != 0) {
    const auto longerSide = [&] {
      return std::max(static_cast<long long>(resolution * width), static_cast<long long>(resolution * length));
    };
    while (longerSide() > PixelLimit && resolution > m_sMinimumResolution) {
      resolution = std::max<LONG>(resolution / 2, m_sMinimumResolution);
    }
  }
  if (m_bAreaLimit != 0) {
    SHORT limited = static_cast<SHORT>(resolution);
    while (limited > m_sMinimumReportedResolution &&
           static_cast<float>(limited) * limited * static_cast<float>(length) * static_cast<float>(width) >
               kAreaLimit) {
      limited = std::max<SHORT>(static_cast<SHORT>(limited / 2), m_sMinimumReportedResolution);
    }
    resolution = limited;
  }
  return resolution;
}

DWORD CResolutionFeature::SetPrintingResolutionOptionInfo(LONG resolutionX, LONG resolutionY) {
  constexpr WCHAR kMethod[] = u"CResolutionFeature::SetPrintingResolutionOptionInfo";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kResolutionNoWorker);
    return ZORU_FAILURE;
  }
  LocalRecord<_ZORU_OPTION> option = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  if (m_pConfigWorker->GetOptionInfo(ResolutionText, 1, option.get()) != ZORU_SUCCESS) {
    // A product whose data file has no resolution text has nothing to label: that is its course,
    // no fault. A feature the model has whose option cannot be read is one.
    ZLogMessage(m_pConfigWorker->IsFeaturePresent(ResolutionText) != 0 ? LogLevel::Error : LogLevel::General, kMethod,
                __LINE__, u"Not able to obtain OptionInfo for Option = %d", 1);
    return ZORU_FAILURE;
  }
  std::u16string text;
  if (resolutionX != 0) {
    const std::string digits = std::to_string(resolutionX) + " x " + std::to_string(resolutionY);
    text.assign(digits.begin(), digits.end());
  } else {
    WCHAR localized[MAX_PATH] = {};
    DWORD chars = MAX_PATH;
    // A name that cannot be read stays empty.
    static_cast<void>(ReadString(option->dwStringID, localized, &chars));
    localized[MAX_PATH - 1] = 0;
    text = localized;
  }
  const size_t count = std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1);
  text.copy(option->wchDisplayName, count);
  option->wchDisplayName[count] = 0;
  DWORD owner = static_cast<DWORD>(m_nClassID);
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetClassIDForFeature(ResolutionText, &owner));
  return m_pConfigWorker->AddOption(owner, ResolutionText, 1, option.release(), 0) == ZORU_FAILURE ? ZORU_FAILURE
                                                                                                   : ZORU_SUCCESS;
}
