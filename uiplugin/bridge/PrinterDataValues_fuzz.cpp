// The registry and printer-data values the driver reads for the sample printer, as any values of
// any type: the data file's path and model id (printer data and the per-user copy), the user's
// GUID, the network address for the printer's web pages, the previous driver version, the
// account-ID file's place, the per-user feature store, the driver's dependent files, a network
// port's address values, the printer utility's registration and the browser command. Then the
// code that reads them runs: the printer service (its data file, ports, addresses, utility), the
// launches of the browser and the utility (recorded, never run), and the feature model.
// Whatever the values hold, nothing reads or writes out of bounds, and a data file the service
// answers with is one that may be used: a hostile "ZDFFile" is never taken as it stands.
//
// Input: up to 12 values, each [0] which value, [1] its type (text, number, binary, multi-text),
// then its bytes (a length byte and the bytes).
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "SamplePrinterFuzzSupport.h"
#include "common/data/Database.h"
#include "common/launch/BrowserUtils.h"
#include "common/launch/PrinterUtilityUtils.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "common/zdf/CZDFManager.h"
#include "standin/Shell.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/features/CAccountIDConf.h"

namespace {

using samplefuzz::Check;
using samplefuzz::InputReader;

constexpr size_t kMaxValues = 12;
constexpr WCHAR kNetworkPrinter[] = u"LX44 network";
constexpr WCHAR kNetworkAddress[] = u"192.0.2.44";
constexpr WCHAR kDriverKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\LX44 Large Format";
constexpr WCHAR kUserRoot[] = u"Software\\Corvane";
constexpr WCHAR kBrowserCommandKey[] = u"SOFTWARE\\Clients\\StartMenuInternet\\IEXPLORE.EXE\\shell\\open\\command";
constexpr WCHAR kBrowserPathKey[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";

enum class Place { PrinterData, PrinterDataEx, UserKey, Machine };

// A value the driver reads, where it lives. For the per-user key, key is the sub-key under the
// printer's user GUID; for the machine, the key's path (the network port's key is completed with
// the port's name).
struct Slot {
  Place place;
  LPCWSTR key;
  LPCWSTR name;
};

const Slot kSlots[] = {
    {Place::PrinterData, nullptr, u"ZDFFile"},
    {Place::PrinterData, nullptr, u"UpdateNowModelId"},
    {Place::PrinterData, nullptr, u"QXEWSIPAddress"},
    {Place::PrinterData, nullptr, u"PreviousDriverVersion"},
    {Place::PrinterData, nullptr, CAccountIDConf::LocationValue},
    {Place::PrinterDataEx, CRegistry::GuidKey, CRegistry::GuidValue},
    {Place::UserKey, u"QXZDFInfo", u"ZDFFile"},
    {Place::UserKey, u"QXZDFInfo", u"UpdateNowModelId"},
    {Place::UserKey, u"RegFeatureDataStore", u"RegFeatureStore"},
    {Place::Machine, kDriverKey, u"Dependent Files"},
    {Place::Machine, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\",
     u"IPAddress"},
    {Place::Machine, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\",
     u"HostName"},
    {Place::Machine, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\",
     u"IPV6AddressEx"},
    {Place::Machine, u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility", u"AppExe"},
    {Place::Machine, u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility", u"UUID_Available"},
    {Place::Machine, u"Software\\Wow6432Node\\Corvane\\QX Printer Utility", u"RunPU"},
    {Place::Machine, kBrowserCommandKey, nullptr},
    {Place::Machine, kBrowserPathKey, nullptr},
};
constexpr DWORD kTypes[] = {REG_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ, REG_EXPAND_SZ};

struct Value {
  bool present = false;
  DWORD type = 0;
  std::vector<BYTE> bytes;
};

struct Environment {
  HANDLE printer = nullptr;
  HANDLE networkPrinter = nullptr;
  std::u16string networkPort;
  // Each printer-data and machine slot's value after setup, restored before every input.
  std::vector<Value> baseline;
};

std::u16string MachineKeyOf(const Environment& sample, const Slot& slot) {
  std::u16string key = slot.key;
  if (key.back() == u'\\') key += sample.networkPort;
  return key;
}

Value ReadSlot(const Environment& sample, const Slot& slot) {
  Value value;
  DWORD needed = 0;
  value.bytes.resize(65536);
  if (slot.place == Place::PrinterData) {
    value.present = GetPrinterDataW(sample.printer, const_cast<LPWSTR>(slot.name), &value.type, value.bytes.data(),
                                    static_cast<DWORD>(value.bytes.size()), &needed) == ERROR_SUCCESS;
  } else if (slot.place == Place::PrinterDataEx) {
    value.present = GetPrinterDataExW(sample.printer, slot.key, slot.name, &value.type, value.bytes.data(),
                                      static_cast<DWORD>(value.bytes.size()), &needed) == ERROR_SUCCESS;
  } else if (slot.place == Place::Machine) {
    RegistryKey key;
    needed = static_cast<DWORD>(value.bytes.size());
    value.present =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, MachineKeyOf(sample, slot).c_str(), 0, KEY_READ, key.put()) ==
            ERROR_SUCCESS &&
        RegQueryValueExW(key.get(), slot.name, nullptr, &value.type, value.bytes.data(), &needed) == ERROR_SUCCESS;
  }
  value.bytes.resize(value.present ? needed : 0);
  return value;
}

void WriteSlot(const Environment& sample, const Slot& slot, const Value& value) {
  BYTE* bytes = const_cast<BYTE*>(value.bytes.data());
  const DWORD size = static_cast<DWORD>(value.bytes.size());
  switch (slot.place) {
    case Place::PrinterData:
      if (value.present) {
        SetPrinterDataW(sample.printer, const_cast<LPWSTR>(slot.name), value.type, bytes, size);
      } else {
        DeletePrinterDataW(sample.printer, const_cast<LPWSTR>(slot.name));
      }
      break;
    case Place::PrinterDataEx:
      if (value.present) {
        SetPrinterDataExW(sample.printer, slot.key, slot.name, value.type, bytes, size);
      } else {
        DeletePrinterDataExW(sample.printer, slot.key, slot.name);
      }
      break;
    case Place::UserKey:
      // A value the registry refuses is a sample of another kind: the reads below take what is there.
      if (value.present) {
        static_cast<void>(
            CRegistry::WriteIntoRegistry(sample.printer, 1, slot.key, slot.name, bytes, size, value.type));
      }
      break;
    case Place::Machine: {
      RegistryKey key;
      if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, MachineKeyOf(sample, slot).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                          nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        break;
      }
      if (value.present) {
        RegSetValueExW(key.get(), slot.name, 0, value.type, bytes, size);
      } else {
        RegDeleteValueW(key.get(), slot.name);
      }
      break;
    }
  }
}

const Environment& Sample() {
  static const Environment environment = [] {
    Environment made;
    made.printer = samplefuzz::SamplePrinter();
    // A second printer on a network port, whose address the driver looks up in the port's values.
    Check(PrinterSetup::EnsurePort(kNetworkAddress, u"", made.networkPort) == ERROR_SUCCESS);
    Check(PrinterSetup::AddPrinter(kNetworkPrinter, made.networkPort) == ERROR_SUCCESS);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    Check(OpenPrinterW(const_cast<LPWSTR>(kNetworkPrinter), &made.networkPrinter, &defaults));
    // The data file extracted and remembered, and the user's GUID made, as a first use leaves them.
    CPrinterService service(made.printer);
    Check(service.Initialize());
    HKEY userKey = nullptr;
    Check(CRegistry::GetGUIDKeyForRestrictedUser(made.printer, u"QXZDFInfo", &userKey, 1));
    RegCloseKey(userKey);
    Database::RemoveAndCloseConnection();
    for (const Slot& slot : kSlots) made.baseline.push_back(ReadSlot(made, slot));
    return made;
  }();
  return environment;
}

Value InputValue(InputReader& input) {
  Value value;
  value.present = true;
  value.type = kTypes[input.Take<uint8_t>() % std::size(kTypes)];
  const std::string bytes = input.Bytes();
  value.bytes.assign(bytes.begin(), bytes.end());
  return value;
}

void ReadThroughService(HANDLE printer) {
  CPrinterService service(printer);
  if (service.Initialize()) {
    WCHAR dataFile[MAX_PATH] = {};
    if (service.DWGetZDFPath(dataFile) == 0 && dataFile[0] != 0) Check(CZDFManager::IsUsableDataFile(dataFile));
  }
  // Whatever the values make of each answer, only that the reads stand is asked here.
  WCHAR text[MAX_PATH] = {};
  static_cast<void>(service.GetPrinterName(text, MAX_PATH));
  static_cast<void>(service.GetDriverName(text));
  static_cast<void>(service.GetPortName(text, MAX_PATH));
  WCHAR address[256] = {};
  static_cast<void>(service.GetIPAddressForPort(text, address));
  service.IdentifyPort();
  static_cast<void>(service.bIsNetworkPort());
  WCHAR url[MAX_PATH] = {};
  static_cast<void>(service.GetCompleteURLFromWebLink(u"/device/status.html", url));
  int installed = 0;
  static_cast<void>(service.IsPrinterUtilityInstalled(&installed));
  static_cast<void>(service.GetPrinterUtilityPath(text));
  static_cast<void>(service.IsUuidAvailable());
  DWORD option = 0;
  service.GetStoredFeatureOption(4114, &option);
  WCHAR path[256] = {};
  static_cast<void>(service.getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", path));
  static_cast<void>(service.BIsKnownDriverFamily());
}

void BuildModel(HANDLE printer) {
  // Any answer will do: the fuzzer looks for bad accesses.
  static_cast<void>(CAccountIDConf(CAccountIDConf::RelativeFileName, printer).GetAccountIDFilename());
  DevmodeModelBridge bridge;
  if (!bridge.Build(printer, CZoruConfigController::ModePropertySheets, true)) return;
}

}  // namespace

// The environment is made with the first input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Environment& sample = Sample();
  RegDeleteTreeW(HKEY_CURRENT_USER, kUserRoot);
  for (size_t slot = 0; slot < std::size(kSlots); ++slot) WriteSlot(sample, kSlots[slot], sample.baseline[slot]);
  InputReader input(data, size);
  for (size_t count = 0; count < kMaxValues && !input.AtEnd(); ++count) {
    const Slot& slot = kSlots[input.Take<uint8_t>() % std::size(kSlots)];
    WriteSlot(sample, slot, InputValue(input));
  }

  ReadThroughService(sample.printer);
  ReadThroughService(sample.networkPrinter);
  BrowserUtils::LaunchInInterNetExplorer(u"https://support.example.com/lx44");
  PrinterUtilityUtils::launchPrinterUtility(sample.printer, samplefuzz::kPrinterName, u"-status");
  standin::ClearShellLaunches();
  BuildModel(sample.printer);
  Database::RemoveAndCloseConnection();
  return 0;
}
