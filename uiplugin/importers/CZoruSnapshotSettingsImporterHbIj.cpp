// The HbIj data sets of the snapshot settings importer (values looked up from the print mode, the
// paper, the margins and the product) and the printer command list of Data key 0.
#include <cstdlib>
#include <cstring>

#include "common/data/Database.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/featureids/FeatureIds.h"
#include "common/settings/SettingsValueCodes.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/importers/CZoruSnapshotSettingsImporter.h"
#include "uiplugin/importers/UiMarginsFromProductData.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// Cleared from an oversize option to reach the paper whose width and length are read. The id bit
// below is cleared separately, and only for the paper id reported in the paper size set.
constexpr DWORD kOversizeTwinBit = 0x2000;
constexpr DWORD kOversizeIdBit = 0x400;

// Product-data attributes of the static data set, in map order.
constexpr int kStaticAttributes[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18};

// The selected columns become positions 0, 1 and 2 of the print quality set. The six parameters
// are bound by name in GetHbIjPrintQualitySettings, so a renamed parameter must change in both
// places.
constexpr char kPrintModeQuery[] =
    "SELECT EKeyDword_PmReportedHorzDpi,EKeyDword_PmReportedVertDpi,EKeyDword_UiPrintQuality FROM FDT4115 WHERE "
    "MediaGroup=@MediaGroup AND PrintQualityLevel=@PrintQualityLevel AND MaximumDetail=@MaximumDetail AND "
    "Economode=@Economode AND MorePasses=@MorePasses AND Unidirectional=@Unidirectional";

// Display name of option 1 of a feature, each character narrowed to its low byte.
bool NarrowOptionName(IZoruSnapShot* snapshot, DWORD featureId, std::string* text) {
  // A failed read returns before the text is touched, so the caller keeps what it passed in.
  _ZORU_OPTION record{};
  if (snapshot->GetOptionInfo(featureId, 1, &record) != ZORU_SUCCESS) return false;
  // The terminator is forced because the loop below stops only at a zero character; a name filling
  // the whole array would otherwise run past it.
  record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
  text->clear();
  for (const WCHAR* c = record.wchDisplayName; *c != 0; ++c) text->push_back(static_cast<char>(*c & 0xFF));
  return true;
}

// Leading blanks, an optional sign, decimal digits; 0 when there are none.
DWORD ToNumber(const std::string& text) { return static_cast<DWORD>(std::atol(text.c_str())); }

}  // namespace

// Turns a key into a position through the map, then reads that position from the set. Key type and
// key must both match, so one number can serve as a Dword key and as an Enum key. The first match
// decides, and the value is written only on success.
bool CZoruSnapshotSettingsImporter::GetAssociatedString(DWORD keyType, DWORD key, const HbIjStringMapEntry* map,
                                                        DWORD mapLength, const DataSet* values, std::string* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetAssociatedString";
  if (map == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"patStringMap is invalid");
    return false;
  }
  // Null is what DataSetOf gives for a set that was not built or for a query type it does not
  // know.
  if (values == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pasValues is invalid");
    return false;
  }
  if (value == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"psValue is invalid");
    return false;
  }
  for (DWORD i = 0; i < mapLength; ++i) {
    if (map[i].dwKeyType != keyType || map[i].dwKey != key) continue;
    // Sets can be shorter than their map expects: a print mode without a row gives an empty set,
    // and a custom paper without the borderless feature lacks its last value. Such keys end here
    // without a value.
    if (map[i].dwPosition >= values->size()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Index Invalid");
      return false;
    }
    *value = (*values)[map[i].dwPosition];
    return true;
  }
  ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Index not found");
  return false;
}

bool CZoruSnapshotSettingsImporter::HasSnapshot(LPCWSTR method) {
  if (m_pSnapshot != nullptr) return true;
  Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pSnapshot is invalid");
  return false;
}

// The pointer is borrowed from the member that owns the set, and is null until the matching
// builder has run. LookUp therefore calls BuildDataSet first.
CZoruSnapshotSettingsImporter::DataSet* CZoruSnapshotSettingsImporter::DataSetOf(DWORD queryType) {
  switch (queryType) {
    case EQueryType_HbIjStaticData:
      return m_pStaticData.get();
    case EQueryType_HbIjMediaType:
      return m_pMediaType.get();
    case EQueryType_HbIjPaperSize:
      return m_pPaperSize.get();
    case EQueryType_HbIjMarginData:
      return m_pMarginData.get();
    case EQueryType_HbIjPrintQuality:
      return m_pPrintQuality.get();
    case EQueryType_HbIjPDOData:
      return m_pPDOData.get();
    default:
      return nullptr;
  }
}

