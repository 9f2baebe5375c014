#include "tools/ocelctl/DemoVerb.h"

#include <windows.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/FileSnapshot.h"
#include "tools/ocelctl/LogVerb.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "standin/OwnOutputName.h"
#include "standin/Paths.h"

std::string DemoVerb::Usage() const {
  return "usage: ocelctl demo\n\n"
         "Switches the diagnostic log on, loads every library of the system the way the platform\n"
         "does, installs the driver and adds the sample printer LX44 on a USB port, loads two rolls\n"
         "into its simulated device and reads them back through the driver, prints the sample jobs\n"
         "each on the paper it is made for (the floor plan on Arch E, the poster on 60 x 90 cm\n"
         "landscape, the letter on A4) to files in C:\\out, saying where each stream went, and\n"
         "counts the log records the libraries wrote. Afterwards the log configuration\n"
         "C:\\ZLOG\\DIRORI.cfg is as it was before; the log stays for ocelctl log show.\n";
}

int DemoVerb::LoadDeliverables(std::ostream& out, std::ostream& err) {
  static constexpr std::array<const char16_t*, 5> kLibraries = {u"ocelfilter.dll", u"ocelui.dll", u"ocelview.dll",
                                                                u"ocelrender.dll", u"ocelres.dll"};
  int failures = 0;
  for (const char16_t* name : kLibraries) {
    HMODULE module = LoadLibraryW(name);
    std::string shown(name, name + std::char_traits<char16_t>::length(name));
    if (!module) {
      err << "  "
          << ToolTexts::Text(ToolText::LibraryNotLoaded,
                             {shown, ToolTexts::Text(ToolText::SystemError, {std::to_string(GetLastError())})})
          << "\n";
      ++failures;
      continue;
    }
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    out << "  " << ToolTexts::Text(ToolText::LibraryLoaded, {shown}) << "\n";
    FreeLibrary(module);
  }
  return failures;
}

int DemoVerb::AddSamplePrinter(std::ostream& out, std::ostream& err) {
  PrinterVerb printer;
  // A demo run again in the same root starts with a new printer.
  std::ostringstream ignored;
  printer.Run({"remove", "LX44"}, ignored, ignored);
  // A USB port carries the device's media answers.
  if (printer.Run({"add", "LX44", "--port", "USB001"}, out, err) != kExitOk) return 1;
  return printer.Run({"show", "LX44"}, out, err) == kExitOk ? 0 : 1;
}

int DemoVerb::LoadSampleMedia(std::ostream& out, std::ostream& err) {
  MediaVerb media;
  // Each roll carries the media id of its media type, by which the automatic rotation matches a
  // job's medium to the rolls loaded.
  if (media.Run({"set", "LX44", "--model", "LX44", "--input", "kind=roll,index=1,width=36in,id=1,name=Plain Paper",
                 "--input", "kind=roll,index=2,width=24in,id=6,name=Photo Gloss"},
                out, err) != kExitOk)
    return 1;
  if (media.Run({"show", "LX44"}, out, err) != kExitOk) return 1;
  return media.Run({"show", "LX44", "--unit", "mm"}, out, err) == kExitOk ? 0 : 1;
}

std::string DemoVerb::SampleJobsFolder() {
  if (const char* given = std::getenv("OCEL_SAMPLE_JOBS"); given && *given) return given;
  return OCEL_SAMPLE_JOBS_DIR;
}

