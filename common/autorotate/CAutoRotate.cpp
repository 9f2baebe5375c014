/*
 * Works out whether a page is turned and how wide the paper is that it is laid out for. The
 * setters store inputs, mark them as supplied and raise a change flag; Evaluate decides only while
 * that flag is up. It first derives the widened rolls and the effective page size, then branches
 * on orientation and rotation mode, and leaves the turn, the width and the source name in the
 * output members. Roll widths are compared with the offset added and lose it again when a roll
 * becomes the output width. LayoutForWidth reads m_bRotate, so the turn has to be settled before
 * it runs.
 */
#include "common/autorotate/CAutoRotate.h"

#include <algorithm>
#include <cstdint>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsValueCodes.h"

namespace {

constexpr WCHAR kAutomaticSourceName[] = u"AUTO";

// Lengths come from devmodes and printers; sums and products stay within 32 bits.
LONG Saturated(int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }
LONG Add(LONG a, LONG b) { return Saturated(static_cast<int64_t>(a) + b); }
LONG Subtract(LONG a, LONG b) { return Saturated(static_cast<int64_t>(a) - b); }

// Needs a capacity of at least 1: the last place is kept for the terminator, and a longer source
// is cut to fit.
void CopyName(WCHAR* destination, size_t capacity, LPCWSTR source) {
  size_t length = 0;
  while (length + 1 < capacity && source[length] != 0) {
    destination[length] = source[length];
    ++length;
  }
  destination[length] = 0;
}

// Characters behind a common terminator do not count, so leftovers of a longer earlier name make
// no difference.
bool SameName(LPCWSTR first, LPCWSTR second, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i) {
    if (first[i] != second[i]) return false;
    if (first[i] == 0) return true;
  }
  return true;
}

}  // namespace

CAutoRotate::CAutoRotate() = default;

CAutoRotate::~CAutoRotate() {
  ClearRollInfo();
  m_widthTable.clear();
}

// The mark for the rolls stays set, so an engine emptied here still counts as fully supplied. The
// flag goes up even when there was nothing to clear.
void CAutoRotate::ClearRollInfo() {
  m_sourceRolls.clear();
  m_installedRolls.clear();
  m_bInputChanged = true;
}

// Rolls are not compared with those already held: the same roll added twice is held twice, and
// each call asks for a new decision.
void CAutoRotate::AddSourceRoll(const _TMediaInfo& roll) {
  _TMediaInfo copy;
  CopyMediaInfo(&copy, &roll);
  m_sourceRolls.push_back(copy);
  m_bInputChanged = true;
  MarkSet(InputItem_Rolls);
}

BOOL CAutoRotate::SetPaperSourceInfo(LONG inputSourceOptionId, LPCWSTR name) {
  if (inputSourceOptionId <= 0 || name == nullptr) return FALSE;
  // Cut before comparing: a name of 260 or more characters would otherwise differ from its stored,
  // shortened form on every call and raise the change flag each time.
  WCHAR cut[PaperSourceChars];
  CopyName(cut, PaperSourceChars, name);
  if (inputSourceOptionId != m_lPaperSourceID || !SameName(cut, m_wszPaperSourceName, PaperSourceChars)) {
    m_lPaperSourceID = inputSourceOptionId;
    CopyName(m_wszPaperSourceName, PaperSourceChars, cut);
    m_bInputChanged = true;
  }
  MarkSet(InputItem_PaperSource);
  return TRUE;
}

// Replaces the whole table and keeps the order given, which matters because SnappedWidth takes the
// first entry that is near enough. Entries above the range of LONG are held at its maximum.
BOOL CAutoRotate::SetRollWidthTable(const DWORD* widths, DWORD count) {
  if (widths == nullptr || count == 0) return FALSE;
  m_widthTable.assign(count, 0);
  for (DWORD i = 0; i < count; ++i) m_widthTable[i] = Saturated(widths[i]);
  m_bInputChanged = true;
  MarkSet(InputItem_WidthTable);
  return TRUE;
}

