// The core printer driver's UI side for one printer, as the platform's driver UI library runs it:
// it reads the core driver's own features from the driver's printer description, loads the UI
// plug-ins the driver names ("[OEMFiles]" OEMConfigFileN of an INI among its dependent files)
// through their class factories, publishes its helper interfaces to them and calls them in the
// platform's order. The devmodes it makes are the public part, the core driver's part and each
// plug-in's part, in that order.
#pragma once

#include <windows.h>
#include <printoem.h>

#include "standin/CommonPropertySheet.h"

#include <memory>
#include <string>
#include <vector>

namespace standin {

class UnidrvUI {
 public:
  // One UI plug-in as the core driver holds it.
  struct Plugin {
    std::u16string path;
    IPrintOemUI2* ui = nullptr;                              // its OEM UI object
    IPrintOemPrintTicketProvider* ticketProvider = nullptr;  // null when it has none
    IPrintOemUIMXDC* mxdc = nullptr;                         // null when it has none
    DWORD signature = 0;
    DWORD version = 0;
    DWORD privateBytes = 0;         // its part of the devmode
    DWORD publishedInterfaces = 0;  // helper interfaces it took
  };

  // What an opening makes ready: the default devmode as well (every call that reads or writes a
  // devmode of the host's), or the plug-ins alone (a document event, which brings its own devmode:
  // the event that gives a plug-in back the devmode it handed out must reach it without the cost,
  // or the failures, of making the defaults).
  enum class Readiness { WithDefaultDevmode, PluginsOnly };

  // Opens the printer's driver UI; null when the printer cannot be opened, its driver cannot be
  // read, or a plug-in cannot be loaded, set up (its PrintTicket provider bound among it) or give its
  // default devmode part when asked (the thread's last error then says why). A listed file that is
  // no plug-in is passed over.
  static std::unique_ptr<UnidrvUI> Open(const std::u16string& printerName,
                                        Readiness readiness = Readiness::WithDefaultDevmode);
  ~UnidrvUI();
  UnidrvUI(const UnidrvUI&) = delete;
  UnidrvUI& operator=(const UnidrvUI&) = delete;

  HANDLE Printer() const;
  // The helper object the core driver publishes to its plug-ins (owned by the core driver).
  IUnknown* CoreHelper() const;
  const std::vector<Plugin>& Plugins() const;
  // The PrintTicket provider of the first plug-in that has one (it speaks for the driver's
  // tickets); null when none has.
  IPrintOemPrintTicketProvider* PluginTicketProvider() const;

  // The devmode the driver makes and serves: its size, the default one, and an application's
  // devmode merged into the default one (as DocumentPropertiesW does with an input buffer). An
  // input whose parts are not the driver's keeps the default parts. Empty, with the thread's last
  // error set, when a plug-in cannot give its default part or merge its part.
  DWORD DevmodeSize() const;
  std::vector<BYTE> DefaultDevmode();
  std::vector<BYTE> MergeDevmode(const DEVMODEW* input, size_t inputBytes);
  // The same merge into defaults the caller already has of this driver (a host just opened serves
  // them as its current devmode), so that they are not made again.
  std::vector<BYTE> MergeDevmode(const DEVMODEW* input, size_t inputBytes, std::vector<BYTE> defaults);
  // The devmode the core driver serves now (the internal state of its helper interfaces).
  std::vector<BYTE>& CurrentDevmode();

  // A device capability: the core driver's answer, offered to each plug-in in order. The core
  // driver answers DC_COPIES, and DC_PAPERS (paper ids), DC_PAPERSIZE (tenths of a millimetre),
  // DC_PAPERNAMES (64 characters each) and DC_ENUMRESOLUTIONS (pairs of dots per inch) from its
  // printer description.
  DWORD DeviceCapabilities(WORD capability, void* output, const DEVMODEW* devmode);
  // What the core driver does for a printer just added (a handle with full access): the printer's
  // own papers of its printer description become printer forms of the server (FORM_PRINTER, keyed
  // by the paper's form keyword). ERROR_SUCCESS, or the spooler's error.
  static DWORD InstallPrinterForms(HANDLE printer);
  // A printer event for every plug-in (PRINTER_EVENT_INITIALIZE adds the printer forms first);
  // S_OK when the core driver and all the plug-ins reported success.
  HRESULT PrinterEvent(int event, DWORD flags);
  // The driver was upgraded: every plug-in hears of it, with the spooler's DRIVER_UPGRADE_INFO_1W
  // or DRIVER_UPGRADE_INFO_2W as it came (level 1 or 2).
  HRESULT UpgradePrinter(DWORD level, BYTE* upgradeInfo);

  // The printing preferences (document property sheets) or the printer properties (device property
  // sheets) on a common property sheet without a screen, every plug-in adding its pages through
  // its own property-sheet call (PropertySheets.cpp). The plug-ins work on a copy of the current
  // devmode, which closing the document sheets with OK makes the current one. Null when the sheet
  // does not open.
  class PropertySheets;
  std::unique_ptr<PropertySheets> DocumentPropertySheets();
  std::unique_ptr<PropertySheets> DevicePropertySheets();
  const std::u16string& PrinterName() const;

  // The core driver's own features and the current option of one, in the current devmode or in a
  // given devmode (empty when unknown).
  std::vector<std::string> CoreFeatures() const;
  std::string CoreOption(const std::string& feature) const;
  std::string CoreOption(const DEVMODEW* devmode, size_t devmodeBytes, const std::string& feature) const;

 private:
  struct State;
  explicit UnidrvUI(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

}  // namespace standin
