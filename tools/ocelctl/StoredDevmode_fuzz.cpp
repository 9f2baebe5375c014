// Any bytes as a devmode that reaches the sample printer's driver from outside, on each road the
// driver takes with one:
//  - an application's devmode, merged into the driver's default by the core driver and the
//    plug-in's DevMode entry: the devmode made is whole (see IsWholeDriverDevmode);
//  - a document's devmode (exactly the bytes it states) handed to the feature model on the document
//    road: the model writes the devmode in place, and a block it wrote has right checksums, while a
//    devmode it could not write keeps every byte;
//  - the merged devmode on the road of a property sheet's Apply: it stays whole;
//  - the user's printing preferences in the per-user store, as the tool reads them at start: the
//    stored devmode read back is the value itself when it is whole and nothing otherwise, the
//    spooler serves it only within its own size, and a job's devmode made from it and the
//    preferences the ticket verb starts from are whole.
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SamplePrinterRootTestSupport.h"
#include "common/data/Database.h"
#include "common/ownership/RegistryKey.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/TextConversion.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"

namespace {

using Bytes = std::vector<BYTE>;
using Road = DevmodeModelBridge::Road;

void Check(bool promise) {
  if (!promise) abort();
}

// The printer's driver UI with its ticket side, a handle on the printer and the driver's devmode size.
PrinterTickets* tickets = nullptr;
HANDLE printer = nullptr;
size_t devmodeSize = 0;

DEVMODEW* AsDevmode(Bytes& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

// The devmode through a model built afresh for the printer, on one road; true when the model wrote
// it.
bool ThroughModel(Bytes& devmode, Road road) {
  _TPrivateDm* block = nullptr;
  if (!FindPrivateDevmode(AsDevmode(devmode), &block)) return false;
  DevmodeModelBridge bridge;
  Check(bridge.Build(printer, road == Road::Apply ? CZoruConfigController::ModePropertySheets
                                                  : CZoruConfigController::ModeConversions));
  // A block the model refuses leaves its defaults, which the store below then writes.
  static_cast<void>(bridge.Load(AsDevmode(devmode), block, 0));
  const Bytes loaded = devmode;
  if (!bridge.Store(AsDevmode(devmode), block, road)) {
    Check(devmode == loaded);
    return false;
  }
  Check(IsPrivateDmChecksumValid(block));
  return true;
}

// The bytes as exactly the devmode they state (zero-padded when they hold less): what the platform
// hands over of an application's devmode.
Bytes StatedDevmode(const Bytes& input) {
  DEVMODEW head{};
  constexpr size_t kHead = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
  if (input.size() < kHead) return {};
  std::memcpy(&head, input.data(), kHead);
  Bytes devmode(static_cast<size_t>(head.dmSize) + head.dmDriverExtra, 0);
  if (!devmode.empty()) std::memcpy(devmode.data(), input.data(), std::min(devmode.size(), input.size()));
  return devmode;
}

void CheckStoredPreferences(const Bytes& input) {
  const std::string name = ocelctltest::kSamplePrinter;
  HKEY opened = nullptr;
  Check(RegCreateKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) == ERROR_SUCCESS);
  RegistryKey key(opened);
  Check(RegSetValueExW(key.get(), Utf8ToWide(name).c_str(), 0, REG_BINARY, input.data(),
                       static_cast<DWORD>(input.size())) == ERROR_SUCCESS);

  const Bytes stored = OptionsVerb::StoredPreferences(name, devmodeSize);
  Check(stored.empty() ? !ocelctltest::IsWholeDriverDevmode(input, devmodeSize) : stored == input);

  // What the spooler serves of it (the filter reads the paper of it): never more than it states.
  DWORD needed = 0;
  GetPrinterW(printer, 9, nullptr, 0, &needed);
  Bytes info(needed + sizeof(PRINTER_INFO_9W), 0);
  Check(GetPrinterW(printer, 9, info.data(), static_cast<DWORD>(info.size()), &needed));
  if (const DEVMODEW* served = reinterpret_cast<const PRINTER_INFO_9W*>(info.data())->pDevMode) {
    const BYTE* start = reinterpret_cast<const BYTE*>(served);
    Check(start >= info.data() && start + sizeof(DEVMODEW) <= info.data() + needed &&
          start + served->dmSize + served->dmDriverExtra <= info.data() + needed);
  }

  Bytes job;
  std::vector<std::string> notKept;
  Check(OptionsVerb::JobDevmode(name, {}, job, notKept).empty());
  Check(ocelctltest::IsWholeDriverDevmode(job, devmodeSize));
  Check(ocelctltest::IsWholeDriverDevmode(tickets->Preferences(), devmodeSize));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tickets = &ocelctltest::SamplePrinterTicketsForProcess();
  devmodeSize = tickets->Driver().DevmodeSize();
  std::u16string name = Utf8ToWide(ocelctltest::kSamplePrinter);
  Check(OpenPrinterW(name.data(), &printer, nullptr));
  std::atexit([] {
    ClosePrinter(printer);
    // The models built here keep the thread's connection to the printer's data file.
    Database::RemoveAndCloseConnection();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes input(data, data + size);
  standin::UnidrvUI& driver = tickets->Driver();

  Bytes merged = driver.MergeDevmode(reinterpret_cast<const DEVMODEW*>(input.data()), input.size());
  Check(ocelctltest::IsWholeDriverDevmode(merged, devmodeSize));

  Bytes document = StatedDevmode(input);
  ThroughModel(document, Road::Document);

  ThroughModel(merged, Road::Apply);
  Check(ocelctltest::IsWholeDriverDevmode(merged, devmodeSize));

  CheckStoredPreferences(input);
  return 0;
}
