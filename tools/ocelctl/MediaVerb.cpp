/*
 * Implements the actions of "ocelctl media" around a printer's simulated device. Set parses the
 * description of the device completely, opens the driver's printer service, stores the description
 * and resets the driver's media time stamps, so that the new media are seen at the next read. Show
 * goes the other way: it reads the media through the driver's own wrapper and asks for the model
 * with a separate query. Clear removes the stored description. Custom does not touch the device;
 * it writes or deletes a key below PaperList in the printer's data.
 */
#include "tools/ocelctl/MediaVerb.h"

#include <windows.h>
#include <winspool.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/identity/RegionalNumbers.h"
#include "common/ownership/PrinterHandle.h"
#include "common/printer/CPrinterService.h"
#include "standin/Resources.h"
#include "common/strings/CStringLocalize.h"
#include "tools/ocelctl/DataFileConnectionUse.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// The whole text has to be a number: "12a" stops at the "a" and is refused. A number too large for
// the type comes back as the largest or smallest value it holds, so range checks are left to the
// callers. Empty text leaves the value untouched.
bool ParseNumber(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0';
}

// Accepts just these four spellings, in lower case. The comma operator stores the value and then
// returns true for "understood"; on other text the value keeps what it had.
bool ParseYesNo(const std::string& text, bool& value) {
  if (text == "yes" || text == "1") return value = true, true;
  if (text == "no" || text == "0") return value = false, true;
  return false;
}

const std::map<std::string, DWORD> kInputKinds = {{"sheet", 1}, {"tray", 2}, {"roll", 3}};
// Set joins these values with OR, so each call's constant has to be a bit of its own.
const std::map<std::string, DWORD> kCalls = {{"context", standin::HostIoCreateContext},
                                             {"timeout", standin::HostIoSetTimeout},
                                             {"media", standin::HostIoMediaStatus},
                                             {"info", standin::HostIoPrinterInfo}};

// Puts the simulated device's host-I/O library into the driver folder when it is not there yet.
void EnsureHostIoLibrary() {
  WCHAR folder[MAX_PATH] = {};
  DWORD needed = 0;
  // The size is passed in bytes, not characters, as this function counts it. On failure the
  // library is simply not put there, and the caller goes on.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed))
    return;
  const std::u16string target = std::u16string(folder) + u"\\3\\ocellink.dll";
  // A library already in the folder is kept, whatever it is; the TRUE in the copy below also
  // refuses to overwrite one that appears in between.
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  CopyFileW(standin::ModuleBesideProgram("ocellink.dll").c_str(), target.c_str(), TRUE);
}

// An initialised printer service on the printer; null with the problem when it cannot be opened
// or initialised.
std::unique_ptr<CPrinterService> OpenPrinterService(const std::string& printerName, std::string& problem) {
  // Looking at the printer first gives a message that names what is wrong with it, rather than the
  // general one about the driver below.
  if (const auto missing = PrinterCheck::Problem(printerName)) {
    problem = *missing;
    return nullptr;
  }
  const std::u16string name = Utf8ToWide(printerName);
  auto service = std::make_unique<CPrinterService>(name.c_str());
  if (!service->Initialize()) {
    problem = ToolTexts::Text(ToolText::DriverNotInitialised, {printerName});
    return nullptr;
  }
  return service;
}

// The driver's strings library for the media texts, released when the scope ends.
class DriverStrings {
 public:
  // Remembers whether the strings were really loaded. Without a path, or when Init gives null,
  // nothing is released later and the caller carries on.
  explicit DriverStrings(CPrinterService& service) {
    WCHAR path[MAX_PATH] = {};
    if (service.getFilePathFromTag(u"ZORU_STRING_DLL", path)) loaded_ = CStringLocalize::Init(path) != nullptr;
  }
  ~DriverStrings() {
    if (loaded_) CStringLocalize::Release();
  }
  // A copy would release the same strings a second time.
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
  // Only a context that was created is used and deleted; the library is unloaded in either case,
  // after the context is gone.
  if (query.initQuery(&context)) {
    reported = query.getPrinterInfo(context, 1, model);
    query.DeleteContext(context);
  }
  query.UnloadLibrary();
  return reported ? std::string(model) : ToolTexts::Text(ToolText::NotReported);
}

}  // namespace

