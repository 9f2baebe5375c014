/*
 * Turns the current print settings and the loaded roll into the measures of a small print preview:
 * the page size in inches, the paper rectangle in pixels and flags for a page wider than the roll.
 * DrawPreview takes the window, has VReadSettings copy the worker's options into members, and then
 * draws. The roll arrives separately through FeatureEscape, where AutoRotateState stores its
 * width, length and rotation. Px is the shared step from inches to pixels and depends on the scale
 * limits from the product data. Failed reads mostly leave the previous value in place, so the
 * constructor's defaults must be usable by themselves.
 */
#include "uiplugin/conceptpreview/CZoruConceptPreview.h"

#include <winuser.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "uiplugin/model/CAutoRotateOutputInfo.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kPaperSize = kFeaturePaperSize;
constexpr DWORD kPaperSource = kFeaturePaperSource;
constexpr DWORD kOrientation = kFeatureOrientation;
constexpr DWORD kPrintAtActualSize = kFeatureResizingOptions;
constexpr DWORD kTargetPaper = kFeatureTargetPaper;
constexpr DWORD kScale = kFeatureScale;
constexpr DWORD kMarginSize = kFeatureMargins;
constexpr DWORD kLayoutMode = kFeatureMarginsLayoutMode;
constexpr DWORD kImageEnlargement = kFeatureBorderlessMode;
constexpr DWORD kLayoutOptions = kFeatureMarginsLayoutOptions;
// "Remove top and bottom blank areas", the person's choice (the document switch 4279 is hidden).
constexpr DWORD kRemoveTopBottom = kFeatureRemoveTopAndBottomBlankAreas;
constexpr DWORD kCutter = kFeatureCutter;
constexpr DWORD kRotation = kFeatureRotation;
constexpr DWORD kAlignmentFeature = kFeatureAlignment;

// Paper and roll sizes arrive in micrometres and are kept in inches: 609600 / 25400 = 24.
constexpr double kMicrometresPerInch = 25400.0;
constexpr int kLongestPaperSide = 3000;
// The pixel value Px gives for the upper end of the scale, 40 + 50, so the media column stops
// growing there.
constexpr double kWidestMediaColumn = 90.0;

constexpr WCHAR kWorkerInvalid[] = u"m_pConfigWorker is invalid";
constexpr WCHAR kPaperSizeUnread[] = u"Failed to retreive the current selected paper size";

// A product-data text as a finite number of inches, or nothing.
bool InchesOf(const std::string& text, double* inches) {
  // Returns false without touching the output when there is no leading number or it is infinite or
  // not a number. Text after the number is ignored, so "42 in" gives 42.
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) return false;
  *inches = value;
  return true;
}

}  // namespace

// The default limits 8.5 and 42.0 give a span of 33.5, so Px can divide by it before any product
// data has been loaded.
CZoruConceptPreview::CZoruConceptPreview()
    : m_bTintedRoll(0),
      m_dScaleMin(8.5),
      m_dScaleMax(42.0),
      m_dMaxRollWidth(42.0),
      m_dRollWidth(42.0),
      m_nMediaColumnWidth(0),
      m_rcMedia{},
      m_dLongSheet(57.32),
      m_rcPage{},
      m_nPaperWidth(0),
      m_nPaperLength(0),
      m_nMediaTop(0),
      m_dPageWidth(0.0),
      m_dPageLength(0.0),
      m_nRotation(0),
      m_nPaperSource(0),
      m_nAlignment(0),
      m_nScale(100),
      m_bOverflowLeft(0),
      m_bOverflowRight(0),
      m_bTooLong(0),
      m_bRemoveTopBottom(0),
      m_bCutter(0),
      m_bRollSymbol(0),
      m_bMarginsLayout(1),
      m_nMarginsOption(1),
      m_nProductType(0),
      m_dMediaLength(0.0),
      m_bAutoRotated(0),
      m_hPreviewWnd(nullptr),
      m_nOrientation(1),
      m_rcWindow{},
      m_rcPaper{},
      m_hPageDC(nullptr),
      m_hMemDC(nullptr),
      m_hWindowDC(nullptr),
      m_nInset(0) {}

