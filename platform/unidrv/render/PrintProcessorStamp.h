// The stamp the printer's print processor lays on the pages it plays, as the driver's job-data
// record (escape 3880) describes it: whether it is on, its text (the text typed, else one of the
// processor's own words by the number chosen), its font (the machine's font of that family, or
// the one it has in its place), where it lies on the page (across its middle, at its top or at its
// bottom, centred across), whether only the first page gets it, and whether it lies over the
// page's drawing or under it. It is drawn in the page's own coordinates, so that it is
// enlarged, reduced and turned with the page.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "standin/PrintDocument.h"

namespace unidrv {

class PrintProcessorStamp {
 public:
  enum class Position { Middle = 1, Top = 2, Bottom = 3 };

  // The stamp of the record; off when the record is short or says so.
  static PrintProcessorStamp FromRecord(const std::vector<BYTE>& record);

  bool On() const { return !m_text.empty(); }
  const std::u16string& Text() const { return m_text; }
  Position Where() const { return m_position; }
  bool FirstPageOnly() const { return m_firstPageOnly; }
  // Whether the stamp lies over the page's drawing, rather than under it.
  bool Over() const { return m_over; }
  // Whether the document's page of that index gets the stamp.
  bool OnPage(ULONG index) const { return On() && (!m_firstPageOnly || index == 0); }
  // The font's file; empty: the machine's default font.
  const std::string& FontFile() const { return m_fontFile; }

  // The stamp as a page of the size of the document's paper (micrometres): its text's em a tenth of
  // the paper's shorter side, centred across, its box in the middle, or a twentieth of the length
  // from the top or the bottom; null when it is off or the paper has no size.
  std::unique_ptr<standin::PrintDocument> Page(SIZEL paperMicrometres) const;

 private:
  std::u16string m_text;
  std::string m_fontFile;
  Position m_position = Position::Middle;
  bool m_firstPageOnly = false;
  bool m_over = false;
};

}  // namespace unidrv
