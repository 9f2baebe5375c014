#include "tools/ocelctl/VerbTable.h"

#include <algorithm>

VerbTable::VerbTable() = default;

void VerbTable::Add(std::unique_ptr<Verb> verb) { m_verbs.push_back(std::move(verb)); }

Verb* VerbTable::Find(const std::string& name) const {
  auto it = std::find_if(m_verbs.begin(), m_verbs.end(), [&](const auto& v) { return v->Name() == name; });
  return it == m_verbs.end() ? nullptr : it->get();
}

void VerbTable::PrintHelp(std::ostream& out) const {
  out << "usage: ocelctl <verb> [arguments]\n"
         "       ocelctl help <verb>\n\n"
         "The system keeps its state under $OCEL_SYSTEM_ROOT (default ~/.local/share/ocel).\n\n"
         "verbs:\n";
  size_t width = 0;
  for (const auto& v : m_verbs) width = std::max(width, v->Name().size());
  for (const auto& v : m_verbs) out << "  " << v->Name() << std::string(width - v->Name().size() + 2, ' ') << v->Summary() << "\n";
}

int VerbTable::Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintHelp(err);
    return kExitUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    PrintHelp(out);
    return kExitOk;
  }
  if (first == "help") {
    if (args.size() == 1) {
      PrintHelp(out);
      return kExitOk;
    }
    if (Verb* verb = Find(args[1])) {
      out << verb->Usage();
      return kExitOk;
    }
    err << "ocelctl: unknown verb '" << args[1] << "'\n";
    return kExitUsage;
  }
  Verb* verb = Find(first);
  if (!verb) {
    err << "ocelctl: unknown verb '" << first << "' (try ocelctl --help)\n";
    return kExitUsage;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (!rest.empty() && (rest.front() == "--help" || rest.front() == "-h")) {
    out << verb->Usage();
    return kExitOk;
  }
  return verb->Run(rest, out, err);
}
