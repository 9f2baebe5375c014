/*
 * Converts between devmodes and PrintTicket documents, and writes print capabilities, by combining
 * the core driver's part (orientation and copies) with the first plug-in that has a ticket
 * provider. Open must learn the plug-in's namespace before the object exists, because the core
 * part is built with it. Towards a ticket or capabilities the core writes first and the plug-in
 * completes the document; towards a devmode the plug-in converts first and the core's settings go
 * on top. Without such a plug-in the core's part stands alone.
 */
#include "standin/UnidrvTicketProvider.h"

#include <objbase.h>
#include <oleauto.h>

#include <utility>

#include "CoreDevmodePart.h"
#include "CoreTicketPart.h"
#include "HeldComObjects.h"

namespace standin {

namespace {

constexpr char kOrientation[] = "Orientation";

// The options of a core driver feature through the driver's helper (none when it lacks the feature).
std::vector<std::string> CoreOptions(UnidrvUI& driver, const char* feature) {
  std::vector<std::string> options;
  IPrintCoreHelper* helper = nullptr;
  if (driver.CoreHelper() == nullptr ||
      FAILED(driver.CoreHelper()->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper)))) {
    return options;
  }
  PCSTR* list = nullptr;
  DWORD count = 0;
  if (SUCCEEDED(helper->EnumOptions(feature, &list, &count))) {
    for (DWORD index = 0; index < count; ++index) options.emplace_back(list[index]);
  }
  // QueryInterface added this reference; the driver keeps its own.
  helper->Release();
  return options;
}

// Writes one option into the devmode held in the byte vector. FALSE asks the helper not to resolve
// conflicts with other options.
HRESULT SetCoreOption(UnidrvUI& driver, std::vector<BYTE>& devmode, const char* feature, const std::string& option) {
  IPrintCoreHelper* helper = nullptr;
  if (driver.CoreHelper() == nullptr ||
      FAILED(driver.CoreHelper()->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper)))) {
    return E_FAIL;
  }
  const PRINT_FEATURE_OPTION pair{feature, option.c_str()};
  DWORD written = 0;
  DWORD result = 0;
  const HRESULT status = helper->SetOptions(reinterpret_cast<DEVMODEW*>(devmode.data()),
                                            static_cast<DWORD>(devmode.size()), FALSE, &pair, 1, &written, &result);
  helper->Release();
  return status;
}

}  // namespace

// Returns null only when the plug-in should have a namespace and does not give it; *why is written
// in that case alone. No provider, or one answering E_NOTIMPL without a string, leaves the
// namespace empty and still opens.
std::unique_ptr<UnidrvTicketProvider> UnidrvTicketProvider::Open(UnidrvUI& driver, HRESULT* why) {
  std::u16string deviceNamespace;
  if (IPrintOemPrintTicketProvider* plugin = driver.PluginTicketProvider()) {
    BSTR uri = nullptr;
    const HRESULT answer = plugin->QueryDeviceDefaultNamespace(&uri);
    // Takes the string before the checks, so the early return frees it too.
    const unidrv::HeldString held(uri);
    // Any answer but "none" that gives no namespace leaves the ticket's names unknown.
    if (answer != E_NOTIMPL && (FAILED(answer) || uri == nullptr)) {
      if (why != nullptr) *why = FAILED(answer) ? answer : E_UNEXPECTED;
      return nullptr;
    }
    if (uri != nullptr) deviceNamespace.assign(uri, SysStringLen(uri));
  }
  return std::unique_ptr<UnidrvTicketProvider>(new UnidrvTicketProvider(driver, std::move(deviceNamespace)));
}

UnidrvTicketProvider::UnidrvTicketProvider(UnidrvUI& driver, std::u16string deviceNamespace)
    : m_driver(driver), m_deviceNamespace(std::move(deviceNamespace)) {
  // Asked as a capability rather than read from the description, since plug-ins may change the
  // count.
  const DWORD maxCopies = m_driver.DeviceCapabilities(DC_COPIES, nullptr, nullptr);
  m_core = std::make_unique<unidrv::CoreTicketPart>(m_deviceNamespace, CoreOptions(m_driver, kOrientation), maxCopies);
}

UnidrvTicketProvider::~UnidrvTicketProvider() = default;

// The caller owns the returned reference and must have initialised COM on its thread.
IXMLDOMDocument2* UnidrvTicketProvider::NewDocument() {
  IXMLDOMDocument2* document = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                              reinterpret_cast<void**>(&document)))) {
    return nullptr;
  }
  return document;
}

std::vector<UnidrvTicketProvider::Selection> UnidrvTicketProvider::Selections(IXMLDOMDocument2* ticket) {
  std::vector<Selection> selections;
  for (const auto& selection : unidrv::CoreTicketPart::Selections(ticket)) {
    selections.push_back({selection.writtenName, selection.name, selection.value, selection.writtenValue});
  }
  return selections;
}

IPrintOemPrintTicketProvider* UnidrvTicketProvider::PluginProvider() const { return m_driver.PluginTicketProvider(); }

