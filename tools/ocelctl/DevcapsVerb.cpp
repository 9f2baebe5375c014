#include "tools/ocelctl/DevcapsVerb.h"

#include <wingdi.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"

namespace {

constexpr int kCapabilityError = -1;
constexpr size_t kPaperNameChars = 64;
constexpr size_t kBinNameChars = 24;
constexpr double kTenthsPerInch = 254.0;

// The answers of one printer's driver, each asked for its count first, then into a buffer of
// that many entries.
class Capabilities {
 public:
  explicit Capabilities(const std::string& printer) : m_printer(Utf8ToWide(printer)) {}

  // The count (or the value, for the capabilities that answer one); nullopt when the driver fails.
  std::optional<int> Value(WORD capability) const {
    const int answer = DeviceCapabilitiesW(m_printer.c_str(), nullptr, capability, nullptr, nullptr);
    if (answer == kCapabilityError) return std::nullopt;
    return answer;
  }
  // Entries of ElementBytes bytes; nullopt when the driver fails.
  template <typename Element>
  std::optional<std::vector<Element>> Entries(WORD capability, size_t perEntry = 1) const {
    const std::optional<int> count = Value(capability);
    if (!count) return std::nullopt;
    std::vector<Element> entries(static_cast<size_t>(std::max(*count, 0)) * perEntry + perEntry);
    const int filled =
        DeviceCapabilitiesW(m_printer.c_str(), nullptr, capability, reinterpret_cast<LPWSTR>(entries.data()), nullptr);
    if (filled == kCapabilityError) return std::nullopt;
    entries.resize(static_cast<size_t>(std::clamp(filled, 0, *count)) * perEntry);
    return entries;
  }
  // The names of 64- or 24-character slots.
  std::optional<std::vector<std::string>> Names(WORD capability, size_t chars) const {
    const auto slots = Entries<WCHAR>(capability, chars);
    if (!slots) return std::nullopt;
    std::vector<std::string> names;
    for (size_t at = 0; at + chars <= slots->size(); at += chars) {
      const WCHAR* slot = slots->data() + at;
      names.push_back(WideToUtf8(std::u16string(slot, std::find(slot, slot + chars, u'\0'))));
    }
    return names;
  }

 private:
  std::u16string m_printer;
};

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Rows of columns, each column as wide as its widest cell, separated by two spaces.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], row[column].size());
  }
  std::ostringstream text;
  for (const auto& row : rows) {
    std::string line;
    for (size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
    }
    text << line << '\n';
  }
  return text.str();
}

std::string Millimetres(LONG tenths) { return Fixed(tenths / 10.0, 1); }
std::string Inches(LONG tenths) { return Fixed(tenths / kTenthsPerInch, 2); }

using Section = std::function<std::optional<std::string>(const Capabilities&)>;

std::optional<std::string> Papers(const Capabilities& caps) {
  const auto ids = caps.Entries<WORD>(DC_PAPERS);
  const auto names = caps.Names(DC_PAPERNAMES, kPaperNameChars);
  const auto sizes = caps.Entries<LONG>(DC_PAPERSIZE, 2);
  if (!ids || !names || !sizes) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{"id", "name", "width mm", "length mm", "width in", "length in"}};
  for (size_t index = 0; index < ids->size(); ++index) {
    const bool sized = 2 * index + 1 < sizes->size();
    const LONG width = sized ? (*sizes)[2 * index] : 0;
    const LONG length = sized ? (*sizes)[2 * index + 1] : 0;
    rows.push_back({std::to_string((*ids)[index]), index < names->size() ? (*names)[index] : "",
                    sized ? Millimetres(width) : "-", sized ? Millimetres(length) : "-", sized ? Inches(width) : "-",
                    sized ? Inches(length) : "-"});
  }
  return Table(rows);
}

// The largest side a packed extent answer carries, tenths of a millimetre.
constexpr LONG kMostExtentTenths = 0x7FFF;

std::optional<std::string> Extents(const Capabilities& caps) {
  std::vector<std::vector<std::string>> rows = {{"extent", "width mm", "length mm", "width in", "length in"}};
  for (const auto& [capability, label] : {std::pair{WORD{DC_MINEXTENT}, "smallest"}, {WORD{DC_MAXEXTENT}, "largest"}}) {
    const std::optional<int> packed = caps.Value(capability);
    if (!packed) return std::nullopt;
    // Width in the low word, length in the high word, tenths of a millimetre.
    const LONG width = static_cast<LONG>(static_cast<DWORD>(*packed) & 0xFFFF);
    const LONG length = static_cast<LONG>((static_cast<DWORD>(*packed) >> 16) & 0xFFFF);
    rows.push_back({label, Millimetres(width), Millimetres(length), Inches(width), Inches(length)});
  }
  std::string table = Table(rows);
  // A side of 0x7FFF tenths is the most the answer carries, and the longest paper a job's settings
  // hold: a roll's longer custom paper is refused, by "forms add" and by "print" alike.
  static_assert(kMostExtentTenths == static_cast<LONG>(OptionsVerb::LongestPaperTenths));
  const std::optional<int> largest = caps.Value(DC_MAXEXTENT);
  if (largest && ((static_cast<DWORD>(*largest) & 0xFFFF) == kMostExtentTenths ||
                  (static_cast<DWORD>(*largest) >> 16) == kMostExtentTenths)) {
    table += "(" + Millimetres(kMostExtentTenths) +
             " mm is the longest paper a job prints: ocelctl forms add and print refuse a longer one)\n";
  }
  return table;
}

