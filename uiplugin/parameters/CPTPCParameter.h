// Features whose value is free text: each feature of the object is a string parameter of at most
// MaxLength characters in the PrintCapabilities, and the display name of its current option is the
// parameter's value in the PrintTicket. A ticket's value comes back as the option of that display
// name, or as the text of a free-text feature.
#pragma once

#include <windows.h>

#include <string>

#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/model/FeatureInfo.h"

class CPTPCParameter : public CZoruFeature {
 public:
  // The longest text promised and taken: what the private devmode block carries beside the
  // sample's other settings (its texts share a data area of about 3 KB with the job's command
  // list; 93 characters fit there with the default settings, the greyscale adjustments among
  // them). A longer text is refused, and a text that still does not fit beside longer other texts
  // fails the conversion.
  static constexpr LONG MaxLength = 82;

  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;

 private:
  // The feature's information when it takes part (FeatureState not 0), else null.
  _FEATURE_INFO* ActiveFeature(DWORD featureId, DWORD* status);
  // The parameter's name when the feature takes part and has one, else empty.
  std::u16string ParameterName(DWORD featureId, _FEATURE_INFO** info, DWORD* status);
  // A ticket's text for the feature: the option of that display name, or the free text.
  [[nodiscard]] DWORD TakeTicketValue(DWORD featureId, const _FEATURE_INFO& info, const std::u16string& value);
};