// An empty map ends up with a count of 0 and is refused by the other overload, which keeps the old
// table.
BOOL CAutoRotate::SetRollWidthTable(const std::map<DWORD, DWORD>& widthsByOption) {
  std::vector<DWORD> widths;
  for (const auto& [option, width] : widthsByOption) widths.push_back(width);
  return SetRollWidthTable(widths.data(), static_cast<DWORD>(widths.size()));
}

// Zero is valid for both: a tolerance of 0 turns snapping off, an offset of 0 leaves the rolls at
// their own width.
BOOL CAutoRotate::SetWidthToleranceAndOffset(LONG tolerance, LONG offset) {
  if (tolerance < 0 || offset < 0) return FALSE;
  Store(m_lWidthTolerance, tolerance);
  Store(m_lWidthOffset, offset);
  MarkSet(InputItem_ToleranceAndOffset);
  return TRUE;
}

BOOL CAutoRotate::SetPageSize(LONG width, LONG length) {
  return StoreSize(m_lPageWidth, m_lPageLength, width, length, InputItem_PageSize);
}

BOOL CAutoRotate::SetTargetSize(LONG width, LONG length) {
  return StoreSize(m_lTargetWidth, m_lTargetLength, width, length, InputItem_TargetSize);
}

BOOL CAutoRotate::StoreSize(LONG& widthMember, LONG& lengthMember, LONG width, LONG length, EInputItem item) {
  // Both values are checked before either is stored, so a refused call cannot leave a new width
  // beside an old length.
  if (width <= 0 || length <= 0) return FALSE;
  Store(widthMember, width);
  Store(lengthMember, length);
  MarkSet(item);
  return TRUE;
}

BOOL CAutoRotate::SetScalePercent(LONG percent) {
  if (percent <= 0) return FALSE;
  Store(m_lScalePercent, percent);
  MarkSet(InputItem_Scale);
  return TRUE;
}

BOOL CAutoRotate::SetMaxWidth(LONG width) {
  if (width <= 0) return FALSE;
  Store(m_lMaxWidth, width);
  MarkSet(InputItem_MaxWidth);
  return TRUE;
}

// Any nonzero value is brought to TRUE first; otherwise a change from 1 to 2 would look like new
// input to Store.
void CAutoRotate::SetBidiAvailableAndEnabled(BOOL bidiAvailable, BOOL enabled) {
  Store(m_bBidiAvailable, bidiAvailable ? TRUE : FALSE);
  Store(m_bEnabled, enabled ? TRUE : FALSE);
  MarkSet(InputItem_BidiAndEnabled);
}

// Has to come before SetMediaTypeID when that is called with 0, which copies the id held at that
// moment. Changing the id later does not alter a media type already stored.
void CAutoRotate::SetAnyMediaAndAutomaticSource(LONG anyMediaId, LONG automaticSourceId) {
  Store(m_lAnyMediaID, anyMediaId);
  Store(m_lAutomaticSourceID, automaticSourceId);
  MarkSet(InputItem_AnyMediaAndAutomaticSource);
}

void CAutoRotate::SetMediaTypeID(LONG mediaTypeId) {
  if (mediaTypeId > 0) {
    Store(m_lMediaTypeID, mediaTypeId);
  } else if (mediaTypeId == 0) {
    Store(m_lMediaTypeID, m_lAnyMediaID);
  }
  MarkSet(InputItem_MediaType);
}

void CAutoRotate::SetOrientation(WORD orientation) {
  Store(m_wOrientation, orientation);
  MarkSet(InputItem_Orientation);
}

// The picked width is not one of the 13 marked items, so a decision counts as complete without it;
// 0 means that none was picked.
void CAutoRotate::SetSelectedRollWidth(LONG width) {
  if (width >= 0) Store(m_lSelectedRollWidth, width);
}

void CAutoRotate::SetRotateMode(LONG rotateMode) {
  Store(m_lRotateMode, rotateMode);
  MarkSet(InputItem_RotateMode);
}

