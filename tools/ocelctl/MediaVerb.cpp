#include "tools/ocelctl/MediaVerb.h"

#include <windows.h>
#include <winspool.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "standin/Resources.h"
#include "common/strings/CStringLocalize.h"

namespace {

std::u16string Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(size > 0 ? size : 0, u'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Narrow(const std::u16string& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

bool ParseNumber(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0';
}

bool ParseYesNo(const std::string& text, bool& value) {
  if (text == "yes" || text == "1") return value = true, true;
  if (text == "no" || text == "0") return value = false, true;
  return false;
}

const std::map<std::string, DWORD> kInputKinds = {{"sheet", 1}, {"tray", 2}, {"roll", 3}};
const std::map<std::string, DWORD> kCalls = {{"context", standin::HostIoCreateContext},
                                             {"timeout", standin::HostIoSetTimeout},
                                             {"media", standin::HostIoMediaStatus},
                                             {"info", standin::HostIoPrinterInfo}};

// Puts the simulated device's host-I/O library into the driver folder when it is not there yet.
void EnsureHostIoLibrary() {
  WCHAR folder[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed))
    return;
  const std::u16string target = std::u16string(folder) + u"\\3\\ocellink.dll";
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  CopyFileW(standin::ModuleBesideProgram("ocellink.dll").c_str(), target.c_str(), TRUE);
}

// An initialised printer service on the printer; null when it cannot be opened or initialised.
std::unique_ptr<CPrinterService> OpenPrinterService(const std::string& printerName, std::ostream& err) {
  const std::u16string name = Wide(printerName);
  auto service = std::make_unique<CPrinterService>(name.c_str());
  if (service->PrinterHandle() == nullptr) {
    err << "printer " << printerName << " not found\n";
    return nullptr;
  }
  if (!service->Initialize()) {
    err << "the driver of printer " << printerName << " cannot be initialised\n";
    return nullptr;
  }
  return service;
}

// The driver's strings library for the media texts, released when the scope ends.
class DriverStrings {
 public:
  explicit DriverStrings(CPrinterService& service) {
    WCHAR path[MAX_PATH] = {};
    if (service.getFilePathFromTag(u"ZORU_STRING_DLL", path)) loaded_ = CStringLocalize::Init(path) != nullptr;
  }
  ~DriverStrings() {
    if (loaded_) CStringLocalize::Release();
  }
  DriverStrings(const DriverStrings&) = delete;
  DriverStrings& operator=(const DriverStrings&) = delete;

 private:
  bool loaded_ = false;
};

// The model the device reports, asked the way the driver asks it.
std::string ReadModel(CPrinterService& service) {
  CHstIOQuery query(&service);
  void* context = nullptr;
  char model[CHstIOQuery::ModelNameBytes] = {};
  bool reported = false;
  if (query.initQuery(&context)) {
    reported = query.getPrinterInfo(context, 1, model);
    query.DeleteContext(context);
  }
  query.UnloadLibrary();
  return reported ? std::string(model) : std::string("(not reported)");
}

}  // namespace

std::string MediaVerb::Usage() const {
  return "usage: ocelctl media set PRINTER [--model NAME] [--input INPUT]... [--fail CALL]... [--answer-ms N]\n"
         "       ocelctl media show PRINTER [--unit in|mm] [--fresh]\n"
         "       ocelctl media clear PRINTER\n\n"
         "set replaces what the printer's simulated device reports. INPUT is a comma-separated list of\n"
         "  kind=roll|sheet|tray  index=1-6 (-1 as some devices report the first input)\n"
         "  width=SIZE length=SIZE (SIZE: 914400, 914400um, 914.4mm or 36in; a roll has no length)\n"
         "  id=MEDIAID (a number or a custom medium's GUID)  name=TEXT (the last item, may hold commas)\n"
         "  loaded=yes|no (default yes)  protected=yes|no  available=yes|no  calibration=N\n"
         "CALL is context, timeout, media or info: that call of the device fails. --answer-ms is how\n"
         "long the device takes to answer; beyond the driver's one-second time-out its queries time out.\n"
         "set also makes the driver ask the device again at its next read.\n"
         "show prints the texts the driver shows for each input, read through the host-I/O library\n"
         "and the driver's media cache (--fresh: ask the device now).\n";
}