// Called for each lookup. A builder returns at once when its set exists, so only the first key of
// a set pays for reading it, and later keys see the same values even if a feature's option has
// changed since.
bool CZoruSnapshotSettingsImporter::BuildDataSet(DWORD queryType) {
  switch (queryType) {
    case EQueryType_HbIjStaticData:
      return GetHbIjStaticDataSettings();
    case EQueryType_HbIjMediaType:
      return GetHbIjMediaTypeSettings();
    case EQueryType_HbIjPaperSize:
      return GetHbIjPaperSizeSettings();
    case EQueryType_HbIjMarginData:
      return GetHbIjMarginDataSettings();
    case EQueryType_HbIjPrintQuality:
      return GetHbIjPrintQualitySettings();
    case EQueryType_HbIjPDOData:
      return GetHbIjPDODataSettings();
    default:
      return false;
  }
}

bool CZoruSnapshotSettingsImporter::LookUp(DWORD queryType, DWORD keyType, DWORD key, std::string* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::LookUp";
  // Indexed by query type, with two blank entries for the values before the static data set. The
  // order must follow the query type values, and a new type needs its name here.
  static constexpr const char16_t* kBuilders[] = {u"",
                                                  u"",
                                                  u"GetHbIjStaticDataSettings",
                                                  u"GetHbIjMediaTypeSettings",
                                                  u"GetHbIjPaperSizeSettings",
                                                  u"GetHbIjMarginDataSettings",
                                                  u"GetHbIjPrintQualitySettings",
                                                  u"GetHbIjPDODataSettings"};
  // Building comes before the map search because DataSetOf is evaluated in the call below and must
  // find the finished set.
  if (!BuildDataSet(queryType)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"%s [%s] failed", kBuilders[queryType],
                HbIjQueryTypeName(queryType));
    return false;
  }
  const HbIjStringMap map = HbIjStringMapOf(queryType);
  if (!GetAssociatedString(keyType, key, map.entries, map.count, DataSetOf(queryType), value)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetAssociatedString [%s] failed", HbIjQueryTypeName(queryType));
    return false;
  }
  return true;
}

// Shared path of GetDword and GetEnum: refuse unsuitable query types, find the text, then convert
// it. The output is written only after all of these succeed, so a caller's default survives a
// failure. The method name is passed in so that the log shows the public caller.
bool CZoruSnapshotSettingsImporter::LookUpNumber(DWORD queryType, DWORD keyType, DWORD key, DWORD* value,
                                                 LPCWSTR method) {
  return CaughtAs(method, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (value == nullptr) {
      Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pdwValue is invalid");
      return false;
    }
    // The media type set holds a text that may be a name, so it is read through GetString instead.
    // A type without a map is turned away here, before LookUp uses it as an array index.
    if (queryType == EQueryType_HbIjMediaType || HbIjStringMapOf(queryType).entries == nullptr) {
      ZLogMessage(LogLevel::Error, method, __LINE__, u"eQueryType(%d) Invalid", queryType);
      return false;
    }
    std::string text;
    if (!LookUp(queryType, keyType, key, &text)) return false;
    // An empty text means that no value is known, as with a NULL column or an absent target paper
    // feature. Converting it would give 0, which could not be told from a real zero. Text that is
    // present converts up to its first non-digit: "600" gives 600 and "12.7" gives 12.
    if (text.empty()) {
      ZLogMessage(LogLevel::Error, method, __LINE__, u"sValue Invalid");
      return false;
    }
    *value = ToNumber(text);
    return true;
  });
}

bool CZoruSnapshotSettingsImporter::GetDword(DWORD queryType, DWORD key, DWORD* value) {
  return LookUpNumber(queryType, HBIJ_KEY_DWORD, key, value, u"CZoruSnapshotSettingsImporter::GetDword");
}

