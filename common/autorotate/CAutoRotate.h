// The auto-rotate engine: from the page size, scaling, orientation, paper source, media type and
// the rolls loaded in the printer it decides whether a page is turned by 90 degrees and which roll
// width the job is laid out for. The UI plug-in runs it for its previews, the rendering plug-in for
// the job; all printer knowledge comes in through the inputs. Lengths are micrometres.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "common/autorotate/CAutoRotateInputInfo.h"
#include "common/media/MediaInfo.h"

class CAutoRotate {
 public:
  static constexpr size_t PaperSourceChars = 260;
  // The 13 parts of the input; the decision is complete when every one has been supplied.
  enum EInputItem : DWORD {
    InputItem_ToleranceAndOffset = 0,
    InputItem_Rolls = 1,
    InputItem_BidiAndEnabled = 2,
    InputItem_MaxWidth = 3,
    InputItem_PageSize = 4,
    InputItem_TargetSize = 5,
    InputItem_Scale = 6,
    InputItem_MediaType = 7,
    InputItem_PaperSource = 8,
    InputItem_AnyMediaAndAutomaticSource = 9,
    InputItem_WidthTable = 10,
    InputItem_Orientation = 11,
    InputItem_RotateMode = 12,
  };
  static constexpr DWORD InputItemCount = 13;
  // Evaluate's answer when it decided but some input was never supplied.
  static constexpr DWORD DecidedWithMissingInput = 3;
  static constexpr WORD OrientationPortrait = 1;
  static constexpr WORD OrientationLandscape = 2;
  // The rotation options.
  static constexpr LONG RotateModeAutomatic = 2;
  static constexpr LONG RotateModeTurned90 = 3;
  static constexpr LONG RotateModeTurned180 = 4;
  static constexpr LONG RotateModeTurned270 = 6;

  CAutoRotate();
  virtual ~CAutoRotate();
  CAutoRotate(const CAutoRotate&) = delete;
  CAutoRotate& operator=(const CAutoRotate&) = delete;

  // Empties the installed rolls and the work lists; the other inputs and the marks stay.
  void ClearRollInfo();
  // Appends a copy of a roll the printer reports as installed.
  void AddSourceRoll(const _TMediaInfo& roll);
  // FALSE (nothing changed) for an id of 0 or below or no name; the name is cut to 259 characters.
  BOOL SetPaperSourceInfo(LONG inputSourceOptionId, LPCWSTR name);
  // The standard roll widths; FALSE (the table kept) for no widths.
  [[nodiscard]] BOOL SetRollWidthTable(const DWORD* widths, DWORD count);
  // The widths of a map option id -> width, in key order.
  BOOL SetRollWidthTable(const std::map<DWORD, DWORD>& widthsByOption);
  // Takes every input of the record; FALSE at the first value out of range, keeping what the
  // steps before it stored.
  BOOL BSetAutoRotateInputInfo(const CAutoRotateInputInfo* input);

  // One input at a time. The sized setters refuse values out of range (FALSE, nothing changed).
  BOOL SetWidthToleranceAndOffset(LONG tolerance, LONG offset);
  [[nodiscard]] BOOL SetPageSize(LONG width, LONG length);
  [[nodiscard]] BOOL SetTargetSize(LONG width, LONG length);
  BOOL SetScalePercent(LONG percent);
  BOOL SetMaxWidth(LONG width);
  void SetBidiAvailableAndEnabled(BOOL bidiAvailable, BOOL enabled);
  void SetAnyMediaAndAutomaticSource(LONG anyMediaId, LONG automaticSourceId);
  // 0 stands for the media type that takes any unprotected roll; a negative id keeps the old one.
  void SetMediaTypeID(LONG mediaTypeId);
  void SetOrientation(WORD orientation);
  // A negative width keeps the old one.
  void SetSelectedRollWidth(LONG width);
  void SetRotateMode(LONG rotateMode);

  // Decides when an input changed since the last decision: 0 when every input was supplied, 3 when
  // some was not, ZORU_FAILURE when no roll could be chosen. A case in which nothing is to be decided
  // (disabled, turned by the user, the sheet input) answers 0 or ZORU_FAILURE and stays pending.
  [[nodiscard]] DWORD Evaluate();

