// The custom paper editor's boxes: filling them from the current paper, the units, the limits,
// and what typing a name or a size does to the buttons.
#include "uiplugin/forms/CDriverCustomPaperFeature.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "common/identity/RegionalNumbers.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/forms/CustomFormLogTexts.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kMicrometresPerInch = 25400;
constexpr DWORD kMicrometresPerMillimetre = 1000;
// What the labels hold at most, terminator not counted.
constexpr size_t kRangeLabelChars = 24;
constexpr size_t kNormalisedChars = ZORU_TEXT_CHARS - 1;
constexpr DWORD kDefaultNameChars = MAX_PATH;

// One or two numbers in a printf format; nullopt when the text would be longer than allowed.
std::optional<std::u16string> FormatNumbers(const char* format, size_t maxChars, double first, double second = 0) {
  char text[64] = {};
  const int length = std::snprintf(text, sizeof(text), format, first, second);
  if (length < 0 || static_cast<size_t>(length) > maxChars || static_cast<size_t>(length) >= sizeof(text)) {
    return std::nullopt;
  }
  // The numbers as the user's region writes them.
  return RegionalNumbers::Written(std::u16string(text, text + length));
}

double InUnit(LONG micrometres, DWORD unit) {
  return static_cast<double>(micrometres) /
         (unit == CDriverCustomPaperFeature::UnitInches ? kMicrometresPerInch : kMicrometresPerMillimetre);
}

std::u16string TextOf(const _ZORU_OPTION& record) {
  return std::u16string(record.wchDisplayName,
                        std::find(std::begin(record.wchDisplayName), std::end(record.wchDisplayName), u'\0'));
}

}  // namespace

CDriverCustomPaperFeature::CDriverCustomPaperFeature()
    : m_wszDefaultPaperName(u"Custom"),
      m_bDialogReady(0),
      m_bOverwriteWarning(0),
      m_bIgnoreSizeChange(0),
      m_bServerFormWarning(0),
      m_bOversizeWarning(0) {}