// Enum keys live in the static data set whatever the query type says.
bool CZoruSnapshotSettingsImporter::GetEnum(DWORD, DWORD key, DWORD* value) {
  return LookUpNumber(EQueryType_HbIjStaticData, HBIJ_KEY_ENUM, key, value, u"CZoruSnapshotSettingsImporter::GetEnum");
}

// The query type is ignored, because strings come from the media type set alone. An empty text is
// passed on as a success here, unlike in the numeric lookups.
bool CZoruSnapshotSettingsImporter::GetString(DWORD, DWORD key, std::string* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetString";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (value == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"psValue is invalid");
      return false;
    }
    return LookUp(EQueryType_HbIjMediaType, HBIJ_KEY_STRING, key, value);
  });
}

bool CZoruSnapshotSettingsImporter::GetHbIjStaticDataSettings() {
  if (m_pStaticData != nullptr) return true;
  auto values = std::make_unique<DataSet>();
  CZoruProductDataTicketMgr productData;
  // The order of the attributes fixes the positions that the map refers to: attribute 1 is at
  // position 0, attribute 3 at position 1 and attribute 18 at position 11. Inserting an attribute
  // in the middle shifts all those behind it.
  for (int attribute : kStaticAttributes) {
    std::string text;
    if (ProductDataRead(productData.GetProductDataValue(attribute, text)) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, u"CZoruSnapshotSettingsImporter::GetHbIjStaticDataSettings", __LINE__,
                  u"Executing query [pcstrSQLGetAttributesFromProductData] failed");
      // The set stays empty: every key of it then fails as out of range.
      m_pStaticData = std::make_unique<DataSet>();
      return false;
    }
    values->push_back(text);
  }
  // The member is set only after the last attribute was read, so a set with some of its values is
  // not taken for a complete one.
  m_pStaticData = std::move(values);
  return true;
}

// Builds a set with a single text. An option up to 9999 is written as its number, so 42 gives
// "42"; a higher one is written as its option name in UTF-8, or as "1" when the option's record
// cannot be read. When the current option is unreadable nothing is kept, and the next key tries
// again.
bool CZoruSnapshotSettingsImporter::GetHbIjMediaTypeSettings() {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetHbIjMediaTypeSettings";
  if (m_pMediaType != nullptr) return true;
  if (!HasSnapshot(kMethod)) return false;
  DWORD option = 0;
  if (!getCurrentSelectedOptionForFeature(TARNU_FEATURE_MEDIATYPE, &option)) return false;
  std::string text;
  if (option <= 9999) {
    text = std::to_string(option);
  } else {
    _ZORU_OPTION record{};
    if (m_pSnapshot->GetOptionInfo(TARNU_FEATURE_MEDIATYPE, option, &record) != ZORU_SUCCESS) {
      text = '1';  // a character, not a text: GCC 12's release optimiser misreads the text's copy
    } else {
      // The medium's identifier, not the user's label for it: the rendering plug-in looks it up.
      record.wchOptionName[ZORU_TEXT_CHARS - 1] = 0;
      char utf8[MAX_PATH] = {};
      // The length -1 converts up to and including the terminator. The call returns 0 on failure,
      // for instance when the UTF-8 form needs more than MAX_PATH bytes, and may leave part of the
      // name behind; the buffer is then cut to an empty text.
      if (WideCharToMultiByte(CP_UTF8, 0, record.wchOptionName, -1, utf8, MAX_PATH, nullptr, nullptr) == 0) {
        utf8[0] = 0;
      }
      text = utf8;
    }
  }
  m_pMediaType = std::make_unique<DataSet>(DataSet{text});
  return true;
}

