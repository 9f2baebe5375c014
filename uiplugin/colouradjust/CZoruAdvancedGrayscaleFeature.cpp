/*
 * Keeps the dialog's cached zone levels, pad points and lightness in step with the selections held
 * by the config worker, and redraws the pads from the cache. Changes arrive as notifications,
 * mouse messages, escapes or constraint callbacks; the handlers update the cache, write selections
 * through Select and then move the knobs and reload the transform that the previews use.
 * FeatureInit has to run before CreateOptionPost, because it gives the zones their feature ids and
 * ranges. The dialog handle is learned from the first mouse or preview call, and until then the
 * window steps do nothing. Zones and pads share one index order: 0 highlight, 1 midtone, 2 shadow.
 */
#include "uiplugin/colouradjust/CZoruAdvancedGrayscaleFeature.h"

#include <winuser.h>

#include <algorithm>
#include <cmath>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kGrayscaleWithoutWorker[] = u"Config Worker is not yet set";
constexpr int kZoneGap = 6;
// One pad unit is one pixel, so pad point (0, 0) lies at client pixel (50, 50) of the disc.
constexpr int kRadius = 50;
// An odd side gives the knob a middle pixel with 5 pixels on either side, which is where the 5 in
// PlaceKnob comes from.
constexpr int kKnobSide = 11;
constexpr int kSelectionKind = 2;
// With these flags the move itself repaints nothing; the discs are repainted through the
// InvalidateRect in UpdateTransform.
constexpr UINT kKnobMove = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS;

// The reset: the zone levels, and every point and the lightness at 0.
constexpr int kResetLevels[3] = {25, 50, 75};
constexpr DWORD kResetPoints[] = {kFeatureHighlightColorX, kFeatureMidtoneColorX, kFeatureShadowColorX,
                                  kFeatureHighlightColorY, kFeatureMidtoneColorY, kFeatureShadowColorY};

// Negative values survive the trip through the unsigned option: -20 is stored as 4294967276, and
// the cast in Read turns it back into -20.
DWORD AsOption(int value) { return static_cast<DWORD>(value); }

// Whether a screen point lies inside the ellipse of a window's rectangle.
bool InsideEllipse(HWND window, POINT point) {
  RECT bounds{};
  if (window == nullptr || !GetWindowRect(window, &bounds)) return false;
  const double a = (bounds.right - bounds.left) / 2.0;
  const double b = (bounds.bottom - bounds.top) / 2.0;
  // An empty rectangle would make the divisions below divide by zero, so it contains no point.
  if (a <= 0 || b <= 0) return false;
  // The 0.5 measures from the middle of the pixel. On a disc 101 pixels wide a is 50.5, so pixel
  // 50 gives 0 and pixel 0 gives -50 / 50.5, just inside the rim.
  const double dx = (point.x + 0.5 - (bounds.left + a)) / a;
  const double dy = (point.y + 0.5 - (bounds.top + b)) / b;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

CZoruAdvancedGrayscaleFeature::CZoruAdvancedGrayscaleFeature()
    : m_hDialog(nullptr),
      m_rcSavedClip{},
      m_nDraggedPad(NoPad),
      m_bSingleBalance(false),
      m_bOpened(false),
      m_zones{},
      m_nLightness(0),
      m_pads{} {
  GetClipCursor(&m_rcSavedClip);
}

CZoruAdvancedGrayscaleFeature::~CZoruAdvancedGrayscaleFeature() {
  // A drag cut short (the dialog closed under it) still gives the cursor back.
  if (m_nDraggedPad != NoPad) ClipCursor(&m_rcSavedClip);
}

DWORD CZoruAdvancedGrayscaleFeature::FeatureInit(CZoruConfigWorker* worker, int classId,
                                                 IZoruConfigFeatureDataReader*) {
  m_nClassID = classId;
  // A null worker leaves the one already held in place, and the painter below is built with
  // whichever that is.
  if (worker != nullptr) m_pConfigWorker = worker;
  // The ranges are staggered by kZoneGap so that a pushed neighbour stays in its own range: a
  // highlight at its upper limit 82 pushes the others to at most 88 and 94, and a shadow at 18
  // pushes them down to 12 and 6. Changing the gap means changing these limits too. The order must
  // follow the feature ids, as OnNotify computes the index from the id.
  m_zones = {{{0, 6, 82, FeatureHighlight}, {0, 12, 88, FeatureMidtone}, {0, 18, 94, FeatureShadow}}};
  m_painter = std::make_unique<GrayBalancePainter>(m_pConfigWorker, *this);
  return ZORU_SUCCESS;
}

// Leaves the target untouched on failure, so callers preset it. The worker is not checked here;
// callers must have done so.
bool CZoruAdvancedGrayscaleFeature::Read(DWORD featureId, int* value) {
  DWORD option = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr) != ZORU_SUCCESS) return false;
  *value = static_cast<int>(option);
  return true;
}

