/*
 * Asks a printer's driver for its capabilities through DeviceCapabilitiesW and writes the answers
 * as plain text tables. Show picks rows of the list in Entries(), by name or all of them, and
 * hands one Capabilities object to the function of each row. That function fetches its numbers and
 * names, puts them side by side and has Table align them; an absent result means the driver failed
 * to answer. Show gathers the tables in one string and writes it only at the end, so a failure
 * halfway leaves the output stream empty.
 */
#include "tools/ocelctl/DevcapsVerb.h"

#include <wingdi.h>
#include <winspool.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "common/identity/RegionalNumbers.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// Zero is a proper answer (an empty list, no collating, no landscape), so only this value counts
// as failure.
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
    // Without an output buffer the call fills nothing and returns the count or the value itself.
    const int answer = DeviceCapabilitiesW(m_printer.c_str(), nullptr, capability, nullptr, nullptr);
    if (answer == kCapabilityError) return std::nullopt;
    return answer;
  }
  // Entries of ElementBytes bytes; nullopt when the driver fails.
  template <typename Element>
  std::optional<std::vector<Element>> Entries(WORD capability, size_t perEntry = 1) const {
    const std::optional<int> count = Value(capability);
    if (!count) return std::nullopt;
    // One spare entry keeps the buffer from being empty: with a count of 0, data() could be null,
    // and the second call would then be another question for the count. A count of 3 with 2
    // elements to an entry gives 3 * 2 + 2 = 8 elements.
    std::vector<Element> entries(static_cast<size_t>(std::max(*count, 0)) * perEntry + perEntry);
    // The output parameter is typed as text for every capability, hence the cast. Element and
    // perEntry must together match the size of one entry the driver writes, as nothing here checks
    // it.
    const int filled =
        DeviceCapabilitiesW(m_printer.c_str(), nullptr, capability, reinterpret_cast<LPWSTR>(entries.data()), nullptr);
    if (filled == kCapabilityError) return std::nullopt;
    // The second answer may be lower than the count: the unfilled tail and the spare entry are cut
    // off. With a count of 3, 2 filled and 64 characters to a name, 128 characters stay. A higher
    // answer does not lengthen the result.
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
      // A name that fills its whole slot has no terminating zero, so the search ends at the slot's
      // end instead of running into the next name.
      names.push_back(WideToUtf8(std::u16string(slot, std::find(slot, slot + chars, u'\0'))));
    }
    return names;
  }

 private:
  std::u16string m_printer;
};

// Rows of columns, each column as wide as its widest cell, separated by two spaces.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
  // The first pass finds the widths, the second pads. Both measure with ShownWidth, so a cell is
  // never wider than its column and the unsigned subtraction below cannot wrap. With "8241" in the
  // column, the heading "id" is followed by 4 - 2 + 2 = 4 spaces.
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length: the list of widths grows to the longest row and never shrinks.
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], ShownWidth(row[column]));
  }
  std::ostringstream text;
  for (const auto& row : rows) {
    std::string line;
    for (size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      // The last cell of a row gets no padding, so lines do not end in filler spaces.
      if (column + 1 < row.size()) line += std::string(widths[column] - ShownWidth(row[column]) + 2, ' ');
    }
    text << line << '\n';
  }
  return text.str();
}

std::string Millimetres(LONG tenths) { return RegionalNumbers::Decimal(tenths / 10.0, 1); }
std::string Inches(LONG tenths) { return RegionalNumbers::Decimal(tenths / kTenthsPerInch, 2); }

// The sizes in both units, the region's first: millimetres, then inches, in a metric region.
std::vector<std::string> SizeHeadings() {
  const std::string millimetres = "mm";
  const std::string inches = ToolTexts::Text(ToolText::Inches);
  const auto pair = [](const std::string& unit) {
    return std::vector<std::string>{ToolTexts::Text(ToolText::CapsWidth, {unit}),
                                    ToolTexts::Text(ToolText::CapsLength, {unit})};
  };
  // The order chosen here must stay the one SizeCells gives its numbers, or they stand under the
  // wrong unit.
  std::vector<std::string> headings = pair(RegionalNumbers::Metric() ? millimetres : inches);
  const std::vector<std::string> second = pair(RegionalNumbers::Metric() ? inches : millimetres);
  headings.insert(headings.end(), second.begin(), second.end());
  return headings;
}

std::vector<std::string> SizeCells(LONG width, LONG length) {
  std::vector<std::string> cells{Millimetres(width), Millimetres(length), Inches(width), Inches(length)};
  // Moves the two inch cells to the front: 914.4, 1219.2, 36.00, 48.00 becomes 36.00, 48.00,
  // 914.4, 1219.2.
  if (!RegionalNumbers::Metric()) std::rotate(cells.begin(), cells.begin() + 2, cells.end());
  return cells;
}