int DemoVerb::PrintSampleJobs(std::ostream& out, std::ostream& err) {
  // Each sample on the paper it is made for: the floor plan (914 by 1200 mm) on the 36-inch roll's
  // Arch E, the poster picture (3 by 2) across a 60 by 90 cm poster, the letter (an A4 page) on A4.
  // Orientations by the option names, which do not change with the user's language.
  static constexpr struct {
    const char* file;
    const char* paper;
    bool landscape;
  } kSamples[] = {
      {"cad-roll.pdf", "Arch E", false},
      {"poster.png", "60 x 90 cm", true},
      {"text-page.txt", "A4", false},
  };
  // The printer's byte streams land in C:\out of the system root.
  const std::string folder = standin::DriveRoot(u'C') + "/out";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  int failures = 0;
  for (const auto& sample : kSamples) {
    const std::u16string windowsOutput = standin::OwnOutputName::For(
        u"C:\\out\\" + Utf8ToWide(std::filesystem::path(sample.file).stem().string() + ".prn"));
    const std::string output = standin::HostPath(windowsOutput);
    // The print verb's report follows on the line: pages, bytes and the file's own path.
    out << "  "
        << ToolTexts::Text(sample.landscape ? ToolText::SampleLandscapeTo : ToolText::SamplePortraitTo,
                           {sample.file, sample.paper, WideToUtf8(windowsOutput)});
    PrintVerb print;
    if (print.Run({SampleJobsFolder() + "/" + sample.file, "--printer", "LX44", "--paper", sample.paper,
                   "--orientation", sample.landscape ? "LANDSCAPE_CC270" : "PORTRAIT", "--output", output},
                  out, err) != kExitOk) {
      out << ToolTexts::Text(ToolText::SampleNotPrinted) << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

int DemoVerb::SummariseLog(std::ostream& out, std::ostream& err) {
  LogVerb log;
  std::ostringstream text;
  if (log.Run({"show"}, text, err) != kExitOk) return 1;
  std::map<std::string, int> perModule;
  std::istringstream lines(text.str());
  // A record starts with its date; a message may carry line breaks of its own.
  static const std::regex kRecordStart(R"re(^\d+/\d+/\d+,[^"]*"([^"]*)")re");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, kRecordStart)) ++perModule[match[1]];
  }
  for (const auto& [module, count] : perModule)
    out << "  " << ToolTexts::Text(ToolText::LogRecordsOf, {module, std::to_string(count)}) << "\n";
  out << "  " << ToolTexts::Text(ToolText::LogShowPrintsThem) << "\n";
  return perModule.empty() ? 1 : 0;
}

std::vector<Verb::Action> DemoVerb::Actions() {
  return {{"", {}, {}, Calls(&DemoVerb::RunSteps), ToolText::RunsDemonstration}};
}

int DemoVerb::RunSteps(const Arguments&, const CommandReport& report, std::ostream& out) {
  std::ostream& err = report.Err();
  // The demo switches the log on for its own run; the person's log configuration comes back after
  // it, whatever the steps did.
  FileSnapshot logConfiguration(DebugConfigFile().HostPath());
  if (!logConfiguration.Taken())
    return report.Failure(ToolTexts::Text(ToolText::FileNotRead, {DebugConfigFile().HostPath()}));
  LogVerb log;
  out << ToolTexts::Text(ToolText::DemoLogStep) << "\n";
  int failures = log.Run({"enable", "--level", "verbose"}, out, err) == kExitOk ? 0 : 1;
  if (failures == 0) {
    out << ToolTexts::Text(ToolText::DemoLibrariesStep) << "\n";
    failures += LoadDeliverables(out, err);
    out << ToolTexts::Text(ToolText::DemoPrinterStep) << "\n";
    failures += AddSamplePrinter(out, err);
    out << ToolTexts::Text(ToolText::DemoMediaStep) << "\n";
    failures += LoadSampleMedia(out, err);
    out << ToolTexts::Text(ToolText::DemoPrintStep) << "\n";
    failures += PrintSampleJobs(out, err);
    out << ToolTexts::Text(ToolText::DemoRecordsStep) << "\n";
    failures += SummariseLog(out, err);
  }
  if (!logConfiguration.Restore()) {
    report.Failure(ToolTexts::Text(ToolText::LogConfigurationNotRestored, {DebugConfigFile().HostPath()}));
    ++failures;
  }
  out << ToolTexts::Text(failures ? ToolText::DemoDoneWithFailures : ToolText::DemoDonePassed) << "\n";
  return failures ? kExitFailure : kExitOk;
}
