#include "tools/ocelctl/MixedPageSizes.h"

#include <algorithm>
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
  for (ULONG index = 0; index < document.PageCount(); ++index) {
    const SIZEL page = document.PageSizeMicrometres(index);
    if (page.cx <= 0 || page.cy <= 0) continue;
    // A picture printed on its own is always fitted, upright, to the part of the paper that prints,
    // as its documents promise: nothing is told of it.
    const bool picture = document.PageAt(index).fitToPaper;
    const bool samePaper = Fits(page, paper) && Fits(paper, page);
    if (!picture && (how.fitEveryPage ? samePaper : Fits(page, paper))) continue;
    const bool turn = !picture && (how.fitEveryPage ? FitFactor(Turned(page), room) > FitFactor(page, room)
                                                    : Fits(Turned(page), paper) ||
                                                          FitFactor(Turned(page), room) > FitFactor(page, room));
    const SIZEL lying = turn ? Turned(page) : page;
    // Fitting every page, one fits when it fills the paper.
    const bool fits = !picture && Fits(lying, paper) && (!how.fitEveryPage || Fits(paper, lying));
    const double factor = fits ? 1 : FitFactor(lying, room);
    // Fitted pages are centred in the part that prints; a page that fits turned lies in the paper's
    // corner, as upright ones do.
    const double left = fits ? 0 : part.left + (room.cx - lying.cx * factor) / 2;
    const double top = fits ? 0 : part.top + (room.cy - lying.cy * factor) / 2;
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
    if (picture) continue;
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
  return arrangement;
}