BOOL CAutoRotate::BSetAutoRotateInputInfo(const CAutoRotateInputInfo* input) {
  if (input == nullptr) {
    Refuse(u"CAutoRotate::BSetAutoRotateInputInfo", __LINE__, ERROR_INVALID_DATA, u"pAutoRotateInputInfo is invalid");
    return FALSE;
  }
  // The chain stops at the first refusal, so the setters behind it do not run and their marks stay
  // as they were.
  if (!SetWidthToleranceAndOffset(input->m_lWidthTolerance, input->m_lWidthOffset) ||
      !SetPageSize(input->m_lPaperWidth, input->m_lPaperHeight) ||
      !SetTargetSize(input->m_lMediaWidth, input->m_lMediaHeight) || !SetScalePercent(input->m_lScaling) ||
      !SetPaperSourceInfo(input->m_lInputSourceOptionId, input->m_wszPaperSource) || !SetMaxWidth(input->m_lMaxWidth)) {
    return FALSE;
  }
  // The count is held to the capacity of the record's array, so a larger count does not lead to a
  // read past its end.
  const DWORD count = std::min<DWORD>(input->m_dwRollWidthCount, CAutoRotateInputInfo::RollWidthCapacity);
  if (!SetRollWidthTable(input->m_adwRollWidths, count)) return FALSE;
  SetBidiAvailableAndEnabled(input->m_dwMediaUpdated != 0, input->m_dwAutoRotate != 0);
  SetAnyMediaAndAutomaticSource(input->m_lDefaultSourceNumber, input->m_lAutoSelectInputOption);
  // From here on every call decides anew.
  m_bInputChanged = true;
  SetMediaTypeID(input->m_lSourceNumber);
  SetOrientation(input->m_wOrientation);
  SetSelectedRollWidth(input->m_lRollWidthForAutoRotate);
  SetRotateMode(input->m_lRotationOption);
  return TRUE;
}

bool CAutoRotate::AreAllInputItemsSet() const {
  return std::all_of(std::begin(m_abInputSet), std::end(m_abInputSet), [](bool set) { return set; });
}

DWORD CAutoRotate::Evaluate() {
  // With unchanged inputs the outputs of the last decision stand. The answer is then success even
  // if that decision had reported missing input.
  if (!m_bInputChanged) return ZORU_SUCCESS;
  // The limits are widened by the same offset as the rolls, so that both are compared with the
  // page on one scale. With a maximum of 1117600 and an offset of 5000 the limit is 1122600.
  m_lMaxWidthWithOffset = Add(m_lMaxWidth, m_lWidthOffset);
  if (m_lSelectedRollWidth > 0) {
    m_lSelectedRollWidthWithOffset = Add(m_lSelectedRollWidth, m_lWidthOffset);
  } else if (m_lSelectedRollWidth == 0) {
    m_lSelectedRollWidthWithOffset = 0;
  }
  PrepareInstalledRolls();
  ComputePageSize();

  // Nothing to decide: the page is laid out as it comes, and the decision stays pending.
  if (!m_bEnabled || IsTurnedByUser() || m_lPaperSourceID == static_cast<LONG>(kSourceSheet)) {
    // The turn of an earlier evaluation would still be in m_bRotate, and LayoutForWidth would pick
    // the wrong side of the page from it.
    m_bRotate = FALSE;
    m_bRotationApplies = FALSE;
    return LayoutForWidth(m_lMaxWidthWithOffset) ? ZORU_SUCCESS : ZORU_FAILURE;
  }

  bool decided = false;
  // A square page takes this branch in either orientation, since a turn changes nothing about its
  // width.
  if (IsPortrait() || m_bSquarePage) {
    if (m_lRotateMode == RotateModeAutomatic) {
      decided = LayoutForSelectedRollWidth();
    } else {
      m_bRotationApplies = FALSE;
      m_bRotate = FALSE;
      decided = LayoutForWidth(m_lMaxWidthWithOffset);
    }
  } else {
    decided = DecideLandscape();
  }
  // The change flag stays up after a failure, so the next call tries again even with the same
  // inputs.
  if (!decided) return ZORU_FAILURE;
  if (m_lRotateMode == RotateModeAutomatic) FitTurnToRoll();
  m_bInputChanged = false;
  return AreAllInputItemsSet() ? ZORU_SUCCESS : DecidedWithMissingInput;
}

