// The printing-orientation feature's own option value, kept in a PrintTicket as the private integer
// property "PrintingOrientationOption".
#pragma once

#include "uiplugin/printschema/CPTHandler.h"

class CPrintingOrientationPTPropertyHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  // 0x80070490 when the property is absent; the value then stays as the caller set it.
  [[nodiscard]] HRESULT GetData(LONG* value);
  [[nodiscard]] HRESULT CreatePrintingOrientationOptionProperty(const LONG* value);
};
