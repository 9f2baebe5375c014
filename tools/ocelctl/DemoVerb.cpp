#include "DemoVerb.h"

#include <windows.h>

#include <array>

#include "LogVerb.h"

std::string DemoVerb::Usage() const {
  return "usage: ocelctl demo\n\n"
         "Switches the diagnostic log on, loads every library of the system the way the platform\n"
         "does, and shows the log the libraries wrote.\n";
}

int DemoVerb::LoadDeliverables(std::ostream& out, std::ostream& err) {
  static constexpr std::array<const char16_t*, 5> kLibraries = {u"ocelfilter.dll", u"ocelui.dll", u"ocelview.dll",
                                                                u"ocelrender.dll", u"ocelres.dll"};
  int failures = 0;
  for (const char16_t* name : kLibraries) {
    HMODULE module = LoadLibraryW(name);
    std::string shown(name, name + std::char_traits<char16_t>::length(name));
    if (!module) {
      err << "  " << shown << ": not loaded (error " << GetLastError() << ")\n";
      ++failures;
      continue;
    }
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    out << "  " << shown << ": loaded and unloaded\n";
    FreeLibrary(module);
  }
  return failures;
}

int DemoVerb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    err << Usage();
    return kExitUsage;
  }
  LogVerb log;
  out << "== diagnostic log\n";
  if (log.Run({"enable", "--level", "verbose"}, out, err) != kExitOk) return kExitFailure;
  out << "== libraries\n";
  int failures = LoadDeliverables(out, err);
  out << "== done: " << (failures ? "with failures" : "all steps passed") << "\n";
  return failures ? kExitFailure : kExitOk;
}
