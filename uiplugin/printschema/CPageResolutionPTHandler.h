// The printing resolution and print-quality level as the keyword feature "PageResolution" of a
// PrintTicket.
#pragma once

#include "uiplugin/printschema/CPTHandler.h"

struct PageResolutionData {
  DWORD optionIndex = 0;          // 0 to 4
  LONG horizontalResolution = 0;  // dpi
  LONG verticalResolution = 0;    // dpi
  LONG qualityIndex = 0;          // 0 to 3
};

class CPageResolutionPTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  [[nodiscard]] HRESULT SetData(const PageResolutionData* data);
};