CZoruConceptPreview::~CZoruConceptPreview() { ReleaseDrawingContexts(); }

// Maps the scale linearly onto 50..90 pixels and cuts off the fraction. With the limits 8.5 and
// 42.0, 8.5 gives 50, 25.25 gives 70 and 42 gives 90; lengths outside the limits continue on the
// same line, so 0 gives 39.
int CZoruConceptPreview::Px(double inches) const {
  const float perInch = 40.0f / static_cast<float>(m_dScaleMax - m_dScaleMin);
  const float pixels = static_cast<float>(static_cast<double>(perInch) * (inches - m_dScaleMin) + 50.0);
  // A length the scale cannot show stays within what an int holds.
  if (!(pixels > static_cast<float>(INT_MIN / 2))) return INT_MIN / 2;
  // The negated comparisons also catch a value that is not a number, which leaves at the test
  // before this one. Half the int range leaves room for callers to add a window offset without
  // overflow.
  if (!(pixels < static_cast<float>(INT_MAX / 2))) return INT_MAX / 2;
  return static_cast<int>(pixels);
}

// A null worker keeps the one set before. The result is ZORU_SUCCESS even when no scale could be
// loaded, since the earlier limits still hold.
DWORD CZoruConceptPreview::FeatureInit(CZoruConfigWorker* worker, int, IZoruConfigFeatureDataReader*) {
  if (worker != nullptr) m_pConfigWorker = worker;
  VLoadScaleFromProductData();
  return ZORU_SUCCESS;
}

// Replaces the scale as a whole or not at all: a missing manager, a failed query, an unreadable
// number or an empty span leaves all four members as they were.
void CZoruConceptPreview::VLoadScaleFromProductData() {
  if (m_pConfigWorker == nullptr || m_pConfigWorker->ProductDataManager() == nullptr) return;
  // The order of the keys fixes the positions in values: 13 and 14 are the scale limits, 9 the
  // widest roll and 16 the long sheet. The answer for 15 must be present for the count of five but
  // is not parsed.
  static constexpr int kKeys[] = {13, 14, 9, 15, 16};
  std::vector<std::string> values;
  if (m_pConfigWorker->ProductDataManager()->GetAttributesFromProductData(values, kKeys, 5) != ZORU_SUCCESS ||
      values.size() != 5) {
    return;
  }
  // Parsed into locals first, so a bad later value cannot leave a new lower limit beside an old
  // upper one.
  double scaleMin = 0, scaleMax = 0, maxRoll = 0, longSheet = 0;
  if (!InchesOf(values[0], &scaleMin) || !InchesOf(values[1], &scaleMax) || !InchesOf(values[2], &maxRoll) ||
      !InchesOf(values[4], &longSheet)) {
    return;
  }
  // The scale divides by its span: a span that is not positive would make every length infinite.
  if (!(scaleMax > scaleMin)) {
    ZLogMessage(LogLevel::Error, u"CZoruConceptPreview::VLoadScaleFromProductData", __LINE__,
                u"The preview scale %S to %S is not a range; the previous scale stays", values[0].c_str(),
                values[1].c_str());
    return;
  }
  m_dScaleMin = scaleMin;
  m_dScaleMax = scaleMax;
  m_dMaxRollWidth = maxRoll;
  m_dLongSheet = longSheet;
}

// Common read of one selected option. A missing worker is reported through Refuse under the
// caller's method name; a failed query just returns false, and the caller decides between keeping
// its member and setting a default.
bool CZoruConceptPreview::Current(DWORD featureId, DWORD* option, LPCWSTR method, DWORD* userValue) {
  if (m_pConfigWorker == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, kWorkerInvalid);
    return false;
  }
  return m_pConfigWorker->GetCurrentSelectedOption(featureId, option, userValue) == ZORU_SUCCESS;
}

