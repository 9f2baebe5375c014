/*
 * Attaches a settings block to this importer and copies the values it carries into a settings
 * manager. Init supplies the manager and the set of supported keys and must come first;
 * InitFromPrivateDm then checks a block and keeps pointers into it, so the block has to outlive
 * its use here. Each typed refresh finds its value by counting the set bits below the key, then
 * hands it to the manager. RefreshAll runs the payload keys before the header keys, because one
 * header key depends on a setting the payload may have stored. Delete returns the importer to its
 * state before Init.
 */
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/PrivateDmKeyTable.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/ownership/ScopeExit.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/ITarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsLog.h"

namespace {
// Shared by Init, InitFromPrivateDm, IsReadableBlock and the checks they call, so a log entry
// under this name may come from any of those steps.
constexpr LPCWSTR IMPORTER_INIT_NAME = u"CZoruPrivateDevmodeSettingsImporter::Init";
constexpr LONG ERROR_CODE_BAD_BIT_ARRAY = 111;
constexpr DWORD USER_NAME_BUFFER_CHARS = 261;  // at most 260 characters and the terminator
// Limits the stem alone. The extension has its own limit, so a name can reach 270 characters.
constexpr DWORD FILE_NAME_MAX_CHARS = 260;
constexpr DWORD EXTENSION_MAX_CHARS = 10;  // the dot included

// Whether [ib, ib + cb) lies in a data area of cbData bytes, without wrapping.
bool FitsDataArea(DWORD ib, DWORD cb, DWORD cbData) { return cb == 0 || (ib < cbData && cb <= cbData - ib); }

// Byte length that the values of a type must have for a given number of set keys: three Dword keys
// need 12 bytes, three String keys 24, since a String or Data entry is a length and an offset of 4
// bytes each. Bool values are packed as bits.
DWORD ValuesLengthFor(DWORD type, DWORD nSetKeys) {
  if (type == EKeyType_Bool) return BitArrayByteLength(nSetKeys);
  // Relies on Dword and Enum being numbered before String and Data. The product is formed in 64
  // bits because 0x20000001 entries of 8 bytes would wrap to 8 in a DWORD and pass for a tiny
  // table; too large a result becomes 0xFFFFFFFF instead.
  const ULONGLONG cb = static_cast<ULONGLONG>(nSetKeys) * (type <= EKeyType_Enum ? 4 : 8);
  return cb > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(cb);
}

// Copies the bytes out because a block inside a devmode, and any offset within it, may be
// unaligned for a direct DWORD read.
DWORD ReadDwordAt(const BYTE* pb) {
  DWORD dw;
  std::memcpy(&dw, pb, sizeof(dw));
  return dw;
}

// The file name and extension of a path, each cut to its field.
std::u16string FileNameWithExtension(const std::u16string& sPath) {
  const size_t iName = sPath.find_last_of(u"\\/:");
  const std::u16string sName = iName == std::u16string::npos ? sPath : sPath.substr(iName + 1);
  const size_t iDot = sName.find_last_of(u'.');
  // Without a dot the stem is the whole name and the second substr below starts exactly at its
  // end, which yields an empty extension. With "app.tar.gz" the last dot counts: stem "app.tar",
  // extension ".gz".
  const size_t cchStem = iDot == std::u16string::npos ? sName.size() : iDot;
  return sName.substr(0, std::min<size_t>(cchStem, FILE_NAME_MAX_CHARS)) + sName.substr(cchStem, EXTENSION_MAX_CHARS);
}
}  // namespace

CZoruPrivateDevmodeSettingsImporter::CZoruPrivateDevmodeSettingsImporter()
    : m_atSetValuesBitArrays{},
      m_pSetValuesHelper(nullptr),
      m_pActiveValuesHelper(nullptr),
      m_ptPrivateDm(nullptr),
      m_ptPrivateDmDatabase(nullptr) {}

// The qualified call names this class's Delete: an override in a derived class cannot run once
// destruction has reached this point.
CZoruPrivateDevmodeSettingsImporter::~CZoruPrivateDevmodeSettingsImporter() {
  CZoruPrivateDevmodeSettingsImporter::Delete();
}

