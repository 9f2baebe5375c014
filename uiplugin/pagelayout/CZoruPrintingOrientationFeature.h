// The printing orientation (class 4270, feature 4197) as PrintTickets know it: the private integer
// property "PrintingOrientationOption", with whether automatic rotation is allowed
// ("ns0000:PageAllowAutorotate") as fallback and companion.
#pragma once

#include <windows.h>

#include <optional>

#include "uiplugin/features/CZoruFeature.h"

class CZoruPrintingOrientationFeature : public CZoruFeature {
 public:
  // The ticket's values of one option of 4197.
  struct TicketValues {
    LONG property;         // PrintingOrientationOption
    LONG allowAutoRotate;  // PageAllowAutorotate: 0 off, 1 on
  };
  static TicketValues ValuesOf(DWORD option);
  // The option of 4197 a PrintingOrientationOption value selects.
  static DWORD OptionOfProperty(LONG value);

  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;

 private:
  // The option the ticket asks for; none when it names neither the property nor automatic rotation.
  static std::optional<DWORD> TicketOption(IXMLDOMDocument2* printTicket);
};
