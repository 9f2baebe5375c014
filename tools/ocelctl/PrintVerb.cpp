#include "tools/ocelctl/PrintVerb.h"

#include <unistd.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "common/featureids/FeatureIds.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "tools/ocelctl/JobSettingsArguments.h"
#include "tools/ocelctl/MixedPageSizes.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/RollFitWarning.h"
#include "tools/ocelctl/TextConversion.h"

namespace {

constexpr double kPointsPerMicrometre = 72.0 / 25400.0;

// The reader's reason alone: its message names the file already ("PATH: the job is empty",
// "cannot read PATH: ..."), which the command's own line names once.
std::string WithoutPath(const std::string& error, const std::string& file) {
  for (const std::string& prefix : {"cannot read " + file + ": ", file + ": "}) {
    if (error.rfind(prefix, 0) == 0) return error.substr(prefix.size());
  }
  return error;
}
constexpr double kMicrometresPerInch = 25400.0;
constexpr double kMicrometresPerTenth = 100.0;
// An account id is one text field of the driver's: a display name.
constexpr size_t kAccountChars = 260;

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pages done on a terminal line of its own, rewritten in place; nothing when the error stream is
// not a terminal or the job has one page.
class Progress {
 public:
  Progress(std::ostream& err, bool terminal) : m_err(err), m_terminal(terminal) {}
  ~Progress() {
    if (m_shown) m_err << "\n";
  }
  void Show(ULONG done, ULONG total) {
    if (!m_terminal || total < 2) return;
    m_err << "\rprinting page " << done << " of " << total << std::flush;
    m_shown = true;
  }

