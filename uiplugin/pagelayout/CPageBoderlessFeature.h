// The features of the borderless page layout (class 4259). Their PrintSchema conversions run only
// in the borderless layout mode (4271 option 2), as the margins-and-layout class converts only in
// mode 1, so that exactly one of the two layout descriptions reaches the PrintTicket; both are
// advertised in PrintCapabilities.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CPageBoderlessFeature : public CZoruFeature {
 public:
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  // Escape 43 shows the target feature enabled, then selects the option without constraints;
  // every other escape is answered with 0.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  // A user change of the image enlargement has the margins-and-layout previews redrawn.
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;

 private:
  // The base conversion when the layout is borderless, else the status of the mode read.
  template <typename Convert>
  [[nodiscard]] DWORD InBorderlessMode(LPCWSTR method, Convert&& convert);
};