// Ties the importer to a manager, which it does not own. A null manager is refused before anything
// changes; otherwise an earlier helper is freed and an attached block is dropped, so
// InitFromPrivateDm has to be called again afterwards.
bool CZoruPrivateDevmodeSettingsImporter::Init(ITarnuSettingsManager* pManager) {
  if (!pManager) {
    Refuse(IMPORTER_INIT_NAME, __LINE__, ERROR_INVALID_DATA, u"pTarnuSettingsManager is invalid");
    return false;
  }
  Delete();
  m_pManager = pManager;
  m_pHelper = CreatePrivateDmSupportedKeysHelper(IMPORTER_INIT_NAME);
  return m_pHelper != nullptr;
}

// Forgets the block but keeps the manager and the supported-keys helper, so another block can be
// attached without a new Init.
void CZoruPrivateDevmodeSettingsImporter::DetachBlock() {
  m_pSetValuesHelper.reset();
  m_pActiveValuesHelper.reset();
  for (_TBitArray& tArray : m_atSetValuesBitArrays) tArray = {};
  m_ptPrivateDm = nullptr;
  m_ptPrivateDmDatabase = nullptr;
}

// Both refusals below come before the detach, so a null block leaves an earlier one attached. Past
// them, the block is kept by pointer and not copied.
bool CZoruPrivateDevmodeSettingsImporter::InitFromPrivateDm(const _TPrivateDm* ptPrivateDm) {
  if (!ptPrivateDm) {
    Refuse(IMPORTER_INIT_NAME, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  if (!m_pManager) {
    Refuse(IMPORTER_INIT_NAME, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  // Whatever was attached before is gone, and a refused block (or running out of memory on the way)
  // leaves no view behind.
  DetachBlock();
  // Declared outside the guarded call so that it also runs after an exception has been turned into
  // false. Only the two outcomes that keep something attached dismiss it.
  ScopeExit detach([this] { DetachBlock(); });
  return CaughtAs(IMPORTER_INIT_NAME, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    switch (AttachBlock(ptPrivateDm)) {
      case EAttached::Whole:
        detach.Dismiss();
        return true;
      // False tells the caller that no settings can be read, yet the header stays attached so that
      // a following RefreshAll can use it.
      case EAttached::HeaderOnly:
        detach.Dismiss();
        return false;
      case EAttached::Nothing:
        break;
    }
    return false;
  });
}

// Runs the checks on a throwaway importer without Init. It calls ReadPayloadBounds and
// ValidatePayloadLayout directly instead of AttachPayload, because CreateActiveValuesHelper
// refuses to work without a manager. A header-only block counts as unreadable.
bool CZoruPrivateDevmodeSettingsImporter::IsReadableBlock(const _TPrivateDm* ptPrivateDm) {
  if (!ptPrivateDm) return false;
  CZoruPrivateDevmodeSettingsImporter importer;
  return CaughtAs(IMPORTER_INIT_NAME, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    return importer.AttachHeader(ptPrivateDm) == EAttached::Whole && importer.ReadPayloadBounds(ptPrivateDm) &&
           importer.ValidatePayloadLayout(ptPrivateDm);
  });
}

CZoruPrivateDevmodeSettingsImporter::EAttached CZoruPrivateDevmodeSettingsImporter::AttachBlock(
    const _TPrivateDm* ptPrivateDm) {
  const EAttached header = AttachHeader(ptPrivateDm);
  if (header != EAttached::Whole) return header;
  // AttachHeader has already stored its pointers by now, so a payload failure is reported as
  // Nothing to make the caller's detach drop them as well.
  return AttachPayload(ptPrivateDm) ? EAttached::Whole : EAttached::Nothing;
}

CZoruPrivateDevmodeSettingsImporter::EAttached CZoruPrivateDevmodeSettingsImporter::AttachHeader(
    const _TPrivateDm* ptPrivateDm) {
  // The checksum comes first, before any other field of the block is examined.
  if (!IsPrivateDmChecksumValid(ptPrivateDm)) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"Checksum Invalid");
    return EAttached::Nothing;
  }
  if (!IsUserNameTerminated(ptPrivateDm)) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"User name is not terminated");
    return EAttached::Nothing;
  }
  // The header stands on its own: a payload without settings of this vocabulary (the default
  // block's is all zero) still lets RefreshAll compute the application, user and render-pass keys.
  m_ptPrivateDm = ptPrivateDm;
  if (ptPrivateDm->tPayload.dwVocabularyVersion != SETTINGS_VOCABULARY_VERSION) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"Vocabulary version mismatch");
    return EAttached::HeaderOnly;
  }
  // Set only when the vocabulary matches. For a header-only block it stays null, which is how
  // CheckRefreshState turns down refreshes of single keys.
  m_ptPrivateDmDatabase = &ptPrivateDm->tPayload;
  return EAttached::Whole;
}