// The kinds, calls and limits in this text repeat kInputKinds, kCalls and the checks in ParseInput
// and Set, and have to change with them.
std::string MediaVerb::Usage() const {
  return "usage: ocelctl media set PRINTER [--model NAME] [--input INPUT]... [--fail CALL]... [--answer-ms N]\n"
         "       ocelctl media show PRINTER [--unit in|mm] [--fresh]\n"
         "       ocelctl media clear PRINTER\n"
         "       ocelctl media custom PRINTER --id GUID [--name NAME] [--category CUSTOM|QX_EXTENDED_MEDIA]\n"
         "                            [--like MEDIAID] | --remove\n\n"
         "set replaces what the printer's simulated device reports. INPUT is a comma-separated list of\n"
         "  kind=roll|sheet|tray  index=1-6 (-1 as some devices report the first input)\n"
         "  width=SIZE length=SIZE (SIZE: 914400, 914400um, 914.4mm or 36in; a roll has no length)\n"
         "  id=MEDIAID (a number or a custom medium's GUID)  name=TEXT (the last item, may hold commas)\n"
         "  loaded=yes|no (default yes)  protected=yes|no  available=yes|no  calibration=N\n"
         "CALL is context, timeout, media or info: that call of the device fails. --answer-ms is how\n"
         "long the device takes to answer; beyond the driver's one-second time-out its queries time out.\n"
         "set also makes the driver ask the device again at its next read.\n"
         "custom registers a custom medium in the printer's paper list, as the printer's utility does:\n"
         "  the driver offers it as a media type named NAME (in the media group of the media type\n"
         "  MEDIAID) and matches media the printer reports under GUID to it; --remove takes it away.\n"
         "show prints the texts the driver shows for each input, read through the host-I/O library\n"
         "and the driver's media cache (--fresh: ask the device now).\n";
}

