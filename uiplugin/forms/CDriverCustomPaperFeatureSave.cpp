// The custom paper editor's buttons: Save (with its warnings), Delete, OK and Cancel, and the
// message boxes they show.
#include <winnls.h>
#include <winuser.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/forms/CDriverCustomPaperFeature.h"
#include "uiplugin/forms/UserFormStore.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kMessageChars = 1024;
// An oversize twin's name: "Oversize: " and the form's name, cut to what a form name could be before.
constexpr size_t kMostTwinNameChars = 255;
constexpr LANGID kRightToLeftLanguages[] = {1037, 1025};
constexpr WCHAR kOversizeFallback[] = u"Oversize";

std::optional<std::u16string> SizeText(double value) {
  char text[32] = {};
  const int length = std::snprintf(text, sizeof(text), "%0.2f", value);
  if (length < 0 || static_cast<size_t>(length) > CDriverCustomPaperFeature::SizeBoxChars) return std::nullopt;
  return std::u16string(text, text + length);
}

}  // namespace

int CDriverCustomPaperFeature::ShowMessage(HWND owner, DWORD textId, UINT type) {
  WCHAR caption[kMessageChars] = {};
  WCHAR text[kMessageChars] = {};
  DWORD captionChars = kMessageChars;
  DWORD textChars = kMessageChars;
  if (ReadString(CustomPaperCaptionString, caption, &captionChars) != ZORU_SUCCESS ||
      ReadString(textId, text, &textChars) != ZORU_SUCCESS) {
    return 0;
  }
  caption[kMessageChars - 1] = 0;
  text[kMessageChars - 1] = 0;
  const LANGID language = GetUserDefaultUILanguage();
  if (std::find(std::begin(kRightToLeftLanguages), std::end(kRightToLeftLanguages), language) !=
      std::end(kRightToLeftLanguages)) {
    type |= MB_RTLREADING;
  }
  return MessageBoxW(owner, text, caption, type);
}

DWORD CDriverCustomPaperFeature::CustomPaperSaveWarning() {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, u"CDriverCustomPaperFeature::CustomPaperSaveWarning", __LINE__,
                u"The config worker is not yet set");
  } else {
    _ZORU_OPTION widthBox, lengthBox, nameBox;
    const bool boxesRead = ReadBox(WidthBox, BoxText, &widthBox) && ReadBox(LengthBox, BoxText, &lengthBox) &&
                           ReadBox(NameBox, BoxText, &nameBox);
    const std::optional<double> width = boxesRead ? ReadNumber(widthBox.wchDisplayName) : std::nullopt;
    const std::optional<double> length = boxesRead ? ReadNumber(lengthBox.wchDisplayName) : std::nullopt;
    if (width && length && (*width > *length || AnyWarning())) {
      HWND owner = GetForegroundWindow();
      if (*width > *length) {
        if (ShowMessage(owner, SwapQuestionString, MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
          // A control's look only: the worker logs a refusal.
          static_cast<void>(
              m_pConfigWorker->SetAssociatedControlState(ClassID(), WidthBox, ControlState::ShownFocused));
          return ZORU_SUCCESS;
        }
        const std::optional<std::u16string> newWidth = SizeText(*length);
        const std::optional<std::u16string> newLength = SizeText(*width);
        if (newWidth && newLength) {
          // The sizes saved are read back from the boxes: a paper left unturned is not saved.
          for (const DWORD written :
               {ReplaceBoxText(WidthBox, widthBox, *newWidth), ReplaceBoxText(LengthBox, lengthBox, *newLength),
                ReplaceBoxText(NameBox, nameBox, nameBox.wchDisplayName)}) {
            if (written != ZORU_SUCCESS) return written;
          }
        }
        m_bIgnoreSizeChange = 1;
      }
      if (m_bOverwriteWarning != 0) {
        if (ShowMessage(owner, OverwriteQuestionString, MB_YESNO) == IDYES) m_bOverwriteWarning = 0;
      } else if (m_bServerFormWarning != 0 || m_bOversizeWarning != 0) {
        ShowMessage(owner, CannotSaveString, MB_OK);
      }
    }
  }
  if (AnyWarning()) return ZORU_SUCCESS;
  const DWORD status = SaveCustomPaper();
  m_bDialogReady = 1;
  return status;
}