// Runs on each draw, so changed options and product data show up at the next one. No step reads a
// member that another step here writes; the rotation step does need m_bAutoRotated, which
// AutoRotateState sets.
void CZoruConceptPreview::VReadSettings() {
  VSetOrientationValue();
  VLoadScaleFromProductData();
  VSetPDL();
  VSetScalingFactor();
  VSetRotationAndRollWidthData();
  VSetRemoveTopBottom();
  VSetCutterValue();
  VSetAlignmentValue();
  VSetPaperSourceValue();
  VSetMarginLayoutOptions();
}

void CZoruConceptPreview::VSetOrientationValue() {
  DWORD option = 0;
  if (m_pConfigWorker == nullptr) {
    // Called only for its report of the missing worker; the orientation keeps its value.
    Current(kOrientation, &option, u"CZoruConceptPreview::VSetOrientationValue");
    return;
  }
  // A failed read gives 0, which is neither orientation that VCalculatePaperMargin lays out, so
  // the paper rectangle comes out empty.
  m_nOrientation =
      Current(kOrientation, &option, u"CZoruConceptPreview::VSetOrientationValue") ? static_cast<int>(option) : 0;
}

void CZoruConceptPreview::VSetPDL() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruConceptPreview::VSetPDL", __LINE__, ERROR_INVALID_DATA, kWorkerInvalid);
    return;
  }
  int productType = 0;
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  if (productData != nullptr && productData->GetProductType(&productType) == ZORU_SUCCESS) {
    std::string key;
    // The product type is taken over only if product data value 1 can be read and is not empty.
    // Type 3 matters later, in VSwapForOrientation.
    if (productData->GetProductDataValue(1, key) == ZORU_SUCCESS && !key.empty()) m_nProductType = productType;
  }
}

void CZoruConceptPreview::VSetScalingFactor() {
  DWORD option = 0;
  if (m_pConfigWorker == nullptr) {
    Current(kScale, &option, u"CZoruConceptPreview::VSetScalingFactor");
    return;
  }
  // The scale is a percentage, so an unreadable option falls back to 100, the page at its own
  // size; without a worker the previous scale stays.
  m_nScale = Current(kScale, &option, u"CZoruConceptPreview::VSetScalingFactor") ? static_cast<int>(option) : 100;
}

void CZoruConceptPreview::VSetRotationAndRollWidthData() {
  DWORD option = 0;
  if (!Current(kRotation, &option, u"CZoruConceptPreview::VSetRotationAndRollWidthData")) return;
  m_nRotation = static_cast<int>(option);
  // The selected option has just overwritten the 3 that AutoRotateState stored. While
  // auto-rotation is in effect, options 0 to 2 are therefore turned back into 3.
  if (m_nRotation >= 0 && m_nRotation <= 2 && m_bAutoRotated != 0) m_nRotation = 3;
}

void CZoruConceptPreview::VSetRemoveTopBottom() {
  DWORD option = 0;
  if (!Current(kRemoveTopBottom, &option, u"CZoruConceptPreview::VSetRemoveTopBottom")) return;
  // Option 2 switches the removal on and 1 switches it off; another value leaves the flag alone.
  if (option == 2) m_bRemoveTopBottom = 1;
  if (option == 1) m_bRemoveTopBottom = 0;
}

void CZoruConceptPreview::VSetCutterValue() {
  DWORD option = 0;
  if (Current(kCutter, &option, u"CZoruConceptPreview::VSetCutterValue")) m_bCutter = option == 1 ? 1 : 0;
}

void CZoruConceptPreview::VSetAlignmentValue() {
  DWORD option = 0;
  if (Current(kAlignmentFeature, &option, u"CZoruConceptPreview::VSetAlignmentValue")) {
    m_nAlignment = static_cast<int>(option);
  }
}

