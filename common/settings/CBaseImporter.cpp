/*
 * Routes a key to the refresh or the support query of its type, and answers support from the
 * helper that the importer owns. The constructor leaves the helper null, and until a derived class
 * sets it the support queries are false.
 */
#include "common/settings/CBaseImporter.h"

#include "common/diagnostics/Refuse.h"
#include "common/settings/SettingsLog.h"

CBaseImporter::CBaseImporter() : m_pHelper(nullptr), m_pManager(nullptr) {}

CBaseImporter::~CBaseImporter() {
  delete m_pHelper;
  m_pHelper = nullptr;
}

// True means only that the type was known. The exporters' method of the same name returns the
// handler's own result instead.
bool CBaseImporter::RefreshValue(DWORD key, DWORD type) {
  switch (type) {
    case EKeyType_Bool:
      RefreshBool(key);
      return true;
    case EKeyType_Dword:
      RefreshDword(key);
      return true;
    case EKeyType_Enum:
      RefreshEnum(key);
      return true;
    case EKeyType_String:
      RefreshString(key);
      return true;
    case EKeyType_Data:
      RefreshData(key);
      return true;
    default:
      Refuse(u"CBaseImporter::RefreshValue", __LINE__, ERROR_INVALID_DATA, u"Key type(%d) is invalid", type);
      return false;
  }
}

// The queries called here are virtual, so a derived importer that overrides one changes this
// answer too.
bool CBaseImporter::IsKeySupported(DWORD key, DWORD type) {
  switch (type) {
    case EKeyType_Bool:
      return IsBoolSupported(key);
    case EKeyType_Dword:
      return IsDwordSupported(key);
    case EKeyType_Enum:
      return IsEnumSupported(key);
    case EKeyType_String:
      return IsStringSupported(key);
    case EKeyType_Data:
      return IsDataSupported(key);
    default:
      Refuse(u"CBaseImporter::IsKeySupported", __LINE__, ERROR_INVALID_DATA, u"Key type(%d) is invalid", type);
      return false;
  }
}

// A null helper gives false without a log line, whereas the helper itself logs a key that is
// inactive or out of range.
bool CBaseImporter::IsBoolSupported(DWORD key) { return m_pHelper && m_pHelper->IsBoolActive(key); }
bool CBaseImporter::IsDwordSupported(DWORD key) { return m_pHelper && m_pHelper->IsDwordActive(key); }
bool CBaseImporter::IsEnumSupported(DWORD key) { return m_pHelper && m_pHelper->IsEnumActive(key); }
bool CBaseImporter::IsStringSupported(DWORD key) { return m_pHelper && m_pHelper->IsStringActive(key); }
bool CBaseImporter::IsDataSupported(DWORD key) { return m_pHelper && m_pHelper->IsDataActive(key); }
CSettingsHelper* CBaseImporter::GetHelper() { return m_pHelper; }