  LONG OutputWidth() const { return m_lOutputWidth; }
  [[nodiscard]] BOOL RotationApplies() const { return m_bRotationApplies; }
  [[nodiscard]] BOOL Rotate() const { return m_bRotate; }
  LPCWSTR OutputSourceName() const { return m_wszOutputSourceName; }
  LPCWSTR PaperSourceName() const { return m_wszPaperSourceName; }
  size_t SourceRollCount() const { return m_sourceRolls.size(); }
  bool IsInputItemSet(DWORD item) const { return item < InputItemCount && m_abInputSet[item]; }
  bool AreAllInputItemsSet() const;
  bool IsInputChanged() const { return m_bInputChanged; }

 private:
  using RollList = std::vector<const _TMediaInfo*>;

  void MarkSet(EInputItem item) { m_abInputSet[item] = true; }
  // Stores a value, marking the input changed when it differs.
  template <typename T>
  void Store(T& member, T value) {
    if (member != value) {
      member = value;
      m_bInputChanged = true;
    }
  }

  // Both lengths positive, or nothing stored.
  [[nodiscard]] BOOL StoreSize(LONG& widthMember, LONG& lengthMember, LONG width, LONG length, EInputItem item);
  void PrepareInstalledRolls();
  LONG SnappedWidth(LONG width) const;
  void ComputePageSize();
  bool IsPortrait() const { return m_wOrientation == OrientationPortrait; }
  bool IsTurnedByUser() const;
  void CopySourceNameOrAuto();

  bool Matches(const _TMediaInfo& roll) const;
  RollList MatchingRolls() const;                                      // list A
  RollList MatchingRollsAtLeast(LONG width) const;                     // list B
  RollList MatchingRollsExactly(LONG width) const;                     // list C
  RollList MatchingRollsAtLeastEither(LONG first, LONG second) const;  // list D
  RollList MatchingRollsExactlyEither(LONG first, LONG second) const;  // list E
  static const _TMediaInfo* Widest(const RollList& rolls);
  static const _TMediaInfo* Narrowest(const RollList& rolls);
  static const _TMediaInfo* NarrowestAtLeast(const RollList& rolls, LONG width);

  bool DecideRotation(LONG width);
  bool LayoutForWidth(LONG width);
  void UseSelectedSource(LONG* width);
  void ChooseAmongRolls(const RollList& rolls);
  bool LayoutForSelectedRollWidth();
  bool DecideLandscape();
  // Automatic rotation: a page the decision leaves wider than the roll it is laid out on is laid
  // the other way when that way fits the roll.
  void FitTurnToRoll();
  // The job is laid out for the roll: its width without the offset.
  void LayOnRoll(const _TMediaInfo& roll);

  // Inputs.
  WORD m_wOrientation = OrientationPortrait;
  LONG m_lSelectedRollWidth = 0;
  WCHAR m_wszPaperSourceName[PaperSourceChars] = {};
  LONG m_lPaperSourceID = 0;
  LONG m_lMediaTypeID = 0;
  LONG m_lPageWidth = 0;
  LONG m_lPageLength = 0;
  LONG m_lTargetWidth = 0;
  LONG m_lTargetLength = 0;
  LONG m_lScalePercent = 0;
  LONG m_lRotateMode = 0;
  LONG m_lMaxWidth = 0;
  BOOL m_bBidiAvailable = FALSE;
  LONG m_lWidthTolerance = 0;
  LONG m_lWidthOffset = 0;
  BOOL m_bEnabled = TRUE;
  std::vector<_TMediaInfo> m_sourceRolls;
  LONG m_lAnyMediaID = 0;
  LONG m_lAutomaticSourceID = 0;
  std::vector<LONG> m_widthTable;

  // Derived by Evaluate.
  LONG m_lSelectedRollWidthWithOffset = 0;
  LONG m_lEffectiveWidth = 0;
  LONG m_lEffectiveLength = 0;
  LONG m_lMaxWidthWithOffset = 0;
  bool m_bSquarePage = false;
  LONG m_lTargetDimension = 0;
  std::vector<_TMediaInfo> m_installedRolls;

  // Outputs.
  LONG m_lOutputWidth = 0;
  BOOL m_bRotationApplies = FALSE;
  BOOL m_bRotate = FALSE;
  WCHAR m_wszOutputSourceName[PaperSourceChars] = {};

  bool m_bInputChanged = false;
  bool m_abInputSet[InputItemCount] = {};
};
