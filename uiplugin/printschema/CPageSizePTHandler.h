// The keyword feature "PageMediaSize" of a PrintTicket: a named size with its dimensions, or a
// custom size whose dimensions travel in two parameters.
#pragma once

#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/CPTHandler.h"

struct PageMediaSizeData {
  LONG pageWidth = 0;    // micrometres
  LONG pageHeight = 0;   // micrometres
  OwnedBstr optionName;  // "NorthAmericaLetter", ... or "CustomMediaSize"
};

class CPageSizePTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  [[nodiscard]] HRESULT GetData(PageMediaSizeData* data);
  [[nodiscard]] HRESULT SetData(PageMediaSizeData* data);
  // A named size: Feature, Option and the two dimensions as integer scored properties.
  [[nodiscard]] HRESULT CreateActualSize(PageMediaSizeData* data, BSTR optionName, IXMLDOMElement** feature);
  // A custom size: the dimensions' scored properties refer to ParameterInits for the root.
  [[nodiscard]] HRESULT CreateCustomPageSize(PageMediaSizeData* data, IXMLDOMElement** feature,
                                             std::vector<OwnedInterface<IXMLDOMElement>>& parameterInits);
};
