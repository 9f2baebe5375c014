// The custom paper editor (class 4234): the pop-up where the user types a paper name, a width and
// a length in inches or millimetres and saves, deletes, confirms or cancels. It owns the features
// that stand for the pop-up's controls (an edit box's text is the display name of its option 1,
// option 2 the text Cancel restores), keeps the boxes within the printer's custom size limits,
// decides which buttons are usable, warns before a change it would not undo, stores the paper in
// the user's store of forms and hands it to the paper size feature with custom forms, reaching
// that feature only through its escapes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/model/CustomFormRecords.h"
#include "uiplugin/model/ZoruOption.h"

class CDriverCustomPaperFeature : public CZoruFeature {
 public:
  using Limits = CPaperSizeWithCustomFeature::Limits;
  static constexpr DWORD CustomPaperClass = 4234;
  // The longest name of a custom form, in UTF-16 units (an emoji takes two): the private devmode
  // block carries the paper's name twice beside the account id, within a fixed room.
  static constexpr size_t MostNameChars = 63;
  // The controls of the pop-up.
  static constexpr DWORD NameBox = kFeatureCustomPaperName;
  static constexpr DWORD SaveButton = kFeatureCustomPaperSave;
  static constexpr DWORD BorderlessBox = kFeatureCustomPaperBorderless;
  static constexpr DWORD WidthRangeLabel = kFeatureCustomPaperWidthRange;
  static constexpr DWORD LengthRangeLabel = kFeatureCustomPaperLengthRange;
  static constexpr DWORD WidthBox = kFeatureCustomPaperWidth;
  static constexpr DWORD LengthBox = kFeatureCustomPaperLength;
  static constexpr DWORD DeleteButton = kFeatureCustomPaperDelete;
  static constexpr DWORD CancelButton = kFeatureCustomPaperCancel;
  static constexpr DWORD OkButton = kFeatureCustomPaperOK;
  static constexpr DWORD UnitFeature = kFeatureCustomPaperUnits;
  static constexpr DWORD UnitInches = 1;
  static constexpr DWORD UnitMillimetres = 2;
  static constexpr DWORD BoxText = 1;         // the option holding what the box shows
  static constexpr DWORD BoxRestoreText = 2;  // the option holding what Cancel brings back
  static constexpr DWORD BorderlessOn = 2;
  // The escape that fills the pop-up from the current paper as it opens.
  // Strings.
  static constexpr DWORD CustomPaperCaptionString = 876;
  static constexpr DWORD DeleteQuestionString = 877;
  static constexpr DWORD DefaultNameString = 1018;
  static constexpr DWORD OversizeLabelString = 5478;
  static constexpr DWORD OverwriteQuestionString = 6533;
  static constexpr DWORD CannotSaveString = 6534;
  static constexpr DWORD SwapQuestionString = 6617;
  static constexpr DWORD TooManyPapersString = 6930;
  static constexpr DWORD MostUserPapersWithoutWarning = 10;
  // What a width or length box holds at most, terminator not counted: 1000 mm and more fit.
  static constexpr size_t SizeBoxChars = 9;
  // The button states UpdateButtonStates sets.
  enum ButtonKind : DWORD {
    NothingToSave = 0,
    CanSave = 1,
    UnchangedPaper = 2,
    AfterSave = 3,
    AfterDelete = 4,
  };

  CDriverCustomPaperFeature();

  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  // Spaces (U+0020) removed at both ends.
  static std::u16string TrimSpaces(const std::u16string& text);
  // A box's text as a number, "%f" style (leading blanks, then a number, anything after it
  // ignored); nullopt when it does not read as a finite number.
  static std::optional<double> ReadNumber(const std::u16string& text);
  // A length typed in the unit, in micrometres, cut to whole micrometres.
  static LONG ToMicrometres(double value, DWORD unit);

  const Limits& CustomPaperLimits() const { return m_customPaperLimits; }
  const std::u16string& DefaultPaperName() const { return m_wszDefaultPaperName; }

 private:
  // The edit boxes.
  bool ReadBox(DWORD featureId, DWORD optionId, _ZORU_OPTION* record);
  std::optional<std::u16string> BoxTextOf(DWORD featureId, DWORD optionId = BoxText);
  // The record with its text replaced, added again as the box's option 1 at the front.
  [[nodiscard]] DWORD WriteBoxText(DWORD featureId, const _ZORU_OPTION& record, const std::u16string& text);
  // The record with its text replaced, written in place.
  [[nodiscard]] DWORD ReplaceBoxText(DWORD featureId, const _ZORU_OPTION& record, const std::u16string& text);
  [[nodiscard]] DWORD ReadUnit(DWORD* unit);
  // The two range labels and the two size boxes in the current unit; the status of reading the
  // unit and the four records.
  [[nodiscard]] DWORD ShowSizes(DWORD unit, LONG width, LONG length);
  void ClampToLimits(LONG* width, LONG* length) const;

  // Handlers.
  [[nodiscard]] DWORD UnitConversionHandler();
  [[nodiscard]] DWORD SetSelectedPaperDimension();
  [[nodiscard]] DWORD ResetPaperName();
  [[nodiscard]] DWORD FillFromCurrentPaper();
  [[nodiscard]] DWORD CustomNameHandler();
  [[nodiscard]] DWORD CustomWidthLengthHandler();
  [[nodiscard]] DWORD CustomWidthHeightHandler(DWORD featureId);
  [[nodiscard]] DWORD CustomPaperSaveWarning();
  [[nodiscard]] DWORD SaveCustomPaper();
  [[nodiscard]] DWORD CloneFormForOversize(OwnedCustomForm* clone, const REGCUSTOMFORM* form);
  [[nodiscard]] DWORD ConfirmDeleteCustomPaper();
  [[nodiscard]] DWORD DeleteCustomPaper();
  [[nodiscard]] DWORD ApplyUserSelection();
  [[nodiscard]] DWORD CancelEventHandler();
  void UpdateButtonStates(DWORD kind);

  // The paper of that display name (any letter case): true with its option id and category when
  // its category could be read.
  bool FindPaper(const std::u16string& name, DWORD* optionId, DWORD* category);
  // Whether the paper's size, written in the unit, is what the two boxes show; nullopt when the
  // unit cannot be read.
  std::optional<bool> PaperMatchesBoxes(DWORD optionId);
  bool IsUsableName(const std::u16string& name) const;
  bool HasWorker(LPCWSTR method);
  bool AnyWarning() const { return m_bOverwriteWarning != 0 || m_bServerFormWarning != 0 || m_bOversizeWarning != 0; }
  void ClearWarnings();
  template <DWORD Id, escape::To Receiver = escape::To::Any>
  [[nodiscard]] DWORD SendPaperEscape(escape::InOfT<Id, Receiver>* in = nullptr,
                                      escape::OutOfT<Id, Receiver>* out = nullptr) {
    return escape::Send<Id, Receiver>(m_pConfigWorker, CPaperSizeWithCustomFeature::CustomPaperRequester,
                                      kFeaturePaperSize, in, out);
  }
  bool OversizePapersExist();
  // A message box with caption 876; 0 when a text cannot be loaded.
  int ShowMessage(HWND owner, DWORD textId, UINT type);

  std::u16string m_wszDefaultPaperName;
  Limits m_customPaperLimits;
  DWORD m_bDialogReady;
  DWORD m_bOverwriteWarning;
  DWORD m_bIgnoreSizeChange;
  DWORD m_bServerFormWarning;
  DWORD m_bOversizeWarning;
};
