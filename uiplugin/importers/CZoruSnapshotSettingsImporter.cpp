// The importer's frame and the rules of the Bool, Dword, Enum, String and Data keys. The HbIj data
// sets the rules read are built in CZoruSnapshotSettingsImporterHbIj.cpp.
#include "uiplugin/importers/CZoruSnapshotSettingsImporter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/data/Database.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/printer/CPrinterService.h"
#include "common/settings/CSettingsHelper.h"
#include "common/settings/ITarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsValueCodes.h"
#include "common/strings/WholeCharacters.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/importers/SnapshotImporterKeyTable.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/OversizeLayout.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// DataValue passes getFeatureCustomData a bare pointer without a length, so the buffer of this
// size has to cover all that the call writes.
constexpr DWORD kCustomPaperDataSize = 724;
// The resizing option that prints the page at the scale, and the percentage of the page's size.
constexpr DWORD kResizeByPercentage = 3;
constexpr DWORD kActualSizePercentage = 100;

// What a Bool key gives when its feature's option cannot be read. NoValue makes the refresh fail,
// so nothing is set in the manager; True and False are set as if they had been read.
enum class Unreadable { NoValue, True, False };

// Bool keys of the form "feature F is option n".
struct OptionIsRule {
  DWORD key;
  DWORD featureId;
  DWORD optionId;
  Unreadable unreadable;
};
// Key 46 is true while its feature stands at option 9; the other rows test for option 2. When the
// option cannot be read, key 3 gives true, keys 36, 38, 46 and 47 give false, and the rest give no
// value. BoolValue searches this table before its switch, so a key listed here never reaches a
// case of its own.
constexpr OptionIsRule kBoolOptionRules[] = {
    {2, kFeatureMirrorImage, 2, Unreadable::NoValue},
    {3, 4199, 2, Unreadable::True},
    {6, 4284, 2, Unreadable::NoValue},
    {7, kFeatureMaximumDetail, 2, Unreadable::NoValue},
    {8, kFeatureMorePasses, 2, Unreadable::NoValue},
    {9, kFeatureCutter, 2, Unreadable::NoValue},
    // The print area follows the person's choice; 4279, a document switch of the same name, is hidden.
    {10, kFeatureRemoveTopAndBottomBlankAreas, 2, Unreadable::NoValue},
    {13, kFeatureEconomode, 2, Unreadable::NoValue},
    {14, kFeatureMarginsLayoutMode, 2, Unreadable::NoValue},
    {15, kFeatureUnidirectionalPrinting, 2, Unreadable::NoValue},
    {17, 4164, 2, Unreadable::NoValue},
    {24, kFeatureColorCalibration, 2, Unreadable::NoValue},
    {26, 4281, 2, Unreadable::NoValue},
    {27, 4262, 2, Unreadable::NoValue},
    {28, kFeatureShowPreviewBeforePrinting, 2, Unreadable::NoValue},
    {32, 4355, 2, Unreadable::NoValue},
    {34, kFeaturePreviewAsEPS, 2, Unreadable::NoValue},
    {35, kFeatureCollate, 2, Unreadable::NoValue},
    {36, kFeaturePageOrder, 2, Unreadable::False},
    {38, kFeatureHoldForAttendedPrinting, 2, Unreadable::False},
    {46, kFeatureMediaGroup, 9, Unreadable::False},
    {47, 4367, 2, Unreadable::False},
};

// Keys that hold a feature's current option as it stands.
struct CurrentOptionRule {
  DWORD key;
  DWORD featureId;
};
// Dword and Enum keys are numbered separately, so one number may stand in both tables: key 3 is
// the paper source here and colour management among the Enum keys.
constexpr CurrentOptionRule kDwordCurrentOptionRules[] = {{3, kFeaturePaperSource},
                                                          {331, kFeatureResolution},
                                                          {332, kFeatureRenderingResolution},
                                                          {360, kFeatureCopies},
                                                          {361, kFeatureRotation},
                                                          {362, kFeatureJobStorage},
                                                          {363, 4333},
                                                          {364, 4344}};
constexpr CurrentOptionRule kEnumCurrentOptionRules[] = {
    {0, kFeatureColor}, {1, kFeatureOrientation},      {3, kFeatureColorManagement}, {4, 4154}, {5, 4261},
    {6, 4155},          {20, kFeatureResizingOptions}, {21, kFeatureAlignment},      {22, 4303}};
// Colour keys: key, feature, colour mode.
struct ColorRule {
  DWORD key;
  DWORD featureId;
  // The colour mode in which the person's own choice counts. In any other mode
  // getDwordColorFeatures gives the feature's default instead.
  DWORD colorMode;
};
// The nine tone keys 336 to 344 need mode 2, the three colour balance keys 345 to 347 need mode 1.
constexpr ColorRule kColorRules[] = {
    {336, kFeatureHighlights, 2}, {337, kFeatureHighlightColorX, 2}, {338, kFeatureHighlightColorY, 2},
    {339, kFeatureMidtones, 2},   {340, kFeatureMidtoneColorX, 2},   {341, kFeatureMidtoneColorY, 2},
    {342, kFeatureShadows, 2},    {343, kFeatureShadowColorX, 2},    {344, kFeatureShadowColorY, 2},
    {345, kFeatureCyanRed, 1},    {346, kFeatureMagentaGreen, 1},    {347, kFeatureYellowBlue, 1}};
