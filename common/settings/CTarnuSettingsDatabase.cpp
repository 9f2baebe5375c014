/*
 * Holds the settings values in one container per key type, next to a CSettingsHelper whose bits
 * say which keys have been given a value. A setter stores the value and then marks its key; a
 * getter checks the storage, the range and the mark, and fails for a key that was never set, even
 * though a zero or empty value lies there. Init or InitFromDatabase must succeed before use.
 * Strings and data blocks are handed out as copies that the database keeps until they are freed or
 * the contents are deleted, while GetValueData exposes the storage itself.
 */
#include "common/settings/CTarnuSettingsDatabase.h"

#include <cstring>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/settings/SettingsLog.h"

namespace {
// No database of this store has more keys of one type than this.
constexpr DWORD MAX_KEYS_PER_TYPE = 65536;

// The first count values at source; one zero value when there are none, so that the storage exists.
template <typename Value>
std::vector<Value> CopyOfValues(const void* source, DWORD count) {
  // The getters and setters take an empty vector for missing storage. With this one element, a
  // database of 0 keys is refused for its count instead.
  if (count == 0) return std::vector<Value>(1);
  const auto* values = static_cast<const Value*>(source);
  return std::vector<Value>(values, values + count);
}
}  // namespace

CTarnuSettingsDatabase::CTarnuSettingsDatabase()
    : m_dwVersion(0), m_nBools(0), m_cbBools(0), m_nDwords(0), m_cbDwords(0), m_nEnums(0), m_cbEnums(0) {}

CTarnuSettingsDatabase::~CTarnuSettingsDatabase() { Delete(); }

bool CTarnuSettingsDatabase::Init() {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::Init";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // Ends the old contents first, including copies that callers still hold from GetString and
    // GetData.
    Delete();
    m_pHelper = std::make_unique<CSettingsHelper>();
    // On failure the helper object remains but the containers are still empty, so the getters and
    // setters refuse.
    if (!m_pHelper->Init()) {
      SETTINGS_LOG_ERROR(where, u"m_pHelper->Init() failed");
      return false;
    }
    m_dwVersion = SETTINGS_VOCABULARY_VERSION;
    m_nBools = BOOL_KEY_COUNT;
    m_cbBools = BitArrayByteLength(BOOL_KEY_COUNT);
    // The zeros are only filler: no key is marked yet, so GetBool fails for each until SetBool has
    // run.
    m_abBools.assign(m_cbBools, 0);
    m_nDwords = DWORD_KEY_COUNT;
    m_cbDwords = DWORD_KEY_COUNT * sizeof(DWORD);
    m_adwDwords.assign(DWORD_KEY_COUNT, 0);
    m_nEnums = ENUM_KEY_COUNT;
    m_cbEnums = ENUM_KEY_COUNT * sizeof(LONG);
    m_alEnums.assign(ENUM_KEY_COUNT, 0);
    m_asStrings.assign(STRING_KEY_COUNT, std::u16string());
    m_atDataBlocks.assign(DATA_KEY_COUNT, TSettingsDataBlock());
    return true;
  });
}

bool CTarnuSettingsDatabase::InitFromDatabase(CTarnuSettingsDatabase* pDatabase) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::InitFromDatabase";
  if (!pDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pDatabase is invalid");
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false,
                  [&]() -> bool { return CopyFromDatabase(pDatabase); });
}

