#include "tools/ocelctl/PrintVerb.h"

#include <unistd.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <string_view>

#include "common/featureids/FeatureIds.h"
#include "common/strings/JobUserNameLimits.h"
#include "common/strings/TextEncoding.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "standin/OwnOutputName.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/AccountIdChoice.h"
#include "tools/ocelctl/JobSettingsArguments.h"
#include "tools/ocelctl/MixedPageSizes.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PaperRangeCheck.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/ProgressLine.h"
#include "tools/ocelctl/RollFitWarning.h"
#include "tools/ocelctl/StoredJobPinCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/parameters/CPTPCParameter.h"

namespace {

// The reader's reason alone: its message names the file already ("PATH: the job is empty",
// "cannot read PATH: ..."), which the command's own line names once.
std::string WithoutPath(const std::string& error, const std::string& file) {
  for (const std::string& prefix : {"cannot read " + file + ": ", file + ": "}) {
    if (error.rfind(prefix, 0) == 0) return error.substr(prefix.size());
  }
  return error;
}
// An account id is a text parameter of the driver's, as long as its PrintCapabilities promise.
constexpr size_t kAccountCharsMost = CPTPCParameter::MaxLength;

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a job's byte stream goes, and how the summary names it.
struct JobOutput {
  std::u16string file;  // DOC_INFO_1W.pOutputFile; empty: the printer's port
  std::string shown;
  bool toStandardOutput = false;
  std::u16string devicePort;  // the port, when its device is stood in for by a file the job names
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
// not hold replaced; a name of this account's own when that file is another account's.
std::u16string FileForFilePort(const std::string& file) {
  std::string stem = FileName(file);
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.erase(dot);
  for (char& c : stem) {
    if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  CreateDirectoryW(u"C:\\out", nullptr);
  return standin::OwnOutputName::For(u"C:\\out\\" + Utf8ToWide(stem.empty() ? "job" : stem) + u".prn");
}

bool IsDrivePath(const std::u16string& path) {
  return path.size() > 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
         path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}

// A file of the root's drives gets its folders made, as the port FILE: gets C:\out.
void MakeFoldersOf(const std::u16string& path) {
  for (size_t separator = path.find_first_of(u"\\/", 3); separator != std::u16string::npos;
       separator = path.find_first_of(u"\\/", separator + 1)) {
    CreateDirectoryW(path.substr(0, separator).c_str(), nullptr);
  }
}

// The file --output names ("-": standard output, through a temporary file; a drive path such as
// C:\out\x.prn: that file of the root's drives); else the printer's port. On the port FILE: the
// platform asks the person for a file; the tool answers a file of its own and says which.
JobOutput OutputOf(const Arguments& args, const std::string& printerName, const std::string& file,
                   const TemporaryFile& temporary) {
  JobOutput output;
  if (const auto path = args.Value("--output")) {
    output.toStandardOutput = *path == "-";
    output.shown = output.toStandardOutput ? ToolTexts::Text(ToolText::StandardOutput) : *path;
    if (output.toStandardOutput) {
      output.file = temporary.Path();
    } else if (const std::u16string typed = Utf8ToWide(*path); IsDrivePath(typed)) {
      output.file = typed;
      MakeFoldersOf(typed);
      output.shown += ", in " + standin::HostPath(typed);
    } else {
      output.file = standin::WindowsPath(*path);
    }
    return output;
  }
  const std::u16string port = PortOf(printerName);
  output.shown = ToolTexts::Text(ToolText::ToPrinter, {printerName});
  if (port == u"FILE:") {
    output.file = FileForFilePort(file);
    output.shown = ToolTexts::Text(ToolText::FilePortOf, {printerName}) + ", in " + standin::HostPath(output.file);
  } else if (IsDrivePath(port)) {
    MakeFoldersOf(port);
    output.shown += ", in " + standin::HostPath(port);
  } else if (lstrcmpiW(port.c_str(), u"NUL:") == 0) {
    output.shown = ToolTexts::Text(ToolText::OnNulPort, {output.shown});
  } else {
    output.devicePort = port;
  }
  return output;
}

// Where the job went, as the summary says it: a port with a device behind it has none on this
// machine, so the spooler keeps the job in a file of the root, which the job's record names.
std::string ShownWhereTheJobWent(const JobOutput& output, const std::string& printerName, DWORD jobId) {
  if (output.devicePort.empty()) return output.shown;
  const std::optional<standin::SpoolerJob> job = standin::FindSpoolerJob(jobId);
  if (!job || job->outputPath.empty()) return output.shown;
  return ToolTexts::Text(ToolText::OnDevicePort,
                         {printerName, WideToUtf8(output.devicePort), standin::HostPath(job->outputPath)});
}

// The byte stream of a job printed to a file, onto the stream; false when it cannot be read.

bool CopyToStream(const std::u16string& file, std::ostream& out) {
  std::ifstream bytes(standin::HostPath(file), std::ios::binary);
  if (!bytes) return false;
  out << bytes.rdbuf();
  out.flush();
  return static_cast<bool>(out);
}

// Whether the job's rotation is the driver's automatic one: as --rotate names it, else as the
// printing preferences hold it.
bool RotatesAutomatically(const Arguments& args, const std::map<DWORD, std::string>& preferred) {
  if (const auto rotate = args.Value("--rotate")) return *rotate == "auto";
  const auto rotation = preferred.find(kFeatureRotation);
  return rotation != preferred.end() && rotation->second == "AutoRotate";
}

// What the automatic rotation turned, said of the pages it turned: all but those laid turned onto
// the paper, which the two turns leave upright. Empty when it turned none.
std::string AutomaticallyTurned(ULONG pageCount, const std::vector<ULONG>& layTurned) {
  std::vector<ULONG> turned;
  for (ULONG index = 0; index < pageCount; ++index) {
    if (std::find(layTurned.begin(), layTurned.end(), index) == layTurned.end()) turned.push_back(index + 1);
  }
  if (turned.empty()) return std::string();
  if (pageCount == 1) return ToolTexts::Text(ToolText::PageTurned);
  if (turned.size() == pageCount) return ToolTexts::Text(ToolText::PagesTurned);
  std::vector<std::string> numbers;
  for (const ULONG page : turned) numbers.push_back(std::to_string(page));
  return ToolTexts::Text(turned.size() == 1 ? ToolText::PageNumberTurned : ToolText::PageNumbersTurned,
                         {ToolTexts::ListOf(numbers)});
}

// The text encoding of the printer's jobs, which names the characters a job's texts carry. A name
// of characters every encoding carries needs no model opened to tell.
DWORD JobTextEncoding(const std::string& printerName, const std::u16string& name) {
  const bool everyEncodingCarries = std::all_of(name.begin(), name.end(), [](char16_t unit) {
    for (DWORD encoding = 0; encoding < TEXT_ENCODING_COUNT; ++encoding) {
      if (!IsAllowedInEncoding(unit, TextEncodingName(encoding))) return false;
    }
    return true;
  });
  if (everyEncodingCarries) return 0;
  PreferencesModel model(printerName);
  CZoruProductDataTicketMgr* productData = nullptr;
  if (model.Open().empty()) productData = model.Bridge().Controller()->Worker()->ProductDataManager();
  return CPTPCParameter::JobTextEncoding(productData);
}

// The job names its user in its header as its text encoding carries the name (a character it
// leaves out sent as "~", a name of nothing else replaced by the driver's "Untitled"), cut to what
// the header's fields hold: a name sent otherwise is said rather than sent different in silence.
// Empty when the whole name is sent as it is.
std::string UserNameAsSent(const std::string& printerName) {
  WCHAR name[1024] = {};
  DWORD chars = static_cast<DWORD>(std::size(name));
  if (!GetUserNameW(name, &chars) || name[0] == 0) return std::string();
  const std::u16string user(name);
  // The header takes the name's first characters, then replaces what its encoding leaves out.
  std::u16string header = user.substr(0, JobUserNameLimits::HeaderChars);
  const LPCWSTR encoding = TextEncodingName(JobTextEncoding(printerName, user));
  const std::u16string cut = header;
  ReplaceNotAllowedInEncoding(header.data(), encoding);
  header.resize(std::char_traits<char16_t>::length(header.c_str()));
  if (header.empty()) {
    return ToolTexts::Text(ToolText::NoCharacterOfUserName);
  }
  std::vector<std::string> said;
  const auto replaced = std::inner_product(cut.begin(), cut.end(), header.begin(), size_t{0}, std::plus<>(),
                                           [](char16_t typed, char16_t sent) { return typed != sent ? 1 : 0; });
  if (replaced != 0) {
    said.push_back(
        ToolTexts::Text(ToolText::UserNameCharactersReplaced, {std::to_string(replaced), std::to_string(cut.size())}));
  }
  const std::string bytes = WideToUtf8(header);
  if (user.size() > JobUserNameLimits::HeaderChars || bytes.size() > JobUserNameLimits::AccountingBytes) {
    said.push_back(ToolTexts::Text(
        ToolText::UserNameTooLong,
        {std::to_string(user.size()), std::to_string(WideToUtf8(user).size()),
         std::to_string(JobUserNameLimits::HeaderChars), std::to_string(JobUserNameLimits::AccountingBytes)}));
  }
  std::string text;
  for (const std::string& part : said) text += (text.empty() ? "" : "; ") + part;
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
         "Prints FILE (a PDF, a PNG or JPEG picture fitted inside the paper's printable area, or a job in\n"
         "the text form docs/man/ocel-job.5.md describes) on PRINTER through its driver. The job starts\n"
         "from your printing preferences of the printer (ocelctl options), or the driver's defaults when\n"
         "you stored none;\n"
         "--paper, --media, --quality, --color, --orientation, --resolution (dots per inch) and --source\n"
         "(the paper source, by the bin names of ocelctl devcaps bins) choose an option of that feature\n"
         "by its name as ocelctl options lists it (without regard to case), --copies sets the copy count;\n"
         "--quickset starts from the QuickSet NAME (ocelctl quickset list), the other settings named,\n"
         "the copy count among them, are chosen after it; an oversize paper (\"Oversize: A0\"), which no page offers, "
         "is asked for as\n"
         "an application asks for it, and printed at the oversize layout: the paper's own size, its\n"
         "margins outside the page;\n"
         "the choices go through the driver's model as ocelctl options --set makes them, and the changes\n"
         "its constraints make are reported the same way. More copies than the printer makes are refused.\n"
         "--account gives the job an account id for the printer's accounting (at most " +
         std::to_string(kAccountCharsMost) +
         " characters, as\n"
         "the PrintCapabilities promise; no control character, quotation mark or character beyond the\n"
         "basic plane, such as an emoji, which the job's text would not send as typed); with an account-ID\n"
         "list, one of the list's ids as the list writes it, and none when the list has none.\n"
         "--mode sends the job as vectors with raster pictures (vector) or as the page's raster in\n"
         "bands (raster).\n"
         "--scale prints the page at PERCENT of its size (within the printer's range: a scale that makes the\n"
         "paper smaller or longer than the printer's papers, or wider than its widest either way round, is\n"
         "refused); --fit-to prints it\n"
         "enlarged or reduced onto the paper PAPER (a paper name as for --paper; with --paper, the page as it\n"
         "lies on that paper, else each page fitted to PAPER by itself); --borderless prints\n"
         "without margins; --cutter cuts the roll after the page or not; --rotate turns the page by the\n"
         "degrees given, or lets the driver turn it to save roll (auto; a page turned wider than the\n"
         "printer's widest paper is refused); --page-order first prints the first page first, last the\n"
         "last page first (the copies are set after a QuickSet, whose own count does not replace them,\n"
         "and before the other settings: the order their collation selects gives way to the one named).\n"
         "A page that does not fit the paper is turned onto it, or reduced to fit, and said so; a paper\n"
         "longer than a job's settings hold (3276.7 mm) is refused. A page printed at its size lies at the\n"
         "top left corner of the paper's printable area when that area holds it whole, as an application's\n"
         "page does (turned onto the paper when only so); a larger one lies at the paper's corner, and\n"
         "for one smaller than the paper its edges falling under the margins are said.\n"
         "--store keeps the job in the printer: off prints it only, print-and-store prints and keeps it,\n"
         "store-only keeps it without printing, pin keeps it until the PIN is typed at the printer;\n"
         "--pin gives that PIN (4 digits, the first not 0), with --store pin only.\n"
         "The printer's byte stream goes to the printer's port, or with --output to the file PATH (- for\n"
         "standard output, which then carries the job's bytes alone: the settings the constraints changed\n"
         "and the summary go to the error stream; a drive path such as C:\\out\\x.prn is that file of\n"
         "the system root, its folders made). On the port FILE: it goes to\n"
         "C:\\out\\NAME.prn of the system root, NAME being FILE's name without its extension; when that\n"
         "file is another account's, to C:\\out\\NAME-USER.prn, USER being this account's name.\n"
         "A port with a device behind it (a network, WSD, USB, parallel or serial port) has none on this\n"
         "machine: the job is kept in C:\\ports\\PORT.prn of the system root (LPT1: in LPT1_.prn); when\n"
         "that file is another account's, in C:\\ports\\PORT-USER.prn. The summary names the file, which\n"
         "the account's next job to the port replaces. A file is\n"
         "replaced only by a whole job: a job that fails leaves what was there as it was (a device or a\n"
         "pipe takes the bytes in place). A page the automatic rotation turns is said to be.\n"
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
  if (!printerName) return report.UsageError(CommandReport::MissingOperand("--printer"));
  long long copies = 0;
  if (const auto text = args.Value("--copies")) {
    if (const std::string ambiguous = CommandReport::AmbiguousNumber(*text); !ambiguous.empty()) {
      return report.UsageError(CommandReport::BadValue("--copies", *text, ambiguous));
    }
    char* end = nullptr;
    copies = std::strtoll(text->c_str(), &end, 10);
    // The printer's own most is asked of the driver's model with the job's settings.
    if (text->empty() || *end != 0 || copies < 1) {
      return report.UsageError(CommandReport::BadValue(
          "--copies", *text, ToolTexts::Text(ToolText::Expected, {ToolTexts::Text(ToolText::CountFromOne)})));
    }
  }
  JobTexts texts;
  if (const auto text = args.Value("--account")) {
    const std::u16string account = Utf8ToWide(*text);
    const AccountIdChoice::Refusal refusal = AccountIdChoice::Check(*printerName, account);
    if (!refusal.words.empty()) return AccountIdChoice::Tell(refusal, "--account", *text, report);
    texts.accountId = account;
  }
  // The PIN is a secret: no message repeats it.
  const bool storeUnderPin = args.Value("--store") == JobSettingsArguments::kStoreUnderPin;
  if (const auto pin = args.Value("--pin")) {
    if (!storeUnderPin) return report.UsageError(ToolTexts::Text(ToolText::PinGoesWithStore));
    if (!JobSettingsArguments::IsPin(*pin)) {
      return report.UsageError(OptionsVerb::PinExpected());
    }
    texts.storedJobPin = Utf8ToWide(*pin);
  } else if (storeUnderPin) {
    return report.UsageError(ToolTexts::Text(ToolText::OptionNeeds, {"--store pin", "--pin"}));
  }
  JobSettings settings;
  if (const std::string problem = JobSettingsArguments::Parse(args, settings); !problem.empty()) {
    return report.UsageError(problem);
  }
  if (!std::ifstream(file, std::ios::binary).good()) {
    return report.Failure(ToolTexts::Text(ToolText::NoSuchFile, {file}));
  }
  if (const auto missing = PrinterCheck::Problem(*printerName)) return report.Failure(*missing);

  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  std::vector<std::string> changed;
  std::map<DWORD, std::string> preferred;
  const std::string problem = OptionsVerb::JobDevmode(*printerName, settings.choices, devmode, notKept, copies,
                                                      &changed, &texts, &settings.numbers, &preferred);
  if (!problem.empty()) return report.Failure(problem);
  // As "options --set" reports them; a choice named on the command line that the printer refuses
  // prints nothing, rather than the job on other settings.
  for (const std::string& line : notKept) report.Err() << report.Command() << ": " << line << "\n";
  if (!notKept.empty()) return report.Failure(ToolTexts::Text(ToolText::NothingPrinted));
  // With the byte stream on standard output, every line the tool says goes to the error stream.
  const bool streamToStandardOutput = args.Value("--output") == "-";
  std::ostream& said = streamToStandardOutput ? report.Err() : out;
  for (const std::string& line : changed) said << line << "\n";
  if (const std::string unlocked = StoredJobPinCheck::Problem(devmode, *printerName); !unlocked.empty()) {
    return report.Failure(unlocked);
  }

  if (const std::string cut = UserNameAsSent(*printerName); !cut.empty()) {
    report.Err() << report.Command() << ": " << ToolTexts::Text(ToolText::WarningLine, {cut}) << "\n";
  }

  std::string error;
  std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(Utf8ToWide(*printerName), error);
  if (!host) return report.Failure(ToolTexts::Text(ToolText::CannotRender, {*printerName, error}));
  const SIZEL paper = host->PaperMicrometres(devmode);
  PaperRangeCheck paperRange(*printerName);
  if (const std::string wide = paperRange.Scaled(paper, settings); !wide.empty()) {
    return report.Failure(wide);
  }
  // A picture comes at its own size; the pages are laid on the paper below, a picture fitted inside
  // the part of the paper that prints.
  std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::Open(file, error);
  if (!document) return report.Failure(ToolTexts::Text(ToolText::CannotRead, {file, WithoutPath(error, file)}));

  standin::PrintDocumentPages pages(*document);
  standin::RenderJobOptions options;
  options.documentName = Utf8ToWide(FileName(file));
  MixedPageSizes::How how;
  // Fitted to a paper with no document paper named, each page is fitted to it.
  how.fitEveryPage = args.Value("--fit-to").has_value() && !args.Value("--paper").has_value();
  const bool rotatesAutomatically = RotatesAutomatically(args, preferred);
  MixedPageSizes::Arrangement arrangement;
  const TemporaryFile temporary(streamToStandardOutput);
  const JobOutput output = OutputOf(args, *printerName, file, temporary);
  if (output.toStandardOutput && output.file.empty()) {
    return report.Failure(ToolTexts::Text(ToolText::NoTemporaryFile));
  }
  options.outputFile = output.file;
  ProgressLine progress(report.Err(), isatty(STDERR_FILENO) != 0 && &report.Err() == &std::cerr);
  options.progress = [&progress](ULONG done, ULONG total) { progress.Page(done, total); };
  options.bandProgress = [&progress](ULONG page, ULONG total, ULONG bandsDone, ULONG bands) {
    progress.Band(page, total, bandsDone, bands);
  };
  // Whether the page is turned, to tell when it is wider than the rolls loaded.
  options.escapesBeforeStartDoc.push_back(RollFitWarning::JobDataRequest());
  // A page the job turns wider than the printer's widest paper prints nothing. The pages are laid
  // on the paper once the driver has said how it turns it: a page the automatic rotation would turn
  // a second time is turned onto the paper the other way.
  standin::RenderJobResult result;
  options.refusal = [&](const std::vector<standin::RenderEscape>& answers) {
    const std::string wide = paperRange.Turned(paper, settings, answers);
    if (!wide.empty()) return wide;
    if (std::string outside = paperRange.OutsideRange(paper, answers); !outside.empty()) return outside;
    how.paperTurnedAfter = rotatesAutomatically && RollFitWarning::QuarterTurns(answers) == 1;
    how.printable = result.printableOnPaper;
    // The paper is enlarged or reduced as it prints (by the scale, or into the printable area of the
    // paper it is fitted to), and the page with it: what is told is the page's size as it prints.
    how.printedFactor = result.paperPrinted;
    arrangement = MixedPageSizes::Arrange(*document, RollFitWarning::PageOfPaper(paper, answers), pages, how);
    for (const std::string& line : arrangement.told) report.Err() << report.Command() << ": " << line << "\n";
    return std::string();
  };
  const bool printed = host->Print(devmode, pages, options, result);
  progress.End();
  if (!printed) {
    return report.Failure(result.refused ? result.error : ToolTexts::Text(ToolText::JobFailed, {result.error}));
  }
  const std::string tooWide = RollFitWarning::Text(*printerName, RollFitWarning::Across(paper, result.escapes),
                                                   RollFitWarning::WidestLoadedRoll(*printerName, devmode));
  if (!tooWide.empty())
    report.Err() << report.Command() << ": " << ToolTexts::Text(ToolText::WarningLine, {tooWide}) << "\n";
  if (RollFitWarning::TurnedByAQuarter(result.escapes) && rotatesAutomatically) {
    const std::string turned = AutomaticallyTurned(document->PageCount(), arrangement.turned);
    if (!turned.empty()) report.Err() << report.Command() << ": " << turned << "\n";
  }
  if (output.toStandardOutput && !CopyToStream(output.file, out)) {
    return report.Failure(ToolTexts::Text(ToolText::CannotWriteStandardOutput));
  }
  said << ToolTexts::Text(result.pages == 1 ? ToolText::PrintedPage : ToolText::PrintedPages,
                          {std::to_string(result.pages), std::to_string(result.bytes),
                           ShownWhereTheJobWent(output, *printerName, result.jobId), std::to_string(result.jobId)})
       << "\n";
  return kExitOk;
}