DWORD CDriverCustomPaperFeature::SaveCustomPaper() {
  constexpr WCHAR kMethod[] = u"CDriverCustomPaperFeature::SaveCustomPaper";
  if (!HasWorker(kMethod)) return ZORU_FAILURE;
  DWORD unit = 0;
  if (ReadUnit(&unit) != ZORU_SUCCESS) return ZORU_FAILURE;
  const std::optional<double> width = ReadNumber(BoxTextOf(WidthBox).value_or(u""));
  const std::optional<double> length = ReadNumber(BoxTextOf(LengthBox).value_or(u""));
  const std::u16string name = TrimSpaces(BoxTextOf(NameBox).value_or(u""));
  // A longer name could never be chosen: the paper's settings would not be kept. The name box takes
  // no more; a name given otherwise is refused, never cut to another name.
  if (name.size() > MostNameChars) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The custom paper's name has %d characters, at most %d are kept",
                static_cast<int>(name.size()), static_cast<int>(MostNameChars));
    return ZORU_FAILURE;
  }
  LONG widthMicrometres = 0;
  LONG lengthMicrometres = 0;
  if (width && length) {
    const DWORD typedUnit = unit == UnitInches ? UnitInches : UnitMillimetres;
    widthMicrometres = ToMicrometres(*width, typedUnit);
    lengthMicrometres = ToMicrometres(*length, typedUnit);
  }
  // The boxes may hold a side beyond its own limits until the paper is turned (a width above the
  // length is swapped before this): each side meets its limits now, and the boxes show what is
  // saved.
  const LONG typedWidth = widthMicrometres;
  const LONG typedLength = lengthMicrometres;
  ClampToLimits(&widthMicrometres, &lengthMicrometres);
  if (widthMicrometres != typedWidth || lengthMicrometres != typedLength) {
    const double perUnit = unit == UnitInches ? 25400.0 : 1000.0;
    _ZORU_OPTION widthBox, lengthBox;
    const std::optional<std::u16string> widthText = SizeText(widthMicrometres / perUnit);
    const std::optional<std::u16string> lengthText = SizeText(lengthMicrometres / perUnit);
    if (ReadBox(WidthBox, BoxText, &widthBox) && ReadBox(LengthBox, BoxText, &lengthBox) && widthText && lengthText) {
      // The boxes only show the sizes met; what is saved is those sizes, not the boxes.
      static_cast<void>(ReplaceBoxText(WidthBox, widthBox, *widthText));
      static_cast<void>(ReplaceBoxText(LengthBox, lengthBox, *lengthText));
    }
  }

  DWORD optionId = 0;
  if (m_pConfigWorker->GetOptionIDForString(TARNU_FEATURE_PAPERSIZE, name.c_str(), &optionId) != ZORU_SUCCESS) {
    // A paper without an id of its own would take the place of whatever answers to 0.
    if (SendPaperEscape<escape::ESCAPE_NEXT_CUSTOM_OPTIONID>(nullptr, &optionId) != ZORU_SUCCESS || optionId == 0) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"No option id for the custom paper %s", name.c_str());
      return ZORU_FAILURE;
    }
  }
  OwnedCustomForm form = customforms::NewForm(name, kMethod, __LINE__);
  form->fiForm.Flags = 0;
  form->fiForm.Size = {widthMicrometres, lengthMicrometres};
  form->fiForm.ImageableArea = {0, 0, widthMicrometres, lengthMicrometres};
  form->dwOptionID = optionId;
  form->dwOversizeFlag = 0;
  DWORD borderless = 0;
  form->dwBorderlessFlag =
      m_pConfigWorker->GetCurrentSelectedOption(BorderlessBox, &borderless, nullptr) == ZORU_SUCCESS &&
              borderless == BorderlessOn
          ? 1
          : 0;
  form->dwUserFormFlag = 1;

  // What is stored is what the paper size feature accepted: a paper it refuses is neither written
  // nor reported saved.
  REGCUSTOMFORM stored = *form;
  stored.fiForm.pName = nullptr;

  // The paper size feature owns each record it is handed, whatever it answers.
  OwnedCustomForm clone;
  const bool twin = OversizePapersExist() && CloneFormForOversize(&clone, form.get()) == ZORU_SUCCESS;
  DWORD status = SendPaperEscape<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, escape::To::PaperSize>(form.release());
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The custom paper %s was not accepted", name.c_str());
    return status;
  }
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
  // A store that cannot be written leaves the paper to this session.
  UserFormStore(printer).Write(name, stored);
  if (twin &&
      SendPaperEscape<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, escape::To::PaperSize>(clone.release()) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The oversize twin of the custom paper %s was not accepted",
                name.c_str());
  }
  UpdateButtonStates(AfterSave);

  DWORD count = 0;
  if (SendPaperEscape<escape::ESCAPE_USER_FORM_COUNT>(nullptr, &count) == ZORU_SUCCESS &&
      count > MostUserPapersWithoutWarning) {
    ShowMessage(GetActiveWindow(), TooManyPapersString, MB_ICONWARNING);
  }
  return status;
}