void CZoruConceptPreview::VSetPaperSourceValue() {
  DWORD option = 0;
  if (Current(kPaperSource, &option, u"CZoruConceptPreview::VSetPaperSourceValue")) {
    m_nPaperSource = static_cast<int>(option);
  }
}

// Outside mode 1 m_nMarginsOption keeps its last value, so it may be used only together with
// m_bMarginsLayout, as VCalculatePaperMargin does.
void CZoruConceptPreview::VSetMarginLayoutOptions() {
  constexpr WCHAR kMethod[] = u"CZoruConceptPreview::VSetMarginLayoutOptions";
  DWORD mode = 0;
  if (!Current(kLayoutMode, &mode, kMethod)) return;
  if (mode == 1) {
    m_bMarginsLayout = 1;
    DWORD option = 0;
    if (Current(kLayoutOptions, &option, kMethod)) m_nMarginsOption = static_cast<int>(option);
    return;
  }
  m_bMarginsLayout = 0;
  DWORD enlargement = 0;
  Current(kImageEnlargement, &enlargement, kMethod);
}

void CZoruConceptPreview::VReadPaperSize() {
  constexpr WCHAR kMethod[] = u"CZoruConceptPreview::VCalculatePaperMargin";
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The Config Worker is not yet set");
    return;
  }
  DWORD resize = 0;
  DWORD userValue = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(kPrintAtActualSize, &resize, &userValue) != ZORU_SUCCESS) return;
  DWORD paper = resize;
  if (userValue != 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, kPaperSizeUnread);
  } else {
    paper = 0;
    // With resizing option 2 the preview shows the target paper, otherwise the selected paper
    // size.
    const DWORD source = resize == 2 ? kTargetPaper : kPaperSize;
    if (m_pConfigWorker->GetCurrentSelectedOption(source, &paper, nullptr) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, kPaperSizeUnread);
    }
  }
  // Fallback of 8 x 11 inches (203200 / 25400 and 279400 / 25400), replaced only if the escape
  // below delivers a size. The early returns above leave the previous paper in place.
  m_nPaperWidth = 203200;
  m_nPaperLength = 279400;
  escape::PaperDimension size;
  if (escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, ConceptPreviewFeature, kPaperSize, &paper,
                                                         &size) == ZORU_SUCCESS) {
    m_nPaperWidth = size.width;
    m_nPaperLength = size.length;
  }
}

