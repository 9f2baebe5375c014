// The keyword feature "PageScaling" of a PrintTicket with the private paper-name property
// "QXPDOPaperName" that fitting to a paper uses.
#pragma once

#include "uiplugin/printschema/CPTHandler.h"

struct PageScalingData {
  DWORD scalingMode = 0;  // 0 none, 1 fit to the paper, 2 custom scale
  LONG iScaling = 100;    // percent, 25 to 1000, for mode 2
  OwnedBstr paperName;    // the paper mode 1 fits to
};

class CPageScalingPTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  // S_FALSE for "None"; 0x80070490 (not logged) without the feature.
  [[nodiscard]] HRESULT GetData(PageScalingData* data);
  [[nodiscard]] HRESULT SetData(PageScalingData* data);
  [[nodiscard]] HRESULT CreatePageScalingActualSize(PageScalingData* data, IXMLDOMElement** feature);
  [[nodiscard]] HRESULT CreatePageScalingDocumentOn(PageScalingData* data, IXMLDOMElement** feature);
  [[nodiscard]] HRESULT CreatePageScalingCustomSquare(PageScalingData* data, IXMLDOMElement** feature,
                                                      std::vector<OwnedInterface<IXMLDOMElement>>& parameterInits);

 private:
  [[nodiscard]] HRESULT CreateScalingFeature(const char16_t* option, IXMLDOMElement** feature,
                                             IXMLDOMElement** optionElement);
};