// Dword keys read from a data set, with the spelling of their failure line.
struct DataSetRule {
  DWORD key;
  DWORD queryType;
  bool capitalFailed;
};
// DwordValue passes the key on to GetDword unchanged, so the number names both the setting to fill
// and the entry in the data set of the query type.
constexpr DataSetRule kDwordDataSetRules[] = {
    {316, EQueryType_HbIjPrintQuality, false}, {317, EQueryType_HbIjPrintQuality, false},
    {330, EQueryType_HbIjPrintQuality, false}, {319, EQueryType_HbIjStaticData, false},
    {333, EQueryType_HbIjStaticData, false},   {334, EQueryType_HbIjStaticData, false},
    {354, EQueryType_HbIjStaticData, false},   {355, EQueryType_HbIjStaticData, false},
    {356, EQueryType_HbIjStaticData, false},   {329, EQueryType_HbIjPaperSize, false},
    {320, EQueryType_HbIjPaperSize, true},     {321, EQueryType_HbIjPaperSize, true},
    {322, EQueryType_HbIjMarginData, true},    {323, EQueryType_HbIjMarginData, true},
    {324, EQueryType_HbIjMarginData, true},    {325, EQueryType_HbIjMarginData, true},
    {352, EQueryType_HbIjPDOData, true},       {353, EQueryType_HbIjPDOData, true},
};
// String keys filled from the string pseudo-features 5941 to 5946.
constexpr CurrentOptionRule kStringFeatureRules[] = {{14, 5941}, {22, 5942}, {27, 5943},
                                                     {28, 5944}, {29, 5945}, {30, 5946}};
// The settings manager carries the same texts in the keys 20 to 30: a key has one feature.
constexpr bool StringRulesAgreeWithTheManager() {
  // Evaluated at compile time. Keys outside the manager's range, such as 14, are passed over
  // because the manager has no feature to compare them with.
  for (const CurrentOptionRule& rule : kStringFeatureRules) {
    if (rule.key >= EKeyString_FirstPseudoFeature && rule.key <= EKeyString_LastPseudoFeature &&
        StringKeyPseudoFeature(rule.key) != rule.featureId) {
      return false;
    }
  }
  return true;
}
// A rule whose feature differs from the manager's stops the build, so a change to either table has
// to be matched in the other.
static_assert(StringRulesAgreeWithTheManager());

// Linear search in which the first row with the key wins. Null means that the table has no rule,
// and the caller goes on to its next table or its switch.
template <typename Rule, size_t N>
const Rule* FindRule(const Rule (&rules)[N], DWORD key) {
  for (const Rule& rule : rules) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

// Makes one UTF-16 unit of each byte and decodes nothing, so ASCII text such as "610;914;" comes
// out unchanged.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

CZoruSnapshotSettingsImporter::CZoruSnapshotSettingsImporter() = default;

// The helper is held by a raw pointer, so Delete has to run here for it to be freed.
CZoruSnapshotSettingsImporter::~CZoruSnapshotSettingsImporter() { Delete(); }

// Has to be called before the Init that takes the printer: the Delete in here also clears
// m_hPrinter and m_pSnapshot. In the opposite order RefreshBool and RefreshDword would refuse
// every supported key for want of a snapshot.
bool CZoruSnapshotSettingsImporter::Init(ITarnuSettingsManager* pManager) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::Init";
  if (pManager == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pTarnuSettingsManager is invalid");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // Frees the helper and the data sets of an earlier Init. The manager is assigned after it,
    // since Delete sets m_pManager to null as well.
    Delete();
    m_pManager = pManager;
    m_pHelper = new CSettingsHelper();
    if (!m_pHelper->Init()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pHelper->Init() Failed");
      return false;
    }
    // Marks the keys of the table as active in the helper. RefreshAll walks the same table, so a
    // key added there is both activated and refreshed.
    for (const TAnyKey& key : SnapshotImporterKeyTable) m_pHelper->SetKeyActive(key.dwKey, key.dwKeyType);
    // These two ranges are activated by number besides the table, with both end keys included.
    for (DWORD key = EKeyDword_FirstFeatureOption; key <= EKeyDword_LastFeatureOption; ++key) {
      m_pHelper->SetDwordActive(key);
    }
    for (DWORD key = EKeyString_FirstPseudoFeature; key <= EKeyString_LastPseudoFeature; ++key) {
      m_pHelper->SetStringActive(key);
    }
    return true;
  });
}

// The second step of the set-up: keeps the printer and the snapshot and opens the printer's data
// file, which the rules that query the database depend on.
bool CZoruSnapshotSettingsImporter::Init(HANDLE hPrinter, IZoruSnapShot* pSnapshot) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::Init";
  if (hPrinter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"hPrinter is invalid");
    return false;
  }
  if (pSnapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pSnapshot is invalid");
    return false;
  }
  // Both are borrowed: Delete sets them to null without releasing them, so they have to stay valid
  // while keys are refreshed. They are stored before the data file is opened and therefore stay
  // set when this returns false.
  m_hPrinter = hPrinter;
  m_pSnapshot = pSnapshot;
  CPrinterService service(hPrinter);
  // Without the driver's files there is no data file to import from.
  if (!service.IsInitialized() && !service.Initialize()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The printer service could not be initialised");
    return false;
  }
  WCHAR dataFile[MAX_PATH] = {};
  const DWORD named = service.DWGetZDFPath(dataFile);
  Database* database = Database::GetInstance();
  // zorudb_open reports success as 0. The order of the tests matters: the path has to be known and
  // the database not null before the open is tried.
  if (named != ZORU_SUCCESS || database == nullptr || database->zorudb_open(dataFile) != 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Could not open the SQLite database");
    return false;
  }
  return true;
}

// Puts the object back to where it was before either Init. Only the helper and the data sets are
// released; the manager, the snapshot and the printer belong to the caller. As the helper pointer
// is set to null, a second call, such as the destructor's, does no harm.
void CZoruSnapshotSettingsImporter::Delete() {
  delete m_pHelper;
  m_pHelper = nullptr;
  m_pStaticData.reset();
  m_pMediaType.reset();
  m_pPrintQuality.reset();
  m_pPaperSize.reset();
  m_pMarginData.reset();
  m_pPDOData.reset();
  m_commandList.clear();
  m_bReadFailed = false;
  m_pManager = nullptr;
  m_pSnapshot = nullptr;
  m_hPrinter = nullptr;
}

// Refreshes every key of the table and reports false only for failed data reads or an exception,
// not for keys that merely have no value. The keys set before or after a failed one keep their new
// values.
bool CZoruSnapshotSettingsImporter::RefreshAll() {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshAll";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // Cleared at the start so that a failed read of an earlier run does not fail this one.
    m_bReadFailed = false;
    // The result of each refresh is dropped on purpose, since a key without a rule returns false
    // and must not stop the keys after it. Failures that matter to the whole import come back
    // through m_bReadFailed.
    for (const TAnyKey& key : SnapshotImporterKeyTable) RefreshValue(key.dwKey, key.dwKeyType);
    if (m_bReadFailed) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Keys whose data could not be read were not refreshed");
      return false;
    }
    return true;
  });
}

