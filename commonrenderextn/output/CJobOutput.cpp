#include "commonrenderextn/output/CJobOutput.h"

#include <utility>

#include "commonrenderextn/output/CDataDump.h"

CJobOutput::CJobOutput(CommandPath commandPath) : m_commandPath(std::move(commandPath)), m_pPageData(nullptr) {}

BOOL CJobOutput::HandOverPageData() { return m_pPageData ? m_pPageData->Flush() : TRUE; }

BOOL CJobOutput::WriteCommand(const void* bytes, DWORD length) {
  // A hand-over that failed is kept by the data dump, which fails the page or the document.
  static_cast<void>(HandOverPageData());
  return m_commandPath(bytes, length);
}

BOOL CJobOutput::EndPage() { return HandOverPageData(); }
