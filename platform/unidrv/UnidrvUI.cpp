// The core driver's UI side: its features, its plug-ins and the devmodes it makes.
#include "standin/UnidrvUI.h"

#include <objbase.h>
#include <oleauto.h>
#include <winddiui.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "CoreDevmodePart.h"
#include "CoreDriverHelper.h"
#include "CorePaperList.h"
#include "GpdDescription.h"
#include "PluginModule.h"
#include "PrinterForms.h"
#include "standin/KernelHandle.h"

namespace standin {

namespace {

constexpr DWORD kMaxDescriptionBytes = 1 << 20;
constexpr INT kTicketVersion = 1;
constexpr int kHelperInterfaces = 3;
// The devmode's driver part is counted in a WORD: a plug-in asking for more is left out.
constexpr DWORD kMaxPrivateBytes = 0x8000;
// The public fields an application's devmode brings into a merge.
constexpr DWORD kMergedFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                                DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE |
                                DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE;

// The core driver's hold on the public fields of a devmode it merges: the copy count within 1 and
// the printer's most (DC_COPIES); no scale, which it does not print (DM_SCALE clear, dmScale 0).
void HoldPublicFields(DEVMODEW& devmode, unsigned maxCopies) {
  const auto most = static_cast<SHORT>(std::min<unsigned>(std::max(maxCopies, 1u), 0x7FFF));
  devmode.dmCopies = std::clamp<SHORT>(devmode.dmCopies, 1, most);
  devmode.dmFields &= ~static_cast<DWORD>(DM_SCALE);
  devmode.dmScale = 0;
}

std::u16string Directory(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

bool EndsWithIgnoringCase(const std::u16string& text, const std::u16string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char16_t a, char16_t b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    return lower(a) == lower(b);
  });
}

std::string ReadFileText(const std::u16string& path) {
  const KernelHandle file = OwnedFile(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::string();
  std::string text;
  char chunk[4096];
  DWORD read = 0;
  while (text.size() < kMaxDescriptionBytes && ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) {
    text.append(chunk, read);
  }
  return text;
}

// The printer's driver (DRIVER_INFO_3W and its texts); empty when it cannot be read.
std::vector<BYTE> DriverInfo(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 3, block.data(), needed, &needed)) block.clear();
  return block;
}

unidrv::GpdDescription DescriptionOf(const DRIVER_INFO_3W& driver) {
  return driver.pDataFile != nullptr ? unidrv::GpdDescription::Parse(ReadFileText(driver.pDataFile))
                                     : unidrv::GpdDescription();
}

// The UI plug-ins an INI file names, in their order.
std::vector<std::u16string> ConfigFiles(const std::u16string& ini) {
  std::vector<std::u16string> files;
  for (int index = 1;; ++index) {
    const std::u16string key = u"OEMConfigFile" + std::u16string(1, static_cast<char16_t>(u'0' + index % 10));
    WCHAR value[MAX_PATH] = {};
    if (index > 9 || GetPrivateProfileStringW(u"OEMFiles", key.c_str(), u"", value, MAX_PATH, ini.c_str()) == 0) {
      break;
    }
    files.push_back(Directory(ini) + u"\\" + value);
  }
  return files;
}

}  // namespace

struct UnidrvUI::State {
  HANDLE printer = nullptr;
  std::u16string printerName;
  unidrv::GpdDescription description;
  unidrv::CorePaperList papers;
  std::vector<std::unique_ptr<unidrv::PluginModule>> modules;
  std::vector<Plugin> plugins;
  std::vector<BYTE> current;
  std::unique_ptr<unidrv::CoreDriverHelper> helper;

  ~State() {
    for (Plugin& plugin : plugins) ReleaseInterfaces(plugin);
    plugins.clear();
    modules.clear();
    helper.reset();
    if (printer != nullptr) ClosePrinter(printer);
  }

  IUnknown* HelperUnknown() { return static_cast<IPrintCoreHelper*>(helper.get()); }

  static void ReleaseInterfaces(Plugin& plugin) {
    if (plugin.mxdc != nullptr) plugin.mxdc->Release();
    if (plugin.ticketProvider != nullptr) plugin.ticketProvider->Release();
    if (plugin.ui != nullptr) plugin.ui->Release();
    plugin.mxdc = nullptr;
    plugin.ticketProvider = nullptr;
    plugin.ui = nullptr;
  }

