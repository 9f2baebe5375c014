/*
 * Copies settings from a manager's typed store into fields of the private PDEV record, one key at
 * a time. Tables per type pair a key with a record member and, except for texts, a fallback; each
 * refresh method looks its key up, reads the value and writes the member. Init must come first,
 * then InitWithPdev; without both the refreshes log the key and return false. Bool, Dword and Enum
 * keys without a value take the fallback, whereas a missing or empty text leaves its field
 * untouched.
 */
#include "commonrenderextn/settings/CPdevSettingsExporter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/ITarnuSettingsManager.h"
#include "common/settings/SettingsValueCodes.h"
#include "commonrenderextn/settings/PdevExportKeyTable.h"
#include "commonrenderextn/settings/PdevKeyReads.h"

namespace {

// The member pointer lets one refresh method serve every row. The fallback is written when the key
// holds no value, so it also replaces whatever the field held before.
struct BoolField {
  DWORD key;
  BOOL _TOemPdev::*field;
  BOOL fallback;
};

// A template because some fields are signed: both kinds share the lookup, while the member pointer
// keeps the exact field type.
template <typename Value>
struct DwordField {
  DWORD key;
  Value _TOemPdev::*field;
  Value fallback;
};

// The fallback is signed like the value read from the manager; the record stores both as a DWORD.
struct EnumField {
  DWORD key;
  DWORD _TOemPdev::*field;
  LONG fallback;
};

// Has no fallback, as a text that can't be read leaves the field alone. The array length is part
// of the type, so only fields of exactly OEMPDEV_TEXT_CHARS can be listed and the copy can use
// that one limit.
struct StringField {
  DWORD key;
  WCHAR (_TOemPdev::*field)[OEMPDEV_TEXT_CHARS];
};

// Keys must be unique within a table, since the lookup returns the first match. A row makes a key
// refreshable; the export pass reaches it only if PdevExportKeyTable lists it too.
constexpr BoolField kBoolFields[] = {
    {1, &_TOemPdev::m_bRawSpooling, 0},
    {2, &_TOemPdev::m_bMirror, 0},
    {3, &_TOemPdev::m_bStoredPreview, 1},
    {7, &_TOemPdev::m_bMaxDetail, 0},
    {8, &_TOemPdev::m_bExtraPasses, 0},
    {9, &_TOemPdev::m_bCutterOption, 0},
    {10, &_TOemPdev::m_bPrintArea, 0},
    {13, &_TOemPdev::m_bEconomode, 0},
    {15, &_TOemPdev::m_bUnidirectional, 0},
    {24, &_TOemPdev::m_bLightnessEnabled, 0},
    {26, &_TOemPdev::m_bCropMarks, 0},
    {28, &_TOemPdev::m_bPreview, 0},
    {29, &_TOemPdev::m_bAutoRotateEnabled, 0},
    {32, &_TOemPdev::m_bRet, 0},
    {33, &_TOemPdev::m_bJobAccountIdPresent, 0},
    {34, &_TOemPdev::m_bPreview2, 0},
    {35, &_TOemPdev::m_bCollate, 0},
    {36, &_TOemPdev::m_bReversePrintingOrder, 0},
    {38, &_TOemPdev::m_bAttendedMode, 0},
    {40, &_TOemPdev::m_bCollateScopeSupported, 0},
    {41, &_TOemPdev::m_bPrintingOrderSupported, 0},
    {42, &_TOemPdev::m_bFolderOutput, 0},
    {45, &_TOemPdev::m_bProductDataKey25Set, 0},
    {46, &_TOemPdev::m_bMediaGroup9, 0},
    {47, &_TOemPdev::m_bStampOverlay, 0},
};

// These two keys are named because RefreshDword derives a second field from each of them.
constexpr DWORD kResolutionKey = 331;
constexpr DWORD kInputSourceKey = 3;

// The size fallbacks are in microns: 215900 by 279400 is 8.5 by 11 inches, and 1117600 is 44
// inches.
constexpr DwordField<DWORD> kDwordFields[] = {
    {1, &_TOemPdev::m_dwPaperSizeId, 1},
    {2, &_TOemPdev::m_dwScalingPercentage, 100},
    {kInputSourceKey, &_TOemPdev::m_dwInputSourceOption, 2},
    {320, &_TOemPdev::m_dwPaperHeightMicrons, 279400},
    {321, &_TOemPdev::m_dwPaperWidthMicrons, 215900},
    {322, &_TOemPdev::m_dwLeftMarginMicrons, 5000},
    {323, &_TOemPdev::m_dwTopMarginMicrons, 5000},
    {324, &_TOemPdev::m_dwRightMarginMicrons, 5000},
    {325, &_TOemPdev::m_dwBottomMarginMicrons, 5000},
    {330, &_TOemPdev::m_dwPrintQuality, 3},
    {kResolutionKey, &_TOemPdev::m_dwRequestedResolution, 300},
    {335, &_TOemPdev::m_dwLightness, 0},
    {336, &_TOemPdev::m_dwGrayHighlightLevel, 25},
    {337, &_TOemPdev::m_dwGrayHighlightX, 0},
    {338, &_TOemPdev::m_dwGrayHighlightY, 0},
    {339, &_TOemPdev::m_dwGrayMidtoneLevel, 50},
    {340, &_TOemPdev::m_dwGrayMidtoneX, 0},
    {341, &_TOemPdev::m_dwGrayMidtoneY, 0},
    {342, &_TOemPdev::m_dwGrayShadowLevel, 75},
    {343, &_TOemPdev::m_dwGrayShadowX, 0},
    {344, &_TOemPdev::m_dwGrayShadowY, 0},
    {345, &_TOemPdev::m_dwRedBrightness, 0},
    {346, &_TOemPdev::m_dwGreenBrightness, 0},
    {347, &_TOemPdev::m_dwBlueBrightness, 0},
    {352, &_TOemPdev::m_dwMediaWidthMicrons, 215900},
    {353, &_TOemPdev::m_dwMediaHeightMicrons, 279400},
    {354, &_TOemPdev::m_dwAutoRotateWidthTolerance, 0},
    {355, &_TOemPdev::m_dwAutoRotateWidthOffset, 0},
    {356, &_TOemPdev::m_dwMaxPaperWidth, 1117600},
    {357, &_TOemPdev::m_dwAnyRollInputOption, 2},
    {358, &_TOemPdev::m_dwAnyRollMediaType, 60},
    {359, &_TOemPdev::m_dwMediaDestination, 0},
    {360, &_TOemPdev::m_dwCopies, 1},
    {361, &_TOemPdev::m_dwRotationOption, 1},
    {362, &_TOemPdev::m_dwPrivacyLevel, 1},
    {363, &_TOemPdev::m_dwUserNameSource, 1},
    {364, &_TOemPdev::m_dwDocumentNameSource, 1},
    {365, &_TOemPdev::m_dwMediaTypeStringId, 0},
    {366, &_TOemPdev::m_dwPrintQualityLevelStringId, 0},
    {367, &_TOemPdev::m_dwInputSourceStringId, 0},
    {368, &_TOemPdev::m_dwMarginLayoutStringId, 0},
    {369, &_TOemPdev::m_dwGlossEnhancerStringId, 0},
    {370, &_TOemPdev::m_dwColorManagementStringId, 0},
    {371, &_TOemPdev::m_dwReservedStringId, 0},
    {372, &_TOemPdev::m_dwPreviewResolution, 96},
};

// The RMBP page size is signed: 0 or less keeps the computed size.
constexpr DwordField<LONG> kSignedDwordFields[] = {
    {333, &_TOemPdev::m_dwCustomPageWidthMicrons, 0},
    {334, &_TOemPdev::m_dwCustomPageLengthMicrons, 0},
};

constexpr EnumField kEnumFields[] = {
    {0, &_TOemPdev::m_eColorMode, 1},         {1, &_TOemPdev::m_eOrientation, 1},
    {3, &_TOemPdev::m_eColorManagement, 2},   {4, &_TOemPdev::m_eColorSpaceOption, 2},
    {5, &_TOemPdev::m_eEmulatedPrinter, 1},   {13, &_TOemPdev::m_eEncoding, 1},
    {14, &_TOemPdev::m_ePdlType, 0},          {15, &_TOemPdev::m_eJobHeaderInfo, 0},
    {16, &_TOemPdev::m_ePrintEnvironment, 0}, {20, &_TOemPdev::m_eScaleMode, 0},
    {21, &_TOemPdev::m_eMarginsPolicy, 1},    {22, &_TOemPdev::m_eFoldingMethod, 1},
    {23, &_TOemPdev::m_eCopiesMode, 0},
};

constexpr DWORD kString7Key = 7;

constexpr StringField kStringFields[] = {
    {1, &_TOemPdev::m_wszAppPath},           {2, &_TOemPdev::m_wszPaperSizeName},
    {6, &_TOemPdev::m_wszTargetPaperName},   {kString7Key, &_TOemPdev::m_wszMediaId},
    {8, &_TOemPdev::m_wszGlossEnhancer},     {10, &_TOemPdev::m_wszMarginLayout},
    {14, &_TOemPdev::m_wszJobAccountId},     {16, &_TOemPdev::m_wszRollWidths},
    {22, &_TOemPdev::m_wszUserNameOverride}, {27, &_TOemPdev::m_wszDocumentNameOverride},
    {28, &_TOemPdev::m_wszPrivacyPin},       {30, &_TOemPdev::m_wszStampText},
};

constexpr DWORD kData2Key = 2;

// The automatic input and the rolls.
bool IsRollOrAutoSource(DWORD source) {
  return source == kSourceAutomatic || (source >= kSourceFirstRoll && source <= kSourceLastRoll);
}

// Returns null for an unknown key, which callers treat as not supported. The result points into a
// constant table and so stays valid.
template <typename Field, size_t N>
const Field* FindField(const Field (&fields)[N], DWORD key) {
  for (const Field& field : fields) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

// Listed keys without a field come up on every export, so they are logged as General. Callers also
// end here when the manager or the record is missing; a key that has a field is then logged as an
// Error. The logged line number is the one in this helper, while the name is the caller's.
void LogKeyNotSupported(LPCWSTR where, DWORD keyType, DWORD key) {
  ZLogMessage(CPdevSettingsExporter::CarriesNothing(keyType, key) ? LogLevel::General : LogLevel::Error, where,
              __LINE__, u"Key not supported : %d", key);
}

}  // namespace

// True only for a key that the export table lists but this class's field tables don't. Bool 39 is
// such a key; Bool 1 has a field and Bool 99 isn't listed, so both give false.
bool CPdevSettingsExporter::CarriesNothing(DWORD keyType, DWORD key) {
  const bool listed =
      std::any_of(std::begin(PdevExportKeyTable), std::end(PdevExportKeyTable),
                  [&](const TAnyKey& entry) { return entry.dwKeyType == keyType && entry.dwKey == key; });
  switch (keyType) {
    case EKeyType_Bool:
      return listed && FindField(kBoolFields, key) == nullptr;
    case EKeyType_Dword:
      return listed && FindField(kDwordFields, key) == nullptr && FindField(kSignedDwordFields, key) == nullptr;
    case EKeyType_Enum:
      return listed && FindField(kEnumFields, key) == nullptr;
    case EKeyType_String:
      return listed && FindField(kStringFields, key) == nullptr;
    default:
      // Serves the data keys, which have no table: key 2 is the only one with a place in the
      // record.
      return listed && key != kData2Key;
  }
}

CPdevSettingsExporter::CPdevSettingsExporter() : m_poempdev(nullptr) {}

CPdevSettingsExporter::~CPdevSettingsExporter() { CPdevSettingsExporter::Delete(); }

bool CPdevSettingsExporter::Init(ITarnuSettingsManager* pManager) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::Init";
  if (!pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pTarnuSettingsManager is invalid");
    return false;
  }
  // Runs after the null check, so a refused call keeps the earlier manager and record. An accepted
  // one forgets the record, and InitWithPdev has to be called again.
  Delete();
  return CreateHelperFor(pManager, where);
}