// Compares with the output width, which no longer holds the offset. For a portrait page of 420000
// by 594000 with 1117600 picked, the decision turns the page because 594000 fits the picked width.
// If the loaded roll is 431800 wide, 594000 is too much but 420000 fits, so the turn is taken
// back.
void CAutoRotate::FitTurnToRoll() {
  if (m_bSquarePage || m_lOutputWidth <= 0 || (!IsPortrait() && m_wOrientation != OrientationLandscape)) return;
  // Across the roll a portrait page is its width, a landscape page its length; a turn swaps them.
  const LONG upright = IsPortrait() ? m_lEffectiveWidth : m_lEffectiveLength;
  const LONG turned = IsPortrait() ? m_lEffectiveLength : m_lEffectiveWidth;
  const LONG across = m_bRotate ? turned : upright;
  const LONG otherWay = m_bRotate ? upright : turned;
  // The roll chosen may be narrower than the width the decision assumed (a roll width picked for
  // auto-rotate that is not the one loaded): the way the page fits that roll wins.
  if (across > m_lOutputWidth && otherWay <= m_lOutputWidth) {
    m_bRotate = m_bRotate ? FALSE : TRUE;
    m_bRotationApplies = TRUE;
  }
}

void CAutoRotate::PrepareInstalledRolls() {
  // Starts from the reported rolls each time; widening the previous result again would add the
  // offset once more with every evaluation.
  m_installedRolls = m_sourceRolls;
  for (_TMediaInfo& roll : m_installedRolls) roll.lWidth = Add(SnappedWidth(roll.lWidth), m_lWidthOffset);
}

// The first entry within the tolerance wins, not the nearest. With a tolerance of 2540 a reported
// 914000 becomes 914400, while 1060000 is 6800 away from 1066800 and stays. The difference is
// taken in 64 bits so that it cannot overflow.
LONG CAutoRotate::SnappedWidth(LONG width) const {
  for (LONG entry : m_widthTable) {
    if (entry == width) return width;
    const int64_t distance = static_cast<int64_t>(width) - entry;
    if (m_lWidthTolerance != 0 && (distance < 0 ? -distance : distance) <= m_lWidthTolerance) return entry;
  }
  return width;
}

void CAutoRotate::ComputePageSize() {
  if (m_lScalePercent == 100) {
    m_lEffectiveWidth = m_lPageWidth;
    m_lEffectiveLength = m_lPageLength;
    // The target paper counts only at 100 percent. Until one is supplied its sides are 0 and the
    // page's own size stands.
    if (m_lTargetWidth > 0 && m_lTargetLength > 0 &&
        (m_lTargetWidth != m_lPageWidth || m_lTargetLength != m_lPageLength)) {
      m_lEffectiveWidth = m_lTargetWidth;
      m_lEffectiveLength = m_lTargetLength;
    }
  } else {
    // Dividing first drops what is left below 100, so a side under 100 micrometres becomes 0 and
    // the layout is refused later.
    m_lEffectiveWidth = Saturated(static_cast<int64_t>(m_lPageWidth / 100) * m_lScalePercent);
    m_lEffectiveLength = Saturated(static_cast<int64_t>(m_lPageLength / 100) * m_lScalePercent);
  }
  m_bSquarePage = m_lEffectiveWidth == m_lEffectiveLength;
}

bool CAutoRotate::IsTurnedByUser() const {
  return m_lRotateMode == RotateModeTurned90 || m_lRotateMode == RotateModeTurned180 ||
         m_lRotateMode == RotateModeTurned270;
}

void CAutoRotate::CopySourceNameOrAuto() {
  CopyName(m_wszOutputSourceName, PaperSourceChars,
           m_wszPaperSourceName[0] == 0 ? kAutomaticSourceName : m_wszPaperSourceName);
}

// A roll of exactly the wanted media type matches even when protected; protection counts only when
// any media type will do.
bool CAutoRotate::Matches(const _TMediaInfo& roll) const {
  return roll.lMediaId == m_lMediaTypeID || (m_lMediaTypeID == m_lAnyMediaID && roll.dwProtected == 0);
}

