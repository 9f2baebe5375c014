#include "common/settings/CTarnuSettingsDatabase.h"

#include <algorithm>
#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/settings/SettingsLog.h"

namespace {
// No database of this store has more keys of one type than this.
constexpr DWORD MAX_KEYS_PER_TYPE = 65536;
}  // namespace

CTarnuSettingsDatabase::CTarnuSettingsDatabase()
    : m_dwVersion(0),
      m_nBools(0),
      m_cbBools(0),
      m_pbBools(nullptr),
      m_pdwDwords(nullptr),
      m_nDwords(0),
      m_cbDwords(0),
      m_pdwEnums(nullptr),
      m_nEnums(0),
      m_cbEnums(0),
      m_pHelper(nullptr) {}

CTarnuSettingsDatabase::~CTarnuSettingsDatabase() { Delete(); }

bool CTarnuSettingsDatabase::Init() {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::Init";
  try {
    Delete();
    m_pHelper = new CSettingsHelper();
    if (!m_pHelper->Init()) {
      SETTINGS_LOG_ERROR(where, u"m_pHelper->Init() failed");
      return false;
    }
    m_dwVersion = SETTINGS_VOCABULARY_VERSION;
    m_nBools = BOOL_KEY_COUNT;
    m_cbBools = BitArrayByteLength(BOOL_KEY_COUNT);
    m_pbBools = new BYTE[m_cbBools]();
    m_nDwords = DWORD_KEY_COUNT;
    m_cbDwords = DWORD_KEY_COUNT * sizeof(DWORD);
    m_pdwDwords = new DWORD[DWORD_KEY_COUNT]();
    m_nEnums = ENUM_KEY_COUNT;
    m_cbEnums = ENUM_KEY_COUNT * sizeof(LONG);
    m_pdwEnums = new LONG[ENUM_KEY_COUNT]();
    for (DWORD i = 0; i < STRING_KEY_COUNT; ++i) m_apsStrings.push_back(new std::u16string());
    m_atDataBlocks.assign(DATA_KEY_COUNT, TSettingsDataBlock{nullptr, 0});
  } catch (...) {
    SETTINGS_LOG_EXCEPTION(where, u"General Exception caught");
    return false;
  }
  return true;
}

bool CTarnuSettingsDatabase::InitFromDatabase(CTarnuSettingsDatabase* pDatabase) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::InitFromDatabase";
  if (!pDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pDatabase is invalid");
    return false;
  }
  try {
    return CopyFromDatabase(pDatabase);
  } catch (...) {
    SETTINGS_LOG_EXCEPTION(where, u"General Exception caught");
    return false;
  }
}

bool CTarnuSettingsDatabase::CopyFromDatabase(CTarnuSettingsDatabase* pDatabase) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::InitFromDatabase";
  Delete();
  CSettingsHelper* pSourceHelper = pDatabase->GetHelper();
  if (!pSourceHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pHelper is invalid");
    return false;
  }
  m_pHelper = new CSettingsHelper();
  if (!m_pHelper->InitFromHelper(pSourceHelper)) {
    SETTINGS_LOG_ERROR(where, u"m_pHelper->Init() failed");
    return false;
  }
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
  m_pbBools = new BYTE[cbSource ? cbSource : 1]();
  if (cbSource) std::memcpy(m_pbBools, pvSource, cbSource);

  if (!pDatabase->GetValueData(EKeyType_Dword, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_Dword) Failed");
    return false;
  }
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
  m_pdwDwords = new DWORD[nSource ? nSource : 1]();
  if (cbSource) std::memcpy(m_pdwDwords, pvSource, cbSource);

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
  m_pdwEnums = new LONG[nSource ? nSource : 1]();
  if (cbSource) std::memcpy(m_pdwEnums, pvSource, cbSource);

  const _TBitArray* ptSourceArrays = pSourceHelper->GetBitArrays();
  if (!pDatabase->GetValueData(EKeyType_String, &pvSource, &cbSource, &nSource)) {
    SETTINGS_LOG_ERROR(where, u"GetValueData (EKeyType_String) Failed");
    return false;
  }
  if (nSource > MAX_KEYS_PER_TYPE) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Too many string keys");
    return false;
  }
  if (nSource) {
    auto* papsSrc = static_cast<std::u16string* const*>(pvSource);
    if (!papsSrc) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"papsSrc is invalid");
      return false;
    }
    if (ptSourceArrays && ptSourceArrays[EKeyType_String].nKeys != nSource) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"String count Invalid");
      return false;
    }
    for (DWORD i = 0; i < nSource; ++i) {
      if (!papsSrc[i]) {
        Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pwsSrc is invalid");
        return false;
      }
      m_apsStrings.push_back(new std::u16string(*papsSrc[i]));
    }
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
  if (ptSourceArrays && ptSourceArrays[EKeyType_Data].nKeys != nSource) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Data block count Invalid");
    return false;
  }
  for (DWORD i = 0; i < nSource; ++i) {
    const TSettingsDataBlock& tSrcDataBlock = patSrcDataBlocks[i];
    if (tSrcDataBlock.cbData && !tSrcDataBlock.pbData) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"tSrcDataBlock.pbData Invalid");
      return false;
    }
    TSettingsDataBlock tCopy{nullptr, tSrcDataBlock.cbData};
    if (tCopy.cbData) {
      tCopy.pbData = new BYTE[tCopy.cbData];
      std::memcpy(tCopy.pbData, tSrcDataBlock.pbData, tCopy.cbData);
    }
    m_atDataBlocks.push_back(tCopy);
  }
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