// Takes over the source's marks, version and values type by type, checking each count before it
// copies. A false return does not roll back: after a failure at the enums, for example, the bools
// and dwords are already in place. After a failure the contents are incomplete until another Init
// or InitFromDatabase succeeds.
bool CTarnuSettingsDatabase::CopyFromDatabase(CTarnuSettingsDatabase* pDatabase) {
  // The log lines carry the name of the public method that callers use.
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::InitFromDatabase";
  // pDatabase must not be this object, because its helper and values would be gone before they are
  // read.
  Delete();
  CSettingsHelper* pSourceHelper = pDatabase->GetHelper();
  if (!pSourceHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pHelper is invalid");
    return false;
  }
  m_pHelper = std::make_unique<CSettingsHelper>();
  if (!m_pHelper->InitFromHelper(pSourceHelper)) {
    SETTINGS_LOG_ERROR(where, u"m_pHelper->Init() failed");
    return false;
  }
  // The copy keeps the source's version, which need not be the one Init would give.
  if (!pDatabase->GetVersion(&m_dwVersion)) {
    SETTINGS_LOG_ERROR(where, u"GetVersion failed");
    return false;
  }

  void* pvSource = nullptr;
  DWORD cbSource = 0;
  DWORD nSource = 0;
  if (!pDatabase->GetValueData(EKeyType_Bool, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_Bool) failed");
    return false;
  }
  // For bools the element count is in bits and the size in bytes, so 48 keys must come with 6
  // bytes.
  if (cbSource != BitArrayByteLength(nSource)) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_cbBools Invalid");
    return false;
  }
  if (nSource > MAX_KEYS_PER_TYPE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Too many boolean keys");
    return false;
  }
  m_nBools = nSource;
  m_cbBools = cbSource;
  // The bits are copied as whole bytes, hence the byte size and not the key count.
  m_abBools = CopyOfValues<BYTE>(pvSource, cbSource);

  if (!pDatabase->GetValueData(EKeyType_Dword, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_Dword) Failed");
    return false;
  }
  // The product is taken in 64 bits because it could wrap in 32: 0x40000001 keys times 4 would
  // become 4 and match a size of 4 bytes.
  if (static_cast<ULONGLONG>(nSource) * sizeof(DWORD) != cbSource) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_cbDwords Invalid");
    return false;
  }
  if (nSource > MAX_KEYS_PER_TYPE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Too many dword keys");
    return false;
  }
  m_nDwords = nSource;
  m_cbDwords = cbSource;
  m_adwDwords = CopyOfValues<DWORD>(pvSource, nSource);

  if (!pDatabase->GetValueData(EKeyType_Enum, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_Enum) Failed");
    return false;
  }
  if (static_cast<ULONGLONG>(nSource) * sizeof(LONG) != cbSource) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_cbDoubles Invalid");
    return false;
  }
  if (nSource > MAX_KEYS_PER_TYPE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Too many enum keys");
    return false;
  }
  m_nEnums = nSource;
  m_cbEnums = cbSource;
  m_alEnums = CopyOfValues<LONG>(pvSource, nSource);

  const _TBitArray* ptSourceArrays = pSourceHelper->GetBitArrays();
  if (!pDatabase->GetValueData(EKeyType_String, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_String) Failed");
    return false;
  }
  if (nSource > MAX_KEYS_PER_TYPE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Too many string keys");
    return false;
  }
  // A source without strings is accepted and leaves m_asStrings empty, so later string calls are
  // refused for missing storage.
  if (nSource) {
    const auto* pasSrc = static_cast<const std::u16string*>(pvSource);
    if (!pasSrc) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"papsSrc is invalid");
      return false;
    }
    // GetValueData reports no byte size for strings, so the count is compared with the helper's
    // key count instead. Each string then has its own mark bit.
    if (ptSourceArrays && ptSourceArrays[EKeyType_String].nKeys != nSource) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"String count Invalid");
      return false;
    }
    m_asStrings.assign(pasSrc, pasSrc + nSource);
  }

  if (!pDatabase->GetValueData(EKeyType_Data, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_Data) Failed");
    return false;
  }
  if (nSource > MAX_KEYS_PER_TYPE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Too many data block keys");
    return false;
  }
  auto* patSrcDataBlocks = static_cast<const TSettingsDataBlock*>(pvSource);
  if (nSource && !patSrcDataBlocks) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"patSrcDataBlocks is invalid");
    return false;
  }
  // Unlike the strings, this comparison is also made for a count of 0, so a source whose helper
  // has data keys but no blocks is refused.
  if (ptSourceArrays && ptSourceArrays[EKeyType_Data].nKeys != nSource) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Data block count Invalid");
    return false;
  }
  // Assigning copies the blocks' contents, so the two databases share no storage.
  if (nSource) m_atDataBlocks.assign(patSrcDataBlocks, patSrcDataBlocks + nSource);
  return true;
}

