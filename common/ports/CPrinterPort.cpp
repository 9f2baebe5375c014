/*
 * Keeps the port name, cut to 259 characters; null leaves it empty.
 */
#include "common/ports/CPrinterPort.h"

#include <strsafe.h>

CPrinterPort::CPrinterPort(LPCWSTR portName) {
  if (portName) StringCchCopyW(m_wcsPortName, NameChars, portName);
}

CPrinterPort::~CPrinterPort() = default;
