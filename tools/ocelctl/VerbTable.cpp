/*
 * Turns a command line into one verb's run and an exit code. A fixed list of verb objects, filled
 * once in display order, serves both the lookup by name and the help text. Dispatch wraps the
 * error stream so that failures can be logged, then DispatchTo answers help requests and usage
 * errors itself and hands the remaining arguments to the verb found. Help goes to the output
 * stream with exit 0, and usage errors go to the error stream.
 */
#include "tools/ocelctl/VerbTable.h"

#include <algorithm>

#include "tools/ocelctl/CapabilitiesVerb.h"
#include "tools/ocelctl/CommandErrorLog.h"
#include "tools/ocelctl/DevcapsVerb.h"
#include "tools/ocelctl/ConfigVerb.h"
#include "tools/ocelctl/DemoVerb.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/LogVerb.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PreviewVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/QuickSetVerb.h"
#include "tools/ocelctl/SheetPicturesVerb.h"
#include "tools/ocelctl/TicketVerb.h"

namespace {

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

VerbTable::VerbTable() = default;

// The order of the Add calls is the order in which Names and Help list the verbs.
VerbTable VerbTable::Ocelctl() {
  VerbTable verbs;
  verbs.Add(std::make_unique<DemoVerb>());
  verbs.Add(std::make_unique<LogVerb>());
  verbs.Add(std::make_unique<ConfigVerb>());
  verbs.Add(std::make_unique<PrinterVerb>());
  verbs.Add(std::make_unique<MediaVerb>());
  verbs.Add(std::make_unique<FormsVerb>());
  verbs.Add(std::make_unique<OptionsVerb>());
  verbs.Add(std::make_unique<QuickSetVerb>());
  verbs.Add(std::make_unique<TicketVerb>());
  verbs.Add(std::make_unique<CapabilitiesVerb>());
  verbs.Add(std::make_unique<DevcapsVerb>());
  verbs.Add(std::make_unique<PrintVerb>());
  verbs.Add(std::make_unique<PreviewVerb>());
  // One class serves two verbs, told apart by its argument; their names must differ, since Find
  // stops at the first match.
  verbs.Add(std::make_unique<SheetPicturesVerb>(SheetPicturesVerb::Sheets::Preferences));
  verbs.Add(std::make_unique<SheetPicturesVerb>(SheetPicturesVerb::Sheets::Properties));
  return verbs;
}

void VerbTable::Add(std::unique_ptr<Verb> verb) { m_verbs.push_back(std::move(verb)); }

std::vector<std::string> VerbTable::Names() const {
  std::vector<std::string> names;
  for (const auto& verb : m_verbs) names.push_back(verb->Name());
  return names;
}

// The table keeps ownership of the verb returned; an unknown name gives null, which callers must
// check.
Verb* VerbTable::Find(const std::string& name) const {
  auto it = std::find_if(m_verbs.begin(), m_verbs.end(), [&](const auto& v) { return v->Name() == name; });
  return it == m_verbs.end() ? nullptr : it->get();
}

std::string VerbTable::Help() const {
  std::string help =
      "usage: ocelctl <verb> [arguments]\n"
      "       ocelctl help <verb>\n\n"
      "The system keeps its state under $OCEL_SYSTEM_ROOT (default $XDG_DATA_HOME/ocel,\n"
      "or ~/.local/share/ocel when XDG_DATA_HOME is not set).\n\n"
      "verbs:\n";
  // The longest name sets the column: were it 12 characters, "demo" would get 12 - 4 + 2 = 10
  // spaces before its summary.
  size_t width = 0;
  for (const auto& v : m_verbs) width = std::max(width, v->Name().size());
  for (const auto& v : m_verbs)
    help += "  " + v->Name() + std::string(width - v->Name().size() + 2, ' ') + v->Summary() + "\n";
  return help;
}

// Verb::Run logs only its own failures; the wrapper here also covers those that end before a verb
// runs, such as an unknown name.
int VerbTable::Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandErrorLog errors(err);
  const int code = DispatchTo(args, out, errors.Stream());
  if (code != kExitOk) errors.LogLines();
  return code;
}

int VerbTable::DispatchTo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CommandReport tool("ocelctl", "ocelctl help", err);
  if (args.empty()) return tool.UsageError(CommandReport::MissingVerb());
  const std::string& first = args.front();
  // Help followed by more arguments falls through to the lookup below.
  if (IsHelp(first) && args.size() == 1) {
    out << Help();
    return kExitOk;
  }
  if (first == "help") {
    const CommandReport help("ocelctl help", "ocelctl help", err);
    if (args.size() > 2) return help.UsageError(CommandReport::UnexpectedArgument(args[2]));
    if (args.size() == 1) {
      out << Help();
      return kExitOk;
    }
    Verb* verb = Find(args[1]);
    if (!verb) return help.UsageError(CommandReport::UnknownVerb(args[1]));
    out << verb->Usage();
    return kExitOk;
  }
  Verb* verb = Find(first);
  // A help flag that gets here has at least one argument after it, because alone it was answered
  // above, so args[1] exists.
  if (!verb)
    return tool.UsageError(IsHelp(first) ? CommandReport::UnexpectedArgument(args[1])
                                         : CommandReport::UnknownVerb(first));
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Checked before Run, so "printer add P --help" prints the usage and adds nothing.
  if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
    out << verb->Usage();
    return kExitOk;
  }
  return verb->Run(rest, out, err);
}