bool CTarnuSettingsDatabase::GetVersion(DWORD* pdwVersion) {
  if (!pdwVersion) {
    Refuse(u"CTarnuSettingsDatabase::GetVersion", __LINE__, ERROR_INVALID_DATA, u"pdwVersion is invalid");
    return false;
  }
  *pdwVersion = m_dwVersion;
  return true;
}

// Valid means marked as set, not merely within range. A missing helper makes no key valid.
bool CTarnuSettingsDatabase::IsKeyValid(DWORD key, DWORD type) {
  return m_pHelper && m_pHelper->IsKeyOfTypeActive(type, key);
}

// Uses m_pHelper unchecked, so callers must have tested it, as the setters do.
void CTarnuSettingsDatabase::MarkKeySet(DWORD key, DWORD type) { m_pHelper->SetKeyActive(key, type); }

// The common gate before an element is touched: storage present, count not zero, key below count,
// each with its own log text. Strings and blocks pass a null countText because their count is the
// container's size, which the storage test has already shown to be above 0.
bool CTarnuSettingsDatabase::CheckStorage(LPCWSTR where, bool fStorage, LPCWSTR storageText, DWORD count,
                                          LPCWSTR countText, DWORD key) {
  if (!fStorage) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"%s", storageText);
    return false;
  }
  if (count == 0 && countText) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"%s", countText);
    return false;
  }
  if (key >= count) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Key(%d) is out of range", key);
    return false;
  }
  return true;
}

bool CTarnuSettingsDatabase::GetBool(DWORD key, bool* pfValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetBool";
  if (!pfValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pfValue is invalid");
    return false;
  }
  // This has to come before the element is read: a key below m_nBools also keeps key / 8 inside
  // the byte array.
  if (!CheckStorage(where, !m_abBools.empty(), u"m_pBools is invalid", m_nBools, u"m_nBools is invalid", key))
    return false;
  // A key in range but never set is a warning and false, and the caller's variable is left as it
  // was.
  if (!IsKeyValid(key, EKeyType_Bool)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Bool: %d) returned false", key);
    return false;
  }
  *pfValue = (m_abBools[key / 8] & (1u << (key % 8))) != 0;
  return true;
}

bool CTarnuSettingsDatabase::GetDword(DWORD key, DWORD* pdwValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetDword";
  if (!pdwValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pdwValue is invalid");
    return false;
  }
  if (!CheckStorage(where, !m_adwDwords.empty(), u"m_pdwDWords is invalid", m_nDwords, u"m_nDwords is invalid", key))
    return false;
  if (!IsKeyValid(key, EKeyType_Dword)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Dword: %d) returned false", key);
    return false;
  }
  *pdwValue = m_adwDwords[key];
  return true;
}

bool CTarnuSettingsDatabase::GetEnum(DWORD key, LONG* pvValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetEnum";
  if (!pvValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pvValue is invalid");
    return false;
  }
  if (!CheckStorage(where, !m_alEnums.empty(), u"m_pdwEnums is invalid", m_nEnums, u"m_nEnums is invalid", key))
    return false;
  // A stored 0 and a key without a value are told apart only by this result, not by the number.
  if (!IsKeyValid(key, EKeyType_Enum)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Enum: %d) returned false", key);
    return false;
  }
  *pvValue = m_alEnums[key];
  return true;
}

bool CTarnuSettingsDatabase::GetString(DWORD key, std::u16string** ppsValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetString";
  if (!ppsValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ppsValue is invalid");
    return false;
  }
  if (!CheckStorage(where, !m_asStrings.empty(), u"m_apsStrings Invalid", static_cast<DWORD>(m_asStrings.size()),
                    nullptr, key))
    return false;
  if (!IsKeyValid(key, EKeyType_String)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(String: %d) returned false", key);
    return false;
  }
  // The caller gets its own copy, which a later SetString does not change. List elements do not
  // move when others are added or removed, so the pointer holds until FreeString, Delete or a new
  // Init. Each call adds another copy, so each needs its own FreeString.
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    *ppsValue = &m_lstHandedOutStrings.emplace_back(m_asStrings[key]);
    return true;
  });
}