// Passes the status through unchanged and remembers a failure on the way. The flag is never
// cleared here, so one failed read among many good ones still makes RefreshAll return false.
DWORD CZoruSnapshotSettingsImporter::ProductDataRead(DWORD status) {
  if (status != ZORU_SUCCESS) m_bReadFailed = true;
  return status;
}

// The checks shared by the Refresh methods. Bool and Dword pass needsSnapshot as true because some
// of their rules use m_pSnapshot directly; Enum, String and Data pass false, which lets a key such
// as the application path be answered without a snapshot.
bool CZoruSnapshotSettingsImporter::CheckRefresh(LPCWSTR method, LPCWSTR typeName, DWORD key, bool supported,
                                                 bool needsSnapshot) {
  // An unsupported key is only a warning and is tested first; a missing manager or snapshot is a
  // fault of the set-up and goes through Refuse.
  if (!supported) {
    ZLogMessage(LogLevel::Warning, method, __LINE__, u"Key(%s: %d) is not supported", typeName, key);
    return false;
  }
  if (m_pManager == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  if (needsSnapshot && m_pSnapshot == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pSnapshot is invalid");
    return false;
  }
  return true;
}

// The pattern of the five Refresh methods: check the key and the set-up, work out the value into a
// local, then hand it to the manager. A rule that gives no value returns before the manager is
// touched, so the setting keeps what it had.
bool CZoruSnapshotSettingsImporter::RefreshBool(DWORD key) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshBool";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CheckRefresh(kMethod, u"Bool", key, IsBoolSupported(key), true)) return false;
    bool value = false;
    if (!BoolValue(key, &value)) return false;
    if (!m_pManager->SetBool(key, value, false)) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"SetBool(%d) failed", key);
      return false;
    }
    return true;
  });
}

// Works as RefreshBool does, with DwordValue as the source. A 0 that DwordValue returns with true
// is a real value and is set.
bool CZoruSnapshotSettingsImporter::RefreshDword(DWORD key) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshDword";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CheckRefresh(kMethod, u"Dword", key, IsDwordSupported(key), true)) return false;
    DWORD value = 0;
    if (!DwordValue(key, &value)) return false;
    if (!m_pManager->SetDword(key, value, false)) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"SetDword(%d) failed", key);
      return false;
    }
    return true;
  });
}

// SetEnum takes the address of the value, unlike SetBool and SetDword, so it is given the local.
bool CZoruSnapshotSettingsImporter::RefreshEnum(DWORD key) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshEnum";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CheckRefresh(kMethod, u"Enum", key, IsEnumSupported(key), false)) return false;
    LONG value = 0;
    if (!EnumValue(key, &value)) return false;
    if (!m_pManager->SetEnum(key, &value, false)) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"SetEnum(%d) failed", key);
      return false;
    }
    return true;
  });
}

// An empty text is still set: StringValue returns true for a pseudo-feature that has no text,
// which clears what the manager held for the key.
bool CZoruSnapshotSettingsImporter::RefreshString(DWORD key) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshString";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CheckRefresh(kMethod, u"String", key, IsStringSupported(key), false)) return false;
    std::u16string value;
    if (!StringValue(key, &value)) return false;
    if (!m_pManager->SetString(key, value.c_str(), false)) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"SetString(%d) failed", key);
      return false;
    }
    return true;
  });
}

// The bytes are built in a local vector and passed with their length, so a rule that fails
// half-way, as the custom paper may after sizing its buffer, leaves nothing behind in the manager.
bool CZoruSnapshotSettingsImporter::RefreshData(DWORD key) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshData";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CheckRefresh(kMethod, u"Data", key, IsDataSupported(key), false)) return false;
    std::vector<BYTE> value;
    if (!DataValue(key, &value)) return false;
    if (!m_pManager->SetData(key, value.data(), static_cast<DWORD>(value.size()), false)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetData (%d) failed", key);
      return false;
    }
    return true;
  });
}

// ---- Shared reads of the snapshot ----

bool CZoruSnapshotSettingsImporter::getCurrentSelectedOptionForFeature(DWORD featureId, DWORD* optionId) {
  // The single way in which the rules here read a current option by feature id. It refuses a null
  // snapshot, so code that follows a successful call may use m_pSnapshot without another test.
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::getCurrentSelectedOptionForFeature";
  if (m_pSnapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapshot is invalid");
    return false;
  }
  // The snapshot call needs somewhere to put a user value; the rules use the option id alone, so
  // it is dropped.
  DWORD userValue = 0;
  if (m_pSnapshot->GetCurrentSelectedOption(featureId, optionId, &userValue) != ZORU_SUCCESS) {
    // Logged as Verbose only, since a printer may lack the feature; callers for which it is an
    // error log a line of their own.
    ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"GetCurrentSelectedOption failed for feature id %d", featureId);
    return false;
  }
  return true;
}

// Leaves *isCurrent untouched on failure, so a caller has to set its own fallback, as BoolValue
// does with the Unreadable column.
DWORD CZoruSnapshotSettingsImporter::IsCurrentOption(DWORD featureId, DWORD optionId, bool* isCurrent) {
  DWORD current = 0;
  if (!getCurrentSelectedOptionForFeature(featureId, &current)) return ZORU_FAILURE;
  *isCurrent = current == optionId;
  return ZORU_SUCCESS;
}

// Returns whether the option could be read, not whether it matches; the match itself is in *value.
bool CZoruSnapshotSettingsImporter::OptionIs(DWORD featureId, DWORD optionId, bool* value) {
  return IsCurrentOption(featureId, optionId, value) == ZORU_SUCCESS;
}