// Returns failure without a worker, so callers that ignore the status may run without one; their
// cached values still change.
DWORD CZoruAdvancedGrayscaleFeature::Select(DWORD featureId, int value, bool fromPad) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  const DWORD option = AsOption(value);
  return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &featureId, &option, kSelectionKind,
                                                   0, fromPad ? 1 : 0, fromPad ? 1 : 0);
}

DWORD CZoruAdvancedGrayscaleFeature::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruAdvancedGrayscaleFeature::CreateOptionPost", __LINE__, kGrayscaleWithoutWorker);
    return ZORU_FAILURE;
  }
  // A slider the model lacks keeps its value; one the model has but cannot give is a failure, answered
  // once every slider has been read.
  bool whole = true;
  // Returns true only when a value was really read, so that a dependent member such as the balance
  // mode is not set from a placeholder.
  const auto readSlider = [&](DWORD featureId, int* value) {
    if (m_pConfigWorker->IsFeaturePresent(featureId) == 0) return false;
    if (Read(featureId, value)) return true;
    ZLogMessage(LogLevel::Error, u"CZoruAdvancedGrayscaleFeature::CreateOptionPost", __LINE__,
                u"The slider of feature %d could not be read", featureId);
    whole = false;
    return false;
  };
  for (Zone& zone : m_zones) readSlider(zone.featureId, &zone.value);
  readSlider(FeatureLightness, &m_nLightness);
  int mode = 0;
  // Without a readable mode the flag keeps its earlier value, which is false after construction.
  if (readSlider(FeatureBalanceMode, &mode)) m_bSingleBalance = AsOption(mode) == SingleBalanceOption;
  for (const Zone& zone : m_zones) {
    const LONG lower = zone.lower;
    const LONG upper = zone.upper;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->SetFeatureLowerLimit(zone.featureId, &lower));
    static_cast<void>(m_pConfigWorker->SetFeatureUpperLimit(zone.featureId, &upper));
  }
  for (size_t pad = 0; pad < m_pads.size(); ++pad) {
    readSlider(GrayBalancePainter::Pads[pad].featureX, &m_pads[pad].x);
    readSlider(GrayBalancePainter::Pads[pad].featureY, &m_pads[pad].y);
  }
  return whole ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruAdvancedGrayscaleFeature::OnUserOpen(DEVMODEW*) {
  m_bOpened = true;
  return ZORU_SUCCESS;
}

DWORD CZoruAdvancedGrayscaleFeature::ConstraintCallBack(DWORD, LPCSTR, LPCSTR, LPCSTR) {
  // Until OnUserOpen has run, the callback changes no selection and reports success.
  return m_bOpened ? ApplyBalanceMode() : ZORU_SUCCESS;
}

HWND CZoruAdvancedGrayscaleFeature::DialogItem(int controlId) const {
  return m_hDialog != nullptr ? GetDlgItem(m_hDialog, controlId) : nullptr;
}

// Loads the whole cached state into the transform, then marks the window for repainting. A null
// window still updates the transform, so the values are current before the dialog is known.
void CZoruAdvancedGrayscaleFeature::UpdateTransform(HWND window) {
  GrayBalanceTransform::LightnessInputs lightness = {m_nLightness, 0, 0, 0};
  m_transform.SetLightness(lightness);
  // The block is ordered highlight, midtone, shadow, each as level, X, Y.
  GrayBalanceTransform::ZoneBlock zones = {m_zones[0].value, m_pads[0].x, m_pads[0].y,
                                           m_zones[1].value, m_pads[1].x, m_pads[1].y,
                                           m_zones[2].value, m_pads[2].x, m_pads[2].y};
  m_transform.SetZones(zones);
  if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
}

