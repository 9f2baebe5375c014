#include "tools/ocelctl/TicketVerb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/featureids/FeatureIds.h"
#include "common/jobstorage/StoredJobPin.h"
#include "common/ownership/OwnedInterface.h"
#include "tools/ocelctl/JobSettingsArguments.h"
#include "tools/ocelctl/AccountIdChoice.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/TicketChoiceReason.h"
#include "tools/ocelctl/TicketOutcome.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/pagelayout/CZoruPrintingOrientationFeature.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/printschema/PrivateDevmodeBase64.h"
#include "uiplugin/printschema/PrivateDmJobPin.h"

namespace {

// The private block's parameter: its text changes with every conversion, and a block the driver
// cannot use fails the whole ticket.
bool IsPrivateBlock(const standin::UnidrvTicketProvider::Selection& selection) {
  const std::u16string local = u"}PageQXPrivateDevmodeSnapshot";
  return selection.name.size() >= local.size() &&
         selection.name.compare(selection.name.size() - local.size(), local.size(), local) == 0;
}

// The private parameter's block when its text is one whole, sound block of the driver's settings.
std::unique_ptr<_TPrivateDm> WholeBlock(const std::u16string& value) {
  std::string text;
  for (const char16_t character : value) {
    if (character > 0x7F) return nullptr;
    text.push_back(static_cast<char>(character));
  }
  auto block = std::make_unique<_TPrivateDm>();
  return PrivateDevmodeBase64::DecodeBlock(text, block.get()) ? std::move(block) : nullptr;
}

// Whether a block locks the job under a PIN the printer does not take (one an earlier model kept):
// the driver keeps the preferences' own PIN instead.
bool CarriesRefusedPin(const _TPrivateDm& block) {
  const std::optional<std::u16string> pin = PrivateDmJobPin::Read(block);
  return pin && !pin->empty() && !StoredJobPin::IsPin(*pin) && PrivateDmJobPin::StoresUnderPin(block);
}

// The bpe namespace's colour-management control is an instruction, not a setting: under it the
// driver takes the ticket's page colour management (its option "None" the driver's own colour
// management, any other the application's) and sets the two calibration states from the result.
// Neither is written back into a ticket, so what the driver made of them is read from its model.
const std::u16string kBpeControl = u"{" + std::u16string(PrintSchemaNamespaces::Bpe) + u"}JobBpeColorManagementControl";
const std::u16string kPageColorManagement =
    u"{" + std::u16string(PrintSchemaNamespaces::Keywords) + u"}PageColorManagement";
const std::u16string kNoColorManagement = u"{" + std::u16string(PrintSchemaNamespaces::Keywords) + u"}None";

bool AsksBpeControl(const std::vector<standin::UnidrvTicketProvider::Selection>& asked) {
  return std::any_of(asked.begin(), asked.end(), [](const auto& selection) { return selection.name == kBpeControl; });
}

// Whether the stored preferences hold what a ticket under the colour-management control asked:
// the selection is the control itself or the page colour management it carries.
bool BpeSelectionApplied(const standin::UnidrvTicketProvider::Selection& asked, PreferencesModel& model) {
  const DWORD management = model.Current(kFeatureColorManagement);
  if (asked.name == kPageColorManagement) return management == (asked.value == kNoColorManagement ? 1u : 2u);
  return asked.name == kBpeControl && (management == 1 || management == 2) &&
         model.Current(kFeatureCalibrationInUse) == (management == 1 ? 2u : 1u) &&
         model.Current(kFeatureCalibrationFromApplication) == (management == 2 ? 2u : 1u);
}

const std::u16string kCopies = u"{" + std::u16string(PrintSchemaNamespaces::Keywords) + u"}JobCopiesAllDocuments";
const std::u16string kAccountId = u"{" + std::u16string(PrintSchemaNamespaces::Private) + u"}JobAccountID";

std::string Shown(const std::u16string& text) { return TicketOutcome::Shown(text); }

std::string ShownValue(const std::u16string& value) { return TicketOutcome::ShownValue(value); }

const std::u16string kPageResolution = u"{" + std::u16string(PrintSchemaNamespaces::Keywords) + u"}PageResolution";

// Whether a copy count is written as the driver reads one: decimal digits only.
bool IsDecimalDigits(const std::u16string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

using Selection = standin::UnidrvTicketProvider::Selection;

// Whether a ticket's selections hold one (its name with its value).
bool Holds(const std::vector<Selection>& kept, const Selection& asked) {
  return std::any_of(kept.begin(), kept.end(),
                     [&](const Selection& each) { return each.name == asked.name && each.value == asked.value; });
}

// The selections the driver reads back from the ticket with every prefix of the driver's that it
// binds to another namespace bound to the driver's own, converted over the stored preferences;
// none when it binds none so (or the conversion fails). A setting taken there and not in the
// ticket as it stands is one the driver reads by its namespace.
std::vector<Selection> ReboundApplied(PrinterTickets& tickets, std::vector<BYTE> devmode, IXMLDOMDocument2* input,
                                      const std::vector<Selection>& written, const std::vector<Selection>& read) {
  std::string text = PrinterTickets::Text(input).value_or("");
  bool rebound = false;
  for (size_t index = 0; index < written.size(); ++index) {
    const std::u16string& name = written[index].writtenName;
    if (read[index].name == written[index].name || name.find(u':') == std::u16string::npos) continue;
    const std::string declaration = "xmlns:" + WideToUtf8(name.substr(0, name.find(u':'))) + "=\"";
    const std::string from = declaration + WideToUtf8(TicketOutcome::NamespaceOf(written[index].name)) + "\"";
    const size_t at = text.find(from);
    if (at == std::string::npos) continue;
    text.replace(at, from.size(), declaration + WideToUtf8(TicketOutcome::NamespaceOf(read[index].name)) + "\"");
    rebound = true;
  }
  OwnedInterface<IXMLDOMDocument2> probe;
  OwnedInterface<IXMLDOMDocument2> result = PrinterTickets::NewDocument();
  if (!rebound || !PrinterTickets::LoadText(text, "", probe).empty() || !result ||
      FAILED(tickets.Provider().PrintTicketToDevmode(probe.get(), devmode)) ||
      FAILED(tickets.Provider().DevmodeToPrintTicket(devmode, result.get()))) {
    return {};
  }
  return standin::UnidrvTicketProvider::Selections(result.get());
}

std::string Dpi(const std::pair<long, long>& resolution) {
  return std::to_string(resolution.first) + " x " + std::to_string(resolution.second) + " dpi";
}

}  // namespace

std::string TicketVerb::Usage() const {
  return "usage: ocelctl ticket PRINTER [--from FILE]\n\n"
         "Without --from, writes the user's printing preferences of PRINTER (as \"ocelctl options\" keeps\n"
         "them, else the driver's defaults) as a PrintTicket on the standard output.\n"
         "With --from, reads the PrintTicket in FILE (UTF-8 XML) into those preferences and stores them;\n"
         "each setting of the ticket that the driver did not take is named on the error stream with why\n"
         "and what the driver expects (a copy count with the copies the printer makes, a scale or a\n"
         "fit not written the driver's way, a paper of no name or size the printer has, or one given\n"
         "across, a setting or option of a name the printer lacks, a setting named with another prefix\n"
         "than the driver's, one given twice, a choice the other settings rule out), and the exit\n"
         "status is then 1. Each setting is judged by the name the driver reads: a prefix the driver\n"
         "writes stands for its namespace, whatever namespace the ticket binds it to. A private\n"
         "settings parameter that is not a whole block of the driver's settings is not taken; the other\n"
         "settings of the ticket still are. The colour-management\n"
         "control of the bpe namespace and the page colour management it carries, which the driver\n"
         "takes without writing them back, are judged by what the driver made of them. A resolution\n"
         "asked by its sizes alone takes the printer's nearest, which is then named on the standard\n"
         "output. A ticket the driver refuses (one whose settings the driver's devmode cannot carry,\n"
         "say), or a file that is not UTF-8 XML, changes nothing. A paper the driver knows by its size\n"
         "but not by its name (its two sizes given upright) is taken as the paper of that size, which is named,\n"
         "as is a paper named in another namespace; a resolution given by one side takes that side for\n"
         "both, and an empty account id clears the one kept. A scale, and the automatic rotation's\n"
         "PrintingOrientationOption, are read as the driver reads an integer, and what they were taken\n"
         "as is named.\n";
}

std::vector<Verb::Action> TicketVerb::Actions() {
  return {{"", {"PRINTER"}, {{"--from", true, false}}, Calls(&TicketVerb::Convert)}};
}

int TicketVerb::Convert(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  PrinterTickets tickets(printerName);
  if (const std::string problem = tickets.Open(); !problem.empty()) return report.Failure(problem);
  std::vector<BYTE> devmode = tickets.Preferences();

  const std::vector<std::string> from = args.Values("--from");
  if (from.empty()) {
    OwnedInterface<IXMLDOMDocument2> ticket = PrinterTickets::NewDocument();
    if (!ticket || FAILED(tickets.Provider().DevmodeToPrintTicket(devmode, ticket.get()))) {
      return report.Failure(ToolTexts::Text(ToolText::NotWritten));
    }
    const std::optional<std::string> text = PrinterTickets::Text(ticket.get());
    if (!text) return report.Failure(ToolTexts::Text(ToolText::TicketNotWrittenOut));
    out << *text;
    return kExitOk;
  }

  OwnedInterface<IXMLDOMDocument2> input;
  const std::string loadProblem = PrinterTickets::Load(from.front(), input);
  if (!loadProblem.empty()) return report.Failure(loadProblem);
  const std::vector<BYTE> stored = devmode;
  const HRESULT converted = tickets.Provider().PrintTicketToDevmode(input.get(), devmode);
  if (FAILED(converted)) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08X", static_cast<unsigned>(converted));
    return report.Failure(ToolTexts::Text(ToolText::TicketRefused, {code}));
  }
  // What the preferences will say, against what the ticket asked for: read back before they are
  // stored, so that a failure changes nothing.
  OwnedInterface<IXMLDOMDocument2> result = PrinterTickets::NewDocument();
  if (!result || FAILED(tickets.Provider().DevmodeToPrintTicket(devmode, result.get()))) {
    return report.Failure(ToolTexts::Text(ToolText::NotReadBack));
  }
  if (!tickets.StorePreferences(devmode)) return report.Failure(ToolTexts::Text(ToolText::PreferencesNotStored));
  const auto applied = standin::UnidrvTicketProvider::Selections(result.get());
  // The stored preferences' model, for what a ticket asks that its read-back does not show, and for
  // why a choice was not taken; opened when first needed.
  std::unique_ptr<PreferencesModel> model;
  bool modelTried = false;
  const auto storedModel = [&]() -> PreferencesModel* {
    if (!modelTried) {
      modelTried = true;
      model = std::make_unique<PreferencesModel>(printerName);
      if (!model->Open().empty()) model.reset();
    }
    return model.get();
  };
  std::unique_ptr<TicketChoiceReason> reasons;
  const auto choiceReasons = [&]() -> TicketChoiceReason* {
    if (!reasons && storedModel() != nullptr) reasons = std::make_unique<TicketChoiceReason>(*model);
    return reasons.get();
  };
  const TicketOutcome outcome(input.get(), result.get(), [&tickets, &result](IXMLDOMDocument2* capabilities) {
    return SUCCEEDED(tickets.Provider().PrintCapabilities(result.get(), capabilities));
  });
  // The ticket's settings as it binds their names, and under the names the driver reads them by.
  const std::vector<Selection> written = standin::UnidrvTicketProvider::Selections(input.get());
  std::vector<Selection> selections;
  for (const Selection& each : written) selections.push_back(outcome.AsTheDriverReads(each));
  const std::vector<Selection> rebound = ReboundApplied(tickets, stored, input.get(), written, selections);
  const bool asksBpeControl = AsksBpeControl(selections);
  bool allApplied = true;
  for (const auto& asked : selections) {
    const Selection& asWritten = written[static_cast<size_t>(&asked - selections.data())];
    if (IsPrivateBlock(asked)) {
      // The driver keeps its own block for one that is not whole, and applies the rest.
      const std::unique_ptr<_TPrivateDm> block = WholeBlock(asked.value);
      if (block && !CarriesRefusedPin(*block)) continue;
      allApplied = false;
      report.Err() << report.Command() << ": " << ToolTexts::Text(ToolText::NotApplied, {Shown(asked.writtenName)});
      if (block) {
        report.Err() << " (" << ToolTexts::Text(ToolText::TicketPinRefused, {JobSettingsArguments::PinRule()}) << ")\n";
      } else {
        report.Err() << " (" << ToolTexts::Text(ToolText::NotAWholeBlock) << ")\n";
      }
      continue;
    }
    // The driver reads some settings by their prefix as written and others by their namespace.
    const bool taken = Holds(applied, asked) || Holds(applied, asWritten);
    if (taken || (asksBpeControl && storedModel() != nullptr && BpeSelectionApplied(asked, *model))) continue;
    if (const std::optional<std::string> takenAs = outcome.TakenAs(asked)) {
      if (!takenAs->empty()) {
        report.Err() << report.Command() << ": " << Shown(asked.writtenName) << " = " << ShownValue(asked.value) << " "
                     << *takenAs << "\n";
      }
      continue;
    }
    // A resolution asked by its sizes alone takes the printer's nearest, which the command names.
    if (asked.name == kPageResolution) {
      const auto wanted = TicketOutcome::Resolution(input.get());
      const auto chosen = TicketOutcome::Resolution(result.get());
      if (wanted && chosen) {
        if (*wanted != *chosen) {
          out << ToolTexts::Text(ToolText::NearestResolution, {Shown(asked.writtenName), Dpi(*wanted), Dpi(*chosen)})
              << "\n";
        }
        continue;
      }
    }
    allApplied = false;
    report.Err() << report.Command() << ": "
                 << ToolTexts::Text(ToolText::NotApplied, {Shown(asked.writtenName) + " = " + ShownValue(asked.value)});
    // Why, in the first words that apply; a setting the printer lacks, or else what it reads back
    // as, when nothing more particular is known.
    std::vector<std::string> why;
    // The first of a setting the ticket gives twice is the one the driver took.
    const auto first = std::find_if(selections.begin(), selections.end(),
                                    [&asked](const auto& earlier) { return earlier.name == asked.name; });
    if (asked.name != asWritten.name && Holds(rebound, asked)) {
      // Taken with the driver's own namespaces: the driver reads it by its namespace.
      const std::u16string prefix = asWritten.writtenName.substr(0, asWritten.writtenName.find(u':'));
      why.push_back(ToolTexts::Text(ToolText::ReadInItsNamespace,
                                    {Shown(prefix), Shown(TicketOutcome::NamespaceOf(asWritten.name)),
                                     Shown(asked.writtenName), Shown(TicketOutcome::NamespaceOf(asked.name))}));
    } else if (const std::optional<std::u16string> driversName = outcome.DriversName(asked)) {
      why.push_back(ToolTexts::Text(ToolText::NamedWithOtherPrefix, {Shown(*driversName), Shown(asked.writtenName)}));
    } else if (asked.name == kPageColorManagement && !asksBpeControl) {
      why.push_back(ToolTexts::Text(ToolText::OnlyUnderBpeControl));
    } else if (asked.name == kCopies) {
      const std::string most = storedModel() != nullptr ? std::to_string(model->MaxCopies()) : "";
      why.push_back(
          ToolTexts::Text(IsDecimalDigits(asked.value) ? ToolText::CopiesRange : ToolText::CopiesInDigits, {most}));
    } else if (std::string whyNot = outcome.WhyNot(asked); !whyNot.empty()) {
      why.push_back(std::move(whyNot));
    } else if (&*first != &asked) {
      why.push_back(ToolTexts::Text(ToolText::GivenTwice, {Shown(asked.writtenName), ShownValue(first->value)}));
    } else if (std::string refused = choiceReasons() != nullptr ? reasons->Of(TicketOutcome::LocalName(asked.name),
                                                                              TicketOutcome::LocalName(asked.value))
                                                                : "";
               !refused.empty()) {
      // The words "ocelctl options" refuses the same choice with.
      why.push_back(std::move(refused));
    } else if (asked.name == kAccountId && storedModel() != nullptr) {
      // The account id's own rule, told with the stored preferences' model (the list is theirs).
      const AccountIdChoice::Refusal refusal = AccountIdChoice::Check(*model, asked.value);
      if (!refusal.words.empty()) why.push_back(refusal.words);
      if (refusal.typedIdRule) {
        why.push_back(ToolTexts::Text(ToolText::TypedAccountRule, {AccountIdChoice::TypedIdRule()}));
      }
    }
    if (why.empty()) why.push_back(outcome.NotOffered(asked));
    if (why.back().empty()) why.back() = outcome.ReadBack(asked);
    for (const std::string& words : why) {
      if (!words.empty()) report.Err() << " (" << words << ")";
    }
    report.Err() << "\n";
  }
  // The automatic rotation's private property is no feature of the ticket's: it is judged apart,
  // by the option the driver selects for the value as it reads it.
  if (const std::optional<std::u16string> orientation = outcome.PrintingOrientationNotTaken()) {
    const LONG value = PrintSchemaCalls::DecimalValue(*orientation);
    const std::string readBack = outcome.PrintingOrientationReadBack().value_or("");
    const std::string asked = "PrintingOrientationOption = " + Shown(*orientation);
    if (storedModel() != nullptr && model->Current(layout::FeaturePrintingOrientation) ==
                                        CZoruPrintingOrientationFeature::OptionOfProperty(value)) {
      report.Err() << report.Command() << ": " << asked << " " << ToolTexts::Text(ToolText::TakenAs, {readBack})
                   << "\n";
    } else {
      allApplied = false;
      report.Err() << report.Command() << ": " << ToolTexts::Text(ToolText::NotApplied, {asked});
      const std::string why = choiceReasons() != nullptr ? reasons->OfPrintingOrientation(value) : "";
      std::vector<std::string> said;
      if (!why.empty()) said.push_back(why);
      if (!readBack.empty()) said.push_back(ToolTexts::Text(ToolText::ReadsBackAs, {readBack}));
      for (size_t index = 0; index < said.size(); ++index) report.Err() << (index == 0 ? " (" : "; ") << said[index];
      report.Err() << (said.empty() ? "" : ")") << "\n";
    }
  }
  out << ToolTexts::Text(ToolText::PreferencesStored, {printerName}) << "\n";
  return allApplied ? kExitOk : kExitFailure;
}