// The scale feature counts only while the resizing option is 3. With a scale of 50 left over from
// before and resizing option 1, the result is 100; with resizing option 3 it is 50.
bool CZoruSnapshotSettingsImporter::ScalingPercentage(DWORD* value) {
  DWORD mode = 0;
  if (!getCurrentSelectedOptionForFeature(kFeatureResizingOptions, &mode)) return false;
  if (mode != kResizeByPercentage) {
    *value = kActualSizePercentage;
    return true;
  }
  return getCurrentSelectedOptionForFeature(kFeatureScale, value);
}

// Gives the layout option after oversizelayout::LayoutOption has adjusted it. Bool key 12, Dword
// key 368 and String key 10 all read it through here, so they agree on the layout of one job.
bool CZoruSnapshotSettingsImporter::MarginLayoutOption(DWORD* option) {
  if (!getCurrentSelectedOptionForFeature(kFeatureMarginsLayoutOptions, option)) return false;
  *option = oversizelayout::LayoutOption(*m_pSnapshot, *option);
  return true;
}

// Gives the person's colour adjustment when it applies to the current colour mode, and otherwise
// the feature's default. Key 336 needs mode 2: with colour option 3 and calibration option 2 the
// current option is taken, with colour option 1 the default.
bool CZoruSnapshotSettingsImporter::getDwordColorFeatures(DWORD* value, DWORD featureId, DWORD colorMode) {
  DWORD colorCalibration = 0;
  DWORD colorOptions = 0;
  if (!getCurrentSelectedOptionForFeature(kFeatureColorCalibration, &colorCalibration) ||
      !getCurrentSelectedOptionForFeature(kFeatureColor, &colorOptions)) {
    return false;
  }
  // Options 2 and 3 of the colour feature share one set of adjustments, so 3 is folded into 2
  // before the comparison with the rule's mode.
  if (colorOptions == 3) colorOptions = 2;
  // A feature the printer lacks gives 0 and counts as success, so the key is still set.
  if (!m_pSnapshot->IsFeaturePresent(featureId)) {
    *value = 0;
    return true;
  }
  DWORD userValue = 0;
  // Both conditions have to hold for the current option: the mode of the rule and calibration
  // option 2. Otherwise an adjustment made for another mode would reach the job.
  const DWORD status = colorMode == colorOptions && colorCalibration == 2
                           ? m_pSnapshot->GetCurrentSelectedOption(featureId, value, &userValue)
                           : m_pSnapshot->GetDefaultOption(featureId, value);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruSnapshotSettingsImporter::getDwordColorFeatures", __LINE__,
                u"GetCurrentSelectedOption or Getdefaultoption failed for feature %d", featureId);
    return false;
  }
  return true;
}

// Gives 0 for any failure, which is also what callers store: keys 366, 367 and 369 are therefore
// set to 0 rather than left alone when the text id cannot be read.
DWORD CZoruSnapshotSettingsImporter::getStringIDfromCurrentSelectedOption(DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::getStringIDfromCurrentSelectedOption";
  DWORD optionId = 0;
  if (!getCurrentSelectedOptionForFeature(featureId, &optionId)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption [TARNU_FEATURE_PAPER_SOURCE] failed");
    return 0;
  }
  DWORD stringId = 0;
  if (m_pSnapshot->GetStringIDFromOptionID(featureId, optionId, &stringId) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetStringIDFromOptionID failed");
    return 0;
  }
  return stringId;
}

// Reads the name of option 1, not of the current option, because the pseudo-features keep their
// text there. The value stays as it was when there is no text, so callers start with an empty
// string or one they want to keep.
void CZoruSnapshotSettingsImporter::AssignStringValue(DWORD featureId, std::u16string* value) {
  if (m_pSnapshot == nullptr) return;
  WCHAR name[MAX_PATH] = {};
  if (m_pSnapshot->GetOptionNameFromOptionID(featureId, 1, name) != ZORU_SUCCESS) return;
  // Forces a terminator at the end of the buffer before it is read as a string.
  name[MAX_PATH - 1] = 0;
  if (name[0] != 0) *value = name;
}

// Gives the current option's name as it is displayed. Unlike AssignStringValue it reports a
// failure, which lets FillStampData fall back on a font of its own.
bool CZoruSnapshotSettingsImporter::CurrentOptionDisplayName(DWORD featureId, std::u16string* value) {
  DWORD optionId = 0;
  if (!getCurrentSelectedOptionForFeature(featureId, &optionId)) return false;
  _ZORU_OPTION record{};
  if (m_pSnapshot->GetOptionInfo(featureId, optionId, &record) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruSnapshotSettingsImporter::RefreshString", __LINE__, u"GetOptionInfo failed");
    return false;
  }
  // The name is a fixed field of the record, so its last character is made a terminator before it
  // is copied as a string.
  record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
  *value = record.wchDisplayName;
  return true;
}

// Builds the stamp record from the current options. No failure is reported: an option that cannot
// be read leaves 0 in its field.
void CZoruSnapshotSettingsImporter::FillStampData(_TStampData* stampData) {
  // DataValue copies the structure byte for byte, so clearing it first gives any unused characters
  // and padding a fixed content. It also leaves the text empty when the stamp is not switched on.
  std::memset(stampData, 0, sizeof(*stampData));
  auto option = [this](DWORD featureId) {
    DWORD optionId = 0;
    return getCurrentSelectedOptionForFeature(featureId, &optionId) ? optionId : 0;
  };
  // The three switches turn option ids into flags: option 2 gives 1, while option 1 and an
  // unreadable option give 0.
  stampData->dwFeature4365On = option(kFeatureStampOnFirstPageOnly) == 2 ? 1 : 0;
  stampData->dwFeature4368On = option(4368) == 2 ? 1 : 0;
  stampData->dwFeature4370On = option(4370) == 2 ? 1 : 0;
  stampData->dwFeature4362 = option(kFeatureStampText);
  stampData->dwFeature4363 = option(kFeatureStampPosition);
  stampData->dwFeature4366 = option(4366);
  stampData->wFeature4364 = static_cast<WORD>(option(4364));
  stampData->wFeature4361 = static_cast<WORD>(option(kFeatureStamp));
  // Both texts are cut to the field, terminator included.
  auto copy = [](const std::u16string& text, WCHAR* field) {
    WholeCharacters::CopyInto(text, field, STAMP_TEXT_CHARS);
  };
  // The text is filled only for option 2 of the stamp feature. The user's own text, from
  // pseudo-feature 5946, comes before the word chosen from the list.
  if (stampData->wFeature4361 == 2) {
    std::u16string text;
    AssignStringValue(5946, &text);
    // Without a text of the user's own, the word chosen goes as the sheets offered it, in the
    // user's language: the print processor's own words are English.
    if (text.empty()) CurrentOptionDisplayName(kFeatureStampText, &text);
    copy(text, stampData->wszText);
  }
  std::u16string font;
  // The font is filled whether or not the stamp is on, and a fixed-width font takes its place when
  // the choice cannot be read.
  if (!CurrentOptionDisplayName(kFeatureStampFont, &font)) font = u"Courier New";
  copy(font, stampData->wszFont);
}