// The pointers lead into m_installedRolls and are good only until that vector is rebuilt or
// cleared, so no list may be kept beyond one evaluation. The order of the installed rolls is kept.
CAutoRotate::RollList CAutoRotate::MatchingRolls() const {
  RollList rolls;
  for (const _TMediaInfo& roll : m_installedRolls) {
    if (Matches(roll)) rolls.push_back(&roll);
  }
  return rolls;
}

CAutoRotate::RollList CAutoRotate::MatchingRollsAtLeast(LONG width) const {
  RollList rolls;
  for (const _TMediaInfo* roll : MatchingRolls()) {
    if (roll->lWidth >= width) rolls.push_back(roll);
  }
  return rolls;
}

CAutoRotate::RollList CAutoRotate::MatchingRollsExactly(LONG width) const {
  RollList rolls;
  for (const _TMediaInfo* roll : MatchingRolls()) {
    if (roll->lWidth == width) rolls.push_back(roll);
  }
  return rolls;
}

// Reaching either side is enough, which comes to the same as reaching the shorter one.
CAutoRotate::RollList CAutoRotate::MatchingRollsAtLeastEither(LONG first, LONG second) const {
  RollList rolls;
  for (const _TMediaInfo* roll : MatchingRolls()) {
    if (roll->lWidth >= first || roll->lWidth >= second) rolls.push_back(roll);
  }
  return rolls;
}

CAutoRotate::RollList CAutoRotate::MatchingRollsExactlyEither(LONG first, LONG second) const {
  RollList rolls;
  for (const _TMediaInfo* roll : MatchingRolls()) {
    if (roll->lWidth == first || roll->lWidth == second) rolls.push_back(roll);
  }
  return rolls;
}

// Gives null for an empty list; among equally wide rolls the first stays.
const _TMediaInfo* CAutoRotate::Widest(const RollList& rolls) {
  const _TMediaInfo* widest = nullptr;
  for (const _TMediaInfo* roll : rolls) {
    if (widest == nullptr || roll->lWidth > widest->lWidth) widest = roll;
  }
  return widest;
}

const _TMediaInfo* CAutoRotate::Narrowest(const RollList& rolls) {
  const _TMediaInfo* narrowest = nullptr;
  for (const _TMediaInfo* roll : rolls) {
    if (narrowest == nullptr || roll->lWidth < narrowest->lWidth) narrowest = roll;
  }
  return narrowest;
}

const _TMediaInfo* CAutoRotate::NarrowestAtLeast(const RollList& rolls, LONG width) {
  RollList wide;
  for (const _TMediaInfo* roll : rolls) {
    if (roll->lWidth >= width) wide.push_back(roll);
  }
  return Narrowest(wide);
}

// Expects a width with the offset included. A portrait page is turned when its length fits across;
// a landscape page, which lies with its length across, only when the length does not fit but the
// width does. For 600000 by 900000, a width of 914400 turns the portrait page and leaves the
// landscape one, and 762000 does the reverse.
bool CAutoRotate::DecideRotation(LONG width) {
  if (width < 0) return false;
  if (m_bSquarePage) {
    m_bRotationApplies = FALSE;
    m_bRotate = FALSE;
    return true;
  }
  m_bRotationApplies = TRUE;
  const bool fits =
      (IsPortrait() && m_lEffectiveLength <= width) ||
      (m_wOrientation == OrientationLandscape && m_lEffectiveWidth <= width && width < m_lEffectiveLength) ||
      (m_wOrientation != OrientationPortrait && m_wOrientation != OrientationLandscape);
  // When the printer reports its media but no roll is installed, the page is not turned.
  m_bRotate = fits && (!m_bBidiAvailable || !m_installedRolls.empty()) ? TRUE : FALSE;
  return true;
}