bool CTarnuSettingsDatabase::IsKeyValid(DWORD key, DWORD type) {
  return m_pHelper && m_pHelper->IsKeyOfTypeActive(type, key);
}

void CTarnuSettingsDatabase::MarkKeySet(DWORD key, DWORD type) { m_pHelper->SetKeyActive(key, type); }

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
  if (!CheckStorage(where, m_pbBools != nullptr, u"m_pBools is invalid", m_nBools, u"m_nBools is invalid", key))
    return false;
  if (!IsKeyValid(key, EKeyType_Bool)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Bool: %d) returned false", key);
    return false;
  }
  *pfValue = (m_pbBools[key / 8] & (1u << (key % 8))) != 0;
  return true;
}

bool CTarnuSettingsDatabase::GetDword(DWORD key, DWORD* pdwValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetDword";
  if (!pdwValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pdwValue is invalid");
    return false;
  }
  if (!CheckStorage(where, m_pdwDwords != nullptr, u"m_pdwDWords is invalid", m_nDwords, u"m_nDwords is invalid", key))
    return false;
  if (!IsKeyValid(key, EKeyType_Dword)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Dword: %d) returned false", key);
    return false;
  }
  *pdwValue = m_pdwDwords[key];
  return true;
}

bool CTarnuSettingsDatabase::GetEnum(DWORD key, LONG* pvValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetEnum";
  if (!pvValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pvValue is invalid");
    return false;
  }
  if (!CheckStorage(where, m_pdwEnums != nullptr, u"m_pdwEnums is invalid", m_nEnums, u"m_nEnums is invalid", key))
    return false;
  if (!IsKeyValid(key, EKeyType_Enum)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(Enum: %d) returned false", key);
    return false;
  }
  *pvValue = m_pdwEnums[key];
  return true;
}

bool CTarnuSettingsDatabase::GetString(DWORD key, std::u16string** ppsValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::GetString";
  if (!ppsValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ppsValue is invalid");
    return false;
  }
  if (!CheckStorage(where, !m_apsStrings.empty(), u"m_apsStrings Invalid", static_cast<DWORD>(m_apsStrings.size()),
                    nullptr, key))
    return false;
  if (!IsKeyValid(key, EKeyType_String)) {
    SETTINGS_LOG_WARNING(where, u"IsKeyValid(String: %d) returned false", key);
    return false;
  }
  const std::u16string* pwsValue = m_apsStrings[key];
  if (!pwsValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pwsValue Invalid");
    return false;
  }
  try {
    auto* psCopy = new std::u16string(*pwsValue);
    m_lstHandedOutStrings.push_back(psCopy);
    *ppsValue = psCopy;
  } catch (...) {
    SETTINGS_LOG_EXCEPTION(where, u"General Exception caught");
    return false;
  }
  return true;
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
  if (!tBlock.pbData || tBlock.cbData == 0) {
    *ppvData = nullptr;
    *pcbData = 0;
    return true;
  }
  try {
    auto* pbCopy = new BYTE[tBlock.cbData];
    std::memcpy(pbCopy, tBlock.pbData, tBlock.cbData);
    m_lstHandedOutBlocks.push_back(pbCopy);
    *ppvData = pbCopy;
    *pcbData = tBlock.cbData;
  } catch (...) {
    SETTINGS_LOG_EXCEPTION(where, u"General Exception caught");
    return false;
  }
  return true;
}