 private:
  std::ostream& m_err;
  bool m_terminal;
  bool m_shown = false;
};

// Where a job's byte stream goes, and how the summary names it.
struct JobOutput {
  std::u16string file;  // DOC_INFO_1W.pOutputFile; empty: the printer's port
  std::string shown;
  bool toStandardOutput = false;
};

// A file of the system's temporary folder when wanted, removed with this object.
class TemporaryFile {
 public:
  explicit TemporaryFile(bool wanted) {
    WCHAR folder[MAX_PATH] = {};
    WCHAR name[MAX_PATH] = {};
    if (wanted && GetTempPathW(MAX_PATH, folder) > 0 && GetTempFileNameW(folder, u"prn", 0, name) != 0) m_path = name;
  }
  ~TemporaryFile() {
    if (!m_path.empty()) DeleteFileW(m_path.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::u16string& Path() const { return m_path; }

 private:
  std::u16string m_path;
};

std::u16string PortOf(const std::string& printerName) {
  HANDLE printer = nullptr;
  const std::u16string name = Utf8ToWide(printerName);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, &defaults)) return {};
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  std::u16string port;
  if (needed > 0 && GetPrinterW(printer, 2, info.data(), needed, &needed)) {
    const WCHAR* text = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName;
    port = text ? text : u"";
  }
  ClosePrinter(printer);
  return port;
}

// "C:\out\<name of the file without its extension>.prn", the characters a Windows file name may
// not hold replaced.
std::u16string FileForFilePort(const std::string& file) {
  std::string stem = FileName(file);
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.erase(dot);
  for (char& c : stem) {
    if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  CreateDirectoryW(u"C:\\out", nullptr);
  return u"C:\\out\\" + Utf8ToWide(stem.empty() ? "job" : stem) + u".prn";
}

// The file --output names ("-": standard output, through a temporary file); else the printer's
// port. On the port FILE: the platform asks the person for a file; the tool answers a file of
// its own and says which.
JobOutput OutputOf(const Arguments& args, const std::string& printerName, const std::string& file,
                   const TemporaryFile& temporary) {
  JobOutput output;
  if (const auto path = args.Value("--output")) {
    output.toStandardOutput = *path == "-";
    output.file = output.toStandardOutput ? temporary.Path() : standin::WindowsPath(*path);
    output.shown = output.toStandardOutput ? "standard output" : *path;
    return output;
  }
  const std::u16string port = PortOf(printerName);
  output.shown = "printer " + printerName;
  if (port == u"FILE:") {
    output.file = FileForFilePort(file);
    output.shown = "the port FILE: of printer " + printerName + ", in " + standin::HostPath(output.file);
  } else if (port.size() > 3 && port[1] == u':' && port[2] == u'\\') {
    // A port that is a file of the root gets its folder made, as the port FILE: gets C:\out.
    for (size_t separator = port.find(u'\\', 3); separator != std::u16string::npos;
         separator = port.find(u'\\', separator + 1)) {
      CreateDirectoryW(port.substr(0, separator).c_str(), nullptr);
    }
    output.shown += ", in " + standin::HostPath(port);
  }
  return output;
}

// The byte stream of a job printed to a file, onto the stream; false when it cannot be read.

bool CopyToStream(const std::u16string& file, std::ostream& out) {
  std::ifstream bytes(standin::HostPath(file), std::ios::binary);
  if (!bytes) return false;
  out << bytes.rdbuf();
  out.flush();
  return static_cast<bool>(out);
}

// The problem of a page scaled by --scale beyond the printer's widest paper, turned either way;
// empty when it fits or is not scaled.
std::string TooWideWhenScaled(const std::string& printerName, const SIZEL& paper, const JobSettings& settings) {
  const auto scale = std::find_if(settings.numbers.begin(), settings.numbers.end(),
                                  [](const auto& number) { return number.first == kFeatureScale; });
  if (scale == settings.numbers.end()) return std::string();
  const int packed = DeviceCapabilitiesW(Utf8ToWide(printerName).c_str(), nullptr, DC_MAXEXTENT, nullptr, nullptr);
  // The width in the low word, in tenths of a millimetre.
  const double widest = static_cast<double>(static_cast<DWORD>(packed) & 0xFFFF) * kMicrometresPerTenth;
  const double narrower = static_cast<double>(std::min(paper.cx, paper.cy)) * scale->second / 100;
  if (packed <= 0 || narrower <= widest) return std::string();
  char text[160];
  std::snprintf(text, sizeof text,
                "the page scaled to %ld %% is %.1f mm across at its narrowest; the printer's widest paper is %.1f mm "
                "(%.1f in)",
                static_cast<long>(scale->second), narrower / 1000, widest / 1000, widest / kMicrometresPerInch);
  return text;
}

}  // namespace

std::string PrintVerb::Usage() const {
  return "usage: ocelctl print FILE --printer PRINTER [--quickset NAME] [--paper P] [--media M] [--quality Q]\n"
         "                      [--color C] [--orientation O] [--source S] [--resolution R]\n"
         "                      [--mode vector|raster] [--copies N] [--account ID]\n"
         "                      [--scale PERCENT | --fit-to PAPER] [--borderless]\n"
         "                      [--cutter on|off] [--rotate auto|0|90|180|270] [--page-order first|last]\n"
         "                      [--store off|print-and-store|store-only|pin [--pin DIGITS]]\n"
         "                      [--output PATH]\n\n"
         "Prints FILE (a PDF, a PNG or JPEG picture fitted to the paper, or a job in the text form the\n"
         "README describes) on PRINTER through its driver. The job starts from your printing\n"
         "preferences of the printer (ocelctl options), or the driver's defaults when you stored none;\n"
         "--paper, --media, --quality, --color, --orientation, --resolution (dots per inch) and --source\n"
         "(the paper source, by the bin names of ocelctl devcaps bins) choose an option of that feature\n"
         "by its name as ocelctl options lists it (without regard to case), --copies sets the copy count;\n"
         "--quickset starts from the QuickSet NAME (ocelctl quickset list), the other settings named are\n"
         "chosen after it;\n"
         "the choices go through the driver's model as ocelctl options --set makes them, and the changes\n"
         "its constraints make are reported the same way. More copies than the printer makes are refused.\n"
         "--account gives the job an account id for the printer's accounting (at most 259 characters,\n"
         "no control characters).\n"
         "--mode sends the job as vectors with raster pictures (vector) or as the page's raster in\n"
         "bands (raster).\n"
         "--scale prints the page at PERCENT of its size (within the printer's range; a page wider than the\n"
         "printer's widest paper either way round is refused); --fit-to prints it\n"
         "enlarged or reduced onto the paper PAPER (a paper name as for --paper); --borderless prints\n"
         "without margins; --cutter cuts the roll after the page or not; --rotate turns the page by the\n"
         "degrees given, or lets the driver turn it to save roll (auto); --page-order first prints the\n"
         "first page first, last the last page first.\n"
         "--store keeps the job in the printer: off prints it only, print-and-store prints and keeps it,\n"
         "store-only keeps it without printing, pin keeps it until the PIN is typed at the printer;\n"
         "--pin gives that PIN (1 to 9 digits, the first not 0), with --store pin only.\n"
         "The printer's byte stream goes to the printer's port, or with --output to the file PATH (- for\n"
         "standard output; the summary then goes to the error stream). On the port FILE: it goes to\n"
         "C:\\out\\NAME.prn of the system root, NAME being FILE's name without its extension.\n"
         "Reports the pages and bytes printed; exits with 1 when the file cannot be read, a setting named\n"
         "is refused or changed by the driver's constraints (the message names what stands in its way), or\n"
         "the job fails, and nothing more reaches the port then.\n";
}

std::vector<Verb::Action> PrintVerb::Actions() {
  std::vector<Arguments::Option> options{{"--printer"}, {"--copies"}, {"--output"}, {"--account"}, {"--pin"}};
  const std::vector<Arguments::Option> settings = JobSettingsArguments::Options();
  options.insert(options.end(), settings.begin(), settings.end());
  return {{"", {"FILE"}, options, Calls(&PrintVerb::Print)}};
}

int PrintVerb::Print(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& file = args.Operand(0);
  const std::optional<std::string> printerName = args.Value("--printer");
  if (!printerName) return report.UsageError("missing --printer");
  long long copies = 0;
  if (const auto text = args.Value("--copies")) {
    char* end = nullptr;
    copies = std::strtoll(text->c_str(), &end, 10);
    // The printer's own most is asked of the driver's model with the job's settings.
    if (text->empty() || *end != 0 || copies < 1) {
      return report.UsageError(CommandReport::BadValue("--copies", *text, "expected a count from 1"));
    }
  }
  JobTexts texts;
  if (const auto text = args.Value("--account")) {
    const std::u16string account = Utf8ToWide(*text);
    const bool control = std::any_of(account.begin(), account.end(), [](char16_t c) { return c < u' ' || c == 0x7F; });
    if (account.empty() || account.size() >= kAccountChars || control) {
      return report.UsageError(
          CommandReport::BadValue("--account", *text, "expected 1 to 259 characters without control characters"));
    }
    texts.accountId = account;
  }
  // The PIN is a secret: no message repeats it.
  const bool storeUnderPin = args.Value("--store") == JobSettingsArguments::kStoreUnderPin;
  if (const auto pin = args.Value("--pin")) {
    if (!storeUnderPin) return report.UsageError("--pin goes with --store pin");
    if (!JobSettingsArguments::IsPin(*pin)) {
      return report.UsageError(std::string("for --pin: expected ") + JobSettingsArguments::kPinRule);
    }
    texts.storedJobPin = Utf8ToWide(*pin);
  } else if (storeUnderPin) {
    return report.UsageError("--store pin needs --pin");
  }
  JobSettings settings;
  if (const std::string problem = JobSettingsArguments::Parse(args, settings); !problem.empty()) {
    return report.UsageError(problem);
  }
  if (!std::ifstream(file, std::ios::binary).good()) {
    return report.Failure("cannot read " + file + ": no such file, or it may not be read");
  }
  if (const auto missing = PrinterCheck::Problem(*printerName)) return report.Failure(*missing);

  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  std::vector<std::string> changed;
  const std::string problem = OptionsVerb::JobDevmode(*printerName, settings.choices, devmode, notKept, copies,
                                                      &changed, &texts, &settings.numbers);
  if (!problem.empty()) return report.Failure(problem);
  // As "options --set" reports them; a choice named on the command line that the printer refuses
  // prints nothing, rather than the job on other settings.
  for (const std::string& line : notKept) report.Err() << report.Command() << ": " << line << "\n";
  if (!notKept.empty()) return report.Failure("nothing was printed");
  for (const std::string& line : changed) out << line << "\n";

  std::string error;
  std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(Utf8ToWide(*printerName), error);
  if (!host) return report.Failure("printer \"" + *printerName + "\" cannot render: " + error);
  const SIZEL paper = host->PaperMicrometres(devmode);
  if (const std::string wide = TooWideWhenScaled(*printerName, paper, settings); !wide.empty()) {
    return report.Failure(wide);
  }
  // A picture is fitted to the paper of the job.
  standin::OpenOptions openOptions;
  openOptions.pictureWidth = paper.cx * kPointsPerMicrometre;
  openOptions.pictureHeight = paper.cy * kPointsPerMicrometre;
  std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::Open(file, error, openOptions);
  if (!document) return report.Failure("cannot read " + file + ": " + WithoutPath(error, file));

  standin::PrintDocumentPages pages(*document);
  standin::RenderJobOptions options;
  options.documentName = Utf8ToWide(FileName(file));
  for (const std::string& line : MixedPageSizes::Arrange(*document, paper, pages)) {
    report.Err() << report.Command() << ": " << line << "\n";
  }
  const TemporaryFile temporary(args.Value("--output") == "-");
  const JobOutput output = OutputOf(args, *printerName, file, temporary);
  if (output.toStandardOutput && output.file.empty()) return report.Failure("no temporary file can be made");
  options.outputFile = output.file;
  Progress progress(report.Err(), isatty(STDERR_FILENO) != 0 && &report.Err() == &std::cerr);
  options.progress = [&progress](ULONG done, ULONG total) { progress.Show(done, total); };
  // Whether the page is turned, to tell when it is wider than the rolls loaded.
  options.escapesBeforeStartDoc.push_back(RollFitWarning::JobDataRequest());
  standin::RenderJobResult result;
  if (!host->Print(devmode, pages, options, result)) return report.Failure("the job failed: " + result.error);
  const std::string tooWide = RollFitWarning::Text(*printerName, RollFitWarning::Across(paper, result.escapes),
                                                   RollFitWarning::WidestLoadedRoll(*printerName));
  if (!tooWide.empty()) report.Err() << report.Command() << ": warning: " << tooWide << "\n";
  if (output.toStandardOutput && !CopyToStream(output.file, out)) {
    return report.Failure("cannot write the byte stream to standard output");
  }
  // With the byte stream on standard output, the summary goes to the error stream.
  (output.toStandardOutput ? report.Err() : out)
      << "printed " << result.pages << (result.pages == 1 ? " page, " : " pages, ") << result.bytes << " bytes to "
      << output.shown << " (job " << result.jobId << ")\n";
  return kExitOk;
}
