// The papers and resolutions the core driver offers, as its printer description lists them: the
// options of the "PaperSize" feature (a standard paper by its keyword, LETTER, A4, ...; any other
// option is the printer's own paper, with its "*PageDimensions:" in master units and its form
// keyword the option's keyword) and of the "Resolution" feature (each option's "*DPI:").
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "GpdDescription.h"

namespace unidrv {

struct CorePaper {
  std::string keyword;  // the option's keyword; for the printer's own paper, its form keyword
  std::u16string name;  // the option's "*Name:", else its keyword
  WORD standardId = 0;  // the paper size of a standard paper; 0 for the printer's own
  SIZEL size{0, 0};     // portrait, micrometres
};

struct CoreResolution {
  LONG x = 0;
  LONG y = 0;
  bool operator==(const CoreResolution& other) const { return x == other.x && y == other.y; }
};

class CorePaperList {
 public:
  // Options that are neither a known standard paper nor have dimensions are left out; so are
  // resolutions without a valid "*DPI:".
  static CorePaperList From(const GpdDescription& description);

  const std::vector<CorePaper>& Papers() const { return m_papers; }
  const std::vector<CoreResolution>& Resolutions() const { return m_resolutions; }
  // The description's default paper and resolution; null when it lists none.
  const CorePaper* DefaultPaper() const;
  const CoreResolution* DefaultResolution() const;
  // The standard paper of a paper size; null when the list does not hold it.
  const CorePaper* Standard(DWORD paperSize) const;
  // The printer's own paper of a form keyword; null when the list does not hold it.
  const CorePaper* OwnPaper(const std::string& formKeyword) const;

 private:
  std::vector<CorePaper> m_papers;
  std::vector<CoreResolution> m_resolutions;
  size_t m_defaultPaper = 0;
  size_t m_defaultResolution = 0;
};

}  // namespace unidrv
