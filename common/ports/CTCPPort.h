// A standard TCP/IP port: its address is what the port monitors keep for it in the registry.
#pragma once

#include "common/ports/CPrinterPort.h"

class CTCPPort : public CPrinterPort {
 public:
  using CPrinterPort::CPrinterPort;
  [[nodiscard]] BOOL GetIPAddress(DWORD length, LPWSTR out) override;

 private:
  enum class SearchResult { NotFound, Found, Abandon };
  // Looks for this port among one monitor's ports; Abandon ends the whole search.
  SearchResult SearchMonitorPorts(HKEY portsKey);
  SearchResult ReadPortAddress(HKEY portsKey);
  [[nodiscard]] BOOL CacheAddress(LPCWSTR address);
};