std::u16string CDriverCustomPaperFeature::TrimSpaces(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return std::u16string();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::optional<double> CDriverCustomPaperFeature::ReadNumber(const std::u16string& text) {
  // The number is plain ASCII; a character beyond it ends what is read.
  std::string narrow;
  for (char16_t c : text) {
    if (c == 0 || c > 0x7F) break;
    narrow.push_back(static_cast<char>(c));
  }
  // Typed as the user's region writes numbers; a point is taken too.
  narrow = RegionalNumbers::Read(narrow);
  const char* begin = narrow.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  return value;
}

LONG CDriverCustomPaperFeature::ToMicrometres(double value, DWORD unit) {
  const double product = value * (unit == UnitInches ? kMicrometresPerInch : kMicrometresPerMillimetre);
  // Whatever is typed stays a number of micrometres; the limits decide the rest. A text like
  // 1117.60 is 1,117,600 micrometres, not one less for its binary fraction.
  constexpr LONG kMost = std::numeric_limits<LONG>::max();
  constexpr LONG kLeast = std::numeric_limits<LONG>::min();
  if (product >= static_cast<double>(kMost)) return kMost;
  if (product <= static_cast<double>(kLeast)) return kLeast;
  return static_cast<LONG>(product + std::copysign(1e-6, product));
}

bool CDriverCustomPaperFeature::HasWorker(LPCWSTR method) {
  if (m_pConfigWorker != nullptr) return true;
  Refuse(method, __LINE__, ERROR_INVALID_DATA, customforms::kNoWorker);
  return false;
}

bool CDriverCustomPaperFeature::OversizePapersExist() {
  DWORD option = 0;
  return m_pConfigWorker->GetCurrentSelectedOption(CZoruPaperSizeFeature::OversizeFeature, &option, nullptr) ==
         ZORU_SUCCESS;
}

bool CDriverCustomPaperFeature::ReadBox(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) {
  *record = _ZORU_OPTION{};
  if (m_pConfigWorker->GetOptionInfo(featureId, optionId, record) != ZORU_SUCCESS) return false;
  record->wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
  return true;
}

std::optional<std::u16string> CDriverCustomPaperFeature::BoxTextOf(DWORD featureId, DWORD optionId) {
  _ZORU_OPTION record;
  if (!ReadBox(featureId, optionId, &record)) return std::nullopt;
  return TextOf(record);
}

DWORD CDriverCustomPaperFeature::WriteBoxText(DWORD featureId, const _ZORU_OPTION& record, const std::u16string& text) {
  LocalRecord<_ZORU_OPTION> written =
      AllocateLocalRecord<_ZORU_OPTION>(u"CDriverCustomPaperFeature::WriteBoxText", __LINE__);
  *written = record;
  // The snapshot keeps the record it is given; a box's record carries nothing of its own.
  written->pCustomData = nullptr;
  written->dwFeatureID = featureId;
  std::fill(std::begin(written->wchDisplayName), std::end(written->wchDisplayName), u'\0');
  text.copy(written->wchDisplayName, kNormalisedChars);
  return m_pConfigWorker->AddOption(ClassID(), featureId, BoxText, written.release(), 0);
}

DWORD CDriverCustomPaperFeature::ReplaceBoxText(DWORD featureId, const _ZORU_OPTION& record,
                                                const std::u16string& text) {
  _ZORU_OPTION written = record;
  std::fill(std::begin(written.wchDisplayName), std::end(written.wchDisplayName), u'\0');
  text.copy(written.wchDisplayName, kNormalisedChars);
  return m_pConfigWorker->SetOptionInfo(ClassID(), featureId, BoxText, &written);
}

DWORD CDriverCustomPaperFeature::ReadUnit(DWORD* unit) {
  return m_pConfigWorker->GetCurrentSelectedOption(UnitFeature, unit, nullptr);
}

void CDriverCustomPaperFeature::ClampToLimits(LONG* width, LONG* length) const {
  const auto clamp = [](LONG value, LONG least, LONG most) {
    if (value < least) return least;
    if (value > most) return most;
    return value;
  };
  *width = clamp(*width, m_customPaperLimits.minWidth, m_customPaperLimits.maxWidth);
  *length = clamp(*length, m_customPaperLimits.minLength, m_customPaperLimits.maxLength);
}

DWORD CDriverCustomPaperFeature::ShowSizes(DWORD unit, LONG width, LONG length) {
  _ZORU_OPTION widthRange, lengthRange, widthBox, lengthBox;
  DWORD status = ZORU_SUCCESS;
  if (!ReadBox(WidthRangeLabel, BoxText, &widthRange) || !ReadBox(LengthRangeLabel, BoxText, &lengthRange) ||
      !ReadBox(WidthBox, BoxText, &widthBox) || !ReadBox(LengthBox, BoxText, &lengthBox)) {
    status = ZORU_FAILURE;
  }
  const Limits& limits = m_customPaperLimits;
  const auto widthText =
      FormatNumbers("(%0.2f - %0.2f)", kRangeLabelChars, InUnit(limits.minWidth, unit), InUnit(limits.maxWidth, unit));
  const auto lengthText = FormatNumbers("(%0.2f - %0.2f)", kRangeLabelChars, InUnit(limits.minLength, unit),
                                        InUnit(limits.maxLength, unit));
  const auto widthValue = FormatNumbers("%0.2f", SizeBoxChars, InUnit(width, unit));
  const auto lengthValue = FormatNumbers("%0.2f", SizeBoxChars, InUnit(length, unit));
  if (status != ZORU_SUCCESS || !widthText || !lengthText || !widthValue || !lengthValue) return status;
  // Every box is written; a box left unwritten makes the sizes not shown.
  for (const DWORD written :
       {WriteBoxText(WidthRangeLabel, widthRange, *widthText), WriteBoxText(LengthRangeLabel, lengthRange, *lengthText),
        WriteBoxText(WidthBox, widthBox, *widthValue), WriteBoxText(LengthBox, lengthBox, *lengthValue)}) {
    if (written != ZORU_SUCCESS) return written;
  }
  return status;
}

DWORD CDriverCustomPaperFeature::CreateOptionPost() {
  if (m_pConfigWorker != nullptr) {
    // Discarded on purpose: the paper size always answers the limits, and where the product data
    // has no maxima the ones already held stand.
    static_cast<void>(SendPaperEscape<escape::ESCAPE_CUSTOM_PAPER_LIMITS>(&m_customPaperLimits));
    // The editor opens with the sizes in the unit the boxes could be shown in; a box left unwritten logs.
    static_cast<void>(UnitConversionHandler());
  }
  WCHAR name[kDefaultNameChars] = {};
  DWORD chars = kDefaultNameChars;
  if (ReadString(DefaultNameString, name, &chars) == ZORU_SUCCESS) {
    name[kDefaultNameChars - 1] = 0;
    m_wszDefaultPaperName = name;
  }
  return ZORU_SUCCESS;
}

DWORD CDriverCustomPaperFeature::UnitConversionHandler() {
  DWORD unit = 0;
  const DWORD status = ReadUnit(&unit);
  if (status != ZORU_SUCCESS) return status;
  const auto width = ReadNumber(BoxTextOf(WidthBox).value_or(u""));
  const auto length = ReadNumber(BoxTextOf(LengthBox).value_or(u""));
  LONG widthMicrometres = 0;
  LONG lengthMicrometres = 0;
  // The boxes still show the other unit.
  if (width && length && (unit == UnitInches || unit == UnitMillimetres)) {
    const DWORD previous = unit == UnitInches ? UnitMillimetres : UnitInches;
    widthMicrometres = ToMicrometres(*width, previous);
    lengthMicrometres = ToMicrometres(*length, previous);
  }
  ClampToLimits(&widthMicrometres, &lengthMicrometres);
  return ShowSizes(unit, widthMicrometres, lengthMicrometres);
}

DWORD CDriverCustomPaperFeature::SetSelectedPaperDimension() {
  DWORD unit = 0;
  DWORD paper = 0;
  // Unread, the unit stays 0 and the sizes are shown in millimetres.
  static_cast<void>(ReadUnit(&unit));
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &paper, nullptr));
  escape::PaperDimension size;
  const DWORD status = SendPaperEscape<escape::ESCAPE_PAPER_DIMENSION>(&paper, &size);
  if (status != ZORU_SUCCESS) return status;
  ClampToLimits(&size.width, &size.length);
  return ShowSizes(unit, size.width, size.length);
}

