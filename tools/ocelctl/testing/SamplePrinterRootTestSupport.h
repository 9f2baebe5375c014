// Test support for the fuzzing programs of the tool's roads: one system root for the whole process,
// with the driver package installed and the sample printer added as "ocelctl printer add" does, so
// that each input only pays for the road it takes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "TemporaryRoot.h"
#include "common/devmode/PrivateDmBlock.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/PrinterVerb.h"

namespace ocelctltest {

inline constexpr char kSamplePrinter[] = "LX44";

// Makes the root and the printer once; ends the process when they cannot be made, since no input
// could then reach the driver.
inline void UseSamplePrinterRootForProcess() {
  // The system's libraries and the driver package are found beside the program, as for the tool.
  if (std::getenv("OCEL_MODULE_PATH") == nullptr) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) setenv("OCEL_MODULE_PATH", self.parent_path().c_str(), 1);
  }
  std::ostringstream out, err;
  if (!standin::testing::UseTemporaryRootForProcess() ||
      PrinterVerb().Run({"add", kSamplePrinter}, out, err) != kExitOk) {
    std::fprintf(stderr, "the sample printer cannot be set up: %s\n", err.str().c_str());
    std::abort();
  }
}

// The root and the printer, then the printer's driver UI with its PrintTicket side as "ocelctl
// ticket" opens it, for the rest of the process. Registered once the plug-in is loaded, its closing
// runs at exit before the plug-in's static objects and the root go: the plug-in then unloads whole
// and lets go of all it holds.
inline PrinterTickets& SamplePrinterTicketsForProcess() {
  static PrinterTickets* tickets = nullptr;
  if (tickets != nullptr) return *tickets;
  UseSamplePrinterRootForProcess();
  tickets = new PrinterTickets(kSamplePrinter);
  if (const std::string problem = tickets->Open(); !problem.empty()) {
    std::fprintf(stderr, "the sample printer's driver cannot be opened: %s\n", problem.c_str());
    std::abort();
  }
  std::atexit([] { delete tickets; });
  return *tickets;
}

// Whether a devmode is whole as the driver serves it and as the stored preferences must be to be
// read back: the driver's size, a public part of the platform's size, a driver-extra area that
// fills the rest, and the plug-in's block at its end, signed, sized and with both checksums right.
inline bool IsWholeDriverDevmode(const std::vector<BYTE>& devmode, size_t driverSize) {
  if (devmode.size() != driverSize || devmode.size() < sizeof(DEVMODEW)) return false;
  const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
  const _TPrivateDm* block = PrivateDmOfDevmode(publicPart);
  return publicPart->dmSize == sizeof(DEVMODEW) &&
         static_cast<size_t>(publicPart->dmSize) + publicPart->dmDriverExtra == devmode.size() &&
         IsPrivateDevmodeValid(publicPart) && block->dwSize == PRIVATEDM_SIZE;
}

}  // namespace ocelctltest