// ---- Bool keys ----

bool CZoruSnapshotSettingsImporter::BoolValue(DWORD key, bool* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshBool";
  // The table comes first. When the option is unreadable OptionIs has written nothing, so the
  // value is set here from the rule's fallback, unless the rule asks for no value.
  if (const OptionIsRule* rule = FindRule(kBoolOptionRules, key)) {
    if (OptionIs(rule->featureId, rule->optionId, value)) return true;
    if (rule->unreadable == Unreadable::NoValue) return false;
    *value = rule->unreadable == Unreadable::True;
    return true;
  }
  DWORD flag = 0;
  switch (key) {
    // A printer without application conditions counts as meeting them, so the key is true there.
    case 1: {
      if (!m_pSnapshot->IsFeaturePresent(kFeatureApplicationConditions)) {
        *value = true;
        return true;
      }
      DWORD pdl = 0;
      // A failed read is logged but does not end the rule; the conditions are still checked below.
      if (!GetEnum(EQueryType_HbIjStaticData, EKeyEnum_SdPdlType, &pdl)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetEnum for EKeyEnum_SdPdlType failed");
      }
      // CheckApplicationConditions is called on the concrete class, so a snapshot of another type
      // gives no value for this key.
      auto* snapshot = dynamic_cast<CZoruSnapShot*>(m_pSnapshot);
      if (snapshot == nullptr) return false;
      *value = snapshot->CheckApplicationConditions(pdl) != 0;
      return true;
    }
    case 4:
      *value = false;
      return true;
    // True only when the margins layout mode is 1 and the adjusted layout option is 3. Both are
    // read whatever the mode is, so if either cannot be read the key has no value.
    case 12: {
      bool layoutMode = false;
      DWORD layoutOption = 0;
      if (!OptionIs(kFeatureMarginsLayoutMode, 1, &layoutMode) || !MarginLayoutOption(&layoutOption)) return false;
      *value = layoutMode && layoutOption == 3;
      return true;
    }
    // Asks whether option 2 of the rotation feature can be chosen, not whether it is chosen. A
    // failed call gives false and still sets the key.
    case 29:
      *value = m_pSnapshot->IsOptionValidForFeature(kFeatureRotation, 2, &flag) == ZORU_SUCCESS && flag != 0;
      return true;
    case 30:
      return NoRollWidthChosen(value);
    case 33:
      *value = m_pSnapshot->IsFeaturePresent(kFeatureJobAccountID) != 0;
      return true;
    // Key 40 reads product data entry 19 and key 41 entry 20. ProductDataRead notes a failure, so
    // these keys, like key 45, can make RefreshAll return false.
    case 40:
    case 41: {
      CZoruProductDataTicketMgr productData;
      return ProductDataRead(productData.IsProductDataKeySet(key == 40 ? 19 : 20, value)) == ZORU_SUCCESS;
    }
    case 42:
      // When the orientation class can be read, its answer stands even if it is false. Only when
      // it cannot be read does the output destination decide: 3 and 6 give true, another or an
      // unreadable one false.
      if (OptionIs(kFeaturePrintingOrientationClassId, 2, value)) return true;
      {
        DWORD delivery = 0;
        *value = getCurrentSelectedOptionForFeature(kFeatureOutputDestination, &delivery) &&
                 (delivery == 3 || delivery == 6);
      }
      return true;
    case 43:
      // A missing preview pass and an unreadable one both give false, so this key always gets a
      // value. When OptionIs succeeds, it has already written the answer.
      if (!m_pSnapshot->IsFeaturePresent(kFeaturePreviewPass) || !OptionIs(kFeaturePreviewPass, 2, value))
        *value = false;
      return true;
    // Only the exact text "1" counts as true; an empty text or "01" gives false. A failed read
    // gives no value instead of false.
    case 45: {
      CZoruProductDataTicketMgr productData;
      std::string text;
      if (ProductDataRead(productData.GetProductDataValue(25, text)) != ZORU_SUCCESS) return false;
      *value = text == "1";
      return true;
    }
    default:
      // A key of the table without a rule of its own: every import meets it, and it holds no value.
      ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Key(Bool: %d) does not exist", key);
      return false;
  }
}

// ---- Dword keys ----