bool CTarnuSettingsDatabase::GetData(DWORD key, void** ppvData, DWORD* pcbData) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetData";
  if (!ppvData) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ppvData is invalid");
    return false;
  }
  if (!pcbData) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pcbData is invalid");
    return false;
  }
  if (!CheckStorage(where, !m_atDataBlocks.empty(), u"m_atDataBlocks Invalid",
                    static_cast<DWORD>(m_atDataBlocks.size()), nullptr, key))
    return false;
  if (!IsKeyValid(key, EKeyType_Data)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Data = %d) returned false", key);
    return false;
  }
  const TSettingsDataBlock& tBlock = m_atDataBlocks[key];
  // A key set to an empty block is a success with null and 0. No copy is kept for it, so there is
  // nothing to free, and FreeData would refuse the null.
  if (tBlock.empty()) {
    *ppvData = nullptr;
    *pcbData = 0;
    return true;
  }
  // The pointer leads into a kept copy, so it stays good when SetData replaces the stored block.
  // It ends with FreeData, Delete or a new Init.
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    *ppvData = m_lstHandedOutBlocks.emplace_back(tBlock).data();
    *pcbData = static_cast<DWORD>(tBlock.size());
    return true;
  });
}

bool CTarnuSettingsDatabase::SetBool(DWORD key, bool fValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetBool";
  if (!CheckStorage(where, !m_abBools.empty(), u"m_pbBools is invalid", m_nBools, u"m_nBools is invalid", key))
    return false;
  // Tested before the value is written, so that no value changes without its key being marked.
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  // Key 10, for example, is byte 1 with mask 0x04; the other seven keys in that byte keep their
  // values.
  const BYTE mask = static_cast<BYTE>(1u << (key % 8));
  if (fValue) {
    m_abBools[key / 8] |= mask;
  } else {
    m_abBools[key / 8] &= static_cast<BYTE>(~mask);
  }
  // False is a value like any other: storing it marks the key too, and GetBool then succeeds with
  // false.
  MarkKeySet(key, EKeyType_Bool);
  return true;
}

