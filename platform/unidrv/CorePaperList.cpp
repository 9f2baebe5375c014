/*
 * Turns the "PaperSize" and "Resolution" features of a parsed description into papers in
 * micrometres and resolutions, then answers lookups on them. From walks the options in order,
 * drops those it cannot size or read, and notes where the default option lands. The lookups return
 * pointers into the list's own vectors, so they are valid no longer than the list.
 */
#include "CorePaperList.h"

namespace unidrv {

namespace {

constexpr LONGLONG kMicrometresPerInch = 25400;

// The standard papers a description may name by keyword, with their paper sizes and published
// dimensions.
constexpr struct {
  const char* keyword;
  WORD paperSize;
  LONG width;
  LONG length;
} kStandardPapers[] = {
    {"LETTER", 1, 215900, 279400},  {"TABLOID", 3, 279400, 431800}, {"LEGAL", 5, 215900, 355600},
    {"A3", 8, 297000, 420000},      {"A4", 9, 210000, 297000},      {"B4", 12, 257000, 364000},
    {"CSHEET", 24, 431800, 558800}, {"DSHEET", 25, 558800, 863600}, {"ESHEET", 26, 863600, 1117600},
    {"ISO_B4", 42, 250000, 353000}, {"A2", 66, 420000, 594000},
};

std::u16string Widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

const std::string* EntryOf(const CoreFeature& feature, size_t option, const char* name) {
  if (option >= feature.optionEntries.size()) return nullptr;
  const auto found = feature.optionEntries[option].find(name);
  return found != feature.optionEntries[option].end() ? &found->second : nullptr;
}

// Master units to micrometres, to the nearest; 0 when the result does not fit.
LONG Micrometres(long units, long perInch) {
  // The product needs 64 bits, since above 84546 units it passes the 32-bit range. Adding half of
  // perInch before dividing rounds to the nearest: 101 units at 600 per inch give (2565400 + 300)
  // / 600 = 4276.
  const LONGLONG micrometres = (static_cast<LONGLONG>(units) * kMicrometresPerInch + perInch / 2) / perInch;
  return micrometres > 0 && micrometres <= 0x7FFFFFFF ? static_cast<LONG>(micrometres) : 0;
}

bool ReadPaper(const GpdDescription& description, const CoreFeature& feature, size_t option, CorePaper& paper) {
  paper.keyword = feature.options[option];
  const std::string* name = EntryOf(feature, option, "Name");
  paper.name = Widened(name != nullptr ? *name : paper.keyword);
  // A standard keyword takes its size from the table, so "PageDimensions" on such an option is not
  // looked at.
  for (const auto& standard : kStandardPapers) {
    if (paper.keyword != standard.keyword) continue;
    paper.standardId = standard.paperSize;
    paper.size = SIZEL{standard.width, standard.length};
    return true;
  }
  const std::string* dimensions = EntryOf(feature, option, "PageDimensions");
  long width = 0;
  long length = 0;
  if (dimensions == nullptr || !GpdDescription::ReadPair(*dimensions, width, length)) return false;
  paper.size = SIZEL{Micrometres(width, description.MasterUnitsX()), Micrometres(length, description.MasterUnitsY())};
  return paper.size.cx > 0 && paper.size.cy > 0;
}

}  // namespace

CorePaperList CorePaperList::From(const GpdDescription& description) {
  CorePaperList list;
  if (const CoreFeature* papers = description.Find("PaperSize")) {
    for (size_t option = 0; option < papers->options.size(); ++option) {
      CorePaper paper;
      if (!ReadPaper(description, *papers, option, paper)) continue;
      // Taken before the push, the size is the index this paper will get once skipped options are
      // discounted: a default at option 2 with one option dropped before it lands at index 1. If
      // the default itself is dropped, the index stays 0 and the first kept paper serves instead.
      if (option == papers->defaultOption) list.m_defaultPaper = list.m_papers.size();
      list.m_papers.push_back(std::move(paper));
    }
  }
  if (const CoreFeature* resolutions = description.Find("Resolution")) {
    for (size_t option = 0; option < resolutions->options.size(); ++option) {
      const std::string* dpi = EntryOf(*resolutions, option, "DPI");
      long x = 0;
      long y = 0;
      if (dpi == nullptr || !GpdDescription::ReadPair(*dpi, x, y)) continue;
      if (option == resolutions->defaultOption) list.m_defaultResolution = list.m_resolutions.size();
      list.m_resolutions.push_back(CoreResolution{static_cast<LONG>(x), static_cast<LONG>(y)});
    }
  }
  return list;
}

const CorePaper* CorePaperList::DefaultPaper() const {
  // The index is 0 or was set just ahead of a push, so this bound fails only for an empty list.
  return m_defaultPaper < m_papers.size() ? &m_papers[m_defaultPaper] : nullptr;
}

const CoreResolution* CorePaperList::DefaultResolution() const {
  return m_defaultResolution < m_resolutions.size() ? &m_resolutions[m_defaultResolution] : nullptr;
}

const CorePaper* CorePaperList::Standard(DWORD paperSize) const {
  for (const CorePaper& paper : m_papers) {
    // The printer's own papers carry id 0, so a request for paper size 0 must not match one of
    // them.
    if (paper.standardId != 0 && paper.standardId == paperSize) return &paper;
  }
  return nullptr;
}

const CorePaper* CorePaperList::OwnPaper(const std::string& formKeyword) const {
  for (const CorePaper& paper : m_papers) {
    if (paper.standardId == 0 && paper.keyword == formKeyword) return &paper;
  }
  return nullptr;
}

}  // namespace unidrv
