// The presence test of the features' generic PrintCapabilities completion.
#pragma once

#include "uiplugin/printschema/CPCHandler.h"

class CGenericPCHandler : public CPCHandler {
 public:
  using CPCHandler::CPCHandler;

  // S_OK (and the Feature, when asked for) when the document holds the feature; 0x80070490 when not.
  [[nodiscard]] HRESULT GenericFeaturePresent(BSTR featureName, IXMLDOMNode** feature);
  // The feature's description gives way to the one about to be written: removed when there, S_OK
  // when not; a lookup or a removal that fails (out of memory, say) answers its failure, since the
  // old description would stay beside the new one.
  [[nodiscard]] HRESULT RemoveFeatureIfPresent(BSTR featureName);
};