DWORD CDriverCustomPaperFeature::ResetPaperName() {
  DWORD paper = 0;
  DWORD category = 0;
  DWORD kind = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &paper, nullptr));
  const bool categoryRead =
      m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, paper, &category) == ZORU_SUCCESS;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(CZoruPaperSizeFeature::PaperKindFeature, &kind, nullptr));
  _ZORU_OPTION nameBox;
  if (!ReadBox(NameBox, BoxText, &nameBox)) return ZORU_SUCCESS;
  std::optional<std::u16string> name;
  if (categoryRead && (category == 2 || category == 6) && kind != CZoruPaperSizeFeature::PaperKindOversize) {
    name = BoxTextOf(TARNU_FEATURE_PAPERSIZE, paper);
  } else {
    name = BoxTextOf(NameBox, BoxRestoreText);
  }
  return WriteBoxText(NameBox, nameBox, name.value_or(u""));
}

DWORD CDriverCustomPaperFeature::FillFromCurrentPaper() {
  // The editor opens with the boxes that could be filled; each refusal is logged where it happens.
  static_cast<void>(SetSelectedPaperDimension());
  static_cast<void>(ResetPaperName());
  m_bDialogReady = 1;
  return ZORU_SUCCESS;
}

DWORD CDriverCustomPaperFeature::ConstraintCallBack(DWORD, LPCSTR, LPCSTR, LPCSTR) {
  if (!HasWorker(u"CDriverCustomPaperFeature::ConstraintCallBack")) return ZORU_FAILURE;
  return FillFromCurrentPaper();
}

DWORD CDriverCustomPaperFeature::FeatureEscape(DWORD, DWORD escapeId, void*, void*) {
  if (escapeId == escape::ESCAPE_FILL_CUSTOM_PAPER_EDITOR && m_pConfigWorker != nullptr) return FillFromCurrentPaper();
  return ZORU_SUCCESS;
}