// The steps build on each other: the bounds give the bit arrays, the set-values helper is made
// from those, and the active-values helper needs the set-values helper. On failure the partial
// state is left for InitFromPrivateDm to detach.
bool CZoruPrivateDevmodeSettingsImporter::AttachPayload(const _TPrivateDm* ptPrivateDm) {
  if (!ReadPayloadBounds(ptPrivateDm)) return false;
  m_pSetValuesHelper.reset(new CSettingsHelper());
  if (!m_pSetValuesHelper->InitFromBitArrays(m_atSetValuesBitArrays)) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"m_pSetValuesHelper->Init() Failed");
    return false;
  }
  if (!CreateActiveValuesHelper()) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"CreateActiveValuesHelper() Failed");
    return false;
  }
  return ValidatePayloadLayout(ptPrivateDm);
}

// Needs m_ptPrivateDmDatabase, so AttachHeader must have returned Whole before.
bool CZoruPrivateDevmodeSettingsImporter::ReadPayloadBounds(const _TPrivateDm* ptPrivateDm) {
  // The data area must be bounded before any offset inside it is trusted.
  const DWORD cbData = m_ptPrivateDmDatabase->cbData;
  if (cbData == 0 || cbData > PRIVATEDM_MAX_DATA_SIZE) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"cbData(%u) does not fit the payload", cbData);
    return false;
  }
  // The two lengths must agree exactly; a payload longer than its data area is refused just like a
  // shorter one.
  if (ptPrivateDm->cbPayload != PRIVATEDM_PAYLOAD_HEADER_SIZE + cbData) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"Payload length(%u) does not match cbData(%u)", ptPrivateDm->cbPayload,
                       cbData);
    return false;
  }
  if (!CreateSetValuesBitArrays()) {
    SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"CreateSetValuesBitArrays() failed");
    return false;
  }
  return true;
}

// Compares each type's counts and lengths with the vocabulary and with each other, which later
// lets RefreshKey turn an element index into an offset. The text and data that String and Data
// entries point to are not covered; RefreshString and RefreshData check those on each read.
bool CZoruPrivateDevmodeSettingsImporter::ValidatePayloadLayout(const _TPrivateDm* ptPrivateDm) {
  const _TPrivateDmDatabase& tPayload = ptPrivateDm->tPayload;
  const DWORD cbData = tPayload.cbData;
  for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
    const _TActiveValuesHeader& tHeader = tPayload.atActiveValues[type];
    // Has to precede the bit count below, which walks an array whose size came from the block.
    if (tPayload.anKeys[type] != VOCABULARY_KEY_COUNTS[type] || tHeader.nKeys != VOCABULARY_KEY_COUNTS[type] ||
        tHeader.cbBitArray != BitArrayByteLength(VOCABULARY_KEY_COUNTS[type])) {
      SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"Key count of type (%d) does not match the vocabulary", type);
      return false;
    }
    // The number of set bits must equal the number of stored values, because a value's position is
    // the count of set bits before its key.
    if (CSettingsHelper::CountSetBits(m_atSetValuesBitArrays[type]) != tHeader.nSetKeys) {
      SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"Set key count of type (%d) is invalid", type);
      return false;
    }
    // For example, three set Dword keys require cbValues 12, and with cbData 100 they may start no
    // later than offset 88. A type with no value bytes passes with any ibValues.
    if (tHeader.cbValues != ValuesLengthFor(type, tHeader.nSetKeys) ||
        !FitsDataArea(tHeader.ibValues, tHeader.cbValues, cbData)) {
      SETTINGS_LOG_ERROR(IMPORTER_INIT_NAME, u"Values of type (%d) do not fit the data area", type);
      return false;
    }
  }
  return true;
}

// Searches a local copy, as the field may be unaligned. RefreshKeysFromHeader relies on this
// result when it uses the stored name as a terminated string.
bool CZoruPrivateDevmodeSettingsImporter::IsUserNameTerminated(const _TPrivateDm* ptPrivateDm) {
  WCHAR wszUserName[PRIVATEDM_USER_NAME_CHARS];
  std::memcpy(wszUserName, ptPrivateDm->wszUserName, sizeof(wszUserName));
  return std::find(std::begin(wszUserName), std::end(wszUserName), 0) != std::end(wszUserName);
}