  OEMDMPARAM Request(const Plugin& plugin, size_t index) const {
    OEMDMPARAM request{};
    request.cbSize = sizeof(request);
    request.hPrinter = printer;
    request.hModule = modules[index]->Module();
    request.cbBufSize = plugin.privateBytes;
    return request;
  }

  // A plug-in set up in the platform's order: its OEM UI object, its signature and version, the
  // helper interfaces it asks for, the size of its devmode part; then its PrintTicket provider and
  // its MXDC object.
  bool SetUp(unidrv::PluginModule& module, Plugin& plugin) {
    plugin.ui = static_cast<IPrintOemUI2*>(module.Create(CLSID_OEMUI, IID_IPrintOemUI2));
    if (plugin.ui == nullptr) return false;
    DWORD needed = 0;
    plugin.ui->GetInfo(OEMGI_GETSIGNATURE, &plugin.signature, sizeof(DWORD), &needed);
    plugin.ui->GetInfo(OEMGI_GETVERSION, &plugin.version, sizeof(DWORD), &needed);
    DWORD requested = OEMPUBLISH_DEFAULT;
    plugin.ui->GetInfo(OEMGI_GETREQUESTEDHELPERINTERFACES, &requested, sizeof(DWORD), &needed);
    for (int attempt = 0; attempt < kHelperInterfaces; ++attempt) {
      if (FAILED(plugin.ui->PublishDriverInterface(HelperUnknown()))) break;
      ++plugin.publishedInterfaces;
    }
    OEMDMPARAM size{};
    size.cbSize = sizeof(size);
    size.hPrinter = printer;
    size.hModule = module.Module();
    if (FAILED(plugin.ui->DevMode(OEMDM_SIZE, &size)) || size.cbBufSize > kMaxPrivateBytes) return false;
    plugin.privateBytes = size.cbBufSize;

    // Both are the plug-in's to give or not; one it has and cannot make fails the set-up, since
    // tickets written without the plug-in's provider would pass for its own.
    HRESULT made = S_OK;
    plugin.ticketProvider = static_cast<IPrintOemPrintTicketProvider*>(
        module.Create(CLSID_OEMPTPROVIDER, IID_IPrintOemPrintTicketProvider, &made));
    if (plugin.ticketProvider == nullptr && !unidrv::PluginModule::IsAbsent(made)) return false;
    if (plugin.ticketProvider != nullptr && FAILED(BindTicketProvider(*plugin.ticketProvider))) return false;
    plugin.mxdc = static_cast<IPrintOemUIMXDC*>(module.Create(CLSID_OEMUIMXDC, IID_IPrintOemUIMXDC, &made));
    return plugin.mxdc != nullptr || unidrv::PluginModule::IsAbsent(made);
  }

  // A provider that could not bind, or bound without naming each of its namespaces, would write
  // tickets of a plug-in that never set itself up.
  HRESULT BindTicketProvider(IPrintOemPrintTicketProvider& provider) {
    INT* versions = nullptr;
    INT count = 0;
    if (SUCCEEDED(provider.GetSupportedVersions(printer, &versions, &count))) CoTaskMemFree(versions);
    OEMPTOPTS options = OEMPT_DEFAULT;
    INT namespaceCount = 0;
    BSTR* namespaces = nullptr;
    HRESULT bound = provider.BindPrinter(printer, kTicketVersion, &options, &namespaceCount, &namespaces);
    for (INT index = 0; namespaces != nullptr && index < namespaceCount; ++index) {
      if (namespaces[index] == nullptr && SUCCEEDED(bound)) bound = E_OUTOFMEMORY;
      SysFreeString(namespaces[index]);
    }
    CoTaskMemFree(namespaces);
    if (FAILED(bound)) return bound;
    // A plug-in that took the helper with the driver's interfaces refuses it here again.
    static_cast<void>(provider.PublishPrintTicketHelperInterface(HelperUnknown()));
    return S_OK;
  }

  DWORD Size() const {
    DWORD size = sizeof(DEVMODEW) + sizeof(unidrv::CoreDevmodePart);
    for (const Plugin& plugin : plugins) size += plugin.privateBytes;
    return size;
  }