// The width passed in sets the output only when the printer reports no rolls or none matches;
// otherwise a roll is chosen by the side of the page that lies across. A turn of 180 degrees
// leaves that side as it is and is therefore not tested here.
bool CAutoRotate::LayoutForWidth(LONG width) {
  CopySourceNameOrAuto();
  const bool turned = m_bRotate || m_lRotateMode == RotateModeTurned90 || m_lRotateMode == RotateModeTurned270;
  if (IsPortrait() && m_lEffectiveWidth > 0) {
    m_lTargetDimension = turned ? m_lEffectiveLength : m_lEffectiveWidth;
  } else if (!IsPortrait() && m_lEffectiveLength > 0) {
    m_lTargetDimension = turned ? m_lEffectiveWidth : m_lEffectiveLength;
  } else {
    return false;
  }
  if (!m_bBidiAvailable) {
    m_lOutputWidth = Subtract(width, m_lWidthOffset);
    return true;
  }
  if (m_lPaperSourceID != m_lAutomaticSourceID) {
    UseSelectedSource(nullptr);
    return true;
  }
  const RollList matching = MatchingRolls();
  if (matching.empty()) {
    m_lOutputWidth = Subtract(width, m_lWidthOffset);
    return true;
  }
  const RollList exact = MatchingRollsExactly(m_lTargetDimension);
  const RollList wideEnough = MatchingRollsAtLeast(m_lTargetDimension);
  const _TMediaInfo* roll = nullptr;
  // A roll of exactly the needed width goes first, then the narrowest that is wide enough, and the
  // widest when all are too narrow. A side of 600000 on rolls of 914400 and 610000 gets 610000.
  if (!exact.empty()) {
    roll = exact.front();
  } else if (wideEnough.empty()) {
    roll = Widest(matching);
  } else {
    roll = Narrowest(wideEnough);
  }
  if (roll == nullptr) return false;
  LayOnRoll(*roll);
  return true;
}

// Hands back the roll's width with the offset still in it, as DecideRotation expects; callers that
// need only the layout pass null. The media type is not checked, because the source was chosen by
// name. If no roll sits at that source, the maximum width is used.
void CAutoRotate::UseSelectedSource(LONG* width) {
  const auto selected = std::find_if(m_installedRolls.begin(), m_installedRolls.end(), [this](const _TMediaInfo& roll) {
    return roll.lInputSourceOptionId == m_lPaperSourceID;
  });
  if (selected != m_installedRolls.end()) {
    if (width != nullptr) *width = selected->lWidth;
    LayOnRoll(*selected);
  } else {
    if (width != nullptr) *width = m_lMaxWidth;
    m_lOutputWidth = m_lMaxWidth;
  }
  CopyName(m_wszOutputSourceName, PaperSourceChars, m_wszPaperSourceName);
}

// Used when several rolls qualify. A portrait page is turned only if every roll takes its length,
// so the first narrower one ends the search. A landscape page is turned only if none does;
// otherwise the narrower rolls are set aside. For a landscape page of 600000 by 900000, rolls of
// 762000 and 914400 leave it unturned on 914400, while 762000 and 610000 turn it onto 610000.
void CAutoRotate::ChooseAmongRolls(const RollList& rolls) {
  bool turn = false;
  std::vector<bool> setAside(rolls.size(), false);
  bool anySetAside = false;
  bool allNarrower = true;
  for (size_t i = 0; i < rolls.size(); ++i) {
    const bool narrower = rolls[i]->lWidth < m_lEffectiveLength;
    if (m_bSquarePage) {
      turn = false;
    } else if (m_wOrientation == OrientationLandscape) {
      setAside[i] = narrower;
      anySetAside = anySetAside || narrower;
      allNarrower = allNarrower && narrower;
      turn = allNarrower;
    } else if (narrower) {
      turn = false;
      break;
    } else {
      turn = true;
    }
  }
  RollList candidates;
  for (size_t i = 0; i < rolls.size(); ++i) {
    if (!anySetAside || turn || !setAside[i]) candidates.push_back(rolls[i]);
  }
  if (const _TMediaInfo* roll = Narrowest(candidates)) LayOnRoll(*roll);
  m_bRotationApplies = turn || !m_bSquarePage ? TRUE : FALSE;
  m_bRotate = turn ? TRUE : FALSE;
}

