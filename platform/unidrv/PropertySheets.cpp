// The core driver's property sheets: the document and device property sheets of its UI plug-ins
// on one common property sheet.
#include "standin/UnidrvPropertySheets.h"

#include <cstring>

#include "CoreDevmodePart.h"

namespace standin {

UnidrvUI::PropertySheets::PropertySheets(UnidrvUI& driver, bool document)
    : m_driver(driver), m_document(document), m_devmode(driver.CurrentDevmode()) {}

UnidrvUI::PropertySheets::~PropertySheets() { m_sheet.reset(); }

bool UnidrvUI::PropertySheets::Open() {
  Prepare();
  m_sheet = CommonPropertySheet::Open(&SheetFunction, reinterpret_cast<LPARAM>(this));
  return m_sheet != nullptr;
}

void UnidrvUI::PropertySheets::Prepare() {
  const std::vector<Plugin>& plugins = m_driver.Plugins();
  m_parameters.assign(plugins.size(), OEMUIPSPARAM{});
  m_infos.assign(plugins.size(), PROPSHEETUI_INFO{});
  auto* devmode = reinterpret_cast<DEVMODEW*>(m_devmode.data());
  BYTE* part = m_devmode.data() + sizeof(DEVMODEW) + sizeof(unidrv::CoreDevmodePart);
  for (size_t index = 0; index < plugins.size(); ++index) {
    OEMUIPSPARAM& parameters = m_parameters[index];
    parameters.cbSize = sizeof(parameters);
    parameters.poemuiobj = &m_oemuiobj;
    parameters.hPrinter = m_driver.Printer();
    parameters.pPrinterName = const_cast<PWSTR>(m_driver.PrinterName().c_str());
    parameters.pPublicDM = m_document ? devmode : nullptr;
    parameters.pOEMDM = m_document && m_devmode.size() >= m_driver.DevmodeSize() ? part : nullptr;
    part += plugins[index].privateBytes;
    // The plug-in learns the printer of the UI as the core driver's common UI asks it for options.
    OEMCUIPPARAM common{};
    common.cbSize = sizeof(common);
    common.poemuiobj = &m_oemuiobj;
    common.hPrinter = m_driver.Printer();
    common.pPrinterName = parameters.pPrinterName;
    common.pPublicDM = parameters.pPublicDM;
    common.pOEMDM = parameters.pOEMDM;
    plugins[index].ui->CommonUIProp(m_document ? OEMCUIP_DOCPROP : OEMCUIP_PRNPROP, &common);
  }
}

LONG UnidrvUI::PropertySheets::SheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam) {
  auto* sheets = reinterpret_cast<PropertySheets*>(lParam);
  return sheets != nullptr && info != nullptr ? sheets->Forward(info) : 0;
}

LONG UnidrvUI::PropertySheets::Forward(PPROPSHEETUI_INFO info) {
  const std::vector<Plugin>& plugins = m_driver.Plugins();
  m_answers.assign(plugins.size(), S_OK);
  // The document sheets closed with OK: their devmode becomes the driver's current one.
  if (m_document && info->Reason == PROPSHEETUI_REASON_SET_RESULT && info->Result == CPSUI_OK) {
    m_driver.CurrentDevmode() = m_devmode;
  }
  for (size_t index = 0; index < plugins.size(); ++index) {
    PROPSHEETUI_INFO& forwarded = m_infos[index];
    forwarded.cbSize = sizeof(forwarded);
    forwarded.Version = info->Version;
    forwarded.Flags = info->Flags;
    forwarded.Reason = info->Reason;
    forwarded.hComPropSheet = info->hComPropSheet;
    forwarded.pfnComPropSheet = info->pfnComPropSheet;
    forwarded.lParamInit = reinterpret_cast<LPARAM>(&m_parameters[index]);
    forwarded.Result = info->Result;
    IPrintOemUI2* ui = plugins[index].ui;
    m_answers[index] = m_document ? ui->DocumentPropertySheets(&forwarded, reinterpret_cast<LPARAM>(this))
                                  : ui->DevicePropertySheets(&forwarded, reinterpret_cast<LPARAM>(this));
    // A plug-in that could not set up its part of the sheets fails them: shown without it, they
    // would hand back a devmode without its settings as though the person had chosen it.
    if (info->Reason == PROPSHEETUI_REASON_INIT && FAILED(m_answers[index])) return kSheetsFailed;
  }
  return 1;
}

std::unique_ptr<UnidrvUI::PropertySheets> UnidrvUI::DocumentPropertySheets() {
  auto sheets = std::make_unique<PropertySheets>(*this, true);
  return sheets->Open() ? std::move(sheets) : nullptr;
}

std::unique_ptr<UnidrvUI::PropertySheets> UnidrvUI::DevicePropertySheets() {
  auto sheets = std::make_unique<PropertySheets>(*this, false);
  return sheets->Open() ? std::move(sheets) : nullptr;
}

}  // namespace standin