  // The plug-in parts of a devmode of the driver's layout, in order (null when the layout differs).
  std::vector<BYTE*> PluginParts(DEVMODEW* devmode, size_t bytes) const {
    std::vector<BYTE*> parts;
    if (devmode == nullptr || devmode->dmSize != sizeof(DEVMODEW) ||
        sizeof(DEVMODEW) + devmode->dmDriverExtra != Size() || bytes < Size()) {
      return parts;
    }
    BYTE* cursor = reinterpret_cast<BYTE*>(devmode) + sizeof(DEVMODEW) + sizeof(unidrv::CoreDevmodePart);
    for (const Plugin& plugin : plugins) {
      parts.push_back(cursor);
      cursor += plugin.privateBytes;
    }
    return parts;
  }

  // The core driver's defaults with each plug-in's default part; empty, with the thread's last error
  // set from the plug-in's answer, when a plug-in cannot give its part.
  std::vector<BYTE> Default() {
    std::vector<BYTE> bytes(Size());
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    printerName.copy(devmode->dmDeviceName, CCHDEVICENAME - 1);
    devmode->dmSpecVersion = DM_SPECVERSION;
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmDriverExtra = static_cast<WORD>(Size() - sizeof(DEVMODEW));
    devmode->dmFields = DM_ORIENTATION | DM_COPIES;
    devmode->dmOrientation = DMORIENT_PORTRAIT;
    devmode->dmCopies = 1;
    auto* core = reinterpret_cast<unidrv::CoreDevmodePart*>(bytes.data() + sizeof(DEVMODEW));
    core->signature = unidrv::CoreDevmodePart::SignatureValue;
    core->size = sizeof(unidrv::CoreDevmodePart);
    const auto& features = description.Features();
    core->featureCount = static_cast<DWORD>(std::min(features.size(), unidrv::CoreDevmodePart::MaxFeatures));
    for (DWORD index = 0; index < core->featureCount; ++index) {
      const unidrv::CoreFeature& feature = features[index];
      // Each default is an option the description itself names.
      static_cast<void>(helper->SetOption(devmode, bytes.size(), feature.keyword.c_str(),
                                          feature.options[feature.defaultOption].c_str()));
    }
    const std::vector<BYTE*> parts = PluginParts(devmode, bytes.size());
    for (size_t index = 0; index < plugins.size(); ++index) {
      OEMDMPARAM request = Request(plugins[index], index);
      request.pPublicDMIn = devmode;
      request.pOEMDMOut = parts[index];
      const HRESULT answer = plugins[index].ui->DevMode(OEMDM_DEFAULT, &request);
      if (FAILED(answer)) {
        const bool win32 = ((static_cast<DWORD>(answer) >> 16) & 0x1FFF) == FACILITY_WIN32;
        SetLastError(win32 ? HRESULT_CODE(answer) : ERROR_GEN_FAILURE);
        return {};
      }
    }
    return bytes;
  }
};

UnidrvUI::UnidrvUI(std::unique_ptr<State> state) : m_state(std::move(state)) {}

UnidrvUI::~UnidrvUI() = default;

std::unique_ptr<UnidrvUI> UnidrvUI::Open(const std::u16string& printerName, Readiness readiness) {
  auto state = std::make_unique<State>();
  state->printerName = printerName;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &state->printer, &defaults)) {
    defaults.DesiredAccess = PRINTER_ACCESS_USE;
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &state->printer, &defaults)) return nullptr;
  }
  const std::vector<BYTE> block = DriverInfo(state->printer);
  if (block.empty()) return nullptr;
  const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(block.data());
  state->description = DescriptionOf(*driver);
  state->papers = unidrv::CorePaperList::From(state->description);
  state->helper = std::make_unique<unidrv::CoreDriverHelper>(state->description, state->current, state->printer,
                                                             state->printerName);

  std::vector<std::u16string> pluginPaths;
  for (const WCHAR* file = driver->pDependentFiles; file != nullptr && *file != 0;
       file += std::u16string(file).size() + 1) {
    if (!EndsWithIgnoringCase(file, u".INI")) continue;
    for (const std::u16string& path : ConfigFiles(file)) pluginPaths.push_back(path);
  }
  for (const std::u16string& path : pluginPaths) {
    auto module = std::make_unique<unidrv::PluginModule>(path);
    const DWORD loadError = module->IsLoaded() ? ERROR_SUCCESS : GetLastError();
    Plugin plugin;
    plugin.path = path;
    // A plug-in whose set-up fails, or runs out of memory on its way, lets its interfaces go here
    // unless the state keeps them.
    struct Unkept {
      Plugin* plugin;
      ~Unkept() {
        if (plugin != nullptr) State::ReleaseInterfaces(*plugin);
      }
    } unkept{&plugin};
    // A file that is no plug-in is passed over, as the core driver passes it over every time. A
    // plug-in it could not have this time would change the devmode's size between calls, and
    // callers size their buffers by an earlier answer: the core driver does not open without it.
    if (!module->IsLoaded()) {
      if (!module->IsNoPlugin(loadError)) return nullptr;
      continue;
    }
    if (!state->SetUp(*module, plugin)) {
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
    state->modules.push_back(std::move(module));
    state->plugins.push_back(plugin);
    unkept.plugin = nullptr;
  }
  if (readiness == Readiness::WithDefaultDevmode) {
    state->current = state->Default();
    if (state->current.empty()) return nullptr;
  }
  return std::unique_ptr<UnidrvUI>(new UnidrvUI(std::move(state)));
}