DWORD CDriverCustomPaperFeature::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  // The handler's answer is the notification's.
  DWORD status = ZORU_SUCCESS;
  switch (featureId) {
    case UnitFeature:
      status = UnitConversionHandler();
      break;
    case NameBox:
      status = CustomNameHandler();
      break;
    case SaveButton:
      status = CustomPaperSaveWarning();
      break;
    case WidthBox:
    case LengthBox:
      if (m_bIgnoreSizeChange == 0) status = CustomWidthLengthHandler();
      break;
    case DeleteButton:
      status = ConfirmDeleteCustomPaper();
      break;
    case CancelButton:
      m_bIgnoreSizeChange = 0;
      status = CancelEventHandler();
      break;
    case OkButton:
      status = ApplyUserSelection();
      m_bIgnoreSizeChange = 0;
      m_bDialogReady = 1;
      break;
    default:
      break;
  }
  return status;
}

DWORD CDriverCustomPaperFeature::OnKillFocusNotify(DWORD featureId, void*, LONG_PTR) {
  if (m_pConfigWorker == nullptr || (featureId != WidthBox && featureId != LengthBox)) return ZORU_SUCCESS;
  const DWORD status = CustomWidthHeightHandler(featureId);
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), WidthBox, ControlState::ShownEnabled));
  return status;
}

void CDriverCustomPaperFeature::UpdateButtonStates(DWORD kind) {
  // Save, Delete, OK, Cancel.
  static constexpr DWORD kStates[][4] = {{2, 0, 2, 3}, {3, 0, 2, 3}, {0, 3, 2, 3}, {2, 0, 4, 2}, {0, 2, 4, 2}};
  if (kind >= std::size(kStates)) return;
  const DWORD buttons[] = {SaveButton, DeleteButton, OkButton, CancelButton};
  for (size_t index = 0; index < std::size(buttons); ++index) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), buttons[index], kStates[kind][index]));
  }
}

bool CDriverCustomPaperFeature::IsUsableName(const std::u16string& name) const {
  return !name.empty() && QXStr::QXWcsICmp(name.c_str(), m_wszDefaultPaperName.c_str()) != 0;
}

void CDriverCustomPaperFeature::ClearWarnings() {
  m_bOverwriteWarning = 0;
  m_bServerFormWarning = 0;
  m_bOversizeWarning = 0;
}

bool CDriverCustomPaperFeature::FindPaper(const std::u16string& name, DWORD* optionId, DWORD* category) {
  *optionId = 0;
  return m_pConfigWorker->GetOptionIDForString(TARNU_FEATURE_PAPERSIZE, name.c_str(), optionId) == ZORU_SUCCESS &&
         m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, *optionId, category) == ZORU_SUCCESS;
}

std::optional<bool> CDriverCustomPaperFeature::PaperMatchesBoxes(DWORD optionId) {
  escape::PaperDimension size;
  // A paper whose size cannot be read matches no sizes typed.
  if (ZoruFailed(SendPaperEscape<escape::ESCAPE_PAPER_DIMENSION>(&optionId, &size))) return false;
  DWORD unit = 0;
  if (ReadUnit(&unit) != ZORU_SUCCESS) return std::nullopt;
  // Compared as numbers at the boxes' hundredths, so that a size typed with either separator, or
  // with fewer decimals than the box shows, names the paper it is.
  const auto atHundredths = [this](DWORD box) -> std::optional<std::u16string> {
    const std::optional<double> typed = ReadNumber(BoxTextOf(box).value_or(u""));
    if (!typed) return std::nullopt;
    return FormatNumbers("%0.2f", kNormalisedChars, *typed);
  };
  const auto width = FormatNumbers("%0.2f", kNormalisedChars, InUnit(size.width, unit));
  const auto length = FormatNumbers("%0.2f", kNormalisedChars, InUnit(size.length, unit));
  return width && length && width == atHundredths(WidthBox) && length == atHundredths(LengthBox);
}

