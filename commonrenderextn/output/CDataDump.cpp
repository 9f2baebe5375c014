#include "commonrenderextn/output/CDataDump.h"

#include <cstring>
#include <new>

#include "common/diagnostics/Refuse.h"

CDataDump::CDataDump(PDEVOBJ pdevobj, IPrintOemDriverUni* pOEMHelp, IPrintOemDriverUni* pSecondHelper)
    : m_pOEMHelp(pOEMHelp),
      m_pSecondHelper(pSecondHelper),
      m_pdevobj(pdevobj),
      m_dwCapacity(Capacity),
      m_dwCount(0),
      m_bFailed(FALSE) {}

CDataDump::~CDataDump() { CDataDump::Close(); }

BOOL CDataDump::Open() {
  if (m_dwCapacity != 0 && !m_pbBuffer) m_pbBuffer.reset(new (std::nothrow) BYTE[m_dwCapacity]);
  m_dwCount = 0;
  m_bFailed = m_pbBuffer ? FALSE : TRUE;
  return TRUE;
}

BOOL CDataDump::Close() {
  // What could not be handed over is remembered (HasFailed), which the end of the document asks.
  if (m_dwCount > 0) static_cast<void>(Flush());
  m_pbBuffer.reset();
  m_dwCount = 0;
  return TRUE;
}

BOOL CDataDump::Write(const void* bytes, DWORD length) {
  if (!m_pbBuffer) return FALSE;
  if (!bytes && length > 0) {
    Refuse(u"CDataDump::Write", __LINE__, ERROR_INVALID_DATA, u"pBuffer is invalid");
    return FALSE;
  }
  const BYTE* next = static_cast<const BYTE*>(bytes);
  DWORD left = length;
  BOOL handedOver = TRUE;
  // Whole buffers go out as soon as they fill.
  while (left >= m_dwCapacity - m_dwCount && handedOver) {
    const DWORD chunk = m_dwCapacity - m_dwCount;
    std::memcpy(m_pbBuffer.get() + m_dwCount, next, chunk);
    m_dwCount = m_dwCapacity;
    handedOver = Flush();
    next += chunk;
    left -= chunk;
  }
  if (!handedOver && left > 0) {
    m_bFailed = TRUE;
    return FALSE;
  }
  if (left > 0) std::memcpy(m_pbBuffer.get() + m_dwCount, next, left);
  m_dwCount += left;
  return handedOver;
}

BOOL CDataDump::Flush() {
  if (m_dwCount == 0) return TRUE;
  if (!m_pdevobj || !m_pbBuffer) return FALSE;
  IPrintOemDriverUni* helper = m_pSecondHelper ? m_pSecondHelper : m_pOEMHelp;
  if (!helper) return FALSE;
  DWORD written = 0;
  const HRESULT result = helper->DrvWriteSpoolBuf(m_pdevobj, m_pbBuffer.get(), m_dwCount, &written);
  // Bytes of a failed hand-over are dropped: the page goes on with an empty buffer.
  m_dwCount = 0;
  if (result != S_OK) {
    m_bFailed = TRUE;
    return FALSE;
  }
  return TRUE;
}