HANDLE UnidrvUI::Printer() const { return m_state->printer; }

const std::u16string& UnidrvUI::PrinterName() const { return m_state->printerName; }

IUnknown* UnidrvUI::CoreHelper() const { return m_state->HelperUnknown(); }

const std::vector<UnidrvUI::Plugin>& UnidrvUI::Plugins() const { return m_state->plugins; }

IPrintOemPrintTicketProvider* UnidrvUI::PluginTicketProvider() const {
  for (const Plugin& plugin : m_state->plugins) {
    if (plugin.ticketProvider != nullptr) return plugin.ticketProvider;
  }
  return nullptr;
}

DWORD UnidrvUI::DevmodeSize() const { return m_state->Size(); }

std::vector<BYTE> UnidrvUI::DefaultDevmode() { return m_state->Default(); }

std::vector<BYTE>& UnidrvUI::CurrentDevmode() { return m_state->current; }

std::vector<BYTE> UnidrvUI::MergeDevmode(const DEVMODEW* input, size_t inputBytes) {
  return MergeDevmode(input, inputBytes, m_state->Default());
}

std::vector<BYTE> UnidrvUI::MergeDevmode(const DEVMODEW* input, size_t inputBytes, std::vector<BYTE> defaults) {
  std::vector<BYTE> merged = std::move(defaults);
  auto* output = reinterpret_cast<DEVMODEW*>(merged.data());
  if (merged.empty() || input == nullptr || inputBytes < sizeof(DEVMODEW) || input->dmSize != sizeof(DEVMODEW))
    return merged;
  // The public fields the application set.
  const DWORD fields = input->dmFields;
  if (fields & DM_ORIENTATION) output->dmOrientation = input->dmOrientation;
  if (fields & DM_PAPERSIZE) output->dmPaperSize = input->dmPaperSize;
  if (fields & DM_PAPERLENGTH) output->dmPaperLength = input->dmPaperLength;
  if (fields & DM_PAPERWIDTH) output->dmPaperWidth = input->dmPaperWidth;
  if (fields & DM_COPIES) output->dmCopies = input->dmCopies;
  if (fields & DM_DEFAULTSOURCE) output->dmDefaultSource = input->dmDefaultSource;
  if (fields & DM_PRINTQUALITY) output->dmPrintQuality = input->dmPrintQuality;
  if (fields & DM_COLLATE) output->dmCollate = input->dmCollate;
  if (fields & DM_MEDIATYPE) output->dmMediaType = input->dmMediaType;
  if (fields & DM_YRESOLUTION) output->dmYResolution = input->dmYResolution;
  if (fields & DM_TTOPTION) output->dmTTOption = input->dmTTOption;
  if (fields & DM_ICMMETHOD) output->dmICMMethod = input->dmICMMethod;
  if (fields & DM_ICMINTENT) output->dmICMIntent = input->dmICMIntent;
  // Only the fields taken over are marked as set, and only as the core driver takes them: the
  // plug-ins, and the application after them, see the count that will print.
  output->dmFields |= fields & kMergedFields;
  HoldPublicFields(*output, m_state->description.MaxCopies());
  // The core driver's part and the plug-ins' parts of an input of the driver's own layout.
  auto* in = const_cast<DEVMODEW*>(input);
  if (const unidrv::CoreDevmodePart* core = unidrv::CorePartOf(in, inputBytes)) {
    std::memcpy(merged.data() + sizeof(DEVMODEW), core, sizeof(*core));
  }
  const std::vector<BYTE*> inputParts = m_state->PluginParts(in, inputBytes);
  const std::vector<BYTE*> outputParts = m_state->PluginParts(output, merged.size());
  for (size_t index = 0; index < m_state->plugins.size(); ++index) {
    if (inputParts.empty()) break;
    OEMDMPARAM request = m_state->Request(m_state->plugins[index], index);
    request.pPublicDMIn = in;
    request.pPublicDMOut = output;
    request.pOEMDMIn = inputParts[index];
    request.pOEMDMOut = outputParts[index];
    // A plug-in that cannot merge its part fails the merge: a devmode with the application's public
    // fields over the driver's default parts would pass for the application's settings.
    SetLastError(ERROR_SUCCESS);
    if (FAILED(m_state->plugins[index].ui->DevMode(OEMDM_MERGE, &request))) {
      if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_DATA);
      return {};
    }
  }
  return merged;
}