bool CTarnuSettingsDatabase::SetBool(DWORD key, bool fValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetBool";
  if (!CheckStorage(where, m_pbBools != nullptr, u"m_pbBools is invalid", m_nBools, u"m_nBools is invalid", key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  const BYTE mask = static_cast<BYTE>(1u << (key % 8));
  if (fValue) {
    m_pbBools[key / 8] |= mask;
  } else {
    m_pbBools[key / 8] &= static_cast<BYTE>(~mask);
  }
  MarkKeySet(key, EKeyType_Bool);
  return true;
}

bool CTarnuSettingsDatabase::SetDword(DWORD key, DWORD dwValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetDword";
  if (!CheckStorage(where, m_pdwDwords != nullptr, u"m_pdwDwords is invalid", m_nDwords, u"m_nDwords is invalid", key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  m_pdwDwords[key] = dwValue;
  MarkKeySet(key, EKeyType_Dword);
  return true;
}

bool CTarnuSettingsDatabase::SetEnum(DWORD key, const LONG* pvValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetEnum";
  if (!pvValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pvValue is invalid");
    return false;
  }
  if (!CheckStorage(where, m_pdwEnums != nullptr, u"m_pdwEnums is invalid", m_nEnums, u"m_nEnums is invalid", key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  m_pdwEnums[key] = *pvValue;
  MarkKeySet(key, EKeyType_Enum);
  return true;
}

bool CTarnuSettingsDatabase::SetString(DWORD key, LPCWSTR pwsValue) {
  static constexpr LPCWSTR where = u"CTarnuSettingsDatabase::SetString";
  if (!CheckStorage(where, !m_apsStrings.empty(), u"m_apsStrings Invalid", static_cast<DWORD>(m_apsStrings.size()),
                    nullptr, key))
    return false;
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  if (!pwsValue) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pwsValue is invalid");
    return false;
  }
  try {
    if (m_apsStrings[key]) {
      m_apsStrings[key]->assign(pwsValue);
    } else {
      m_apsStrings[key] = new std::u16string(pwsValue);
    }
  } catch (...) {
    SETTINGS_LOG_EXCEPTION(where, u"General Exception caught");
    return false;
  }
  MarkKeySet(key, EKeyType_String);
  return true;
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
  TSettingsDataBlock& tBlock = m_atDataBlocks[key];
  BYTE* pbCopy = nullptr;
  if (pvData && cbData) {
    try {
      pbCopy = new BYTE[cbData];
    } catch (...) {
      SETTINGS_LOG_EXCEPTION(where, u"General Exception caught");
      return false;
    }
    std::memcpy(pbCopy, pvData, cbData);
  }
  delete[] tBlock.pbData;
  tBlock.pbData = pbCopy;
  tBlock.cbData = pbCopy ? static_cast<WORD>(cbData) : 0;
  MarkKeySet(key, EKeyType_Data);
  return true;
}

void CTarnuSettingsDatabase::FreeString(std::u16string* psString) {
  if (!psString) {
    Refuse(u"CTarnuSettingsDatabase::FreeString", __LINE__, ERROR_INVALID_DATA, u"psString is invalid");
    return;
  }
  auto it = std::find(m_lstHandedOutStrings.begin(), m_lstHandedOutStrings.end(), psString);
  if (it == m_lstHandedOutStrings.end()) return;
  m_lstHandedOutStrings.erase(it);
  delete psString;
}

void CTarnuSettingsDatabase::FreeData(void* pvData) {
  if (!pvData) {
    Refuse(u"CTarnuSettingsDatabase::FreeData", __LINE__, ERROR_INVALID_DATA, u"pvData is invalid");
    return;
  }
  auto it = std::find(m_lstHandedOutBlocks.begin(), m_lstHandedOutBlocks.end(), static_cast<BYTE*>(pvData));
  if (it == m_lstHandedOutBlocks.end()) return;
  m_lstHandedOutBlocks.erase(it);
  delete[] static_cast<BYTE*>(pvData);
}

CSettingsHelper* CTarnuSettingsDatabase::GetHelper() { return m_pHelper; }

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
    case EKeyType_Bool:
      *ppvValueData = m_pbBools;
      *pcbValueData = m_cbBools;
      *pnElements = m_nBools;
      return true;
    case EKeyType_Dword:
      *ppvValueData = m_pdwDwords;
      *pcbValueData = m_cbDwords;
      *pnElements = m_nDwords;
      return true;
    case EKeyType_Enum:
      *ppvValueData = m_pdwEnums;
      *pcbValueData = m_cbEnums;
      *pnElements = m_nEnums;
      return true;
    case EKeyType_String:
      *ppvValueData = m_apsStrings.data();
      *pcbValueData = 0;
      *pnElements = static_cast<DWORD>(m_apsStrings.size());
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

void CTarnuSettingsDatabase::Delete() {
  try {
    delete[] m_pbBools;
    m_pbBools = nullptr;
    m_nBools = m_cbBools = 0;
    delete[] m_pdwDwords;
    m_pdwDwords = nullptr;
    m_nDwords = m_cbDwords = 0;
    delete[] m_pdwEnums;
    m_pdwEnums = nullptr;
    m_nEnums = m_cbEnums = 0;
    for (std::u16string* ps : m_apsStrings) delete ps;
    m_apsStrings.clear();
    for (TSettingsDataBlock& tBlock : m_atDataBlocks) delete[] tBlock.pbData;
    m_atDataBlocks.clear();
    delete m_pHelper;
    m_pHelper = nullptr;
    for (std::u16string* ps : m_lstHandedOutStrings) delete ps;
    m_lstHandedOutStrings.clear();
    for (BYTE* pb : m_lstHandedOutBlocks) delete[] pb;
    m_lstHandedOutBlocks.clear();
  } catch (...) {
    SETTINGS_LOG_EXCEPTION(u"CTarnuSettingsDatabase::Delete", u"Error occurred while Deleting");
  }
}