DWORD CDriverCustomPaperFeature::CustomNameHandler() {
  constexpr WCHAR kMethod[] = u"CDriverCustomPaperFeature::CustomNameHandler";
  if (!HasWorker(kMethod)) return ZORU_FAILURE;
  const std::optional<std::u16string> typed = BoxTextOf(NameBox);
  if (!typed) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Failed to retrieve the name typed in Custom name edit box");
    return ZORU_FAILURE;
  }
  ClearWarnings();
  const std::u16string name = TrimSpaces(*typed);
  DWORD optionId = 0;
  DWORD category = 0;
  bool changed = false;
  if (!IsUsableName(name)) {
    UpdateButtonStates(NothingToSave);
  } else if (!FindPaper(name, &optionId, &category) || m_bIgnoreSizeChange != 0) {
    changed = true;
  } else if (category == 2) {
    const std::optional<bool> same = PaperMatchesBoxes(optionId);
    if (!same) return ZORU_FAILURE;
    if (!*same) {
      changed = true;
    } else {
      UpdateButtonStates(m_bDialogReady != 0 ? UnchangedPaper : NothingToSave);
    }
  } else if (category == 3 || category == 7) {
    UpdateButtonStates(CanSave);
    m_bServerFormWarning = 1;
  } else if (category == 6) {
    if (m_bDialogReady != 0) {
      UpdateButtonStates(CanSave);
      m_bOversizeWarning = 1;
    } else {
      UpdateButtonStates(NothingToSave);
    }
  } else {
    UpdateButtonStates(NothingToSave);
  }
  if (changed && m_bDialogReady != 0) {
    UpdateButtonStates(CanSave);
    if (category == 2 || category == 6) m_bOverwriteWarning = 1;
  }
  m_bIgnoreSizeChange = 0;
  return ZORU_SUCCESS;
}

DWORD CDriverCustomPaperFeature::CustomWidthLengthHandler() {
  if (!HasWorker(u"CDriverCustomPaperFeature::CustomWidthLengthHandler")) return ZORU_FAILURE;
  ClearWarnings();
  const std::u16string name = TrimSpaces(BoxTextOf(NameBox).value_or(u""));
  if (!IsUsableName(name)) {
    UpdateButtonStates(NothingToSave);
    return ZORU_SUCCESS;
  }
  DWORD optionId = 0;
  DWORD category = 0;
  const bool known = FindPaper(name, &optionId, &category);
  bool unchanged = known;
  if (known && category == 2) {
    const std::optional<bool> same = PaperMatchesBoxes(optionId);
    if (!same) return ZORU_FAILURE;
    unchanged = *same;
  }
  if (known && (category == 3 || category == 7)) {
    UpdateButtonStates(CanSave);
    m_bServerFormWarning = 1;
  } else if (unchanged && category == 2) {
    if (m_bDialogReady != 0) UpdateButtonStates(UnchangedPaper);
  } else if (unchanged && category == 6) {
    if (m_bDialogReady != 0) {
      UpdateButtonStates(CanSave);
      m_bOversizeWarning = 1;
    }
  } else if (m_bDialogReady != 0 && known && (category == 2 || category == 6)) {
    UpdateButtonStates(CanSave);
    m_bOverwriteWarning = 1;
  }
  return ZORU_SUCCESS;
}

DWORD CDriverCustomPaperFeature::CustomWidthHeightHandler(DWORD featureId) {
  _ZORU_OPTION box;
  if (!ReadBox(featureId, BoxText, &box)) return ZORU_FAILURE;
  DWORD unit = UnitInches;
  if (ReadUnit(&unit) != ZORU_SUCCESS) unit = UnitInches;
  if (unit != UnitInches && unit != UnitMillimetres) return ZORU_SUCCESS;
  const std::optional<double> value = ReadNumber(TextOf(box));
  LONG micrometres = value ? ToMicrometres(*value, unit) : 0;
  // A side is kept within what either side of a paper may be: a width above the length is turned
  // when the paper is saved, and only then does each side meet its own limits. A banner typed
  // across (3000 x 914 mm) stays a banner instead of losing its length to the widest width.
  const Limits& limits = m_customPaperLimits;
  const LONG least = std::min(limits.minWidth, limits.minLength);
  const LONG most = std::max(limits.maxWidth, limits.maxLength);
  micrometres = std::clamp(micrometres, least, std::max(least, most));
  const auto text = FormatNumbers("%.2f", kNormalisedChars, InUnit(micrometres, unit));
  if (!text) return ZORU_FAILURE;
  return WriteBoxText(featureId, box, *text);
}