// Computes the geometry from members, so the preview window, scale limits, roll width and options
// must be set beforehand. The page goes from micrometres to inches, then to pixels for the paper
// rectangle, and is compared with the roll in inches.
void CZoruConceptPreview::VCalculatePaperMargin() {
  RECT window{};
  GetWindowRect(m_hPreviewWnd, &window);
  // Converts the window rectangle from screen to the window's own client coordinates; a RECT is
  // passed as its two corner points.
  MapWindowPoints(nullptr, m_hPreviewWnd, reinterpret_cast<POINT*>(&window), 2);
  m_rcWindow = window;

  VReadPaperSize();

  double width = m_nPaperWidth;
  double length = m_nPaperLength;
  if (m_bMarginsLayout != 0 && m_nMarginsOption == 2) {
    // Margins added outside the page: 3 mm (normal) or 5 mm (extended) on each side.
    int margin = 5;
    DWORD option = 0;
    if (m_pConfigWorker != nullptr && m_pConfigWorker->IsFeaturePresent(kMarginSize) != 0 &&
        m_pConfigWorker->GetCurrentSelectedOption(kMarginSize, &option, nullptr) == ZORU_SUCCESS) {
      // Option 1 is 3 mm, 2 is 5 mm and other values add nothing; 5 mm also stays when the feature
      // is absent or unreadable.
      margin = option == 1 ? 3 : option == 2 ? 5 : 0;
    }
    // Two sides of 1000 micrometres per millimetre: a 3 mm margin adds 6000.
    width += 2000.0 * margin;
    length += 2000.0 * margin;
  }
  // The divisor joins 25400 micrometres per inch with 100 percent: 203200 at 100 gives 8 inches,
  // at 50 gives 4.
  m_dPageWidth = width * m_nScale / 2540000.0;
  m_dPageLength = length * m_nScale / 2540000.0;

  int across = 0;
  int down = 0;
  // Portrait puts the width across, landscape the length. With the default limits an 8 x 11 inch
  // page is 49 by 52 pixels in portrait and 52 by 49 in landscape.
  if (m_nOrientation == 1) {
    across = std::min(Px(m_dPageWidth), kLongestPaperSide);
    down = std::min(Px(m_dPageLength), kLongestPaperSide);
  } else if (m_nOrientation == 2) {
    across = std::min(Px(m_dPageLength), kLongestPaperSide);
    down = std::min(Px(m_dPageWidth), kLongestPaperSide);
  }
  m_rcPaper = RECT{m_rcWindow.left, m_rcWindow.top, m_rcWindow.left + across, m_rcWindow.top + down};

  const float perInch = 40.0f / static_cast<float>(m_dScaleMax - m_dScaleMin);
  const double column = static_cast<double>(perInch) * (m_dRollWidth - m_dScaleMin) + 50.0;
  // Same formula as Px, tested before the cut to int: with the default limits a 36 inch roll gives
  // 82, and rolls of 42 inches or more stay at 90.
  m_nMediaColumnWidth = column < kWidestMediaColumn ? Px(m_dRollWidth) : static_cast<int>(kWidestMediaColumn);

  double a = m_dPageWidth;
  double b = m_dPageLength;
  // Afterwards a is the side that lies across the roll, the only one the roll width limits.
  VSwapForOrientation(a, b);
  // A roll width of 0 means it is not known and counts as no overflow. Otherwise the surplus goes
  // to the side away from the alignment: 3 sets only the right flag, 2 both flags, other values
  // only the left.
  m_bOverflowLeft = m_dRollWidth > 0 && a > m_dRollWidth ? 1 : 0;
  if (m_bOverflowLeft != 0) {
    if (m_nAlignment == 3) {
      m_bOverflowLeft = 0;
      m_bOverflowRight = 1;
    } else {
      m_bOverflowRight = m_nAlignment == 2 ? 1 : 0;
    }
  } else {
    m_bOverflowRight = 0;
  }
}

void CZoruConceptPreview::VSwapForOrientation(double& a, double& b) const {
  // Landscape and Turned() each exchange the sides, so the swap happens only when exactly one
  // applies and both together cancel out. For product type 3 landscape alone does not count: an 8
  // x 11 page then keeps 8 across.
  const bool landscapeTurns = m_nOrientation == 2 && m_nProductType != 3;
  if (landscapeTurns != Turned()) std::swap(a, b);
}

bool CZoruConceptPreview::DIsBIDIAvailable() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruConceptPreview::DIsBIDIAvailable", __LINE__, ERROR_INVALID_DATA, kWorkerInvalid);
    return false;
  }
  CHstIOWrapper& hostIO = m_pConfigWorker->HostIOWrapper();
  // InitBidi comes before the question on the same wrapper, and so runs again on each call.
  hostIO.InitBidi();
  return hostIO.IsUpdated() != FALSE;
}

bool CZoruConceptPreview::BIsRollInRange() {
  // Both ends count as in range, and the upper one is the widest roll, not the end of the scale.
  // The BIDI check stands first, so it runs even when the roll symbol already decides the answer.
  return DIsBIDIAvailable() && m_bRollSymbol == 0 && m_dScaleMin <= m_dRollWidth && m_dRollWidth <= m_dMaxRollWidth;
}