void CZoruAdvancedGrayscaleFeature::RefreshPads() {
  for (const GrayBalancePainter::Pad& pad : GrayBalancePainter::Pads) UpdateTransform(DialogItem(pad.disc));
  UpdateTransform(DialogItem(GrayBalancePainter::ControlAfterPreview));
  for (int pad = 0; pad < 3; ++pad) PlaceKnob(pad, KnobHidden(pad));
}

// The outputs are written only when a pad is found; otherwise the caller's presets remain.
bool CZoruAdvancedGrayscaleFeature::PadOfPoint(DWORD featureId, int* pad, Coordinate* coordinate) {
  for (size_t index = 0; index < GrayBalancePainter::Pads.size(); ++index) {
    const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[index];
    if (featureId == ids.featureX || featureId == ids.featureY) {
      *pad = static_cast<int>(index);
      *coordinate = featureId == ids.featureX ? Coordinate::X : Coordinate::Y;
      return true;
    }
  }
  return false;
}

void CZoruAdvancedGrayscaleFeature::Reset() {
  for (size_t zone = 0; zone < m_zones.size(); ++zone) {
    m_zones[zone].value = kResetLevels[zone];
    // A value the snapshot refuses stays as it was; the pads are drawn from what it holds.
    static_cast<void>(Select(m_zones[zone].featureId, kResetLevels[zone]));
  }
  // The cached points must be 0 before ApplyBalanceMode below, which copies the midtone's point to
  // the outer pads and selects it again.
  for (PadPointRecord& pad : m_pads) pad = {0, 0};
  for (DWORD point : kResetPoints) static_cast<void>(Select(point, 0));
  m_nLightness = 0;
  static_cast<void>(Select(FeatureLightness, 0));
  // Has to come before ApplyBalanceMode, which reads the mode back from the worker instead of
  // taking it from the member.
  static_cast<void>(Select(FeatureBalanceMode, static_cast<int>(SingleBalanceOption)));
  static_cast<void>(ApplyBalanceMode());
}

DWORD CZoruAdvancedGrayscaleFeature::OnNotify(DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CZoruAdvancedGrayscaleFeature::OnNotify";
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, kGrayscaleWithoutWorker);
    return ZORU_FAILURE;
  }
  DWORD option = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr);
  if (read != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Could not retreive the Current Selected Settings for Feature=%d. Error=%d", featureId, read);
    // The cache stays as it was when the selection cannot be read, but the QuickSet feature is
    // still told, and its answer is the result.
    return TellQuickSet();
  }
  const int value = static_cast<int>(option);
  int pad = 0;
  Coordinate coordinate = Coordinate::X;
  if (featureId == FeatureBalanceMode) {
    m_bSingleBalance = option == SingleBalanceOption;
  } else if (featureId == FeatureGrayscaleReset) {
    Reset();
  } else if (featureId == FeatureLightness) {
    m_nLightness = value;
  } else if (featureId >= FeatureHighlight && featureId <= FeatureShadow) {
    // The three zone ids are consecutive, so 4286, 4287 and 4288 give the indices 0, 1 and 2.
    Zone& zone = m_zones[featureId - FeatureHighlight];
    zone.value = std::clamp(value, zone.lower, zone.upper);
    // EnforceZoneOrder counts zones from 1, hence the added 1. It also writes the limited level
    // back, so a typed highlight of 2 is selected again as 6.
    EnforceZoneOrder(static_cast<int>(featureId - FeatureHighlight) + 1);
  } else if (PadOfPoint(featureId, &pad, &coordinate)) {
    SyncPadCoordinate(pad, coordinate);
    PlaceKnob(pad, KnobHidden(pad));
    // A value the snapshot refuses stays as it was; the pads are drawn from what it holds.
    if (pad == 1) static_cast<void>(ApplyBalanceMode());
  }
  RefreshPads();
  UpdateTransform(DialogItem(GrayBalancePainter::ControlAfterPreview));
  return TellQuickSet();
}

DWORD CZoruAdvancedGrayscaleFeature::TellQuickSet() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  const DWORD requester = GrayBalancePainter::Pads[0].featureX;
  return escape::Send<escape::ESCAPE_GREY_BALANCE_CHANGED>(m_pConfigWorker, requester, FeatureQuickSet, nullptr,
                                                           nullptr);
}