// Looks up one row of FDT4115 by the current options of six features. Without a matching row the
// set exists but is empty, so the query is not repeated and each of its keys fails on the position
// check.
bool CZoruSnapshotSettingsImporter::GetHbIjPrintQualitySettings() {
  if (m_pPrintQuality != nullptr) return true;
  struct Binding {
    const char* parameter;
    DWORD featureId;
  };
  static constexpr Binding kBindings[] = {
      {"@MediaGroup", TARNU_FEATURE_MEDIA_GROUP}, {"@PrintQualityLevel", kFeaturePrintQualityLevel},
      {"@MaximumDetail", kFeatureMaximumDetail},  {"@Economode", kFeatureEconomode},
      {"@MorePasses", kFeatureMorePasses},        {"@Unidirectional", kFeatureUnidirectionalPrinting}};
  m_pPrintQuality = std::make_unique<DataSet>();
  Database* database = Database::GetInstance();
  if (database == nullptr) return false;
  DatabaseStatement statement;
  database->prepareStatement(kPrintModeQuery, statement);
  for (const Binding& binding : kBindings) {
    DWORD option = 1;
    // An unreadable feature is searched for as option 1. The value is assigned again because the
    // failed call may have changed it.
    if (!getCurrentSelectedOptionForFeature(binding.featureId, &option)) option = 1;
    database->zorudb_bind_int(binding.parameter, static_cast<int>(option), statement);
  }
  const int stepped = statement.Step();
  if (stepped == SQLITE_ROW) {
    for (const char* column :
         {"EKeyDword_PmReportedHorzDpi", "EKeyDword_PmReportedVertDpi", "EKeyDword_UiPrintQuality"}) {
      // A NULL column is stored as an empty text to keep the following columns at their positions;
      // LookUpNumber then refuses that one key only.
      const char* text = database->zorudb_column_text(statement, column);
      m_pPrintQuality->push_back(text != nullptr ? text : "");
    }
  }
  // A print mode that cannot be read is not one without a row: the set is built again next time.
  const bool readFailed = statement.ReadFailed(stepped);
  database->zorudb_finalize_stmt(statement);
  if (readFailed) {
    ZLogMessage(LogLevel::Error | LogCategory::SQLQueries,
                u"CZoruSnapshotSettingsImporter::GetHbIjPrintQualitySettings", __LINE__,
                u"Reading FDT4115 failed; error = %d", stepped);
    m_pPrintQuality.reset();
    m_bReadFailed = true;
    return false;
  }
  return true;
}

// Appends width and length, preceded by the paper id on request. The record starts zeroed, so a
// field that the ticket manager does not fill is stored as "0". The result is always true, which
// lets the callers return it directly.
bool CZoruSnapshotSettingsImporter::PaperValues(DWORD optionId, bool paperIdFirst, DataSet* values) {
  _PAPERDETAILS details{};
  CZoruPaperSizeTicketMgr(m_hPrinter).GetPaperDetails(optionId, &details);
  if (paperIdFirst) values->push_back(std::to_string(details.dwPaperId));
  values->push_back(std::to_string(details.dwWidth));
  values->push_back(std::to_string(details.dwLength));
  return true;
}

// Fills the set in one of three ways, chosen by the paper's category: custom form, oversize twin
// or ordinary paper. In each the paper's id comes first; the two catalogue cases follow it with
// width and length, while a custom form takes its texts from features of its own.
bool CZoruSnapshotSettingsImporter::GetHbIjPaperSizeSettings() {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetHbIjPaperSizeSettings";
  if (m_pPaperSize != nullptr) return true;
  if (!HasSnapshot(kMethod)) return false;
  DWORD option = 0;
  if (!getCurrentSelectedOptionForFeature(TARNU_FEATURE_PAPERSIZE, &option)) return false;
  // The all-ones value is no usable option id, so option 1 takes its place before the category and
  // the paper details are asked for.
  if (option == 0xFFFFFFFF) option = 1;
  DWORD category = 0;
  if (m_pSnapshot->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, option, &category) != ZORU_SUCCESS) {
    category = 0xFFFFFFFF;
  }
  m_pPaperSize = std::make_unique<DataSet>();
  if (papercategory::IsCustomForm(category)) {
    m_pPaperSize->push_back(std::to_string(option));
    // The features are listed by position, not by number: 4150 fills position 1 and 4148 position
    // 6, after the option id at position 0. Sorting the list would hand keys the wrong values.
    for (DWORD featureId : {4150u, 4151u, 4147u, 4149u, 4146u, 4148u}) {
      std::string text;
      if (!NarrowOptionName(m_pSnapshot, featureId, &text)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetOptionInfo [%d] failed", featureId);
        return false;
      }
      m_pPaperSize->push_back(text);
    }
    // The flag takes position 7, the last one, so leaving it out for a product without the feature
    // moves no other value. Option 1 gives "0" and any other option gives "1".
    if (m_pSnapshot->IsFeaturePresent(kFeatureBorderlessPrinting)) {
      DWORD borderless = 0;
      if (!getCurrentSelectedOptionForFeature(kFeatureBorderlessPrinting, &borderless)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption [TARNU_FEATURE_BORDERLESS] failed");
        return false;
      }
      m_pPaperSize->push_back(borderless != 1 ? "1" : "0");
    }
    return true;
  }
  if (papercategory::IsOversizeTwinOfPaper(category)) {
    // The id and the size use different bits. Option 0x2409, for example, is stored as id 0x2009,
    // written "8201", while its width and length are read for option 0x0409. PaperValues is told
    // not to add an id, since this line has already done so.
    m_pPaperSize->push_back(std::to_string(option & ~kOversizeIdBit));
    return PaperValues(option & ~kOversizeTwinBit, false, m_pPaperSize.get());
  }
  return PaperValues(option, true, m_pPaperSize.get());
}