// Points one type's bit array at its bytes in the block, without copying. Throws when they do not
// fit, which CreateSetValuesBitArrays turns into false.
void CZoruPrivateDevmodeSettingsImporter::AssignToBitArrays(DWORD type) {
  const _TActiveValuesHeader& tHeader = m_ptPrivateDmDatabase->atActiveValues[type];
  const DWORD cbData = m_ptPrivateDmDatabase->cbData;
  // Subtracting instead of adding the two block values avoids a wrapped sum. With cbData 100 and
  // offset 96, 4 bytes fit and 5 do not. An offset equal to cbData is refused even for an empty
  // array.
  if (!(tHeader.ibBitArray < cbData && tHeader.cbBitArray <= cbData - tHeader.ibBitArray)) {
    ThrowVOZException(u"CZoruPrivateDevmodeSettingsImporter::AssignToBitArrays", __LINE__, ERROR_CODE_BAD_BIT_ARRAY,
                      u"Byte array size is Invalid");
  }
  m_atSetValuesBitArrays[type].nKeys = tHeader.nKeys;
  m_atSetValuesBitArrays[type].cbBitArray = tHeader.cbBitArray;
  // The cast is needed because _TBitArray holds a non-const pointer while the block is const.
  m_atSetValuesBitArrays[type].pbBitArray = const_cast<BYTE*>(m_ptPrivateDmDatabase->abData + tHeader.ibBitArray);
}

bool CZoruPrivateDevmodeSettingsImporter::CreateSetValuesBitArrays() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::CreateSetValuesBitArrays";
  if (!m_ptPrivateDmDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_ptPrivateDmDatabase is invalid");
    return false;
  }
  const bool fAssigned = CaughtAsVoz(where, __LINE__, LogLevel::Exception,
                                     u"VOZException: Buffer array is invalid when Assigning arrays caught",
                                     u"General Exception caught", false, [&]() -> bool {
                                       for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) AssignToBitArrays(type);
                                       return true;
                                     });
  if (!fAssigned) {
    // A throw at a later type leaves the earlier arrays already pointing into the block, so all of
    // them are cleared together.
    for (_TBitArray& tArray : m_atSetValuesBitArrays) tArray = {};
  }
  return fAssigned;
}

// Intersects the keys this importer supports with the keys set in the block. A key that is set but
// unsupported is thus never refreshed, though its value still takes up a place in the block.
bool CZoruPrivateDevmodeSettingsImporter::CreateActiveValuesHelper() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::CreateActiveValuesHelper";
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  if (!m_pHelper || !m_pHelper->GetBitArrays()) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  if (!m_pSetValuesHelper || !m_pSetValuesHelper->GetBitArrays()) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_ptSetValuesBitArrays is invalid");
    return false;
  }
  m_pActiveValuesHelper.reset(new CSettingsHelper());
  if (!m_pActiveValuesHelper->Init()) return false;
  return m_pActiveValuesHelper->AndBitArrays(m_pHelper->GetBitArrays(), m_pSetValuesHelper->GetBitArrays());
}

// Every typed refresh calls this before RefreshKey, which dereferences these members without
// checks of its own. The caller passes its own name so that the log shows which refresh was
// refused.
bool CZoruPrivateDevmodeSettingsImporter::CheckRefreshState(LPCWSTR where) {
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  if (!m_ptPrivateDmDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_ptPrivateDmDatabase is invalid");
    return false;
  }
  if (!m_pSetValuesHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pSetValuesHelper is invalid");
    return false;
  }
  if (!m_pActiveValuesHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pActiveValuesHelper is invalid");
    return false;
  }
  return true;
}