// The zone just changed keeps its level and its neighbours give way. The argument runs from 1 to
// 3; 0 would index before the array.
void CZoruAdvancedGrayscaleFeature::EnforceZoneOrder(int zone) {
  Zone& changed = m_zones[static_cast<size_t>(zone - 1)];
  changed.value = std::clamp(changed.value, changed.lower, changed.upper);
  int& highlight = m_zones[0].value;
  int& midtone = m_zones[1].value;
  int& shadow = m_zones[2].value;
  if (zone == 1) {
    if (midtone - highlight < kZoneGap) {
      midtone = highlight + kZoneGap;
      // The shadow needs checking only if the midtone moved. From 25, 50, 75 a highlight of 80
      // pushes the midtone to 86; 75 - 86 is below the gap, so the shadow becomes 80 + 12 = 92.
      if (shadow - midtone < kZoneGap) shadow = highlight + 2 * kZoneGap;
    }
  } else if (zone == 2) {
    // The midtone has a neighbour on each side, so the two checks are independent. With 8, 14, 20
    // a midtone of 50 leaves the highlight at 8 and moves the shadow to 56.
    if (midtone - highlight < kZoneGap) highlight = midtone - kZoneGap;
    if (shadow - midtone < kZoneGap) shadow = midtone + kZoneGap;
  } else if (zone == 3) {
    if (shadow - midtone < kZoneGap) {
      midtone = shadow - kZoneGap;
      // Mirror of the highlight case: from 80, 86, 92 a shadow of 20 gives a midtone of 14 and a
      // highlight of 20 - 12 = 8.
      if (midtone - highlight < kZoneGap) highlight = shadow - 2 * kZoneGap;
    }
  }
  // A value the snapshot refuses stays as it was; the pads are drawn from what it holds.
  for (const Zone& each : m_zones) static_cast<void>(Select(each.featureId, each.value));
  RefreshPads();
}

// Selects the outer pads' points in both modes: copies of the midtone's in single balance,
// otherwise the points they already hold. A mode that cannot be read counts as separate balance.
DWORD CZoruAdvancedGrayscaleFeature::ApplyBalanceMode() {
  int mode = 0;
  if (m_pConfigWorker != nullptr && Read(FeatureBalanceMode, &mode) && AsOption(mode) == SingleBalanceOption) {
    m_bSingleBalance = true;
    m_pads[0] = m_pads[1];
    m_pads[2] = m_pads[1];
  } else {
    m_bSingleBalance = false;
  }
  DWORD status = ZORU_SUCCESS;
  for (const int pad : {0, 2}) {
    const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[static_cast<size_t>(pad)];
    const DWORD x = Select(ids.featureX, m_pads[static_cast<size_t>(pad)].x);
    const DWORD y = Select(ids.featureY, m_pads[static_cast<size_t>(pad)].y);
    // Remembers the first failure while the loop goes on, so one refused point does not keep the
    // other pad from being updated.
    if (status == ZORU_SUCCESS) status = x != ZORU_SUCCESS ? x : y;
    // Reads the selections back into the cache, so a refused copy is replaced by what the worker
    // still holds.
    SyncPadCoordinate(pad, Coordinate::X);
    SyncPadCoordinate(pad, Coordinate::Y);
    PlaceKnob(pad, KnobHidden(pad));
  }
  return status;
}

void CZoruAdvancedGrayscaleFeature::SyncPadCoordinate(int pad, Coordinate coordinate) {
  if (m_pConfigWorker == nullptr) return;
  const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[static_cast<size_t>(pad)];
  int x = 0;
  int y = 0;
  Read(ids.featureX, &x);
  Read(ids.featureY, &y);
  // A typed point outside the disc: the named coordinate is kept within the disc's square.
  const HWND disc = DialogItem(ids.disc);
  if (disc != nullptr) {
    // Pad Y grows upwards and client Y downwards, hence the subtraction: pad point (30, 40) is
    // client pixel (80, 10).
    POINT onScreen = {x + kRadius, kRadius - y};
    ClientToScreen(disc, &onScreen);
    if (!InsideEllipse(disc, onScreen)) {
      const int named = coordinate == Coordinate::X ? x : y;
      // A value the snapshot refuses stays as it was; the pads are drawn from what it holds.
      static_cast<void>(Select(coordinate == Coordinate::X ? ids.featureX : ids.featureY,
                               std::clamp(named, -kRadius, kRadius), true));
    }
  }
  PadPointRecord& record = m_pads[static_cast<size_t>(pad)];
  if (coordinate == Coordinate::X) {
    record.x = x;
  } else {
    record.y = y;
  }
}