// Gathers paper source, layout and margin size from the snapshot, then lets the product data
// compute four margins from them. The set is created only when that succeeds, so a failure leaves
// nothing behind and the next key tries again.
bool CZoruSnapshotSettingsImporter::GetHbIjMarginDataSettings() {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetHbIjMarginDataSettings";
  if (m_pMarginData != nullptr) return true;
  if (!HasSnapshot(kMethod)) return false;
  DWORD paperSource = kSourceAutomatic;
  DWORD layoutMode = 1;
  DWORD layoutOptions = 1;
  DWORD imageEnlargement = 1;
  if (!getCurrentSelectedOptionForFeature(kFeatureMarginsLayoutMode, &layoutMode) ||
      !MarginLayoutOption(&layoutOptions)) {
    return false;
  }
  // Only the standard layout with margins has margins of the paper source; a model built for an
  // application's paper alone (a document event's) need not hold the source.
  const bool sourceMargins = layoutMode == 1 && layoutOptions == 1;
  // The read stands first in the condition so that the source is fetched for each layout; its
  // failure ends the method only when the margins depend on it.
  if (!getCurrentSelectedOptionForFeature(TARNU_FEATURE_PAPER_SOURCE, &paperSource) && sourceMargins) return false;
  if (!getCurrentSelectedOptionForFeature(kFeatureBorderlessMode, &imageEnlargement)) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                u"Borderless feature may not be supported by this product,hence going with default option for "
                u"imageEnlargement");
    imageEnlargement = 1;
  }
  DWORD factor = 5;
  DWORD marginSize = 0;
  // Size option 1 gives factor 3, option 2 gives 5 and any other option gives 0. When the margin
  // size cannot be read, the factor stays at 5, the same as for option 2.
  if (getCurrentSelectedOptionForFeature(kFeatureMargins, &marginSize))
    factor = marginSize == 1 ? 3 : marginSize == 2 ? 5 : 0;
  DWORD trayChoice = 0;
  // Only an automatic source is replaced by the tray, and only for rotation option 5. A source
  // that the user chose explicitly is kept, and the rotation is then not even read.
  if (paperSource == kSourceAutomatic && getCurrentSelectedOptionForFeature(kFeatureRotation, &trayChoice) &&
      trayChoice == 5) {
    paperSource = kSourceTray;
  }
  float top = 0, bottom = 0, left = 0, right = 0;
  if (GetMarginsFromProductData(paperSource, layoutMode, layoutOptions, factor, &top, &bottom, &left, &right) !=
      ZORU_SUCCESS) {
    return false;
  }
  m_pMarginData = std::make_unique<DataSet>();
  // The set's order is left, top, right, bottom, which differs from the argument order of the call
  // above. The cast drops the fraction and keeps decimals out of the text: 12.9 becomes "12".
  for (float margin : {left, top, right, bottom}) m_pMarginData->push_back(std::to_string(static_cast<DWORD>(margin)));
  return true;
}