// Writes the outputs only on success. A key that is not active returns false without logging,
// since a block need not carry every key.
bool CZoruPrivateDevmodeSettingsImporter::RefreshKey(DWORD type, DWORD key, DWORD* pnElementIndex, DWORD* pibValue) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshKey";
  if (!m_pActiveValuesHelper->IsKeyOfTypeActive(type, key)) return false;
  // Counts in the set keys, not the active ones, because unsupported values occupy slots too. With
  // Dword keys 12, 15 and 20 set, key 20 has index 2 and byte offset 8, even if 15 is unsupported.
  const DWORD nElementIndex = CSettingsHelper::CountSetBitsBelow(m_atSetValuesBitArrays[type], key);
  DWORD ibValue = 0;
  switch (type) {
    case EKeyType_Bool:
      ibValue = nElementIndex / 8;
      break;
    case EKeyType_Dword:
    case EKeyType_Enum:
      ibValue = nElementIndex * 4;
      break;
    default:
      ibValue = nElementIndex * 8;
      break;
  }
  const _TActiveValuesHeader& tHeader = m_ptPrivateDmDatabase->atActiveValues[type];
  if (nElementIndex >= tHeader.nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Element index invalid");
    return false;
  }
  // Testing the first byte is enough: ValidatePayloadLayout made cbValues an exact multiple of the
  // entry size for the 4- and 8-byte types, so an entry that starts inside also ends inside.
  if (ibValue >= tHeader.cbValues) {
    SETTINGS_LOG_ERROR(where, u"Byte index invalid");
    return false;
  }
  *pnElementIndex = nElementIndex;
  *pibValue = ibValue;
  return true;
}

DWORD CZoruPrivateDevmodeSettingsImporter::ReadValueDword(DWORD type, DWORD ibValue) const {
  return ReadDwordAt(m_ptPrivateDmDatabase->abData + m_ptPrivateDmDatabase->atActiveValues[type].ibValues + ibValue);
}

bool CZoruPrivateDevmodeSettingsImporter::RefreshBool(DWORD key) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshBool";
  DWORD nElementIndex = 0;
  DWORD ibValue = 0;
  if (!CheckRefreshState(where) || !RefreshKey(EKeyType_Bool, key, &nElementIndex, &ibValue)) return false;
  const BYTE bValues =
      m_ptPrivateDmDatabase->abData[m_ptPrivateDmDatabase->atActiveValues[EKeyType_Bool].ibValues + ibValue];
  // The bit position follows the element index, not the key: index 10 is read from byte 1 with
  // mask 1 << 2.
  return m_pManager->SetBool(key, (bValues & (1u << (nElementIndex % 8))) != 0, false);
}

bool CZoruPrivateDevmodeSettingsImporter::RefreshDword(DWORD key) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshDword";
  DWORD nElementIndex = 0;
  DWORD ibValue = 0;
  if (!CheckRefreshState(where) || !RefreshKey(EKeyType_Dword, key, &nElementIndex, &ibValue)) return false;
  return m_pManager->SetDword(key, ReadValueDword(EKeyType_Dword, ibValue), false);
}

bool CZoruPrivateDevmodeSettingsImporter::RefreshEnum(DWORD key) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshEnum";
  DWORD nElementIndex = 0;
  DWORD ibValue = 0;
  if (!CheckRefreshState(where) || !RefreshKey(EKeyType_Enum, key, &nElementIndex, &ibValue)) return false;
  // Read through a local: a block inside a devmode need not be aligned.
  const LONG lValue = static_cast<LONG>(ReadValueDword(EKeyType_Enum, ibValue));
  return m_pManager->SetEnum(key, &lValue, false);
}

bool CZoruPrivateDevmodeSettingsImporter::RefreshString(DWORD key) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshString";
  DWORD nElementIndex = 0;
  DWORD ibValue = 0;
  if (!CheckRefreshState(where) || !RefreshKey(EKeyType_String, key, &nElementIndex, &ibValue)) return false;
  const DWORD cbData = m_ptPrivateDmDatabase->cbData;
  const BYTE* pbEntry =
      m_ptPrivateDmDatabase->abData + m_ptPrivateDmDatabase->atActiveValues[EKeyType_String].ibValues + ibValue;
  // The entry holds the length in bytes, terminator included, followed by the offset from the
  // start of the data area.
  const DWORD cbString = ReadDwordAt(pbEntry);
  const DWORD ibString = ReadDwordAt(pbEntry + 4);
  // Also keeps cbData - ibChar in the loop below from wrapping, as ibChar starts no further than
  // the last byte.
  if (ibString >= cbData) {
    SETTINGS_LOG_ERROR(where, u"ibString Invalid");
    return false;
  }
  std::u16string sText;
  DWORD ibChar = ibString;
  bool fTerminated = false;
  // Stops when fewer than two bytes remain, so an odd byte at the end of the data area is never
  // read as half a character.
  for (; cbData - ibChar >= sizeof(WCHAR); ibChar += sizeof(WCHAR)) {
    WCHAR wch;
    std::memcpy(&wch, m_ptPrivateDmDatabase->abData + ibChar, sizeof(wch));
    if (wch == 0) {
      fTerminated = true;
      break;
    }
    sText.push_back(wch);
  }
  // The stored length must match the first terminator found: "kept" takes 8 bytes plus 2, so
  // cbString has to be 10. This refuses texts with an embedded zero as well as unterminated ones.
  if (!fTerminated || ibChar + sizeof(WCHAR) - ibString != cbString) {
    SETTINGS_LOG_ERROR(where, u"String too long");
    return false;
  }
  return m_pManager->SetString(key, sText.c_str(), false);
}

