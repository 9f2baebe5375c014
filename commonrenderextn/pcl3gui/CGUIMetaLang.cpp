#include "commonrenderextn/pcl3gui/CGUIMetaLang.h"

#include "commonrenderextn/output/CDataDump.h"

void CGUIMetaLang::WriteCommand(const void* bytes, DWORD length) {
  if (m_pDataDump && bytes) m_pDataDump->Write(bytes, length);
}

CGUIMetaLang::~CGUIMetaLang() = default;