bool CZoruSnapshotSettingsImporter::DwordValue(DWORD key, DWORD* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshDword";
  // The three tables are searched before the switch, so a key must stand in one place only: a case
  // for a key that a table also lists would not be reached.
  if (const CurrentOptionRule* rule = FindRule(kDwordCurrentOptionRules, key)) {
    return getCurrentSelectedOptionForFeature(rule->featureId, value);
  }
  if (const ColorRule* rule = FindRule(kColorRules, key)) {
    return getDwordColorFeatures(value, rule->featureId, rule->colorMode);
  }
  if (const DataSetRule* rule = FindRule(kDwordDataSetRules, key)) {
    if (GetDword(rule->queryType, key, value)) return true;
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                rule->capitalFailed ? u"GetDword(%d) Failed" : u"GetDword(%d) failed", key);
    return false;
  }
  DWORD option = 0;
  switch (key) {
    // Flags of 0 count as no value, so the key is left unset instead of being stored as 0.
    case 0: {
      CTarnuAppFlags appFlags;
      if (!appFlags.Init()) return false;
      *value = static_cast<DWORD>(appFlags.GetAppFlags());
      return *value != 0;
    }
    case 1: {
      // The paper index of the target paper. When the snapshot has no index for the option the key
      // falls back to 1, while an unreadable option gives no value.
      if (!getCurrentSelectedOptionForFeature(kFeatureTargetPaper, &option)) return false;
      LONG index = 0;
      *value = m_pSnapshot->GetReportedIndexFromOptionId(TARNU_FEATURE_PAPERSIZE, option, &index) == ZORU_SUCCESS
                   ? static_cast<DWORD>(index)
                   : 1;
      return true;
    }
    case EKeyDword_UiScalingPercentage:
      return ScalingPercentage(value);
    case 318:
      return RollWidthKey(value);
    case 335:
      // Colour options 2 and 3 read the grayscale lightness, the others the ordinary one. This is
      // the same grouping that getDwordColorFeatures makes.
      if (!getCurrentSelectedOptionForFeature(kFeatureColor, &option)) return false;
      return getCurrentSelectedOptionForFeature(
          option == 2 || option == 3 ? kFeatureGrayscaleLightness : kFeatureLightness, value);
    case 357:
      *value = kSourceAutomatic;
      return true;
    case 358:
      *value = 1;
      return true;
    case 359:
      // The stored value is one below the option id: destination option 3 is stored as 2.
      if (!getCurrentSelectedOptionForFeature(kFeatureOutputDestination, &option)) return false;
      *value = option - 1;
      return true;
    case 365:
      if (!getCurrentSelectedOptionForFeature(TARNU_FEATURE_MEDIATYPE, &option)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption [TARNU_FEATURE_MEDIATYPE] failed");
        return false;
      }
      // Media options from 10000 up are not looked up for a string id but marked with all bits
      // set: 9999 is still looked up, 10000 gives 0xFFFFFFFF.
      if (option >= 10000) {
        *value = 0xFFFFFFFF;
        return true;
      }
      if (m_pSnapshot->GetStringIDFromOptionID(TARNU_FEATURE_MEDIATYPE, option, value) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetStringIDFromOptionID failed");
        return false;
      }
      return true;
    case 366:
      *value = getStringIDfromCurrentSelectedOption(kFeaturePrintQualityLevel);
      return true;
    case 367:
      *value = getStringIDfromCurrentSelectedOption(TARNU_FEATURE_PAPER_SOURCE);
      return true;
    case 368:
      if (!getCurrentSelectedOptionForFeature(kFeatureMarginsLayoutMode, &option)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                    u"GetCurrentSelectedOption [TARNU_FEATURE_MARGINSLAYOUT_LAYOUT_MODE] failed");
        return false;
      }
      // Any mode but 1 is named by the borderless option; mode 1 goes on to name the margin
      // layout.
      if (option != 1) {
        *value = getStringIDfromCurrentSelectedOption(kFeatureBorderlessMode);
        return true;
      }
      // The layout an oversize paper is laid out at, as the job's layout line names it.
      if (!MarginLayoutOption(&option)) return false;
      *value = 0;
      // Unread, the string id stays 0, which names no text.
      static_cast<void>(m_pSnapshot->GetStringIDFromOptionID(kFeatureMarginsLayoutOptions, option, value));
      return true;
    case 369:
      *value = getStringIDfromCurrentSelectedOption(kFeatureGlossEnhancer);
      return true;
    case 370:
      if (!getCurrentSelectedOptionForFeature(kFeatureColorManagement, &option)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption [TARNU_COLOR_MANAGEMENT] failed");
        return false;
      }
      // Option 1 is named by its own text. For any other option the text comes from the current
      // option of feature 4154, which says more closely what was chosen.
      if (option == 1) {
        *value = 0;
        // Unread, the string id stays 0, which names no text.
        static_cast<void>(m_pSnapshot->GetStringIDFromOptionID(kFeatureColorManagement, 1, value));
      } else {
        *value = getStringIDfromCurrentSelectedOption(4154);
      }
      return true;
    case 373:
      *value = 4096000;
      return true;
    default:
      // A key of the table without a rule of its own: every import meets it, and it holds no value.
      ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Key(Dword: %d) is invalid", key);
      return false;
  }
}

bool CZoruSnapshotSettingsImporter::NoRollWidthChosen(bool* value) {
  DWORD option = 0;
  // Without a readable current option there is no answer. If only the default cannot be read, the
  // comparison with option 1 still decides: with a default of 5, options 1 and 5 give true and 7
  // gives false.
  if (!getCurrentSelectedOptionForFeature(kFeatureRollWidth, &option)) return false;
  // The sheets lay the page out for no chosen roll on the default option as on "any roll": the job
  // reads both alike, so that it turns a page as the preview shows it.
  DWORD defaultOption = 0;
  *value = option == 1 || (m_pSnapshot->GetDefaultOption(kFeatureRollWidth, &defaultOption) == ZORU_SUCCESS &&
                           option == defaultOption);
  return true;
}

