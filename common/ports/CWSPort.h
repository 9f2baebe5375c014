// A WSD port: its address is the one Function Discovery reports for the device behind it.
#pragma once

#include "common/ports/CPrinterPort.h"

class CWSPort : public CPrinterPort {
 public:
  using CPrinterPort::CPrinterPort;
  [[nodiscard]] BOOL GetIPAddress(DWORD length, LPWSTR out) override;
};
