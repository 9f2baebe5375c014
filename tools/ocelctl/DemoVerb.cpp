#include "DemoVerb.h"

#include <windows.h>

#include <array>
#include <sstream>

#include "LogVerb.h"
#include "PrinterVerb.h"

std::string DemoVerb::Usage() const {
  return "usage: ocelctl demo\n\n"
         "Switches the diagnostic log on, loads every library of the system the way the platform\n"
         "does, installs the driver and adds the sample printer LX44 on a file port, and shows the\n"
         "log the libraries wrote.\n";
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

int DemoVerb::AddSamplePrinter(std::ostream& out, std::ostream& err) {
  PrinterVerb printer;
  // A demo run again in the same root starts with a new printer.
  std::ostringstream ignored;
  printer.Run({"remove", "LX44"}, ignored, ignored);
  if (printer.Run({"add", "LX44", "--port", "C:\\out\\lx44.prn"}, out, err) != kExitOk) return 1;
  return printer.Run({"show", "LX44"}, out, err) == kExitOk ? 0 : 1;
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
  out << "== printer\n";
  failures += AddSamplePrinter(out, err);
  out << "== done: " << (failures ? "with failures" : "all steps passed") << "\n";
  return failures ? kExitFailure : kExitOk;
}