std::optional<std::string> Bins(const Capabilities& caps) {
  const auto numbers = caps.Entries<WORD>(DC_BINS);
  const auto names = caps.Names(DC_BINNAMES, kBinNameChars);
  if (!numbers || !names) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{"bin", "name"}};
  for (size_t index = 0; index < numbers->size(); ++index) {
    rows.push_back({std::to_string((*numbers)[index]), index < names->size() ? (*names)[index] : ""});
  }
  return Table(rows);
}

std::optional<std::string> MediaTypes(const Capabilities& caps) {
  const auto ids = caps.Entries<DWORD>(DC_MEDIATYPES);
  const auto names = caps.Names(DC_MEDIATYPENAMES, kPaperNameChars);
  if (!ids || !names) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{"media type", "name"}};
  for (size_t index = 0; index < ids->size(); ++index) {
    rows.push_back({std::to_string((*ids)[index]), index < names->size() ? (*names)[index] : ""});
  }
  return Table(rows);
}

std::optional<std::string> Resolutions(const Capabilities& caps) {
  const auto pairs = caps.Entries<LONG>(DC_ENUMRESOLUTIONS, 2);
  if (!pairs) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{"resolution", "across dpi", "along dpi"}};
  for (size_t at = 0; at + 1 < pairs->size(); at += 2) {
    rows.push_back({"", std::to_string((*pairs)[at]), std::to_string((*pairs)[at + 1])});
  }
  return Table(rows);
}

std::optional<std::string> Copies(const Capabilities& caps) {
  const std::optional<int> most = caps.Value(DC_COPIES);
  if (!most) return std::nullopt;
  return Table({{"copies", "at most"}, {"", std::to_string(*most)}});
}

std::optional<std::string> Collate(const Capabilities& caps) {
  const std::optional<int> collates = caps.Value(DC_COLLATE);
  if (!collates) return std::nullopt;
  return Table({{"collate", *collates == 1 ? "yes" : "no"}});
}

std::optional<std::string> MediaReady(const Capabilities& caps) {
  const auto names = caps.Names(DC_MEDIAREADY, kPaperNameChars);
  if (!names) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{"media ready"}};
  for (const std::string& name : *names) rows.push_back({name});
  return Table(rows);
}

std::optional<std::string> Orientation(const Capabilities& caps) {
  const std::optional<int> degrees = caps.Value(DC_ORIENTATION);
  if (!degrees) return std::nullopt;
  return Table(
      {{"landscape", *degrees == 0 ? "not offered" : "portrait turned " + std::to_string(*degrees) + " degrees"}});
}

struct Entry {
  const char* name;
  const char* capability;  // the index named in an error
  Section show;
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"papers", "DC_PAPERS", Papers},
      {"extents", "DC_MINEXTENT", Extents},
      {"bins", "DC_BINS", Bins},
      {"copies", "DC_COPIES", Copies},
      {"collate", "DC_COLLATE", Collate},
      {"mediaready", "DC_MEDIAREADY", MediaReady},
      {"orientation", "DC_ORIENTATION", Orientation},
      {"mediatypes", "DC_MEDIATYPES", MediaTypes},
      {"resolutions", "DC_ENUMRESOLUTIONS", Resolutions},
  };
  return entries;
}

}  // namespace

const std::vector<std::string>& DevcapsVerb::CapabilityNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Entry& entry : Entries()) list.push_back(entry.name);
    return list;
  }();
  return names;
}

std::string DevcapsVerb::Usage() const {
  return "usage: ocelctl devcaps PRINTER [CAPABILITY]\n\n"
         "Shows what an application learns of PRINTER through DeviceCapabilitiesW, one table for each\n"
         "capability, or only for CAPABILITY:\n"
         "  papers       the papers: id, name, width and length in mm and in inches\n"
         "  extents      the smallest and the largest paper\n"
         "  bins         the paper sources: bin number and name\n"
         "  copies       the most copies\n"
         "  collate      whether the printer collates\n"
         "  mediaready   the papers ready in the printer\n"
         "  orientation  how landscape pages are turned\n"
         "  mediatypes   the media types: number and name\n"
         "  resolutions  the printing resolutions in dots per inch\n";
}

std::vector<Verb::Action> DevcapsVerb::Actions() {
  return {{"", {"PRINTER", "[CAPABILITY]"}, {}, Calls(&DevcapsVerb::Show)}};
}

int DevcapsVerb::Show(const Arguments& args, const CommandReport& report, std::ostream& out) {
  std::vector<const Entry*> shown;
  for (const Entry& entry : Entries()) {
    if (args.OperandCount() < 2 || args.Operand(1) == entry.name) shown.push_back(&entry);
  }
  if (shown.empty()) {
    std::string names;
    for (const std::string& name : CapabilityNames()) names += (names.empty() ? "" : ", ") + name;
    return report.UsageError("unknown capability \"" + args.Operand(1) + "\" (one of " + names + ")");
  }
  const std::string& printerName = args.Operand(0);
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  const Capabilities caps(printerName);
  std::string text;
  for (const Entry* entry : shown) {
    const std::optional<std::string> table = entry->show(caps);
    if (!table) return report.Failure(std::string("the driver does not answer ") + entry->capability);
    text += (text.empty() ? "" : "\n") + *table;
  }
  out << text;
  return kExitOk;
}