bool CZoruPrivateDevmodeSettingsImporter::RefreshData(DWORD key) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshData";
  DWORD nElementIndex = 0;
  DWORD ibValue = 0;
  if (!CheckRefreshState(where) || !RefreshKey(EKeyType_Data, key, &nElementIndex, &ibValue)) return false;
  const DWORD cbData = m_ptPrivateDmDatabase->cbData;
  const BYTE* pbEntry =
      m_ptPrivateDmDatabase->abData + m_ptPrivateDmDatabase->atActiveValues[EKeyType_Data].ibValues + ibValue;
  const DWORD cbBlock = ReadDwordAt(pbEntry);
  const DWORD ibBlock = ReadDwordAt(pbEntry + 4);
  // An empty block may sit at the very end of the data area.
  if (cbBlock == 0 && ibBlock <= cbData) return m_pManager->SetData(key, nullptr, 0, false);
  // Reached by blocks with content, and by empty ones whose offset lies beyond the end.
  if (ibBlock >= cbData) {
    SETTINGS_LOG_ERROR(where, u"ibDataBlock Invalid");
    return false;
  }
  if (cbBlock > cbData - ibBlock) {
    SETTINGS_LOG_ERROR(where, u"Data block too large");
    return false;
  }
  return m_pManager->SetData(key, m_ptPrivateDmDatabase->abData + ibBlock, cbBlock, false);
}

// Succeeds whatever the single refreshes return, since a block may carry none of these keys.
bool CZoruPrivateDevmodeSettingsImporter::RefreshDwordKeys301To314() {
  for (DWORD key = EKeyDword_FirstPublicMirror; key <= EKeyDword_LastPublicMirror; ++key) {
    RefreshValue(key, EKeyType_Dword);
  }
  return true;
}

// A key of the payload that cannot be refreshed does not fail the import; the result depends on
// the header keys. A header-only block therefore still returns true once those are stored.
bool CZoruPrivateDevmodeSettingsImporter::RefreshAll() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsImporter::RefreshAll";
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    SETTINGS_LOG_VERBOSE(where, u"Entering");
    // A block whose payload holds no settings gives only the keys computed from its header.
    if (m_pSetValuesHelper) RefreshPayloadKeys();
    if (!m_ptPrivateDm) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pbZoruPrivateDm is invalid");
      return false;
    }
    // Keys the store cannot take would leave another block's values in it.
    if (!RefreshKeysFromHeader()) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"The keys of the block's header could not be stored");
      return false;
    }
    SETTINGS_LOG_VERBOSE(where, u"Exiting");
    return true;
  });
}

void CZoruPrivateDevmodeSettingsImporter::RefreshPayloadKeys() {
  for (const TAnyKey& tKey : PrivateDmKeyTable) RefreshValue(tKey.dwKey, tKey.dwKeyType);
  // Dword keys 270-299 come only on demand, through the manager's lazy refresh.
  for (DWORD key = EKeyDword_FirstFeatureOption; key <= EKeyDword_LastEagerFeatureOption; ++key) {
    RefreshValue(key, EKeyType_Dword);
  }
  RefreshDwordKeys301To314();
  for (DWORD key = EKeyString_FirstPseudoFeature; key <= EKeyString_LastPseudoFeature; ++key) {
    RefreshValue(key, EKeyType_String);
  }
  // A block that carries the account id once gives String 14 its field's text.
  if (!m_pSetValuesHelper->IsKeyOfTypeActive(EKeyType_String, EKeyString_JobAccountId) &&
      m_pSetValuesHelper->IsKeyOfTypeActive(EKeyType_String, EKeyString_JobAccountField)) {
    // The manager hands out a string that must go back through FreeString. The release further
    // down tests the pointer and not the result of GetString, so a string is returned on either
    // outcome.
    std::u16string* field = nullptr;
    if (m_pManager->GetString(EKeyString_JobAccountField, &field, false) && field != nullptr) {
      // A store that cannot take it leaves String 14 empty, as a block without an account does.
      static_cast<void>(m_pManager->SetString(EKeyString_JobAccountId, field->c_str(), false));
    }
    if (field != nullptr) m_pManager->FreeString(field);
  }
}