// Finds the part of the first plug-in with a ticket provider. If the first of two plug-ins has 16
// private bytes and no provider, the second's part starts 16 bytes after the core part. Null means
// either a devmode of another layout or no provider at all, so callers look at PluginProvider() as
// well.
BYTE* UnidrvTicketProvider::PluginPart(std::vector<BYTE>& devmode) const {
  const DWORD size = m_driver.DevmodeSize();
  const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
  // The sizes are tested before dmSize is read, so a short or empty vector is never dereferenced.
  if (devmode.size() < size || devmode.size() < sizeof(DEVMODEW) || publicPart->dmSize != sizeof(DEVMODEW) ||
      static_cast<DWORD>(publicPart->dmSize) + publicPart->dmDriverExtra != size) {
    return nullptr;
  }
  // The plug-ins' parts follow the core driver's part, in the order of the plug-ins.
  size_t offset = sizeof(DEVMODEW) + sizeof(unidrv::CoreDevmodePart);
  for (const UnidrvUI::Plugin& plugin : m_driver.Plugins()) {
    if (plugin.ticketProvider != nullptr) return devmode.data() + offset;
    offset += plugin.privateBytes;
  }
  return nullptr;
}

HRESULT UnidrvTicketProvider::DevmodeToPrintTicket(const std::vector<BYTE>& devmode, IXMLDOMDocument2* ticket) {
  if (ticket == nullptr) return E_POINTER;
  // The plug-in marks the devmode it converts: it works on a copy.
  std::vector<BYTE> copy = devmode;
  // Points into copy, which must not be resized from here on.
  BYTE* part = PluginPart(copy);
  IPrintOemPrintTicketProvider* plugin = PluginProvider();
  if (copy.size() < sizeof(DEVMODEW) || (plugin != nullptr && part == nullptr)) return E_INVALIDARG;
  auto* publicPart = reinterpret_cast<DEVMODEW*>(copy.data());
  // CoreOption gives an empty text for an option it cannot read, and that would equal an empty
  // landscape option; the second test keeps such a devmode portrait.
  const bool landscape = m_driver.CoreOption(publicPart, copy.size(), kOrientation) == m_core->LandscapeOption() &&
                         !m_core->LandscapeOption().empty();
  // dmCopies is signed: 0 or a negative count becomes 1.
  const DWORD copies = publicPart->dmCopies > 0 ? static_cast<DWORD>(publicPart->dmCopies) : 1;
  // The core driver writes its settings first; the plug-in completes the ticket.
  HRESULT result = m_core->WriteTicket(ticket, landscape, copies);
  if (FAILED(result) || plugin == nullptr) return result;
  const ULONG size = static_cast<ULONG>(copy.size());
  // Runs to the end of the devmode, so it also covers the parts of later plug-ins: size 1000 with
  // the part at 900 gives 100.
  const ULONG partBytes = size - static_cast<ULONG>(part - copy.data());
  return plugin->ConvertDevModeToPrintTicket(size, publicPart, partBytes, part, ticket);
}

// All work happens on a separate buffer that is swapped in at the end, so a failure leaves the
// caller's devmode as it was.
HRESULT UnidrvTicketProvider::PrintTicketToDevmode(IXMLDOMDocument2* ticket, std::vector<BYTE>& devmode) {
  if (ticket == nullptr) return E_POINTER;
  std::vector<BYTE> result =
      devmode.size() >= sizeof(DEVMODEW)
          ? m_driver.MergeDevmode(reinterpret_cast<const DEVMODEW*>(devmode.data()), devmode.size())
          : m_driver.DefaultDevmode();
  // Both sources return nothing on failure and leave the reason in the thread's last error.
  if (result.empty()) return HRESULT_FROM_WIN32(GetLastError());
  auto* publicPart = reinterpret_cast<DEVMODEW*>(result.data());
  // The plug-in converts first, on the base devmode; the core driver's settings of the ticket then
  // go on top of what the plug-in wrote.
  if (IPrintOemPrintTicketProvider* plugin = PluginProvider()) {
    BYTE* part = PluginPart(result);
    if (part == nullptr) return E_FAIL;
    const ULONG size = static_cast<ULONG>(result.size());
    const ULONG partBytes = size - static_cast<ULONG>(part - result.data());
    const HRESULT status = plugin->ConvertPrintTicketToDevMode(ticket, size, publicPart, partBytes, part);
    if (FAILED(status)) return status;
  }
  const unidrv::CoreTicketPart::Settings settings = m_core->ReadTicket(ticket);
  // A setting the ticket does not carry keeps the value from the base devmode or the plug-in.
  if (settings.landscape.has_value()) {
    const auto options = CoreOptions(m_driver, kOrientation);
    const std::string option = *settings.landscape ? m_core->LandscapeOption() : options.front();
    if (FAILED(SetCoreOption(m_driver, result, kOrientation, option))) return E_FAIL;
  }
  if (settings.copies.has_value()) {
    publicPart->dmCopies = static_cast<short>(*settings.copies);
    // Without this bit a later MergeDevmode would ignore the count.
    publicPart->dmFields |= DM_COPIES;
  }
  devmode.swap(result);
  return S_OK;
}

// Only the capabilities document is required here; the ticket goes to the plug-in as it came, even
// when null.
HRESULT UnidrvTicketProvider::PrintCapabilities(IXMLDOMDocument2* ticket, IXMLDOMDocument2* capabilities) {
  if (capabilities == nullptr) return E_POINTER;
  HRESULT result = m_core->WriteCapabilities(capabilities);
  if (FAILED(result)) return result;
  IPrintOemPrintTicketProvider* plugin = PluginProvider();
  return plugin != nullptr ? plugin->CompletePrintCapabilities(ticket, capabilities) : S_OK;
}

HRESULT UnidrvTicketProvider::ValidatePrintTicket(IXMLDOMDocument2* ticket) {
  if (ticket == nullptr) return E_POINTER;
  IPrintOemPrintTicketProvider* plugin = PluginProvider();
  // The core driver checks nothing itself, so without a provider any ticket that is not null
  // passes.
  return plugin != nullptr ? plugin->ValidatePrintTicket(ticket) : S_NO_CONFLICT;
}

}  // namespace standin
