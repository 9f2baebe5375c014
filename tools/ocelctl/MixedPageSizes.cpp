#include "tools/ocelctl/MixedPageSizes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/ocelctl/ToolTexts.h"
#include "common/identity/RegionalNumbers.h"

namespace {

// A page this much larger still fits (rounding of points to micrometres).
constexpr LONG kSameSize = 500;

bool Fits(SIZEL page, SIZEL paper) { return page.cx <= paper.cx + kSameSize && page.cy <= paper.cy + kSameSize; }

SIZEL Turned(SIZEL size) { return SIZEL{size.cy, size.cx}; }

double FitFactor(SIZEL page, SIZEL paper) {
  return std::min(static_cast<double>(paper.cx) / page.cx, static_cast<double>(paper.cy) / page.cy);
}

// The part of the paper that prints: the printable area within the paper, or all of it.
RECTL PrintedPart(SIZEL paper, const RECTL& printable) {
  const RECTL part{std::max<LONG>(printable.left, 0), std::max<LONG>(printable.top, 0),
                   std::min(printable.right, paper.cx), std::min(printable.bottom, paper.cy)};
  return part.right > part.left && part.bottom > part.top ? part : RECTL{0, 0, paper.cx, paper.cy};
}

// Pages counted from 0 as the person counts them, runs of three or more as a range: "1 to 3, 5 and 7".
std::string PageNumbers(const std::vector<ULONG>& indexes) {
  std::vector<std::string> runs;
  for (size_t first = 0; first < indexes.size();) {
    size_t last = first;
    while (last + 1 < indexes.size() && indexes[last + 1] == indexes[last] + 1) ++last;
    if (last - first >= 2) {
      runs.push_back(
          ToolTexts::Text(ToolText::Range, {std::to_string(indexes[first] + 1), std::to_string(indexes[last] + 1)}));
    } else {
      for (size_t index = first; index <= last; ++index) runs.push_back(std::to_string(indexes[index] + 1));
    }
    first = last + 1;
  }
  return ToolTexts::ListOf(runs);
}

// The corner of the part that prints, as a pass measures it on its device (to a pixel of its own,
// either way), moved in to the next whole millimetre: the same in every pass and mode.
LONG AtWholeMillimetre(LONG micrometres) {
  constexpr double kMillimetre = 1000, kMeasuredWithin = 250;
  return static_cast<LONG>(std::ceil((micrometres + kMeasuredWithin) / kMillimetre) * kMillimetre);
}

std::string Millimetres(SIZEL size) {
  return RegionalNumbers::Decimal(size.cx / 1000.0, 0) + " x " + RegionalNumbers::Decimal(size.cy / 1000.0, 0) + " mm";
}

}  // namespace

