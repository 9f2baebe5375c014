// The rendering plug-in as the core driver holds it: its library, its callback object (the newest
// interface version it answers), the optional methods it implements, the size of its private
// devmode part and the hooked entry points its EnableDriver handed over.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <memory>
#include <string>
#include <vector>

#include "PluginModule.h"

namespace unidrv {

class RenderPlugin {
 public:
  // Loads the library, creates the callback object, publishes the helper and enables the driver;
  // null with a message when any step fails.
  static std::unique_ptr<RenderPlugin> Load(const std::u16string& path, IUnknown* helper, HANDLE printer,
                                            std::string& error);
  ~RenderPlugin();
  RenderPlugin(const RenderPlugin&) = delete;
  RenderPlugin& operator=(const RenderPlugin&) = delete;

  IPrintOemUni& Uni() const { return *m_uni; }
  // The later versions, null when the plug-in does not answer them.
  IPrintOemUni2* Uni2() const { return m_version >= 2 ? static_cast<IPrintOemUni2*>(m_uni) : nullptr; }
  IPrintOemUni3* Uni3() const { return m_version >= 3 ? static_cast<IPrintOemUni3*>(m_uni) : nullptr; }

  bool ImplementsWritePrinter() const { return m_writePrinter; }
  bool ImplementsPdevAdjustment() const { return m_pdevAdjustment; }
  bool ImplementsBandSize() const { return m_bandSize; }
  DWORD PrivateDevmodeBytes() const { return m_privateBytes; }
  HMODULE Module() const { return m_module->Module(); }
  // The plug-in's hook of a function index, null when it does not hook it.
  PFN Hook(ULONG iFunc) const;

 private:
  RenderPlugin() = default;
  bool AskOptionalMethods();

  std::unique_ptr<PluginModule> m_module;
  IPrintOemUni* m_uni = nullptr;
  int m_version = 0;
  bool m_enabled = false;
  bool m_writePrinter = false;
  bool m_pdevAdjustment = false;
  bool m_bandSize = false;
  DWORD m_privateBytes = 0;
  std::vector<DRVFN> m_hooks;
};

}  // namespace unidrv