// A row of leading cells and then the cells after them.
std::vector<std::string> Row(std::vector<std::string> cells, const std::vector<std::string>& more) {
  cells.insert(cells.end(), more.begin(), more.end());
  return cells;
}

using Section = std::function<std::optional<std::string>(const Capabilities&)>;

// Three separate answers are joined by position, and the ids decide the number of rows. A paper
// beyond the end of the names gets an empty name, one beyond the end of the sizes gets four
// dashes.
std::optional<std::string> Papers(const Capabilities& caps) {
  const auto ids = caps.Entries<WORD>(DC_PAPERS);
  const auto names = caps.Names(DC_PAPERNAMES, kPaperNameChars);
  // Each size is a POINT, read as two LONGs: width, then length, in tenths of a millimetre.
  const auto sizes = caps.Entries<LONG>(DC_PAPERSIZE, 2);
  if (!ids || !names || !sizes) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {
      Row({ToolTexts::Text(ToolText::CapsId), ToolTexts::Text(ToolText::CapsName)}, SizeHeadings())};
  for (size_t index = 0; index < ids->size(); ++index) {
    const bool sized = 2 * index + 1 < sizes->size();
    rows.push_back(
        Row({std::to_string((*ids)[index]), index < names->size() ? (*names)[index] : ""},
            sized ? SizeCells((*sizes)[2 * index], (*sizes)[2 * index + 1]) : std::vector<std::string>(4, "-")));
  }
  return Table(rows);
}

// The largest side a packed extent answer carries, tenths of a millimetre.
constexpr LONG kMostExtentTenths = 0x7FFF;

std::optional<std::string> Extents(const Capabilities& caps) {
  std::vector<std::vector<std::string>> rows = {Row({ToolTexts::Text(ToolText::CapsExtent)}, SizeHeadings())};
  for (const auto& [capability, label] :
       {std::pair{WORD{DC_MINEXTENT}, ToolText::CapsSmallest}, {WORD{DC_MAXEXTENT}, ToolText::CapsLargest}}) {
    const std::optional<int> packed = caps.Value(capability);
    if (!packed) return std::nullopt;
    // Width in the low word, length in the high word, tenths of a millimetre.
    const LONG width = static_cast<LONG>(static_cast<DWORD>(*packed) & 0xFFFF);
    // For a largest paper of 1117.6 by 3276.7 mm the answer is 0x7FFF2BA8: the low word 0x2BA8 is
    // 11176, the high word 0x7FFF is 32767.
    const LONG length = static_cast<LONG>((static_cast<DWORD>(*packed) >> 16) & 0xFFFF);
    rows.push_back(Row({ToolTexts::Text(label)}, SizeCells(width, length)));
  }
  std::string table = Table(rows);
  // A side of 0x7FFF tenths is the most the answer carries, and the longest paper a job's settings
  // hold: a roll's longer custom paper is refused, by "forms add" and by "print" alike.
  static_assert(kMostExtentTenths == static_cast<LONG>(OptionsVerb::LongestPaperTenths));
  // Asked again because the loop keeps only formatted cells. Should this call fail, the note is
  // left out and the table still stands.
  const std::optional<int> largest = caps.Value(DC_MAXEXTENT);
  // The high word needs no mask here, as shifting an unsigned value fills with zeros.
  if (largest && ((static_cast<DWORD>(*largest) & 0xFFFF) == kMostExtentTenths ||
                  (static_cast<DWORD>(*largest) >> 16) == kMostExtentTenths)) {
    // Added after the table is laid out, so the long sentence does not widen a column.
    table += ToolTexts::Text(ToolText::CapsLongestPaper, {Millimetres(kMostExtentTenths)}) + "\n";
  }
  return table;
}

std::optional<std::string> Bins(const Capabilities& caps) {
  const auto numbers = caps.Entries<WORD>(DC_BINS);
  // Bin names come in shorter slots than paper and media names; the wrong length would cut the
  // text at the wrong places.
  const auto names = caps.Names(DC_BINNAMES, kBinNameChars);
  if (!numbers || !names) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {
      {ToolTexts::Text(ToolText::CapsBin), ToolTexts::Text(ToolText::CapsName)}};
  for (size_t index = 0; index < numbers->size(); ++index) {
    rows.push_back({std::to_string((*numbers)[index]), index < names->size() ? (*names)[index] : ""});
  }
  return Table(rows);
}

std::optional<std::string> MediaTypes(const Capabilities& caps) {
  // Media types are DWORDs, unlike the WORDs of papers and bins.
  const auto ids = caps.Entries<DWORD>(DC_MEDIATYPES);
  const auto names = caps.Names(DC_MEDIATYPENAMES, kPaperNameChars);
  if (!ids || !names) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {
      {ToolTexts::Text(ToolText::CapsMediaType), ToolTexts::Text(ToolText::CapsName)}};
  for (size_t index = 0; index < ids->size(); ++index) {
    rows.push_back({std::to_string((*ids)[index]), index < names->size() ? (*names)[index] : ""});
  }
  return Table(rows);
}

