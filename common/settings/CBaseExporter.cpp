/*
 * Answers which keys an exporter supports from one owned CSettingsHelper, and routes a refresh to
 * the handler of the key's type. The helper exists only once CreateHelperFor has run; before that
 * the support queries are false and GetHelper gives null.
 */
#include "common/settings/CBaseExporter.h"

#include <memory>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"

CBaseExporter::CBaseExporter() : m_pHelper(nullptr), m_pManager(nullptr) {}

CBaseExporter::~CBaseExporter() {
  delete m_pHelper;
  m_pHelper = nullptr;
}

bool CBaseExporter::IsBoolSupported(DWORD key) { return m_pHelper && m_pHelper->IsBoolActive(key); }
bool CBaseExporter::IsDwordSupported(DWORD key) { return m_pHelper && m_pHelper->IsDwordActive(key); }
bool CBaseExporter::IsEnumSupported(DWORD key) { return m_pHelper && m_pHelper->IsEnumActive(key); }
bool CBaseExporter::IsStringSupported(DWORD key) { return m_pHelper && m_pHelper->IsStringActive(key); }
bool CBaseExporter::IsDataSupported(DWORD key) { return m_pHelper && m_pHelper->IsDataActive(key); }
CSettingsHelper* CBaseExporter::GetHelper() { return m_pHelper; }

bool CBaseExporter::RefreshValue(DWORD key, DWORD type) {
  switch (type) {
    case EKeyType_Bool:
      return RefreshBool(key);
    case EKeyType_Dword:
      return RefreshDword(key);
    case EKeyType_Enum:
      return RefreshEnum(key);
    case EKeyType_String:
      return RefreshString(key);
    case EKeyType_Data:
      return RefreshData(key);
    default:
      Refuse(u"CBaseExporter::RefreshValue", __LINE__, ERROR_INVALID_DATA, u"Key type(%d) is invalid", type);
      return false;
  }
}

bool CBaseExporter::CreateHelperFor(ITarnuSettingsManager* pManager, LPCWSTR where) {
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    m_pManager = pManager;
    auto helper = std::make_unique<CSettingsHelper>();
    // The replacement is built before the old helper goes, so a failed allocation leaves m_pHelper
    // pointing at a live object. Pointers that GetHelper gave out earlier end here.
    delete m_pHelper;
    m_pHelper = helper.release();
    // A helper whose Init failed stays in place without arrays, so the support queries go on
    // answering false.
    if (!m_pHelper->Init()) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"m_pHelper->Init() failed");
      return false;
    }
    return true;
  });
}
