#include "common/printer/CPrinterHandle.h"

#include <winspool.h>

void CPrinterHandle::Close() {
  if (m_hPrinter && m_bOwns) ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
}
