// The values of the typed settings store: one value per key, and the set of keys that hold one.
#pragma once

#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "common/settings/CSettingsHelper.h"
#include "common/settings/TAnyKey.h"

// One Data key's block; it holds at most MAX_DATA_BLOCK_SIZE bytes, its size travelling in 16 bits.
using TSettingsDataBlock = std::vector<BYTE>;

class CTarnuSettingsDatabase {
 public:
  CTarnuSettingsDatabase();
  virtual ~CTarnuSettingsDatabase();
  CTarnuSettingsDatabase(const CTarnuSettingsDatabase&) = delete;
  CTarnuSettingsDatabase& operator=(const CTarnuSettingsDatabase&) = delete;

  virtual bool InitFromDatabase(CTarnuSettingsDatabase* pDatabase);
  virtual bool Init();
  virtual bool GetVersion(DWORD* pdwVersion);
  virtual bool GetBool(DWORD key, bool* pfValue);
  virtual bool GetDword(DWORD key, DWORD* pdwValue);
  virtual bool GetEnum(DWORD key, LONG* pvValue);
  // Hands out a copy that stays owned by the database until FreeString.
  virtual bool GetString(DWORD key, std::u16string** ppsValue);
  // Hands out a copy of the block (null for an empty block) that stays owned until FreeData.
  virtual bool GetData(DWORD key, void** ppvData, DWORD* pcbData);
  virtual bool SetBool(DWORD key, bool fValue);
  virtual bool SetDword(DWORD key, DWORD dwValue);
  virtual bool SetEnum(DWORD key, const LONG* pvValue);
  virtual bool SetString(DWORD key, LPCWSTR pwsValue);
  // A null pointer or size 0 leaves the key holding an empty block; sizes above 65,535 are refused.
  virtual bool SetData(DWORD key, const void* pvData, DWORD cbData);
  virtual void FreeString(std::u16string* psString);
  virtual void FreeData(void* pvData);
  // The set of keys that hold a value.
  virtual CSettingsHelper* GetHelper();
  // Raw view of one type's storage: Bool bit bytes, Dword/Enum value arrays, the String list
  // (std::u16string entries, byte count 0) or the Data list (TSettingsDataBlock entries, byte count 0).
  // Out of memory while making or copying values is answered false after "General Exception caught";
  // what was held stays whole.
  virtual bool GetValueData(DWORD type, void** ppvValueData, DWORD* pcbValueData, DWORD* pnElements);
  virtual void Delete();

  bool IsKeyValid(DWORD key, DWORD type);

 private:
  bool CopyFromDatabase(CTarnuSettingsDatabase* pDatabase);
  // The guard shared by the typed getters and setters: storage present, count not 0, key in range.
  bool CheckStorage(LPCWSTR where, bool fStorage, LPCWSTR storageText, DWORD count, LPCWSTR countText, DWORD key);
  void MarkKeySet(DWORD key, DWORD type);

  // The value arrays are empty until Init (or a copy) makes them, and then hold at least one
  // element even for a type without keys; the counts are the keys'.
  DWORD m_dwVersion;
  DWORD m_nBools;
  DWORD m_cbBools;
  std::vector<BYTE> m_abBools;
  std::vector<DWORD> m_adwDwords;
  DWORD m_nDwords;
  DWORD m_cbDwords;
  std::vector<LONG> m_alEnums;
  DWORD m_nEnums;
  DWORD m_cbEnums;
  std::vector<std::u16string> m_asStrings;
  std::vector<TSettingsDataBlock> m_atDataBlocks;
  std::unique_ptr<CSettingsHelper> m_pHelper;
  // Copies handed out by GetString and GetData until they are freed; a list keeps their addresses.
  std::list<std::u16string> m_lstHandedOutStrings;
  std::list<TSettingsDataBlock> m_lstHandedOutBlocks;
};