bool CAutoRotate::LayoutForSelectedRollWidth() {
  CopySourceNameOrAuto();
  if (m_lSelectedRollWidthWithOffset != 0) {
    // The turn is decided first because LayoutForWidth chooses the side of the page from it.
    return DecideRotation(m_lSelectedRollWidthWithOffset) && LayoutForWidth(m_lSelectedRollWidthWithOffset);
  }
  if (!m_bBidiAvailable) {
    DecideRotation(m_lMaxWidthWithOffset);
    m_lOutputWidth = m_lMaxWidth;
    return true;
  }
  if (m_lPaperSourceID != m_lAutomaticSourceID) {
    LONG width = 0;
    UseSelectedSource(&width);
    if (width > 0) DecideRotation(width);
    return true;
  }
  const RollList matching = MatchingRolls();
  if (matching.empty()) {
    DecideRotation(m_lMaxWidthWithOffset);
    m_lOutputWidth = m_lMaxWidth;
    return true;
  }
  const RollList exact = MatchingRollsExactlyEither(m_lEffectiveWidth, m_lEffectiveLength);
  const RollList wideEnough = MatchingRollsAtLeastEither(m_lEffectiveWidth, m_lEffectiveLength);
  const _TMediaInfo* roll = nullptr;
  // One clear candidate, or the widest roll when all are too narrow, settles the roll first and
  // the turn follows from its width. Several candidates are left to ChooseAmongRolls, which
  // settles both together.
  if (exact.size() == 1) {
    roll = exact.front();
  } else if (exact.empty() && wideEnough.size() == 1) {
    roll = wideEnough.front();
  } else if (exact.empty() && wideEnough.empty()) {
    roll = Widest(matching);
  }
  if (roll != nullptr) {
    LayOnRoll(*roll);
    DecideRotation(roll->lWidth);
    return true;
  }
  ChooseAmongRolls(exact.empty() ? wideEnough : exact);
  return true;
}

void CAutoRotate::LayOnRoll(const _TMediaInfo& roll) { m_lOutputWidth = Subtract(roll.lWidth, m_lWidthOffset); }

bool CAutoRotate::DecideLandscape() {
  // Longer than any roll is wide: only turned does it fit.
  if (m_lEffectiveLength > m_lMaxWidthWithOffset) {
    // For a length of 1200000 and a limit of 1117600 the page goes down with its width across, and
    // the roll is then chosen for that width.
    m_bRotate = TRUE;
    m_bRotationApplies = FALSE;
    const bool selected = m_lRotateMode == RotateModeAutomatic && m_lSelectedRollWidthWithOffset != 0;
    return LayoutForWidth(selected ? m_lSelectedRollWidthWithOffset : m_lMaxWidthWithOffset);
  }
  if (m_lRotateMode == RotateModeAutomatic) return LayoutForSelectedRollWidth();
  if (!m_bBidiAvailable) {
    m_bRotationApplies = TRUE;
    m_bRotate = FALSE;
    return LayoutForWidth(m_lMaxWidthWithOffset);
  }
  if (m_lPaperSourceID != m_lAutomaticSourceID) {
    LONG width = 0;
    UseSelectedSource(&width);
    return width <= 0 || DecideRotation(width);
  }
  m_bRotationApplies = TRUE;
  CopyName(m_wszOutputSourceName, PaperSourceChars, m_wszPaperSourceName);
  const RollList matching = MatchingRolls();
  if (matching.empty()) {
    m_bRotate = FALSE;
    m_lOutputWidth = m_lMaxWidth;
    return true;
  }
  // An unturned fit is tried first. For 600000 by 900000 on rolls of 610000 and 762000 none takes
  // the length, so the narrowest that takes the width, 610000, is used with a turn. If that fails
  // too, the widest roll is used unturned; the list is not empty here, so there is one.
  const _TMediaInfo* roll = NarrowestAtLeast(matching, m_lEffectiveLength);
  m_bRotate = FALSE;
  if (roll == nullptr) {
    roll = NarrowestAtLeast(matching, m_lEffectiveWidth);
    m_bRotate = roll != nullptr ? TRUE : FALSE;
  }
  if (roll == nullptr) roll = Widest(matching);
  LayOnRoll(*roll);
  return true;
}