bool CZoruSnapshotSettingsImporter::RollWidthKey(DWORD* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshDword";
  // A printer without roll widths gives 0 as a value, not as a failure.
  if (!m_pSnapshot->IsFeaturePresent(kFeatureRollWidth)) {
    *value = 0;
    return true;
  }
  DWORD option = 0;
  if (!getCurrentSelectedOptionForFeature(kFeatureRollWidth, &option)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"GetCurrentSelectedOption [TARNU_FEATURE_ROLLWIDTH_AUTOROTATE] failed");
    return false;
  }
  *value = 0;
  // Any option other than 1 stands for a width of its own, looked up in the ticket manager. As
  // *value was set to 0 before, the key reads 0 if the lookup writes nothing.
  if (option != 1) {
    CZoruPaperSizeTicketMgr(m_hPrinter).getRollWidthFromOptionID(value, option);
    return true;
  }
  // From here on option 1 is chosen, which names no width. The default of the roll options is used
  // instead, and a printer without that feature keeps 0.
  if (!m_pSnapshot->IsFeaturePresent(kFeatureRollOptions)) return true;
  DWORD defaultOption = 0;
  if (m_pSnapshot->GetDefaultOption(kFeatureRollOptions, &defaultOption) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetDefaultOption [TARNU_BIDI_ROLLOPTIONS_DUMMY] failed");
    return false;
  }
  _ZORU_OPTION record{};
  if (m_pSnapshot->GetOptionInfo(kFeatureRollOptions, defaultOption, &record) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetOptionInfo [TARNU_BIDI_ROLLOPTIONS_DUMMY] failed");
    return false;
  }
  record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
  // The width is taken from the number at the start of the option's display name: "610 mm" gives
  // 610, and a name that starts with no number gives 0. Narrowing character by character is enough
  // for the digits that strtoul reads.
  std::string narrow;
  for (const WCHAR* c = record.wchDisplayName; *c != 0; ++c) narrow.push_back(static_cast<char>(*c));
  *value = static_cast<DWORD>(std::strtoul(narrow.c_str(), nullptr, 10));
  return true;
}

// ---- Enum keys ----

bool CZoruSnapshotSettingsImporter::EnumValue(DWORD key, LONG* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshEnum";
  DWORD option = 0;
  // As for the other types, the table is searched first. The option is read into a DWORD because
  // the snapshot works with DWORDs, and is converted only when it is stored.
  if (const CurrentOptionRule* rule = FindRule(kEnumCurrentOptionRules, key)) {
    if (!getCurrentSelectedOptionForFeature(rule->featureId, &option)) return false;
    *value = static_cast<LONG>(option);
    return true;
  }
  switch (key) {
    // These keys come from the static data set, and the key itself names the entry to read.
    case 13:
    case 14:
    case 15:
    case 18:
    case 23:
      if (!GetEnum(EQueryType_HbIjStaticData, key, &option)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetEnum(%d) failed", key);
        return false;
      }
      *value = static_cast<LONG>(option);
      return true;
    // An unreadable print mode gives 3, so this key always gets a value.
    case EKeyEnum_LfSendJobAsBitmap:
      *value = getCurrentSelectedOptionForFeature(kFeaturePrintMode, &option) ? static_cast<LONG>(option) : 3;
      return true;
    // Gives the category of the chosen paper, not its option id. The second call runs only when
    // the option was read, so it is not asked about the initial 0.
    case 19: {
      DWORD category = 0;
      if (!getCurrentSelectedOptionForFeature(TARNU_FEATURE_PAPERSIZE, &option) ||
          m_pSnapshot->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, option, &category) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                    u"GetOptionCategoryForOptionID [TARNU_FEATURE_PAPERSIZE] failed");
        return false;
      }
      *value = static_cast<LONG>(category);
      return true;
    }
    default:
      // A key of the table without a rule of its own: every import meets it, and it holds no value.
      ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Key(Enum: %d) not supported", key);
      return false;
  }
}

// ---- String keys ----

bool CZoruSnapshotSettingsImporter::ApplicationPath(std::u16string* path) {
  // Prefers the path kept with the settings and falls back on the executable of the running
  // process. The fallback also serves when there is no snapshot at all.
  DWORD valid = 0;
  WCHAR name[MAX_PATH] = {};
  // The order of the tests guards each step: the snapshot exists, option 1 is valid, its name can
  // be read, and the name is not empty. If one fails, the fallback is used.
  if (m_pSnapshot != nullptr &&
      m_pSnapshot->IsOptionValidForFeature(kFeatureApplicationPath, 1, &valid) == ZORU_SUCCESS && valid != 0 &&
      m_pSnapshot->GetOptionNameFromOptionID(kFeatureApplicationPath, 1, name) == ZORU_SUCCESS && name[0] != 0) {
    name[MAX_PATH - 1] = 0;
    *path = name;
    return true;
  }
  WCHAR module[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  // GetModuleFileNameW returns 0 on failure and the buffer size when the path was cut, so both are
  // turned down and no shortened path is stored.
  if (length == 0 || length >= MAX_PATH) return false;
  *path = module;
  return true;
}

bool CZoruSnapshotSettingsImporter::StringValue(DWORD key, std::u16string* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshString";
  // Returns true even when the pseudo-feature has no text; the key is then set to an empty string.
  if (const CurrentOptionRule* rule = FindRule(kStringFeatureRules, key)) {
    AssignStringValue(rule->featureId, value);
    return true;
  }
  DWORD option = 0;
  switch (key) {
    // Takes the file name with its extension out of the application path: "C:\Apps\draw.exe" gives
    // "draw.exe". _wsplitpath_s fails when a part does not fit its buffer, so an extension of more
    // than nine characters, dot included, leaves the key without a value.
    case 0: {
      std::u16string path;
      if (!ApplicationPath(&path)) return false;
      WCHAR drive[4] = {};
      WCHAR folder[MAX_PATH] = {};
      WCHAR name[MAX_PATH] = {};
      WCHAR extension[10] = {};
      if (_wsplitpath_s(path.c_str(), drive, folder, name, extension) != 0) return false;
      *value = std::u16string(name) + extension;
      return true;
    }
    case 1:
      return ApplicationPath(value);
    case 2:
      return CurrentOptionDisplayName(TARNU_FEATURE_PAPERSIZE, value);
    case 4: {
      WCHAR name[MAX_PATH] = {};
      if (!getCurrentSelectedOptionForFeature(TARNU_FEATURE_MEDIATYPE, &option)) return false;
      if (m_pSnapshot->GetOptionNameFromOptionID(TARNU_FEATURE_MEDIATYPE, option, name) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetOptionNameFromOptionID [TARNU_FEATURE_MEDIATYPE] failed");
        return false;
      }
      name[MAX_PATH - 1] = 0;
      *value = name;
      return true;
    }
    case 6:
      return CurrentOptionDisplayName(kFeatureTargetPaper, value);
    // An empty media type counts as a failure, unlike an empty pseudo-feature text, so it does not
    // replace what the manager holds.
    case 7: {
      std::string text;
      if (!GetString(EQueryType_HbIjMediaType, key, &text)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetString(%d) failed", key);
        return false;
      }
      if (text.empty()) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"sData is Invalid");
        return false;
      }
      *value = Widen(text);
      return true;
    }
    case 8:
      // Option 2 gives INKEDAREA and option 3 FULLPAGE; any other option reads as OFF.
      if (!getCurrentSelectedOptionForFeature(kFeatureGlossEnhancer, &option)) return false;
      *value = option == 2 ? u"INKEDAREA" : option == 3 ? u"FULLPAGE" : u"OFF";
      return true;
    case 10:
      if (!getCurrentSelectedOptionForFeature(kFeatureMarginsLayoutMode, &option)) return false;
      // In mode 1 the word comes from the adjusted layout option, so an oversize paper is named as
      // it is laid out. In any other mode it comes from the borderless option.
      if (option == 1) {
        if (!MarginLayoutOption(&option)) return false;
        *value = option == 1 ? u"STANDARD" : option == oversizelayout::OversizeOption ? u"OVERSIZE" : u"CLIPINSIDE";
      } else {
        if (!getCurrentSelectedOptionForFeature(kFeatureBorderlessMode, &option)) return false;
        *value = option == 1 ? u"AUTOFIT" : u"CROP";
      }
      return true;
    case 11:
    // Both keys name the same choice, key 11 in capitals and key 12 as ordinary words. The margin
    // size is read only in layout mode 1, and a size other than 1 or 3 counts as normal.
    case 12: {
      const bool upper = key == 11;
      if (!getCurrentSelectedOptionForFeature(kFeatureMarginsLayoutMode, &option)) return false;
      if (option != 1) {
        *value = upper ? u"NOMARGINS" : u"No Margins";
        return true;
      }
      if (!getCurrentSelectedOptionForFeature(kFeatureMarginSize, &option)) return false;
      if (option == 1) {
        *value = upper ? u"SMALL" : u"Small";
      } else if (option == 3) {
        *value = upper ? u"EXTENDED" : u"Extended";
      } else {
        *value = upper ? u"NORMAL" : u"Normal";
      }
      return true;
    }
    case 15:
      // Option 1 is front to back; any other option gives the reverse.
      if (!getCurrentSelectedOptionForFeature(kFeaturePageOrder, &option)) return false;
      *value = option == 1 ? u"FrontToBack" : u"BackToFront";
      return true;
    case 16:
      return RollWidthList(value);
    default:
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"Key(%d) not supported", key);
      return false;
  }
}

