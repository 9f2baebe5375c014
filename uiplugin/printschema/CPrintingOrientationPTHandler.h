// Whether automatic rotation is allowed, as the private PrintTicket feature "PageAllowAutorotate"
// (under the prefix the document gives the driver's namespace, "ns0000" in the driver's own
// tickets) with the options "Off" (0) and "On" (1).
#pragma once

#include "uiplugin/printschema/CPTHandler.h"

class CPrintingOrientationPTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  // An option other than "Off" and "On" leaves the index as the caller set it.
  [[nodiscard]] HRESULT GetData(LONG* index);
  [[nodiscard]] HRESULT SetData(const LONG* index);
};
