// The private devmode block inside PrintTickets: carried as a base64 parameter of the driver's
// private namespace and declared in PrintCapabilities.
#pragma once

class CZoruPTPCAccess {
 public:
  CZoruPTPCAccess();
  ~CZoruPTPCAccess();
  CZoruPTPCAccess(const CZoruPTPCAccess&) = delete;
  CZoruPTPCAccess& operator=(const CZoruPTPCAccess&) = delete;
};
