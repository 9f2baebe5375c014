// The option reading of the features' generic PrintTicket conversion.
#pragma once

#include "uiplugin/printschema/CPTHandler.h"

class CGenericPTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  // The selected option without any namespace prefix.
  [[nodiscard]] HRESULT GenericGetFeatureOption(BSTR featureName, BSTR* option);
  // Drops everything up to and including the first colon.
  [[nodiscard]] HRESULT StripCustomKeywordNamespace(BSTR* text);
};
