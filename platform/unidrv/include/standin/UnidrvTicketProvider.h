// The core printer driver's PrintTicket side for one printer, as the platform's PrintTicket
// provider runs it over the driver UI: the core driver writes and reads the standard keywords of
// the settings it keeps itself, and the first UI plug-in with a PrintTicket provider converts its
// own part of the devmode, completes the capabilities and validates tickets. A devmode becomes a
// ticket with the core driver's part first and the plug-in's after it; a ticket becomes a devmode
// with the plug-in's part first and the core driver's on top. The plug-in's provider is bound when
// the driver UI opens.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <memory>
#include <string>
#include <vector>

#include "msxml6.h"
#include "standin/UnidrvUI.h"

namespace unidrv {
class CoreTicketPart;
}

namespace standin {

class UnidrvTicketProvider {
 public:
  // A feature's option or a parameter's value of a ticket: the name as written, the name and the
  // value each as "{namespace URI}local name" (a parameter's value as its text), and the value as
  // written (an option's name with its prefix).
  struct Selection {
    std::u16string writtenName;
    std::u16string name;
    std::u16string value;
    std::u16string writtenValue;
  };

  // The provider over an open driver UI; null, with the plug-in's answer in *why, when the
  // plug-in's provider cannot name its namespace (one without a namespace has none, and is no failure).
  static std::unique_ptr<UnidrvTicketProvider> Open(UnidrvUI& driver, HRESULT* why = nullptr);
  ~UnidrvTicketProvider();
  UnidrvTicketProvider(const UnidrvTicketProvider&) = delete;
  UnidrvTicketProvider& operator=(const UnidrvTicketProvider&) = delete;

  // A new, empty XML document; null when the platform's XML services cannot make one.
  static IXMLDOMDocument2* NewDocument();
  // The top-level feature options and parameter values of a ticket, in document order.
  static std::vector<Selection> Selections(IXMLDOMDocument2* ticket);

  // The plug-in's provider and its namespace (empty when it has none).
  IPrintOemPrintTicketProvider* PluginProvider() const;
  const std::u16string& DeviceNamespace() const { return m_deviceNamespace; }

  // Replaces the document by the ticket of a devmode of the driver's layout (E_INVALIDARG for
  // another layout). The devmode is not changed.
  HRESULT DevmodeToPrintTicket(const std::vector<BYTE>& devmode, IXMLDOMDocument2* ticket);
  // The devmode that a ticket makes of a base devmode (an application's devmode is merged into the
  // driver's default first). On failure the devmode is left as it was.
  HRESULT PrintTicketToDevmode(IXMLDOMDocument2* ticket, std::vector<BYTE>& devmode);
  // Replaces the document by the printer's capabilities (the ticket may be null).
  HRESULT PrintCapabilities(IXMLDOMDocument2* ticket, IXMLDOMDocument2* capabilities);
  HRESULT ValidatePrintTicket(IXMLDOMDocument2* ticket);

 private:
  UnidrvTicketProvider(UnidrvUI& driver, std::u16string deviceNamespace);
  // The plug-in's part of a devmode of the driver's layout; null for another layout.
  BYTE* PluginPart(std::vector<BYTE>& devmode) const;

  UnidrvUI& m_driver;
  std::u16string m_deviceNamespace;
  std::unique_ptr<unidrv::CoreTicketPart> m_core;
};

}  // namespace standin