POINT CZoruAdvancedGrayscaleFeature::ProjectToPadCircle(POINT point, bool keepX) {
  // The references let one body serve both axes; writing through them changes the point that is
  // returned.
  LONG& kept = keepX ? point.x : point.y;
  LONG& other = keepX ? point.y : point.x;
  // Besides limiting the range, this keeps the value under the square root below from going
  // negative.
  kept = std::clamp<LONG>(kept, -kRadius, kRadius);
  if (kept == 0) return point;
  // Truncation rounds towards the centre, so the result does not leave the circle: a kept 30 gives
  // exactly 40, a kept 10 gives 48 from 48.98.
  const LONG length = static_cast<LONG>(std::trunc(std::sqrt(static_cast<double>(kRadius * kRadius - kept * kept))));
  other = other >= 0 ? length : -length;
  return point;
}

void CZoruAdvancedGrayscaleFeature::SetPadPoint(int pad, int x, int y) {
  m_pads[static_cast<size_t>(pad)] = {x, y};
  const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[static_cast<size_t>(pad)];
  // A value the snapshot refuses stays as it was; the pads are drawn from what it holds.
  static_cast<void>(Select(ids.featureX, x, true));
  static_cast<void>(Select(ids.featureY, y, true));
}

bool CZoruAdvancedGrayscaleFeature::TrackPadPoint(int pad, UINT message, POINT point) {
  // NoPad is rejected here, so a mouse move without a drag sets no point and the array is not
  // indexed past its end.
  if (pad < 0 || pad >= NoPad) return false;
  const HWND disc = DialogItem(GrayBalancePainter::Pads[static_cast<size_t>(pad)].disc);
  if (disc == nullptr) return false;
  // Must be tested before ScreenToClient, which overwrites the point, because InsideEllipse works
  // in screen coordinates.
  const bool inside = InsideEllipse(disc, point);
  // A press off the disc sets nothing; only a move is pulled back to the rim.
  if (!inside && message != WM_MOUSEMOVE) return false;
  ScreenToClient(disc, &point);
  // Client pixel (80, 5) becomes pad point (30, 45); being off the disc, it is then projected to
  // (30, 40), and the cursor is put back at client pixel (80, 10).
  POINT padPoint = {point.x - kRadius, kRadius - point.y};
  if (!inside) padPoint = ProjectToPadCircle(padPoint, true);
  SetPadPoint(pad, padPoint.x, padPoint.y);
  if (!inside) {
    POINT cursor = {padPoint.x + kRadius, kRadius - padPoint.y};
    ClientToScreen(disc, &cursor);
    SetCursorPos(cursor.x, cursor.y);
  }
  return true;
}

void CZoruAdvancedGrayscaleFeature::PlaceKnob(int pad, bool hidden) {
  const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[static_cast<size_t>(pad)];
  const HWND disc = DialogItem(ids.disc);
  const HWND knob = DialogItem(ids.knob);
  if (disc == nullptr || knob == nullptr) return;
  RECT bounds{};
  GetWindowRect(disc, &bounds);
  POINT origin = {bounds.left, bounds.top};
  // SetWindowPos places a child relative to its parent's client area, while GetWindowRect answers
  // in screen coordinates.
  ScreenToClient(m_hDialog, &origin);
  if (hidden) {
    // The knob is hidden by shrinking it to nothing, so showing it again only takes the sized call
    // below.
    SetWindowPos(knob, nullptr, origin.x, origin.y, 0, 0, kKnobMove);
    return;
  }
  const PadPointRecord& point = m_pads[static_cast<size_t>(pad)];
  // For point (30, 40) the knob starts 75 right of and 5 below the disc's corner, which centres
  // its 11 pixels on (80, 10).
  SetWindowPos(knob, nullptr, origin.x + point.x + kRadius - 5, origin.y + kRadius - point.y - 5, kKnobSide, kKnobSide,
               kKnobMove);
}

