// The core driver's own part of PrintTickets and PrintCapabilities: the standard Print Schema
// keywords of the settings it keeps itself. The page orientation comes from its "Orientation"
// feature (portrait, and its one landscape option as psk:Landscape), the number of copies from
// the public devmode (psk:JobCopiesAllDocuments, 1 to the printer's maximum). Names in a ticket
// are compared by namespace URI and local name, whatever prefixes the ticket uses.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <optional>
#include <string>
#include <vector>

#include "msxml6.h"

namespace unidrv {

class CoreTicketPart {
 public:
  // The namespaces of the Print Schema.
  static constexpr WCHAR FrameworkUri[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
  static constexpr WCHAR KeywordsUri[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
  static constexpr WCHAR SchemaInstanceUri[] = u"http://www.w3.org/2001/XMLSchema-instance";
  static constexpr WCHAR SchemaUri[] = u"http://www.w3.org/2001/XMLSchema";

  // One selection of a ticket: a feature's option or a parameter's value, each name as its
  // namespace URI and local name ("{uri}local"), with the name and the value as the ticket writes
  // them (an option's name with its prefix, a parameter's value as its text).
  struct Selection {
    std::u16string writtenName;
    std::u16string name;
    std::u16string value;
    std::u16string writtenValue;
    bool operator==(const Selection& other) const { return name == other.name && value == other.value; }
  };

  // What the core driver reads from a ticket: each absent when the ticket does not say it or says
  // something the driver cannot do.
  struct Settings {
    std::optional<bool> landscape;
    std::optional<DWORD> copies;
  };

  // deviceNamespace: the plug-in's namespace URI, declared as "ns0000" (none when empty).
  CoreTicketPart(std::u16string deviceNamespace, std::vector<std::string> orientationOptions, DWORD maxCopies);

  // Replaces the document by a ticket holding the core driver's settings.
  [[nodiscard]] HRESULT WriteTicket(IXMLDOMDocument2* ticket, bool landscape, DWORD copies) const;
  // Replaces the document by capabilities holding what the core driver offers.
  [[nodiscard]] HRESULT WriteCapabilities(IXMLDOMDocument2* capabilities) const;
  Settings ReadTicket(IXMLDOMDocument2* ticket) const;
  // The GPD option of a landscape page, empty when the driver has none.
  std::string LandscapeOption() const;

  // The top-level feature options and parameter values of a ticket, in document order.
  static std::vector<Selection> Selections(IXMLDOMDocument2* ticket);

 private:
  std::u16string RootStart(const char16_t* rootName) const;

  std::u16string m_deviceNamespace;
  std::vector<std::string> m_orientationOptions;
  DWORD m_maxCopies;
};

}  // namespace unidrv