namespace {

constexpr size_t kPaperNameChars = 64;

// The smallest or largest width and length of the description's papers, in tenths of a
// millimetre: the width in the low word, the length in the high word.
DWORD PaperExtent(WORD capability, const unidrv::CorePaperList& papers) {
  if (papers.Papers().empty()) return 0;
  const bool smallest = capability == DC_MINEXTENT;
  LONG width = papers.Papers().front().size.cx;
  LONG length = papers.Papers().front().size.cy;
  for (const unidrv::CorePaper& paper : papers.Papers()) {
    width = smallest ? std::min(width, paper.size.cx) : std::max(width, paper.size.cx);
    length = smallest ? std::min(length, paper.size.cy) : std::max(length, paper.size.cy);
  }
  const auto tenths = [](LONG micrometres) {
    return static_cast<DWORD>(std::min<LONG>((micrometres + 50) / 100, 0x7FFF));
  };
  return (tenths(length) << 16) | tenths(width);
}

// The capabilities a plug-in may answer in full in place of the core driver: the papers, the
// resolutions and the media types, lists whose length is the plug-in's.
bool IsReplaceableCapability(WORD capability) {
  return capability == DC_PAPERS || capability == DC_PAPERSIZE || capability == DC_PAPERNAMES ||
         capability == DC_MEDIAREADY || capability == DC_MINEXTENT || capability == DC_MAXEXTENT ||
         capability == DC_ENUMRESOLUTIONS || capability == DC_MEDIATYPES || capability == DC_MEDIATYPENAMES;
}

// The core driver's own answer for the papers and resolutions of its description, written to the
// output when there is one; the count of entries. Other capabilities have no answer (0).
DWORD PaperCapability(WORD capability, void* output, const unidrv::CorePaperList& papers,
                      const unidrv::PrinterForms& forms) {
  if (capability == DC_ENUMRESOLUTIONS) {
    auto* pairs = static_cast<LONG*>(output);
    for (size_t index = 0; pairs != nullptr && index < papers.Resolutions().size(); ++index) {
      pairs[2 * index] = papers.Resolutions()[index].x;
      pairs[2 * index + 1] = papers.Resolutions()[index].y;
    }
    return static_cast<DWORD>(papers.Resolutions().size());
  }
  if (capability == DC_MINEXTENT || capability == DC_MAXEXTENT) return PaperExtent(capability, papers);
  if (capability != DC_PAPERS && capability != DC_PAPERSIZE && capability != DC_PAPERNAMES) return 0;
  DWORD count = 0;
  // Only papers with an id can be asked for; a printer whose forms were not added has fewer.
  for (const unidrv::CorePaper& paper : papers.Papers()) {
    const DWORD id = forms.IdOf(paper);
    if (id == 0) continue;
    if (output != nullptr && capability == DC_PAPERS) {
      static_cast<WORD*>(output)[count] = static_cast<WORD>(id);
    } else if (output != nullptr && capability == DC_PAPERSIZE) {
      // Tenths of a millimetre, to the nearest.
      static_cast<LONG*>(output)[2 * count] = (paper.size.cx + 50) / 100;
      static_cast<LONG*>(output)[2 * count + 1] = (paper.size.cy + 50) / 100;
    } else if (output != nullptr) {
      WCHAR* name = static_cast<WCHAR*>(output) + count * kPaperNameChars;
      std::fill(name, name + kPaperNameChars, u'\0');
      paper.name.copy(name, kPaperNameChars - 1);
    }
    ++count;
  }
  return count;
}

constexpr size_t kBinNameChars = 24;

// The core driver's answer from its description for the paper sources (its "InputBin" feature:
// the standard sources by their keywords, the others numbered from DMBIN_USER), collation (a
// "Collate" feature) and the turn of landscape pages (its "Orientation" feature's landscape option).
DWORD DescriptionCapability(WORD capability, void* output, const unidrv::GpdDescription& description) {
  if (capability == DC_COLLATE) return description.Find("Collate") != nullptr ? 1 : 0;
  if (capability == DC_ORIENTATION) {
    const unidrv::CoreFeature* orientation = description.Find("Orientation");
    for (size_t index = 0; orientation != nullptr && index < orientation->options.size(); ++index) {
      if (orientation->options[index] == "LANDSCAPE_CC90") return 90;
      if (orientation->options[index] == "LANDSCAPE_CC270") return 270;
    }
    return 0;
  }
  const unidrv::CoreFeature* bins = description.Find("InputBin");
  if (bins == nullptr) return 0;
  for (size_t index = 0; output != nullptr && index < bins->options.size(); ++index) {
    const std::string& keyword = bins->options[index];
    if (capability == DC_BINS) {
      static_cast<WORD*>(output)[index] = keyword == "AUTO"     ? DMBIN_AUTO
                                          : keyword == "MANUAL" ? DMBIN_MANUAL
                                                                : static_cast<WORD>(DMBIN_USER + index);
    } else {
      WCHAR* name = static_cast<WCHAR*>(output) + index * kBinNameChars;
      std::fill(name, name + kBinNameChars, u'\0');
      const std::string* text = &keyword;
      if (index < bins->optionEntries.size()) {
        const auto named = bins->optionEntries[index].find("Name");
        if (named != bins->optionEntries[index].end()) text = &named->second;
      }
      for (size_t at = 0; at < text->size() && at + 1 < kBinNameChars; ++at) name[at] = static_cast<WCHAR>((*text)[at]);
    }
  }
  return static_cast<DWORD>(bins->options.size());
}

// The form the devmode's paper is, as the one paper ready; none for a paper the printer lacks.
DWORD MediaReadyCapability(void* output, const unidrv::CorePaperList& papers, const unidrv::PrinterForms& forms,
                           short paperSize) {
  const unidrv::CorePaper* paper = forms.PaperOf(papers, static_cast<DWORD>(paperSize));
  if (paper == nullptr) return 0;
  if (output != nullptr) {
    WCHAR* name = static_cast<WCHAR*>(output);
    std::fill(name, name + kPaperNameChars, u'\0');
    paper->name.copy(name, kPaperNameChars - 1);
  }
  return 1;
}

}  // namespace