void CZoruAdvancedGrayscaleFeature::ClipCursorToPad(int pad) {
  // A second button-down during a drag keeps the clip saved before the drag, not the disc's.
  if (m_nDraggedPad == NoPad) GetClipCursor(&m_rcSavedClip);
  RECT bounds{};
  const HWND disc = DialogItem(GrayBalancePainter::Pads[static_cast<size_t>(pad)].disc);
  // The clip is the disc's bounding rectangle, so the cursor can still reach the corners outside
  // the circle; TrackPadPoint handles those points.
  if (disc != nullptr && GetWindowRect(disc, &bounds)) ClipCursor(&bounds);
}

// Needs a drag in progress, since NoPad is no valid index for PlaceKnob; both callers check first.
// The knob is placed before the pad number is cleared.
void CZoruAdvancedGrayscaleFeature::EndDrag() {
  PlaceKnob(m_nDraggedPad, false);
  m_nDraggedPad = NoPad;
  ClipCursor(&m_rcSavedClip);
}

DWORD CZoruAdvancedGrayscaleFeature::OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) {
  if (window != nullptr) m_hDialog = GetParent(window);
  int mode = 0;
  // The mode is read afresh because KnobHidden below depends on it: in single balance the mouse is
  // ignored on the outer pads.
  if (m_pConfigWorker != nullptr && Read(FeatureBalanceMode, &mode)) {
    m_bSingleBalance = AsOption(mode) == SingleBalanceOption;
  }
  int pad = NoPad;
  for (size_t index = 0; index < GrayBalancePainter::Pads.size(); ++index) {
    if (GrayBalancePainter::Pads[index].padFeature == featureId) pad = static_cast<int>(index);
  }
  if (pad == NoPad || KnobHidden(pad) || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  const POINT point = data != nullptr ? *static_cast<const POINT*>(data) : POINT{};
  switch (message) {
    case WM_MOUSEMOVE:
      // Follows the pad where the drag began, not the one that sent the message.
      TrackPadPoint(m_nDraggedPad, WM_MOUSEMOVE, point);
      RefreshPads();
      return ZORU_SUCCESS;
    case WM_LBUTTONDOWN:
      TrackPadPoint(pad, WM_LBUTTONDOWN, point);
      PlaceKnob(pad, true);
      // Must come before m_nDraggedPad is set: ClipCursorToPad saves the current clip only while
      // no drag is recorded.
      ClipCursorToPad(pad);
      m_nDraggedPad = pad;
      return ZORU_SUCCESS;
    case WM_LBUTTONUP: {
      if (m_nDraggedPad == NoPad) return ZORU_SUCCESS;
      EndDrag();
      RefreshPads();
      const DWORD told = TellQuickSet();
      // On release the midtone's new point is copied to the outer pads. This runs even if telling
      // QuickSet failed, though that failure is the one returned.
      const DWORD applied = m_bSingleBalance ? ApplyBalanceMode() : ZORU_SUCCESS;
      return told != ZORU_SUCCESS ? told : applied;
    }
    case WM_CAPTURECHANGED:
      // The drag ends without its button-up (another window took the mouse): the cursor is
      // given back all the same.
      if (m_nDraggedPad != NoPad) EndDrag();
      return ZORU_SUCCESS;
    default:
      return ZORU_SUCCESS;
  }
}

DWORD CZoruAdvancedGrayscaleFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION || out == nullptr) return ZORU_FAILURE;
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out));
  // The out buffer serves as input here: it names the feature to select, while the option itself
  // comes through in.
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  int pad = 0;
  Coordinate coordinate = Coordinate::X;
  if (PadOfPoint(featureId, &pad, &coordinate)) {
    SyncPadCoordinate(pad, coordinate);
    PlaceKnob(pad, KnobHidden(pad));
  } else {
    // The base class has already handled the selection by now; the warning only means that the
    // feature has no pad to bring up to date.
    ZLogMessage(LogLevel::Warning, u"CZoruAdvancedGrayscaleFeature::FeatureEscape", __LINE__, u"Invalid FeatureID %d ",
                featureId);
  }
  return ZORU_FAILURE;
}

DWORD CZoruAdvancedGrayscaleFeature::DrawPreview(DWORD featureId, HWND window, LONG_PTR) {
  // A window without a parent keeps the dialog already known.
  if (window != nullptr && GetParent(window) != nullptr) m_hDialog = GetParent(window);
  // The painter exists only after FeatureInit, so an earlier preview request fails.
  return m_painter != nullptr ? m_painter->DrawPreview(featureId, window) : ZORU_FAILURE;
}