// Takes over the auto-rotate decision: the roll size in inches, with 0 for a size that is not
// positive, and rotation 3 when the decision rotates. Without input nothing changes.
void CZoruConceptPreview::AutoRotateState(const void* in) {
  if (in == nullptr) return;
  const CAutoRotateOutputInfo* decision = escape::InOf<escape::ESCAPE_AUTO_ROTATE_STATE>(in);
  m_dRollWidth = decision->m_lWidth > 0 ? decision->m_lWidth / kMicrometresPerInch : 0.0;
  m_dMediaLength = decision->m_lLength > 0 ? decision->m_lLength / kMicrometresPerInch : 0.0;
  m_nRotation = decision->m_nRotate != 0 ? 3 : 0;
  m_bAutoRotated = decision->m_nRotate;
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (m_pConfigWorker != nullptr) static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
  CZoruPaperSizeTicketMgr papers(printer);
  WCHAR name[MAX_PATH] = {};
  _PAPERDETAILS details{};
  // If the size matches a known paper, that paper's dimensions replace the reported ones. Negative
  // sizes are raised to 0 first, because the cast to DWORD would make them huge.
  if (papers.GetPaperNameForDimensions(static_cast<DWORD>(std::max<LONG>(decision->m_lWidth, 0)),
                                       static_cast<DWORD>(std::max<LONG>(decision->m_lLength, 0)), name,
                                       &details) == ZORU_SUCCESS) {
    m_dRollWidth = details.dwWidth / kMicrometresPerInch;
    m_dMediaLength = details.dwLength / kMicrometresPerInch;
  }
  m_bRollSymbol = decision->m_dwInputKind == CAutoRotateOutputInfo::InputKindRoll ? 1 : 0;
}

// Only ESCAPE_ROLL_WIDTH answers ZORU_SUCCESS. The other two known escapes store what they are
// given and answer ZORU_FAILURE even then, so the result does not tell whether the data was taken.
DWORD CZoruConceptPreview::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  switch (escapeId) {
    case escape::ESCAPE_ROLL_WIDTH:
      // Refreshes m_nRotation only; the width handed out is the one AutoRotateState last stored,
      // or 42.0 before that.
      VSetRotationAndRollWidthData();
      if (out != nullptr) *escape::OutOf<escape::ESCAPE_ROLL_WIDTH>(out) = m_dRollWidth;
      return ZORU_SUCCESS;
    case escape::ESCAPE_AUTO_ROTATE_STATE:
      AutoRotateState(in);
      return ZORU_FAILURE;
    case escape::ESCAPE_BACKLIT_MEDIA:
      if (in != nullptr) m_bTintedRoll = static_cast<int>(*escape::InOf<escape::ESCAPE_BACKLIT_MEDIA>(in));
      return ZORU_FAILURE;
    default:
      ZLogMessage(LogLevel::Error, u"CZoruConceptPreview::FeatureEscape", __LINE__,
                  u"Escape ID=%d is not supported for source Feature=%d", escapeId, requestingFeatureId);
      return ZORU_FAILURE;
  }
}

DWORD CZoruConceptPreview::OnMouseNotify(DWORD, HWND, void*, UINT message) {
  if (message == WM_LBUTTONUP) ShowNotice(PreviewCaptionString, PreviewNoticeString);
  return ZORU_SUCCESS;
}

DWORD CZoruConceptPreview::DrawPreview(DWORD, HWND window, LONG_PTR) {
  if (window != nullptr) {
    // The old contexts go before m_hPreviewWnd changes, since a window's DC has to be released
    // with the window it came from.
    ReleaseDrawingContexts();
    m_hPreviewWnd = window;
    m_hWindowDC = GetDC(window);
  }
  // A null window draws again into the context already held; if there is none, nothing is drawn
  // and the call still succeeds.
  if (m_hWindowDC == nullptr) return ZORU_SUCCESS;
  VReadSettings();
  VDrawConceptPreview();
  return ZORU_SUCCESS;
}