bool CPdevSettingsExporter::InitWithPdev(_TOemPdev* poempdev) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::InitWithPdev";
  if (!poempdev) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"poempdev is invalid");
    return false;
  }
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  // Only the pointer is kept: the caller owns the record and must keep it alive for the refreshes.
  // Nothing in it is changed here.
  m_poempdev = poempdev;
  return true;
}

void CPdevSettingsExporter::Delete() {
  // The helper is the only object owned here; the manager and the record are just forgotten.
  // Clearing the pointers makes repeated calls harmless, such as one from Init and one from the
  // destructor.
  delete m_pHelper;
  m_pHelper = nullptr;
  m_pManager = nullptr;
  m_poempdev = nullptr;
}

bool CPdevSettingsExporter::RefreshBool(DWORD key) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::RefreshBool";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    const BoolField* field = FindField(kBoolFields, key);
    // The three conditions share one message, so a false result can also mean that Init or
    // InitWithPdev has not been done.
    if (!field || !m_pManager || !m_poempdev) {
      LogKeyNotSupported(where, EKeyType_Bool, key);
      return false;
    }
    m_poempdev->*(field->field) = ReadBoolOr(m_pManager, key, field->fallback);
    return true;
  });
}

bool CPdevSettingsExporter::RefreshDword(DWORD key) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::RefreshDword";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    const DwordField<DWORD>* field = FindField(kDwordFields, key);
    // A key stands in at most one of the two tables, so just one of the pointers is set below.
    const DwordField<LONG>* signedField = FindField(kSignedDwordFields, key);
    if ((!field && !signedField) || !m_pManager || !m_poempdev) {
      LogKeyNotSupported(where, EKeyType_Dword, key);
      return false;
    }
    DWORD value = 0;
    // A key without a value takes the field's fallback: no warning for it.
    const bool read = KeyHoldsValue(m_pManager, key, EKeyType_Dword) && m_pManager->GetDword(key, &value);
    if (field) {
      m_poempdev->*(field->field) = read ? value : field->fallback;
    } else {
      // The cast restores the sign: a stored 0xFFFFFFFF becomes -1, which counts as 0 or less and
      // so as no custom size.
      m_poempdev->*(signedField->field) = read ? static_cast<LONG>(value) : signedField->fallback;
    }
    // Copied from the field and not from the value, so the fallback is covered as well: 600 gives
    // 600 in both fields, and an absent key gives 300 in both.
    if (key == kResolutionKey) m_poempdev->m_dwDeviceResolution = m_poempdev->m_dwRequestedResolution;
    // An absent source counts as roll or automatic, even though the option field has just received
    // 2. The test of read comes first because value is only meaningful after a successful read.
    if (key == kInputSourceKey) m_poempdev->m_bRollOrAutoSource = !read || IsRollOrAutoSource(value) ? TRUE : FALSE;
    return true;
  });
}