bool CTarnuSettingsDatabase::SetDword(DWORD key, DWORD dwValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetDword";
  if (!CheckStorage(where, !m_adwDwords.empty(), u"m_pdwDwords is invalid", m_nDwords, u"m_nDwords is invalid", key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  m_adwDwords[key] = dwValue;
  MarkKeySet(key, EKeyType_Dword);
  return true;
}

bool CTarnuSettingsDatabase::SetEnum(DWORD key, const LONG* pvValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetEnum";
  if (!pvValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pvValue is invalid");
    return false;
  }
  if (!CheckStorage(where, !m_alEnums.empty(), u"m_pdwEnums is invalid", m_nEnums, u"m_nEnums is invalid", key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  // The number is stored as given; whether it is a meaningful choice for this key is not checked
  // here.
  m_alEnums[key] = *pvValue;
  MarkKeySet(key, EKeyType_Enum);
  return true;
}

bool CTarnuSettingsDatabase::SetString(DWORD key, LPCWSTR pwsValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetString";
  if (!CheckStorage(where, !m_asStrings.empty(), u"m_apsStrings Invalid", static_cast<DWORD>(m_asStrings.size()),
                    nullptr, key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  // Null is refused, but an empty text is stored and counts as a value.
  if (!pwsValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pwsValue is invalid");
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    m_asStrings[key].assign(pwsValue);
    // Marked after the assignment, so an allocation that throws does not make a new key look set.
    MarkKeySet(key, EKeyType_String);
    return true;
  });
}

bool CTarnuSettingsDatabase::SetData(DWORD key, const void* pvData, DWORD cbData) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetData";
  if (!CheckStorage(where, !m_atDataBlocks.empty(), u"m_atDataBlocks Invalid",
                    static_cast<DWORD>(m_atDataBlocks.size()), nullptr, key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  // The size travels in 16 bits: a larger block would come back cut short.
  if (pvData && cbData > MAX_DATA_BLOCK_SIZE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"cbData(%u) is more than a data block can hold", cbData);
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    const auto* pbData = static_cast<const BYTE*>(pvData);
    // Null data stores an empty block whatever cbData says, and the key still becomes set; GetData
    // then answers null and 0. The new block is complete before it replaces the old one.
    m_atDataBlocks[key] = pbData ? TSettingsDataBlock(pbData, pbData + cbData) : TSettingsDataBlock();
    MarkKeySet(key, EKeyType_Data);
    return true;
  });
}

void CTarnuSettingsDatabase::FreeString(std::u16string* psString) {
  if (!psString) {
    Refuse(u"CTarnuSettingsDatabase::FreeString", __LINE__, ERROR_INVALID_DATA, u"psString is invalid");
    return;
  }
  // Copies are matched by address and not by text, so an equal string handed to another caller
  // stays. A pointer that is not in the list changes nothing and logs nothing.
  m_lstHandedOutStrings.remove_if([psString](const std::u16string& copy) { return &copy == psString; });
}

void CTarnuSettingsDatabase::FreeData(void* pvData) {
  if (!pvData) {
    Refuse(u"CTarnuSettingsDatabase::FreeData", __LINE__, ERROR_INVALID_DATA, u"pvData is invalid");
    return;
  }
  // Only blocks with content enter this list, so each has a buffer and an address of its own to
  // match.
  m_lstHandedOutBlocks.remove_if([pvData](const TSettingsDataBlock& copy) { return copy.data() == pvData; });
}

CSettingsHelper* CTarnuSettingsDatabase::GetHelper() { return m_pHelper.get(); }

// Gives direct access to one type's storage, which is how CopyFromDatabase reads its source.
// Nothing is copied and nothing is to be freed; the pointer ends with Delete or a new Init.
// Writing through it would change values without marking their keys.
bool CTarnuSettingsDatabase::GetValueData(DWORD type, void** ppvValueData, DWORD* pcbValueData, DWORD* pnElements) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetValueData";
  if (!ppvValueData) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ppvValueData is invalid");
    return false;
  }
  if (!pcbValueData) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pcbValueData is invalid");
    return false;
  }
  if (!pnElements) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pnElements is invalid");
    return false;
  }
  switch (type) {
    // The size is in bytes but the element count is in bits: after Init they are 6 and 48.
    case EKeyType_Bool:
      *ppvValueData = m_abBools.empty() ? nullptr : m_abBools.data();
      *pcbValueData = m_cbBools;
      *pnElements = m_nBools;
      return true;
    case EKeyType_Dword:
      *ppvValueData = m_adwDwords.empty() ? nullptr : m_adwDwords.data();
      *pcbValueData = m_cbDwords;
      *pnElements = m_nDwords;
      return true;
    case EKeyType_Enum:
      *ppvValueData = m_alEnums.empty() ? nullptr : m_alEnums.data();
      *pcbValueData = m_cbEnums;
      *pnElements = m_nEnums;
      return true;
    // The elements are string objects, not characters. The size is reported as 0, so a reader has
    // to go by the element count.
    case EKeyType_String:
      *ppvValueData = m_asStrings.data();
      *pcbValueData = 0;
      *pnElements = static_cast<DWORD>(m_asStrings.size());
      return true;
    case EKeyType_Data:
      *ppvValueData = m_atDataBlocks.data();
      *pcbValueData = 0;
      *pnElements = static_cast<DWORD>(m_atDataBlocks.size());
      return true;
    default:
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Keytype(%d) Invalid", type);
      return false;
  }
}

// Returns the object to its state before Init, apart from m_dwVersion, which keeps its last value.
// Repeated calls do no harm.
void CTarnuSettingsDatabase::Delete() {
  m_abBools.clear();
  m_nBools = m_cbBools = 0;
  m_adwDwords.clear();
  m_nDwords = m_cbDwords = 0;
  m_alEnums.clear();
  m_nEnums = m_cbEnums = 0;
  m_asStrings.clear();
  m_atDataBlocks.clear();
  // A pointer obtained from GetHelper dangles from here on, so callers must fetch it again after
  // the next Init.
  m_pHelper.reset();
  // Copies that callers have not freed end here as well, so their pointers must no longer be read.
  m_lstHandedOutStrings.clear();
  m_lstHandedOutBlocks.clear();
}