DWORD UnidrvUI::InstallPrinterForms(HANDLE printer) {
  const std::vector<BYTE> block = DriverInfo(printer);
  if (block.empty()) return ERROR_UNKNOWN_PRINTER_DRIVER;
  const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(block.data());
  return unidrv::PrinterForms::Install(printer, unidrv::CorePaperList::From(DescriptionOf(*driver)));
}

DWORD UnidrvUI::DeviceCapabilities(WORD capability, void* output, const DEVMODEW* devmode) {
  auto* publicDevmode =
      const_cast<DEVMODEW*>(devmode != nullptr ? devmode : reinterpret_cast<const DEVMODEW*>(m_state->current.data()));
  const std::vector<BYTE*> parts = m_state->PluginParts(publicDevmode, m_state->Size());
  const bool paper = IsReplaceableCapability(capability);
  // A replaceable capability reaches each plug-in through an OEM UI object of its own for the call, as
  // the platform's driver UI loads its plug-ins for each device-capabilities request: what one
  // request made of the plug-in's model does not answer the next.
  std::vector<IPrintOemUI2*> objects;
  objects.reserve(m_state->plugins.size());
  struct MadeForTheCall {
    const std::vector<IPrintOemUI2*>& objects;
    bool made;
    ~MadeForTheCall() {
      if (!made) return;
      for (IPrintOemUI2* object : objects) object->Release();
    }
  } const madeForTheCall{objects, paper};
  for (size_t index = 0; index < m_state->plugins.size(); ++index) {
    IPrintOemUI2* object = m_state->plugins[index].ui;
    if (paper) {
      object = static_cast<IPrintOemUI2*>(m_state->modules[index]->Create(CLSID_OEMUI, IID_IPrintOemUI2));
      // A plug-in that cannot be asked would leave its papers out of the answer.
      if (object == nullptr) return static_cast<DWORD>(-1);
    }
    objects.push_back(object);
  }
  const auto ask = [&](size_t index, void* buffer, DWORD old, DWORD* result) {
    return objects[index]->DeviceCapabilities(nullptr, m_state->printer,
                                              const_cast<PWSTR>(m_state->printerName.c_str()), capability, buffer,
                                              publicDevmode, parts.empty() ? nullptr : parts[index], old, result);
  };
  const unidrv::PrinterForms forms = unidrv::PrinterForms::Of(m_state->printer);
  // A plug-in may take a replaceable capability whole: asked first without the buffer, one that answers
  // S_DEVCAP_OUTPUT_FULL_REPLACEMENT fills the buffer itself and the core driver writes nothing
  // into it, so a list of another length than the core's never overruns the caller's buffer.
  // The core driver's own answer, from its description, its papers and the printer's forms.
  const auto coreAnswer = [&](void* buffer) -> DWORD {
    if (capability == DC_COPIES) return m_state->description.MaxCopies();
    if (capability == DC_BINS || capability == DC_BINNAMES || capability == DC_COLLATE ||
        capability == DC_ORIENTATION) {
      return DescriptionCapability(capability, buffer, m_state->description);
    }
    if (capability == DC_MEDIAREADY) {
      return MediaReadyCapability(buffer, m_state->papers, forms, publicDevmode->dmPaperSize);
    }
    return PaperCapability(capability, buffer, m_state->papers, forms);
  };
  if (output != nullptr && paper) {
    const DWORD core = coreAnswer(nullptr);
    for (size_t index = 0; index < objects.size(); ++index) {
      DWORD count = core;
      if (ask(index, nullptr, core, &count) != S_DEVCAP_OUTPUT_FULL_REPLACEMENT) continue;
      DWORD result = count;
      const HRESULT status = ask(index, output, count, &result);
      // The platform answers -1 for a capability that failed.
      return SUCCEEDED(status) ? result : static_cast<DWORD>(-1);
    }
  }
  DWORD answer = coreAnswer(output);
  for (size_t index = 0; index < objects.size(); ++index) {
    DWORD result = answer;
    const HRESULT status = ask(index, output, answer, &result);
    if (status == S_OK || status == S_DEVCAP_OUTPUT_FULL_REPLACEMENT) answer = result;
  }
  return answer;
}