std::optional<DWORD> MediaVerb::ParseSize(const std::string& text) {
  double factor = 1.0;
  std::string number = text;
  const auto endsWith = [&](const char* suffix) {
    const std::string s(suffix);
    return number.size() > s.size() && number.compare(number.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith("um")) {
    number.resize(number.size() - 2);
  } else if (endsWith("mm")) {
    number.resize(number.size() - 2);
    factor = 1000.0;
  } else if (endsWith("in")) {
    number.resize(number.size() - 2);
    factor = 25400.0;
  }
  if (number.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end == nullptr || *end != '\0' || value < 0 || value * factor > 4294967295.0) return std::nullopt;
  return static_cast<DWORD>(std::llround(value * factor));
}

std::optional<standin::HostIoInput> MediaVerb::ParseInput(const std::string& text, std::string& error) {
  standin::HostIoInput input;
  bool loaded = true;
  bool isProtected = false;
  bool available = true;
  size_t start = 0;
  while (start < text.size()) {
    const size_t equals = text.find('=', start);
    if (equals == std::string::npos) {
      error = "expected key=value in \"" + text.substr(start) + "\"";
      return std::nullopt;
    }
    const std::string key = text.substr(start, equals - start);
    // A name takes the rest of the text, commas included.
    const size_t comma = key == "name" ? std::string::npos : text.find(',', equals + 1);
    const std::string value = text.substr(equals + 1, comma == std::string::npos ? std::string::npos : comma - equals - 1);
    start = comma == std::string::npos ? text.size() : comma + 1;
    long long number = 0;
    bool understood = true;
    if (key == "kind") {
      const auto kind = kInputKinds.find(value);
      understood = kind != kInputKinds.end();
      if (understood) input.inputKind = kind->second;
    } else if (key == "index") {
      understood = ParseNumber(value, number) && number >= -1 && number <= 6 && number != 0;
      input.inputIndex = static_cast<LONG>(number);
    } else if (key == "width" || key == "length") {
      const auto size = ParseSize(value);
      understood = size.has_value();
      (key == "width" ? input.width : input.length) = size.value_or(0);
    } else if (key == "id") {
      input.mediaId = Wide(value);
    } else if (key == "name") {
      input.name = Wide(value);
    } else if (key == "loaded") {
      understood = ParseYesNo(value, loaded);
    } else if (key == "protected") {
      understood = ParseYesNo(value, isProtected);
    } else if (key == "available") {
      understood = ParseYesNo(value, available);
    } else if (key == "calibration") {
      understood = ParseNumber(value, number) && number >= 0;
      input.calibration = static_cast<DWORD>(number);
    } else {
      error = "unknown item \"" + key + "\"";
      return std::nullopt;
    }
    if (!understood) {
      error = "bad value \"" + value + "\" for " + key;
      return std::nullopt;
    }
  }
  input.status = (loaded ? 0x02 : 0) | (isProtected ? 0x20 : 0) | (available ? 0 : 0x40);
  return input;
}

int MediaVerb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) {
    err << Usage();
    return kExitUsage;
  }
  const std::string& action = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (action == "set") return Set(rest, out, err);
  if (action == "show") return Show(rest, out, err);
  if (action == "clear" && rest.size() == 1) {
    standin::RemoveHostIoPrinter(Wide(rest.front()));
    out << "printer " << rest.front() << " reports no media\n";
    return kExitOk;
  }
  err << Usage();
  return kExitUsage;
}

int MediaVerb::Set(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string& printerName = args.front();
  standin::HostIoPrinter printer;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      err << "missing value after " << option << "\n" << Usage();
      return kExitUsage;
    }
    const std::string& value = args[++i];
    std::string error;
    long long number = 0;
    if (option == "--model") {
      printer.model = Wide(value);
    } else if (option == "--input") {
      auto input = ParseInput(value, error);
      if (!input) {
        err << "--input " << value << ": " << error << "\n";
        return kExitUsage;
      }
      printer.inputs.push_back(*input);
    } else if (option == "--fail") {
      const auto call = kCalls.find(value);
      if (call == kCalls.end()) {
        err << "--fail takes context, timeout, media or info\n";
        return kExitUsage;
      }
      printer.failingCalls |= call->second;
    } else if (option == "--answer-ms") {
      if (!ParseNumber(value, number) || number < 0 || number > 0xFFFFFFFFLL) {
        err << "--answer-ms takes a number of milliseconds\n";
        return kExitUsage;
      }
      printer.answerMilliseconds = static_cast<DWORD>(number);
    } else {
      err << "unknown option " << option << "\n" << Usage();
      return kExitUsage;
    }
  }
  if (!standin::SetHostIoPrinter(Wide(printerName), printer)) {
    err << "the printer's device state cannot be written\n";
    return kExitFailure;
  }
  EnsureHostIoLibrary();
  // The driver's cache would hide the new media for a few seconds.
  if (auto service = OpenPrinterService(printerName, err)) {
    CHstIOWrapper(service.get()).SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
  }
  Database::RemoveAndCloseConnection();
  out << "printer " << printerName << " reports " << printer.inputs.size() << " input"
      << (printer.inputs.size() == 1 ? "" : "s") << "\n";
  return kExitOk;
}

int MediaVerb::Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string& printerName = args.front();
  DWORD unit = CHstIOWrapper::UnitInches;
  bool fresh = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--unit" && i + 1 < args.size() && (args[i + 1] == "in" || args[i + 1] == "mm")) {
      unit = args[++i] == "in" ? CHstIOWrapper::UnitInches : 0;
    } else if (args[i] == "--fresh") {
      fresh = true;
    } else {
      err << Usage();
      return kExitUsage;
    }
  }
  auto service = OpenPrinterService(printerName, err);
  if (!service) return kExitFailure;
  {
    DriverStrings strings(*service);
    CHstIOWrapper wrapper(service.get());
    if (fresh) wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.InitBidi();
    out << "printer: " << printerName << "\n";
    out << "media: "
        << (!wrapper.IsBidiEnabled()  ? "from the data file (bidirectional queries are off)"
            : wrapper.IsUpdated()     ? "from the printer"
                                      : "from the data file (the printer did not answer or was not asked)")
        << "\n";
    for (DWORD index = 0; index < wrapper.MediaCount(); ++index) {
      std::u16string text;
      DWORD isProtected = 0;
      if (wrapper.DWGetMedia(index, unit, text, &isProtected) != ZORU_SUCCESS) continue;
      out << "  " << Narrow(text) << (isProtected ? " (protected)" : "") << "\n";
    }
    if (wrapper.NeedsCalibration()) out << "calibration: due\n";
  }
  out << "model: " << ReadModel(*service) << "\n";
  Database::RemoveAndCloseConnection();
  return kExitOk;
}
