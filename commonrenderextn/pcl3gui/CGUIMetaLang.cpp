#include "commonrenderextn/pcl3gui/CGUIMetaLang.h"

#include "commonrenderextn/output/CDataDump.h"

void CGUIMetaLang::WriteCommand(const void* bytes, DWORD length) {
  // A hand-over that fails is remembered by the buffer, which fails the page at its end.
  if (m_pDataDump && bytes) static_cast<void>(m_pDataDump->Write(bytes, length));
}

CGUIMetaLang::~CGUIMetaLang() = default;
