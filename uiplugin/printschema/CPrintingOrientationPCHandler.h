// The private auto-rotate feature in PrintCapabilities.
#pragma once

#include "uiplugin/printschema/CPCHandler.h"
#include "uiplugin/printschema/CPrintingOrientationSchemaData.h"

class CPrintingOrientationPCHandler : public CPCHandler {
 public:
  using CPCHandler::CPCHandler;

  // Set and owned by the creator.
  const CPrintingOrientationSchemaData* m_pSchemaData = nullptr;

  [[nodiscard]] HRESULT SetCapabilities();
};