// Stores the four keys that are computed and not read from the payload. It runs after
// RefreshPayloadKeys because the render-pass key looks up the preview setting in the manager.
bool CZoruPrivateDevmodeSettingsImporter::RefreshKeysFromHeader() {
  // Application path: the stored 8-bit text, else the running module.
  CHAR szStoredPath[PRIVATEDM_APPLICATION_PATH_CHARS + 1] = {};
  // The buffer is one character longer than the field and zeroed, so the copy is terminated even
  // when the field is full.
  std::memcpy(szStoredPath, m_ptPrivateDm->szApplicationPath, PRIVATEDM_APPLICATION_PATH_CHARS);
  WCHAR wszPath[MAX_PATH + 1] = {};
  const bool fStoredPathMeasured = std::memchr(m_ptPrivateDm->szApplicationPath, 0, PRIVATEDM_APPLICATION_PATH_CHARS);
  // A full field without a terminator is treated as having no path, so a cut-off path is not
  // stored. A path that does not fit wszPath after conversion makes the conversion return 0 and
  // takes the same fallback.
  if (!fStoredPathMeasured || szStoredPath[0] == 0 ||
      MultiByteToWideChar(CP_THREAD_ACP, 0, szStoredPath, -1, wszPath, MAX_PATH) == 0) {
    // Clears what a failed conversion may have left, so that the path is empty if the module name
    // cannot be obtained either.
    wszPath[0] = 0;
    GetModuleFileNameW(nullptr, wszPath, MAX_PATH);
    wszPath[MAX_PATH] = 0;
  }
  bool stored = m_pManager->SetString(EKeyString_AppPath, wszPath, false);
  // The call stands left of && so that each key is still attempted after an earlier one failed;
  // the same order is used for the keys below.
  stored = m_pManager->SetString(EKeyString_AppFileName, FileNameWithExtension(wszPath).c_str(), false) && stored;

  // User name: the stored one (terminated within its field, checked on attach), else the process's.
  WCHAR wszUserName[USER_NAME_BUFFER_CHARS] = {};
  std::memcpy(wszUserName, m_ptPrivateDm->wszUserName, sizeof(m_ptPrivateDm->wszUserName));
  if (wszUserName[0] == 0) {
    DWORD cchUserName = USER_NAME_BUFFER_CHARS;
    if (!GetUserNameW(wszUserName, &cchUserName)) wszUserName[0] = 0;
    wszUserName[USER_NAME_BUFFER_CHARS - 1] = 0;
  }
  stored = m_pManager->SetString(EKeyString_UserName, wszUserName, false) && stored;

  bool fPreviewPassEnabled = false;
  // A block of a job without a preview pass does not carry the key.
  const bool fPreviewRead = KeyHoldsValue(m_pManager, EKeyBool_PreviewPassEnabled, EKeyType_Bool) &&
                            m_pManager->GetBool(EKeyBool_PreviewPassEnabled, &fPreviewPassEnabled, false);
  // The flag decides only when the preview pass is known to be enabled: with it enabled and the
  // flag clear the result is false. If the setting is absent or off, the result is true whatever
  // the flag says.
  const bool fRenderPass =
      !fPreviewRead || !fPreviewPassEnabled || (m_ptPrivateDm->dwFlags & PRIVATEDM_FLAG_RENDER_PASS) != 0;
  return m_pManager->SetBool(EKeyBool_RenderPass, fRenderPass, false) && stored;
}

// Frees the supported-keys helper, which this object owns, and merely forgets the manager. Nulling
// both makes repeated calls harmless, which Init and the destructor depend on.
void CZoruPrivateDevmodeSettingsImporter::Delete() {
  DetachBlock();
  delete m_pHelper;
  m_pHelper = nullptr;
  m_pManager = nullptr;
}