MixedPageSizes::Arrangement MixedPageSizes::Arrange(const standin::PrintDocument& document, SIZEL paper,
                                                    standin::PrintDocumentPages& pages, const How& how) {
  Arrangement arrangement;
  if (paper.cx <= 0 || paper.cy <= 0) return arrangement;
  const RECTL part = PrintedPart(paper, how.printable);
  const SIZEL room{part.right - part.left, part.bottom - part.top};
  // Where a page at its size lies in that part: its corner on the next whole millimetre, which a
  // pass on a device of another resolution (the preview's) measures alike.
  const POINTL corner{AtWholeMillimetre(part.left), AtWholeMillimetre(part.top)};
  const SIZEL cornerRoom{part.right - corner.x, part.bottom - corner.y};
  std::vector<ULONG> underTheMargins;
  for (ULONG index = 0; index < document.PageCount(); ++index) {
    const SIZEL page = document.PageSizeMicrometres(index);
    if (page.cx <= 0 || page.cy <= 0) continue;
    // A picture printed on its own is always fitted, upright, to the part of the paper that prints,
    // as its documents promise: nothing is told of it.
    const bool picture = document.FitsToPaper(index);
    const bool samePaper = Fits(page, paper) && Fits(paper, page);
    const bool fitsThePaper = !picture && (how.fitEveryPage ? samePaper : Fits(page, paper));
    // A page at its size that the part of the paper that prints holds only turned is turned onto
    // the paper, so that it prints whole.
    const bool turnedWhole =
        fitsThePaper && !how.fitEveryPage && !Fits(page, cornerRoom) && Fits(Turned(page), cornerRoom);
    const bool atItsSize = fitsThePaper && !turnedWhole;
    const bool turn =
        turnedWhole ||
        (!atItsSize && !picture &&
         (how.fitEveryPage ? FitFactor(Turned(page), room) > FitFactor(page, room)
                           : Fits(Turned(page), paper) || FitFactor(Turned(page), room) > FitFactor(page, room)));
    const SIZEL lying = turn ? Turned(page) : page;
    // Fitting every page, one fits when it fills the paper.
    const bool fits = atItsSize || (!picture && Fits(lying, paper) && (!how.fitEveryPage || Fits(paper, lying)));
    const double factor = fits ? 1 : FitFactor(lying, room);
    // A page at its size lies where an application's page does, at the corner of the part that
    // prints, when that part holds it; one larger stays in the paper's corner, its edges under the
    // margins. Fitted pages are centred in the part that prints.
    const bool inTheCorner =
        fits && Fits(lying, SIZEL{part.right, part.bottom}) && part.left <= kSameSize && part.top <= kSameSize;
    const bool inThePart = fits && !inTheCorner && Fits(lying, cornerRoom);
    // A page of the paper's own size prints as the paper does, within the printer's margins; one
    // smaller is told where it does not print whole.
    if (fits && !inTheCorner && !inThePart && !Fits(paper, lying)) underTheMargins.push_back(index);
    if (atItsSize && !inThePart) continue;
    const double left = !fits ? part.left + (room.cx - lying.cx * factor) / 2 : inThePart ? corner.x : 0;
    const double top = !fits ? part.top + (room.cy - lying.cy * factor) / 2 : inThePart ? corner.y : 0;
    const auto f = static_cast<FLOAT>(factor);
    // A quarter turn counter-clockwise lays the page's left edge along the paper's bottom, one
    // clockwise along its top.
    const bool clockwise = turn && how.paperTurnedAfter;
    XFORM placement{f, 0, 0, f, static_cast<FLOAT>(left), static_cast<FLOAT>(top)};
    if (turn) {
      placement = clockwise ? XFORM{0, f, -f, 0, static_cast<FLOAT>(left + page.cy * factor), static_cast<FLOAT>(top)}
                            : XFORM{0, -f, f, 0, static_cast<FLOAT>(left), static_cast<FLOAT>(top + page.cx * factor)};
      arrangement.turned.push_back(index);
    }
    pages.Place(index, placement);
    if (picture || atItsSize) continue;
    const double printed = factor * how.printedFactor;
    const ToolText what = fits                  ? ToolText::PageTurnedOnto
                          : printed > 1 && turn ? ToolText::PageTurnedEnlarged
                          : printed > 1         ? ToolText::PageEnlarged
                          : turn                ? ToolText::PageTurnedReduced
                                                : ToolText::PageReduced;
    const std::string told = ToolTexts::Text(what, {std::to_string(index + 1), Millimetres(page), Millimetres(paper),
                                                    RegionalNumbers::Decimal(printed * 100, 0)});
    arrangement.told.push_back(clockwise ? ToolTexts::Text(ToolText::OtherWayUpright, {told}) : told);
  }
  if (underTheMargins.size() == 1) {
    const ULONG index = underTheMargins.front();
    arrangement.told.push_back(ToolTexts::Text(
        ToolText::PageUnderTheMargins,
        {std::to_string(index + 1), Millimetres(document.PageSizeMicrometres(index)), Millimetres(room)}));
  } else if (!underTheMargins.empty()) {
    arrangement.told.push_back(
        ToolTexts::Text(ToolText::PagesUnderTheMargins, {PageNumbers(underTheMargins), Millimetres(room)}));
  }
  return arrangement;
}