std::optional<std::string> Resolutions(const Capabilities& caps) {
  // Two LONGs for each resolution: across, then along.
  const auto pairs = caps.Entries<LONG>(DC_ENUMRESOLUTIONS, 2);
  if (!pairs) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{ToolTexts::Text(ToolText::CapsResolution),
                                                 ToolTexts::Text(ToolText::CapsAcross),
                                                 ToolTexts::Text(ToolText::CapsAlong)}};
  for (size_t at = 0; at + 1 < pairs->size(); at += 2) {
    // The empty first cell keeps the numbers clear of the column that holds only the table's
    // title.
    rows.push_back({"", std::to_string((*pairs)[at]), std::to_string((*pairs)[at + 1])});
  }
  return Table(rows);
}

std::optional<std::string> Copies(const Capabilities& caps) {
  // The returned value is itself the answer, so no buffer is fetched.
  const std::optional<int> most = caps.Value(DC_COPIES);
  if (!most) return std::nullopt;
  return Table(
      {{ToolTexts::Text(ToolText::CapsCopies), ToolTexts::Text(ToolText::CapsAtMost)}, {"", std::to_string(*most)}});
}

std::optional<std::string> Collate(const Capabilities& caps) {
  const std::optional<int> collates = caps.Value(DC_COLLATE);
  if (!collates) return std::nullopt;
  return Table(
      {{ToolTexts::Text(ToolText::CapsCollate), ToolTexts::Text(*collates == 1 ? ToolText::Yes : ToolText::No)}});
}

std::optional<std::string> MediaReady(const Capabilities& caps) {
  const auto names = caps.Names(DC_MEDIAREADY, kPaperNameChars);
  if (!names) return std::nullopt;
  std::vector<std::vector<std::string>> rows = {{ToolTexts::Text(ToolText::CapsMediaReady)}};
  // With no names the table is its heading alone, which is not a failure.
  for (const std::string& name : *names) rows.push_back({name});
  return Table(rows);
}

std::optional<std::string> Orientation(const Capabilities& caps) {
  const std::optional<int> degrees = caps.Value(DC_ORIENTATION);
  if (!degrees) return std::nullopt;
  // The answer is the angle between portrait and landscape, 270 for instance; 0 means there is no
  // landscape.
  return Table({{ToolTexts::Text(ToolText::CapsLandscape),
                 *degrees == 0 ? ToolTexts::Text(ToolText::CapsNotOffered)
                               : ToolTexts::Text(ToolText::CapsPortraitTurned, {std::to_string(*degrees)})}});
}

// One section of the output. A section may ask for several capabilities, but an error names only
// the one given here, whichever of them failed.
struct Entry {
  const char* name;
  const char* capability;  // the index named in an error
  Section show;
};

// The order here is the order of the tables and of CapabilityNames(). The list is built once and
// stays put, so Show may keep pointers into it.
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
  // Taken from Entries(), so the names offered in an error are those Show accepts. The text in
  // Usage() is written by hand and needs its own line for a new entry.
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
  // PRINTER is required, so Show reads the first operand without counting; the bracketed one may
  // be absent.
  return {{"", {"PRINTER", "[CAPABILITY]"}, {}, Calls(&DevcapsVerb::Show)}};
}

int DevcapsVerb::Show(const Arguments& args, const CommandReport& report, std::ostream& out) {
  std::vector<const Entry*> shown;
  for (const Entry& entry : Entries()) {
    // The count is tested first, so the second operand is read only when there is one.
    if (args.OperandCount() < 2 || args.Operand(1) == entry.name) shown.push_back(&entry);
  }
  // Without a second operand every entry is shown, so an empty choice means a name was given and
  // can be quoted. This comes before the look at the printer: an unknown capability is a usage
  // error even when the printer does not exist.
  if (shown.empty()) {
    return report.UsageError(
        ToolTexts::Text(ToolText::UnknownCapability, {args.Operand(1), ToolTexts::OneOf(CapabilityNames())}));
  }
  const std::string& printerName = args.Operand(0);
  // Checked before the driver is asked, so a missing printer is reported as such and not as a
  // driver that does not answer.
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  const Capabilities caps(printerName);
  std::string text;
  for (const Entry* entry : shown) {
    const std::optional<std::string> table = entry->show(caps);
    if (!table) return report.Failure(ToolTexts::Text(ToolText::DriverDoesNotAnswer, {entry->capability}));
    // Each table ends its own last line, so the added line break leaves one blank line between two
    // tables and none before the first.
    text += (text.empty() ? "" : "\n") + *table;
  }
  out << text;
  return kExitOk;
}