// Lists the roll widths as text, each ended by a semicolon, the last one too: widths of 610 and
// 914 give "610;914;". The widths come from the options in the data file when the printer has the
// roll width feature, and otherwise from the ticket manager's widths for the maximum width.
bool CZoruSnapshotSettingsImporter::RollWidthList(std::u16string* value) {
  CZoruPaperSizeTicketMgr paperSizes(m_hPrinter);
  std::string text;
  auto append = [&text](DWORD width) { text += std::to_string(width) + ";"; };
  if (m_pSnapshot->IsFeaturePresent(kFeatureRollWidth)) {
    Database* database = Database::GetInstance();
    if (database == nullptr) return false;
    DatabaseStatement statement;
    database->prepareStatement("SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=@FeatureID", statement);
    // The id is bound as text under the name used in the query, and the binding has to be in place
    // before the first Step.
    database->zorudb_bind_text("@FeatureID", "4314", statement);
    while (statement.Step() == SQLITE_ROW) {
      // A row outside the roll-width table counts 0, never the width of the row before.
      DWORD width = 0;
      paperSizes.getRollWidthFromOptionID(&width,
                                          static_cast<DWORD>(database->zorudb_column_int(statement, "OptionID")));
      append(width);
    }
    // Finalised once the rows are used up, as the column reads in the loop need the statement
    // alive.
    database->zorudb_finalize_stmt(statement);
  } else {
    DWORD widths[CZoruPaperSizeTicketMgr::RollWidthCount] = {};
    DWORD count = 0;
    paperSizes.GetRollWidthsForMaxWidth(widths, &count);
    // The count is also held to the size of the array, so no entry beyond it is read.
    for (DWORD i = 0; i < count && i < CZoruPaperSizeTicketMgr::RollWidthCount; ++i) append(widths[i]);
  }
  *value = Widen(text);
  return true;
}

// ---- Data keys ----

bool CZoruSnapshotSettingsImporter::DataValue(DWORD key, std::vector<BYTE>* value) {
  constexpr WCHAR kMethod[] = u"CZoruSnapshotSettingsImporter::RefreshData";
  switch (key) {
    case EKeyData_CommandList:
      // The value is a copy of m_commandList, so the member stays as it is until it is rebuilt or
      // Delete clears it.
      if (!GetHbIjCommandList()) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetHbIjCommandlist failed");
        return false;
      }
      *value = m_commandList;
      return true;
    case EKeyData_CustomPaper: {
      // Sized and zeroed before the call, so bytes that the owner does not fill go out as 0. On a
      // failure below RefreshData returns without setting anything.
      value->assign(kCustomPaperDataSize, 0);
      // The custom paper data belongs to the snapshot's controller, which only the concrete class
      // gives access to. A null snapshot, one of another type and one without a controller all end
      // in the same failure.
      auto* snapshot = dynamic_cast<CZoruSnapShot*>(m_pSnapshot);
      IZoruSnapShotOwner* owner = snapshot != nullptr ? snapshot->Controller() : nullptr;
      if (owner == nullptr || owner->getFeatureCustomData(TARNU_FEATURE_PAPERSIZE, value->data()) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pSnapshot->getFeatureCustomData failed");
        return false;
      }
      return true;
    }
    case EKeyData_StampData: {
      _TStampData stamp;
      FillStampData(&stamp);
      // The record is stored as its raw bytes, so the layout of _TStampData is part of the format:
      // moving or resizing a field changes what a reader of the key finds.
      const auto* bytes = reinterpret_cast<const BYTE*>(&stamp);
      value->assign(bytes, bytes + sizeof(stamp));
      return true;
    }
    default:
      return false;
  }
}
