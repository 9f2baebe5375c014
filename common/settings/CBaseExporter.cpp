#include "common/settings/CBaseExporter.h"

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
