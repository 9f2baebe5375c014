// "PageScaling" in PrintCapabilities, from the page-resize feature's description.
#pragma once

#include "uiplugin/printschema/CPCHandler.h"
#include "uiplugin/printschema/CPageScalingSchemaData.h"

class CPageScalingPCHandler : public CPCHandler {
 public:
  using CPCHandler::CPCHandler;

  // Set by the creator; not owned.
  const CPageScalingSchemaData* m_pSchemaData = nullptr;

  [[nodiscard]] HRESULT SetCapabilities();
};
