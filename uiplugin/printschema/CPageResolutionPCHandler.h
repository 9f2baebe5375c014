// The available printing resolutions as the PickOne feature "PageResolution" of PrintCapabilities.
#pragma once

#include "uiplugin/printschema/CPCHandler.h"
#include "uiplugin/printschema/PageResolutionProperties.h"

// The resolution feature's description: its entry and one entry per resolution option.
struct PageResolutionSchemaData {
  SchemaNamePair feature;
  SchemaNamePair options[PageResolutionProperties::OptionCount];
  LONG count = 0;
};

class CPageResolutionPCHandler : public CPCHandler {
 public:
  using CPCHandler::CPCHandler;

  // The description to write; set by the creator before SetCapabilities, not owned.
  const PageResolutionSchemaData* m_pSchemaData = nullptr;

  [[nodiscard]] HRESULT SetCapabilities();
};