// Holds just the width and length of the target paper, without an id. A custom form takes them
// from features 4322 and 4323, in that order; other papers take them from the paper details.
bool CZoruSnapshotSettingsImporter::GetHbIjPDODataSettings() {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetHbIjPDODataSettings";
  if (m_pPDOData != nullptr) return true;
  if (!HasSnapshot(kMethod)) return false;
  DWORD option = 0;
  if (!getCurrentSelectedOptionForFeature(kFeatureTargetPaper, &option)) return false;
  DWORD category = 0;
  // The target paper's option is looked up among the options of the paper size feature, so both
  // features must use the same option ids.
  if (m_pSnapshot->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, option, &category) != ZORU_SUCCESS) {
    category = 0xFFFFFFFF;
  }
  m_pPDOData = std::make_unique<DataSet>();
  if (papercategory::IsCustomForm(category)) {
    for (DWORD featureId : {4322u, 4323u}) {
      // An absent feature leaves its value empty, so its key gets no value rather than the width.
      std::string text;
      if (m_pSnapshot->IsFeaturePresent(featureId) && !NarrowOptionName(m_pSnapshot, featureId, &text)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption [%d] failed", featureId);
        return false;
      }
      m_pPDOData->push_back(text);
    }
    return true;
  }
  // Only the option used for the size lookup changes; the twin's own id is not needed because this
  // set stores none.
  if (papercategory::IsOversizeTwinOfPaper(category)) option &= ~kOversizeTwinBit;
  return PaperValues(option, false, m_pPDOData.get());
}

// Builds the block in two queries: the first counts the commands to size the buffer, the second
// fills it. The block is its own marker for being built, which works because a count of zero is
// refused and so an empty block is never stored.
bool CZoruSnapshotSettingsImporter::GetHbIjCommandList() {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::GetHbIjCommandList";
  if (!m_commandList.empty()) return true;
  Database* database = Database::GetInstance();
  if (database == nullptr) return false;
  // A list that cannot be read is neither empty nor short: nothing of it is kept.
  auto readFailed = [&](DatabaseStatement& statement, int stepped) {
    if (!statement.ReadFailed(stepped)) return false;
    ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, kMethod, __LINE__,
                u"Reading HB_COMMAND_LIST failed; error = %d", stepped);
    m_bReadFailed = true;
    return true;
  };
  DWORD records = 0;
  {
    DatabaseStatement statement;
    database->prepareStatement("SELECT COUNT(EHbDriverCmdID) FROM HB_COMMAND_LIST", statement);
    const int stepped = statement.Step();
    // sqlite3_column_int is called directly on the raw handle here, so the handle is checked as
    // well as the step result.
    if (stepped == SQLITE_ROW && statement.m_pStmt != nullptr) {
      records = static_cast<DWORD>(sqlite3_column_int(statement.m_pStmt, 0));
    }
    const bool failed = readFailed(statement, stepped);
    database->zorudb_finalize_stmt(statement);
    if (failed) return false;
  }
  // An empty table is an error for this key but was read correctly, so the refresh is not marked
  // as failed to read.
  if (records == 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"nRecords Invalid");
    return false;
  }
  // Layout: the count in the first 4 bytes, then 8 bytes for each command, then 8 bytes that stay
  // zero. Two commands make 28 bytes, with pairs at offsets 4 and 12 and zeros from 20 on.
  std::vector<BYTE> block(12 + 8 * static_cast<size_t>(records), 0);
  std::memcpy(block.data(), &records, sizeof(records));
  DatabaseStatement statement;
  database->prepareStatement("SELECT EHbDriverCmdID,EHbDriverCmdScope FROM HB_COMMAND_LIST", statement);
  bool complete = true;
  int stepped = SQLITE_DONE;
  for (DWORD row = 0; (stepped = statement.Step()) == SQLITE_ROW; ++row) {
    // The table may hold more rows now than when it was counted. A surplus row would be written
    // over the zero bytes at the end and would contradict the stored count, so reading stops here.
    if (row >= records) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"iRow Invalid");
      complete = false;
      break;
    }
    const DWORD pair[2] = {static_cast<DWORD>(database->zorudb_column_int(statement, "EHbDriverCmdID")),
                           static_cast<DWORD>(database->zorudb_column_int(statement, "EHbDriverCmdScope"))};
    std::memcpy(block.data() + 4 + 8 * row, pair, sizeof(pair));
  }
  // After stopping at a surplus row the last step was a successful one, so a read failure is
  // looked for only when the loop ended by itself. The check also has to come before the statement
  // is finalized.
  const bool failed = complete && readFailed(statement, stepped);
  database->zorudb_finalize_stmt(statement);
  if (failed) return false;
  m_commandList = std::move(block);
  return complete;
}