// Gives the size in whole micrometres, which is also the unit of a number without a suffix. "36in"
// is 36 * 25400 = 914400, the same as "914.4mm" and "914400um".
std::optional<DWORD> MediaVerb::ParseSize(const std::string& text) {
  double factor = 1.0;
  std::string number = text;
  const auto endsWith = [&](const char* suffix) {
    const std::string s(suffix);
    // The text must be longer than the suffix, so a bare "mm" is not cut down to nothing; it
    // reaches strtod as it is and is refused there.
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
  // Has to come before strtod, and after the unit is cut off, so that only the number itself is
  // read by the region's rules.
  number = RegionalNumbers::Read(number);
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // The upper limit is the largest DWORD, checked after the scaling: a number that fits by itself
  // may be too large once it is turned from inches into micrometres.
  if (end == nullptr || *end != '\0' || value < 0 || value * factor > 4294967295.0) return std::nullopt;
  // Rounds instead of cutting off, as the product of a decimal fraction may land just below the
  // whole number meant.
  return static_cast<DWORD>(std::llround(value * factor));
}

// Walks the text item by item, "key=value" up to the next comma. A key given twice keeps the later
// value, and empty text gives an input with the defaults. On failure the error holds the reason
// and nothing is returned.
std::optional<standin::HostIoInput> MediaVerb::ParseInput(const std::string& text, std::string& error) {
  standin::HostIoInput input;
  // These three are gathered apart and become one status value at the end, so the order of the
  // items does not matter.
  bool loaded = true;
  bool isProtected = false;
  bool available = true;
  size_t start = 0;
  while (start < text.size()) {
    // The search does not stop at commas: in "kind,index=1" the key is "kind,index", which is then
    // refused as unknown.
    const size_t equals = text.find('=', start);
    if (equals == std::string::npos) {
      error = ToolTexts::Text(ToolText::ExpectsKeyAndValue, {text.substr(start)});
      return std::nullopt;
    }
    const std::string key = text.substr(start, equals - start);
    // A name takes the rest of the text, commas included.
    const size_t comma = key == "name" ? std::string::npos : text.find(',', equals + 1);
    const std::string value =
        text.substr(equals + 1, comma == std::string::npos ? std::string::npos : comma - equals - 1);
    // A comma at the very end moves the start to the end of the text and closes the loop, so
    // "kind=roll," is accepted.
    start = comma == std::string::npos ? text.size() : comma + 1;
    // The numbers' items, each read as the region writes it.
    if (key != "id" && key != "name") {
      // Empty text means that the number is not ambiguous, so the error doubles as the result and
      // is empty again when parsing goes on.
      error = CommandReport::AmbiguousNumber(value);
      if (!error.empty()) return std::nullopt;
    }
    long long number = 0;
    // Each branch only records whether its value was good; the one check after the chain writes
    // the message for all of them.
    bool understood = true;
    if (key == "kind") {
      const auto kind = kInputKinds.find(value);
      understood = kind != kInputKinds.end();
      if (understood) input.inputKind = kind->second;
    } else if (key == "index") {
      // Allows -1 and 1 to 6; zero is inside the range and has to be shut out separately.
      understood = ParseNumber(value, number) && number >= -1 && number <= 6 && number != 0;
      input.inputIndex = static_cast<LONG>(number);
    } else if (key == "width" || key == "length") {
      const auto size = ParseSize(value);
      // The zero put in for a size that could not be read goes nowhere, as the input is dropped by
      // the check below.
      understood = size.has_value();
      (key == "width" ? input.width : input.length) = size.value_or(0);
    } else if (key == "id") {
      input.mediaId = Utf8ToWide(value);
    } else if (key == "name") {
      input.name = Utf8ToWide(value);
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
      error = ToolTexts::Text(ToolText::UnknownInputItem, {key});
      return std::nullopt;
    }
    if (!understood) {
      error = ToolTexts::Text(ToolText::BadItemValue, {value, key});
      return std::nullopt;
    }
  }
  // The last bit works the other way round: it is set when the input is not available. The
  // defaults give 0x02; loaded, protected and not available together give 0x02 | 0x20 | 0x40 =
  // 0x62.
  input.status = (loaded ? 0x02 : 0) | (isProtected ? 0x20 : 0) | (available ? 0 : 0x40);
  return input;
}

// Every action takes the printer as its one operand, which the methods read as Operand(0).
std::vector<Verb::Action> MediaVerb::Actions() {
  return {{"set",
           {"PRINTER"},
           {{"--model"}, {"--input", true, true}, {"--fail", true, true}, {"--answer-ms"}},
           Calls(&MediaVerb::Set),
           ToolText::ChangesReportedMedia},
          {"show", {"PRINTER"}, {{"--unit"}, {"--fresh", false}}, Calls(&MediaVerb::Show)},
          {"clear", {"PRINTER"}, {}, Calls(&MediaVerb::Clear), ToolText::ChangesReportedMedia},
          {"custom",
           {"PRINTER"},
           {{"--id"}, {"--name"}, {"--category"}, {"--like"}, {"--remove", false}},
           Calls(&MediaVerb::Custom),
           ToolText::ChangesMediaList}};
}

// All options are parsed before the printer is opened, and the printer is opened before anything
// is stored, so a mistake in either leaves the device's earlier state alone.
int MediaVerb::Set(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  // Starts from a fresh description, not from the stored one: an option left out does not keep
  // what an earlier run set.
  standin::HostIoPrinter printer;
  printer.model = Utf8ToWide(args.Value("--model").value_or(""));
  for (const std::string& text : args.Values("--input")) {
    std::string error;
    const auto input = ParseInput(text, error);
    if (!input) return report.UsageError(CommandReport::BadValue("--input", text, error));
    printer.inputs.push_back(*input);
  }
  for (const std::string& name : args.Values("--fail")) {
    const auto call = kCalls.find(name);
    if (call == kCalls.end())
      return report.UsageError(CommandReport::BadValue("--fail", name, ToolTexts::Text(ToolText::ExpectsCall)));
    // Several calls can fail at once, and naming one twice makes no difference.
    printer.failingCalls |= call->second;
  }
  if (const auto milliseconds = args.Value("--answer-ms")) {
    if (const std::string ambiguous = CommandReport::AmbiguousNumber(*milliseconds); !ambiguous.empty()) {
      return report.UsageError(CommandReport::BadValue("--answer-ms", *milliseconds, ambiguous));
    }
    long long number = 0;
    // The value has to fit a DWORD. A number too large even for ParseNumber arrives as its largest
    // value and is refused by the same comparison.
    if (!ParseNumber(*milliseconds, number) || number < 0 || number > 0xFFFFFFFFLL)
      return report.UsageError(
          CommandReport::BadValue("--answer-ms", *milliseconds, ToolTexts::Text(ToolText::ExpectsMilliseconds)));
    printer.answerMilliseconds = static_cast<DWORD>(number);
  }
  std::string problem;
  // Declared before the service, so it is destroyed after it, on the early returns too.
  const DataFileConnectionUse dataFileUse;
  auto service = OpenPrinterService(printerName, problem);
  if (!service) return report.Failure(problem);
  // Stored before the time stamps are reset below: the other way round, a read in between could
  // fill the cache with the old media again.
  if (!standin::SetHostIoPrinter(Utf8ToWide(printerName), printer))
    return report.Failure(ToolTexts::Text(ToolText::DeviceStateNotWritten, {printerName}));
  EnsureHostIoLibrary();
  // The driver's cache would hide the new media for a few seconds.
  CHstIOWrapper(service.get()).SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
  // One input has a text of its own; none at all uses the text with the count, showing 0.
  out << (printer.inputs.size() == 1
              ? ToolTexts::Text(ToolText::ReportsOneInput, {printerName})
              : ToolTexts::Text(ToolText::ReportsInputs, {printerName, std::to_string(printer.inputs.size())}))
      << "\n";
  return kExitOk;
}

int MediaVerb::Show(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  // Sizes in the region's unit unless another is asked for.
  const std::string unitName = args.Value("--unit").value_or(RegionalNumbers::Metric() ? "mm" : "in");
  if (unitName != "in" && unitName != "mm")
    return report.UsageError(CommandReport::BadValue("--unit", unitName, ToolTexts::Text(ToolText::ExpectsInOrMm)));
  // The wrapper takes a flag for inches; zero asks for millimetres.
  const DWORD unit = unitName == "in" ? CHstIOWrapper::UnitInches : 0;
  std::string problem;
  const DataFileConnectionUse dataFileUse;
  auto service = OpenPrinterService(printerName, problem);
  if (!service) return report.Failure(problem);
  {
    // The block makes the wrapper go first and the strings after it, both while the service they
    // were built on still exists. The strings have to be there before the media texts are read.
    DriverStrings strings(*service);
    CHstIOWrapper wrapper(service.get());
    // Has to come before InitBidi, so that the reading it starts already finds the stamps reset
    // and does not settle for the cache.
    if (args.Has("--fresh")) wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.InitBidi();
    out << ToolTexts::Text(ToolText::ShownPrinter, {printerName}) << "\n";
    // Whether the two-way connection is on is asked first, because "not answered" would mislead
    // where the driver does not ask the device at all.
    const ToolText source = !wrapper.IsBidiEnabled() ? ToolText::MediaBidiOff
                            : wrapper.IsUpdated()    ? ToolText::MediaFromPrinter
                                                     : ToolText::MediaNotAnswered;
    out << ToolTexts::Text(ToolText::ShownMedia, {ToolTexts::Text(source)}) << "\n";
    for (DWORD index = 0; index < wrapper.MediaCount(); ++index) {
      std::u16string text;
      DWORD isProtected = 0;
      // An input whose text cannot be read is left out without a message, so fewer lines than
      // MediaCount may appear.
      if (wrapper.DWGetMedia(index, unit, text, &isProtected) != ZORU_SUCCESS) continue;
      const std::string line = WideToUtf8(text);
      out << "  " << (isProtected ? ToolTexts::Text(ToolText::MediaProtected, {line}) : line) << "\n";
    }
    if (wrapper.NeedsCalibration()) out << ToolTexts::Text(ToolText::CalibrationDue) << "\n";
  }
  // The model comes from a query of its own and not from the wrapper, so it is asked for on each
  // run, with or without --fresh.
  out << ToolTexts::Text(ToolText::ShownModel, {ReadModel(*service)}) << "\n";
  return kExitOk;
}

// Checks all options before the printer's data is opened, with --remove as well: a bad --category
// is refused even where it would not be used.
int MediaVerb::Custom(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  // A missing --id becomes empty text and is refused by the same check as an empty one.
  const std::string id = args.Value("--id").value_or("");
  // The identifier names the medium's subkey: it must be one name.
  if (id.empty() || id.size() >= 260 || id.find_first_of("\\/") != std::string::npos)
    return report.UsageError(CommandReport::BadValue("--id", id, ToolTexts::Text(ToolText::ExpectsMediumId)));
  const std::string category = args.Value("--category").value_or("CUSTOM");
  if (category != "CUSTOM" && category != "QX_EXTENDED_MEDIA")
    return report.UsageError(
        CommandReport::BadValue("--category", category, ToolTexts::Text(ToolText::ExpectsMediumCategory)));
  const std::string like = args.Value("--like").value_or("");
  long long number = 0;
  // The number is parsed only to check it; what gets written below is the text as it was given. An
  // empty --like counts as none.
  if (!like.empty() && (!ParseNumber(like, number) || number < 0))
    return report.UsageError(
        CommandReport::BadValue("--like", like, ToolTexts::Text(ToolText::ExpectsMediaTypeNumber)));
  // The handle is used to write and delete printer data, for which the default access may not be
  // enough.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE opened = nullptr;
  // A local copy, because OpenPrinterW takes a pointer to text that is not const.
  std::u16string name = Utf8ToWide(printerName);
  if (!OpenPrinterW(name.data(), &opened, &defaults))
    return report.Failure(ToolTexts::Text(ToolText::PaperListNotOpened, {printerName}));
  const PrinterHandle printer(opened);
  const std::u16string key = u"PaperList\\" + Utf8ToWide(id);
  if (args.Has("--remove")) {
    // Deletes the key with all its values, so no Name or OriginalPaperId is left for a medium
    // registered later under the same identifier.
    if (DeletePrinterKeyW(printer.get(), key.c_str()) != ERROR_SUCCESS)
      return report.Failure(ToolTexts::Text(ToolText::NoCustomMedium, {printerName, id}));
    out << ToolTexts::Text(ToolText::NoLongerListsCustomMedium, {printerName, id}) << "\n";
    return kExitOk;
  }
  // The size is in bytes and includes the closing null: "CUSTOM" takes (6 + 1) * 2 = 14. The
  // const_cast only satisfies the parameter's type.
  const auto Write = [&](LPCWSTR value, const std::string& text) {
    const std::u16string wide = Utf8ToWide(text);
    return SetPrinterDataExW(printer.get(), key.c_str(), value, REG_SZ,
                             reinterpret_cast<BYTE*>(const_cast<char16_t*>(wide.c_str())),
                             static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
  };
  // Stops at the first value that cannot be written, and those before it stay. Name and
  // OriginalPaperId are written only when given, so registering the same identifier again without
  // them leaves the earlier ones in place.
  if (!Write(u"Id", id) || !Write(u"CategoryId", category) ||
      (args.Value("--name") && !Write(u"Name", *args.Value("--name"))) ||
      (!like.empty() && !Write(u"OriginalPaperId", like)))
    return report.Failure(ToolTexts::Text(ToolText::PaperListNotWritten, {printerName}));
  out << ToolTexts::Text(ToolText::ListsCustomMedium, {printerName, id}) << "\n";
  return kExitOk;
}

// Needs no printer service, since only the stored description is removed; checking that the
// printer is usable is enough.
int MediaVerb::Clear(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  standin::RemoveHostIoPrinter(Utf8ToWide(printerName));
  out << ToolTexts::Text(ToolText::ReportsNoMedia, {printerName}) << "\n";
  return kExitOk;
}