DWORD CDriverCustomPaperFeature::CloneFormForOversize(OwnedCustomForm* clone, const REGCUSTOMFORM* form) {
  constexpr WCHAR kMethod[] = u"CDriverCustomPaperFeature::CloneFormForOversize";
  if (clone == nullptr || form == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           clone == nullptr ? u"pstRegCustomFormov is NULL" : u"pstRegCustomForm is NULL");
    return ZORU_FAILURE;
  }
  WCHAR label[MAX_PATH] = {};
  DWORD chars = MAX_PATH;
  if (ReadString(OversizeLabelString, label, &chars) != ZORU_SUCCESS || label[0] == 0) {
    std::copy(std::begin(kOversizeFallback), std::end(kOversizeFallback), label);
  }
  label[MAX_PATH - 1] = 0;
  std::u16string name = std::u16string(label) + u": " + customforms::NameOf(*form);
  if (name.size() > kMostTwinNameChars) name.resize(kMostTwinNameChars);
  *clone = customforms::NewForm(name, kMethod, __LINE__);
  REGCUSTOMFORM& twin = **clone;
  twin.fiForm.Flags = 0;
  twin.fiForm.Size = form->fiForm.Size;
  twin.fiForm.ImageableArea = form->fiForm.ImageableArea;
  twin.dwOversizeFlag = 1;
  twin.dwOptionID = form->dwOptionID | CZoruPaperSizeFeature::OversizeBit;
  twin.dwBorderlessFlag = 0;
  twin.dwUserFormFlag = 0;
  return ZORU_SUCCESS;
}

DWORD CDriverCustomPaperFeature::ConfirmDeleteCustomPaper() {
  const int answer = ShowMessage(GetForegroundWindow(), DeleteQuestionString, MB_OKCANCEL | MB_ICONWARNING);
  if (answer == IDOK) {
    m_bDialogReady = 1;
    return DeleteCustomPaper();
  }
  return answer != 0 ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CDriverCustomPaperFeature::DeleteCustomPaper() {
  constexpr WCHAR kMethod[] = u"CDriverCustomPaperFeature::DeleteCustomPaper";
  if (!HasWorker(kMethod)) return ZORU_FAILURE;
  const std::optional<std::u16string> typed = BoxTextOf(NameBox);
  if (!typed) return ZORU_FAILURE;
  const std::u16string name = TrimSpaces(*typed);
  DWORD optionId = 0;
  if (m_pConfigWorker->GetOptionIDForString(TARNU_FEATURE_PAPERSIZE, name.c_str(), &optionId) != ZORU_SUCCESS) {
    optionId = 0;
  }
  DWORD twinId = optionId | CZoruPaperSizeFeature::OversizeBit;
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
  if (UserFormStore(printer).Delete(name) != UserFormStore::Result::Deleted) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"RegDeleteValue() call failed");
  }
  DWORD status = SendPaperEscape<escape::ESCAPE_REMOVE_PDO_OPTION>(&optionId);
  if (OversizePapersExist()) status = SendPaperEscape<escape::ESCAPE_REMOVE_PDO_OPTION>(&twinId);
  UpdateButtonStates(AfterDelete);
  return status;
}

DWORD CDriverCustomPaperFeature::ApplyUserSelection() {
  if (!HasWorker(u"CDriverCustomPaperFeature::ApplyUserSelection")) return ZORU_FAILURE;
  const std::optional<std::u16string> typed = BoxTextOf(NameBox);
  if (!typed) return ZORU_FAILURE;
  const std::u16string name = TrimSpaces(*typed);
  DWORD optionId = 0;
  if (m_pConfigWorker->GetOptionIDForString(TARNU_FEATURE_PAPERSIZE, name.c_str(), &optionId) == ZORU_SUCCESS) {
    return SendPaperEscape<escape::ESCAPE_SELECT_CUSTOM_PAPER>(&optionId);
  }
  return SendPaperEscape<escape::ESCAPE_RESTORE_PAPER>();
}

DWORD CDriverCustomPaperFeature::CancelEventHandler() {
  for (const DWORD box : {WidthBox, LengthBox, NameBox}) {
    _ZORU_OPTION shown;
    const std::optional<std::u16string> restored = BoxTextOf(box, BoxRestoreText);
    // Cancel closes the editor whether or not a box shows its text before again.
    if (ReadBox(box, BoxText, &shown) && restored) static_cast<void>(WriteBoxText(box, shown, *restored));
  }
  // Discarded on purpose: Cancel closes the editor whether or not the previous paper came back.
  static_cast<void>(SendPaperEscape<escape::ESCAPE_RESTORE_PAPER>());
  return ZORU_SUCCESS;
}
