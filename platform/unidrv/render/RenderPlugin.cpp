/*
 * Loads a rendering plug-in and brings it to the enabled state, then answers which device
 * functions it hooks. Load works in a fixed order: library, callback object, driver helper,
 * EnableDriver, then the queries for optional methods and devmode size. A failure up to
 * EnableDriver returns null, and the destructor undoes only what was reached.
 */
#include "RenderPlugin.h"

namespace unidrv {

namespace {

// A plug-in's private devmode part is counted in the devmode's WORD of driver bytes.
constexpr DWORD kMaxPrivateBytes = 0x8000;
constexpr ULONG kMaxHooks = INDEX_LAST + 1;

bool Asks(IPrintOemUni& uni, const char* name) {
  // GetImplementedMethod takes a non-const string, hence the copy.
  std::string text(name);
  // S_FALSE also passes SUCCEEDED, so only an exact S_OK counts as yes.
  return uni.GetImplementedMethod(text.data()) == S_OK;
}

}  // namespace

std::unique_ptr<RenderPlugin> RenderPlugin::Load(const std::u16string& path, IUnknown* helper, HANDLE printer,
                                                 std::string& error) {
  std::unique_ptr<RenderPlugin> plugin(new RenderPlugin());
  plugin->m_module = std::make_unique<PluginModule>(path);
  if (!plugin->m_module->IsLoaded()) {
    error = "the rendering plug-in could not be loaded";
    return nullptr;
  }
  // The newest interface version first.
  const struct {
    const IID* iid;
    int version;
  } versions[] = {{&IID_IPrintOemUni3, 3}, {&IID_IPrintOemUni2, 2}, {&IID_IPrintOemUni, 1}};
  for (const auto& candidate : versions) {
    plugin->m_uni = static_cast<IPrintOemUni*>(plugin->m_module->Create(CLSID_OEMRENDER, *candidate.iid));
    if (plugin->m_uni == nullptr) continue;
    plugin->m_version = candidate.version;
    break;
  }
  if (plugin->m_uni == nullptr) {
    error = "the rendering plug-in has no rendering class";
    return nullptr;
  }
  if (FAILED(plugin->m_uni->PublishDriverInterface(helper))) {
    error = "the rendering plug-in did not take the driver helper";
    return nullptr;
  }
  DRVENABLEDATA enabled{};
  if (FAILED(plugin->m_uni->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof(enabled), &enabled))) {
    error = "the rendering plug-in refused to enable the driver";
    return nullptr;
  }
  // Set only after success, so the destructor never disables a driver that was not enabled.
  plugin->m_enabled = true;
  for (ULONG index = 0; enabled.pdrvfn != nullptr && index < enabled.c && index < kMaxHooks; ++index) {
    if (enabled.pdrvfn[index].iFunc <= INDEX_LAST) plugin->m_hooks.push_back(enabled.pdrvfn[index]);
  }
  plugin->AskOptionalMethods();
  OEMDMPARAM size{};
  size.cbSize = sizeof(size);
  size.hPrinter = printer;
  size.hModule = plugin->Module();
  // Failure here is not fatal: the size stays 0 and the plug-in still loads.
  if (SUCCEEDED(plugin->m_uni->DevMode(OEMDM_SIZE, &size)) && size.cbBufSize <= kMaxPrivateBytes) {
    plugin->m_privateBytes = size.cbBufSize;
  }
  return plugin;
}

bool RenderPlugin::AskOptionalMethods() {
  // The version test comes first, so a version 2 object is asked about WritePrinter but not the
  // other two.
  m_writePrinter = m_version >= 2 && Asks(*m_uni, "WritePrinter");
  m_pdevAdjustment = m_version >= 3 && Asks(*m_uni, "GetPDEVAdjustment");
  m_bandSize = m_version >= 3 && Asks(*m_uni, "SetBandSize");
  return true;
}

// Members are destroyed after this body, so m_module still exists during both calls.
RenderPlugin::~RenderPlugin() {
  if (m_uni == nullptr) return;
  if (m_enabled) m_uni->DisableDriver();
  m_uni->Release();
}

PFN RenderPlugin::Hook(ULONG iFunc) const {
  // If an index occurs twice, the first entry wins.
  for (const DRVFN& entry : m_hooks) {
    if (entry.iFunc == iFunc) return entry.pfn;
  }
  return nullptr;
}

}  // namespace unidrv