HRESULT UnidrvUI::PrinterEvent(int event, DWORD flags) {
  HRESULT result = S_OK;
  // A new printer gets the forms of its own papers before its plug-ins hear of it.
  if (event == PRINTER_EVENT_INITIALIZE &&
      unidrv::PrinterForms::Install(m_state->printer, m_state->papers) != ERROR_SUCCESS) {
    result = E_FAIL;
  }
  for (Plugin& plugin : m_state->plugins) {
    if (FAILED(plugin.ui->PrinterEvent(const_cast<PWSTR>(m_state->printerName.c_str()), event, flags, 0))) {
      result = E_FAIL;
    }
  }
  return result;
}

HRESULT UnidrvUI::UpgradePrinter(DWORD level, BYTE* upgradeInfo) {
  HRESULT result = S_OK;
  for (Plugin& plugin : m_state->plugins) {
    if (FAILED(plugin.ui->UpgradePrinter(level, upgradeInfo))) result = E_FAIL;
  }
  return result;
}

std::vector<std::string> UnidrvUI::CoreFeatures() const {
  std::vector<std::string> keywords;
  for (const unidrv::CoreFeature& feature : m_state->description.Features()) keywords.push_back(feature.keyword);
  return keywords;
}

std::string UnidrvUI::CoreOption(const std::string& feature) const {
  return CoreOption(reinterpret_cast<const DEVMODEW*>(m_state->current.data()), m_state->current.size(), feature);
}

std::string UnidrvUI::CoreOption(const DEVMODEW* devmode, size_t devmodeBytes, const std::string& feature) const {
  PCSTR option = m_state->helper->OptionOf(devmode, devmodeBytes, feature.c_str());
  return option != nullptr ? option : std::string();
}

}  // namespace standin
