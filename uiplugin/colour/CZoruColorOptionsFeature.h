// The colour options (feature 4136: colour, greyscale, black and white). Its PrintTicket and
// PrintCapabilities options carry the bit depths the driver renders with and the device receives,
// and the sheets never open on an option below the feature's default.
#pragma once

#include <windows.h>

#include <optional>

#include "msxml6.h"

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CGenericPCHandler;
class CGenericPTHandler;

class CZoruColorOptionsFeature : public CZoruFeature {
 public:
  static constexpr DWORD FeatureColorOptions = kFeatureColor;
  // The option selected when the current one cannot be read.
  static constexpr DWORD FallbackOption = 2;

  struct BitsPerPixel {
    LONG device;
    LONG driver;
  };
  // The bit depths of an option; none for an option id the table has no row for.
  static std::optional<BitsPerPixel> BitsOf(DWORD optionId);

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;

  // The two scored properties of one option: driver bits, then device bits.
  [[nodiscard]] static DWORD ColorOptionsPTInfoReader(CGenericPTHandler& handler, IXMLDOMElement* option,
                                                      std::optional<BitsPerPixel> bits);
  [[nodiscard]] static DWORD ColorOptionsPCInfoReader(CGenericPCHandler& handler, IXMLDOMElement* feature,
                                                      const char* nameSpace, const char* vocabMap,
                                                      const char* displayName, DWORD identity,
                                                      std::optional<BitsPerPixel> bits);
};