bool CPdevSettingsExporter::RefreshEnum(DWORD key) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::RefreshEnum";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    const EnumField* field = FindField(kEnumFields, key);
    if (!field || !m_pManager || !m_poempdev) {
      LogKeyNotSupported(where, EKeyType_Enum, key);
      return false;
    }
    // A negative value keeps its bits in the unsigned field, so readers have to compare it as a
    // DWORD or cast it back.
    m_poempdev->*(field->field) = static_cast<DWORD>(ReadEnumOr(m_pManager, key, field->fallback));
    return true;
  });
}

// False can mean an unknown key, a failed read, an empty text or a failed copy. In the first three
// cases the field stays as it was.
bool CPdevSettingsExporter::RefreshString(DWORD key) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::RefreshString";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    const StringField* field = FindField(kStringFields, key);
    if (!field || !m_pManager || !m_poempdev) {
      LogKeyNotSupported(where, EKeyType_String, key);
      return false;
    }
    std::u16string* text = nullptr;
    if (!m_pManager->GetString(key, &text)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"GetString(%d) failed", key);
      return false;
    }
    if (!text || text->empty()) {
      // A text left empty (no PIN, no account id) is the setting's own value, not an error.
      ZLogMessage(text ? LogLevel::General : LogLevel::Error, where, __LINE__, u"data is NULL or Invalid");
      // GetString hands the text over to this method, so it is given back through the manager on
      // this path too.
      if (text) m_pManager->FreeString(text);
      return false;
    }
    // The one-character text "1" travels as "0".
    const LPCWSTR stored = key == kString7Key && *text == u"1" ? u"0" : text->c_str();
    // A cut text would send the printer another value than the one chosen.
    const bool copied = SUCCEEDED(QXStr::QXWcsCpy(m_poempdev->*(field->field), OEMPDEV_TEXT_CHARS, stored));
    // Freed only after the copy, since the source pointer may point into this text.
    m_pManager->FreeString(text);
    return copied;
  });
}

// A block of the wrong size still counts as success: with 283 bytes instead of 284 the record
// stays unchanged and the result is true.
bool CPdevSettingsExporter::RefreshData(DWORD key) {
  static constexpr LPCWSTR where = u"CPdevSettingsExporter::RefreshData";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (key != kData2Key || !m_pManager || !m_poempdev) {
      LogKeyNotSupported(where, EKeyType_Data, key);
      return false;
    }
    void* data = nullptr;
    DWORD size = 0;
    if (!m_pManager->GetData(key, &data, &size)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"GetData(%d) failed", key);
      return false;
    }
    // Only a block of exactly the record's size is taken; any other is left out.
    if (data && size == OEMPDEV_STAMP_DATA_BYTES)
      std::memcpy(m_poempdev->m_abStampData, data, OEMPDEV_STAMP_DATA_BYTES);
    // The block is returned to the manager whether or not it was copied, because a wrong size
    // doesn't change who has to free it.
    if (data) m_pManager->FreeData(data);
    return true;
  });
}
