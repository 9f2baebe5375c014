// How the paper size with custom forms follows the user's choice: the paper kind, the borderless
// setting saved with a form, the margins and sizes of the selected form in the value carriers, the
// MRU list, the previous selections and the paper-size tree-view pop-up.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/importers/UiMarginsFromProductData.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/OversizeLayout.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/forms/CustomFormLogTexts.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

using customforms::kNoForm;
using customforms::kNoWorker;

constexpr DWORD kPlainKind = 2;
constexpr DWORD kWarnedKind = 4;
constexpr DWORD kPreviousPaperOption = 2000;
constexpr DWORD kPreviousPaperOptionToo = 0xFFFFFFFF;
constexpr DWORD kBorderlessOff = 1;
constexpr DWORD kBorderlessOn = 2;

std::u16string Decimal(float value) {
  char text[64] = {};
  std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
  const std::string narrow(text);
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace

DWORD CPaperSizeWithCustomFeature::OnUserOpen(DEVMODEW* publicDevmode) {
  // The recent-paper list is a convenience: one not read, shown or kept leaves the paper list as it is.
  static_cast<void>(RetrieveMRUListFromRegistry(TARNU_FEATURE_PAPERSIZE, KeyName, PaperSizeValue, m_MRUList));
  static_cast<void>(InitializeSnapshotFromMRUList(TARNU_FEATURE_PAPERSIZE, m_MRUList));
  m_bUiOpened = 1;
  m_bSkipMRUSave = publicDevmode == nullptr ? 1 : 0;
  return UpdatePaperKind();
}

DWORD CPaperSizeWithCustomFeature::OnApplySettings() {
  return SaveMRUToRegistry(TARNU_FEATURE_PAPERSIZE, KeyName, PaperSizeValue, m_MRUList);
}

DWORD CPaperSizeWithCustomFeature::CreateOptionPost() {
  if (m_pConfigWorker != nullptr) {
    DWORD current = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr) == ZORU_SUCCESS &&
        IsCustomOption(current)) {
      // Without a margin size the margins use the default one; nothing further reads the status.
      static_cast<void>(CustomMarginCalculation());
      const DWORD status = SendEscape<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(PaperDimensionDisplay);
      if (status != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Warning, u"CPaperSizeWithCustomFeature::CreateOptionPost", __LINE__,
                    u"Paper Dimension Feature Escape failed. Error=%d", status);
      }
    }
  }
  // The base selects the current paper again; a model without one still offers the custom forms.
  static_cast<void>(CZoruPaperSizeFeature::CreateOptionPost());
  return ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::PushPreviousSelection(DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::SetPrevSelection";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return;
  }
  // Only the paper size's own changes are previous papers; other features' options are not papers.
  if (featureId != TARNU_FEATURE_PAPERSIZE) return;
  DWORD previous = 0;
  if (m_pConfigWorker->GetPreviousSelectedOption(featureId, &previous, nullptr) == ZORU_FAILURE) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(featureId, &previous));
  }
  if (!m_PrevSelectionList.empty() && m_PrevSelectionList.front() != static_cast<LONG>(previous)) {
    const auto older = std::find(m_PrevSelectionList.begin(), m_PrevSelectionList.end(), static_cast<LONG>(previous));
    if (older != m_PrevSelectionList.end()) m_PrevSelectionList.erase(older);
    m_PrevSelectionList.push_front(static_cast<LONG>(previous));
  }
}

DWORD CPaperSizeWithCustomFeature::OnNotify(DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::OnNotify";
  PushPreviousSelection(featureId);
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The Config Worker is not yet set");
    return ZORU_FAILURE;
  }
  DWORD paper = TARNU_FEATURE_PAPERSIZE;
  // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
  if (featureId == TARNU_FEATURE_PAPERSIZE) {
    static_cast<void>(UpdatePaperKind());
  }
  if (featureId == TreeViewOkFeature) {
    DWORD picked = 0;
    DWORD byUser = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(TreeViewSelectionFeature, &picked, nullptr));
    IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
    // A flag to write into is always answered.
    if (snapshot != nullptr) static_cast<void>(snapshot->IsSelectedByUser(TreeViewSelectionFeature, &byUser));
    if (byUser == 0 || picked == 0) return ZORU_FAILURE;
    DWORD optionId = picked;
    if (picked == kPreviousPaperOption || picked == kPreviousPaperOptionToo) {
      if (m_pConfigWorker->GetPreviousSelectedOption(paper, &optionId, nullptr) == ZORU_FAILURE) {
        // Unread, the value keeps the one it starts with, which the code below goes on with.
        static_cast<void>(m_pConfigWorker->GetDefaultOption(paper, &optionId));
      }
    }
    DWORD state = 0;
    // Unread, the state stays 0 and the option is selected plainly.
    if (snapshot != nullptr) static_cast<void>(snapshot->GetOptionStateFromOptionID(paper, optionId, &state));
    const DWORD kind = state == kWarnedKind ? kWarnedKind : kPlainKind;
    if (IsCustomOption(optionId)) ProcessBorderlessForCustom(optionId);
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &paper, &optionId, kind, 1, 0, 0));
    DWORD selection = TreeViewSelectionFeature;
    DWORD none = 0;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &selection, &none, kPlainKind, 0, 0, 0));
    // Without a margin size the margins use the default one; nothing further reads the status.
    static_cast<void>(CustomMarginCalculation());
    _FEATURE_INFO* info = nullptr;
    if (m_pConfigWorker->GetFeatureInfo(&selection, &info) == ZORU_SUCCESS && info != nullptr &&
        info->pBasicInfo != nullptr) {
      info->pBasicInfo->dwSelectedByUser = 0;
    }
    // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
    static_cast<void>(UpdatePaperKind());
    // The recent list's order only; the worker logs a refusal and the order stays.
    static_cast<void>(MoveOption(paper, optionId, 1));
  }
  if (featureId == TreeViewCancelFeature) {
    DWORD previous = 0;
    if (m_pConfigWorker->GetPreviousSelectedOption(paper, &previous, nullptr) == ZORU_FAILURE) {
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      static_cast<void>(m_pConfigWorker->GetDefaultOption(paper, &previous));
    }
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetOptionState(ClassID(), paper, previous, OptionState::Enabled));
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &paper, &previous, kPlainKind, 0, 0, 0));
    // The recent list's order only; the worker logs a refusal and the order stays.
    static_cast<void>(MoveOption(paper, previous, 1));
  }
  return BorderlessFollowsPaper();
}

DWORD CPaperSizeWithCustomFeature::BorderlessFollowsPaper() {
  DWORD current = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr);
  if (read == ZORU_FAILURE) return read;
  if (IsCustomOption(current)) {
    ProcessBorderlessForCustom(current);
  } else {
    GiveBorderlessBack();
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::FormBorderlessWhereAllowed() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD paper = 0;
  DWORD borderless = kBorderlessOff;
  if (m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &paper, nullptr) != ZORU_SUCCESS ||
      !IsCustomOption(paper)) {
    return ZORU_SUCCESS;
  }
  const REGCUSTOMFORM* form = FormOf(paper);
  if (form == nullptr ||
      m_pConfigWorker->GetCurrentSelectedOption(BorderlessFeature, &borderless, nullptr) != ZORU_SUCCESS ||
      borderless == (form->dwBorderlessFlag == 1 ? kBorderlessOn : kBorderlessOff)) {
    return ZORU_SUCCESS;
  }
  return ProcessBorderlessForCustom(paper);
}

DWORD CPaperSizeWithCustomFeature::UpdatePaperKind() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD current = 0;
  DWORD category = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr));
  const DWORD status = m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, current, &category);
  if (status != ZORU_SUCCESS) return status;
  if (category == MoreEntryCategory) return ZORU_SUCCESS;
  if (category == 2 || category == 3) return SetPaperKind(PaperKindCustom);
  if (papercategory::IsOversize(category)) return SetPaperKind(PaperKindOversize);
  return SetPaperKind(PaperKindStandard);
}

DWORD CPaperSizeWithCustomFeature::SetPaperKind(DWORD option) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD feature = PaperKindFeature;
  return m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &option, kPlainKind, 0, 0, 0);
}

DWORD CPaperSizeWithCustomFeature::ProcessBorderlessForCustom(DWORD optionId) {
  if (optionId == 0) return ZORU_SUCCESS;
  const REGCUSTOMFORM* form = FormOf(optionId);
  if (form == nullptr) {
    Refuse(u"CPaperSizeWithCustomFeature::ProcessBorderlessForCustom", __LINE__, ERROR_INVALID_DATA,
           u"pstRegCustomForm is NULL");
    return ZORU_SUCCESS;
  }
  // The user's own choice is kept aside once: from one form to another it stays the one before the first.
  DWORD own = NoOwnBorderless;
  DWORD current = kBorderlessOff;
  if (m_pConfigWorker->GetCurrentSelectedOption(OwnBorderlessCarrier, &own, nullptr) == ZORU_SUCCESS &&
      own == NoOwnBorderless &&
      m_pConfigWorker->GetCurrentSelectedOption(BorderlessFeature, &current, nullptr) == ZORU_SUCCESS) {
    DWORD carrier = OwnBorderlessCarrier;
    DWORD kept = current + 1;
    // A model without the carrier has nothing to give back later; the form's setting still holds.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &carrier, &kept, kPlainKind, 0, 0, 0));
  }
  DWORD borderless = form->dwBorderlessFlag == 1 ? kBorderlessOn : kBorderlessOff;
  if (SendEscape<escape::ESCAPE_SELECT_BORDERLESS_OPTION>(BorderlessFeature, &borderless) != ZORU_SUCCESS)
    return ZORU_SUCCESS;
  CPrinterService* service = m_pConfigWorker->GetPrinterService();
  int directly = 0;
  // Unread, the printer counts as one printed to through the spooler.
  if (service != nullptr) static_cast<void>(service->IsPrintDirectlyToPrinter(&directly));
  if (directly == 0) {
    IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
    if (m_borderlessControlState == 0 && snapshot != nullptr) {
      m_borderlessControlState = snapshot->GetAssociatedCurrentControlState(BorderlessFeature);
    }
    DWORD controlState = ControlState::ShownDisabled;
    NotifyEscape<escape::ESCAPE_SET_BORDERLESS_CONTROL_STATE>(BorderlessFeature, &controlState);
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::GiveBorderlessBack(bool restoreChoice) {
  DWORD own = NoOwnBorderless;
  if (m_pConfigWorker->GetCurrentSelectedOption(OwnBorderlessCarrier, &own, nullptr) == ZORU_SUCCESS &&
      own != NoOwnBorderless) {
    DWORD carrier = OwnBorderlessCarrier;
    DWORD none = NoOwnBorderless;
    // A refused selection is logged by the worker; the choice is given back below all the same.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &carrier, &none, kPlainKind, 0, 0, 0));
    DWORD borderless = own - 1;
    // The constraints run: a choice the new medium does not allow stays refused.
    if (restoreChoice) {
      static_cast<void>(SendEscape<escape::ESCAPE_SELECT_BORDERLESS_OPTION>(BorderlessFeature, &borderless));
    }
  }
  if (m_borderlessControlState != 0) {
    DWORD controlState = m_borderlessControlState;
    m_borderlessControlState = 0;
    NotifyEscape<escape::ESCAPE_SET_BORDERLESS_CONTROL_STATE>(BorderlessFeature, &controlState);
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::CustomMarginCalculation() {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::CustomMarginCalculation";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  const struct {
    DWORD feature;
    LPCWSTR failure;
  } required[] = {{TARNU_FEATURE_PAPER_SOURCE, u"GetCurrentSelectedOption[Paper Source] Failed"},
                  {LayoutModeFeature, u"GetCurrentSelectedOption[layout Mode] Failed"},
                  {LayoutOptionsFeature, u"GetCurrentSelectedOption[layout Options] Failed"}};
  DWORD values[3] = {};
  for (size_t index = 0; index < std::size(required); ++index) {
    if (m_pConfigWorker->GetCurrentSelectedOption(required[index].feature, &values[index], nullptr) != ZORU_SUCCESS) {
      ThrowVOZException(kMethod, __LINE__, ERROR_INVALID_DATA, required[index].failure);
    }
  }
  // A form's oversize twin is laid out as every oversize paper: its margins lie outside the page.
  if (IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot()) {
    values[2] = oversizelayout::LayoutOption(*snapshot, values[2]);
  }
  DWORD enlargement = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(ImageEnlargementFeature, &enlargement, nullptr) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"GetCurrentSelectedOption[ImageEnlargement] Failed");
  }
  DWORD marginSize = 0;
  const DWORD sizeStatus = m_pConfigWorker->GetCurrentSelectedOption(MarginSizeFeature, &marginSize, nullptr);
  DWORD factor = 5;
  if (sizeStatus == ZORU_SUCCESS) factor = marginSize == 1 ? 3 : marginSize == 2 ? 5 : 0;
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;
  if (GetMarginsFromProductData(values[0], values[1], values[2], factor, &top, &bottom, &left, &right) ==
      ZORU_SUCCESS) {
    const DWORD carried = CustomPaperSizeMarginReader(top, bottom, left, right);
    if (carried != ZORU_SUCCESS) return carried;
  }
  return sizeStatus;
}

DWORD CPaperSizeWithCustomFeature::CustomPaperSizeMarginReader(float top, float bottom, float left, float right) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::CustomPaperSizeMarginReader";
  DWORD status = ZORU_SUCCESS;
  DWORD current = 0;
  if (m_pConfigWorker != nullptr) {
    status = m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr);
  }
  const REGCUSTOMFORM* form = status == ZORU_FAILURE ? nullptr : FormOf(current);
  DWORD borderless = kBorderlessOff;
  if (form != nullptr &&
      m_pConfigWorker->GetCurrentSelectedOption(BorderlessFeature, &borderless, nullptr) != ZORU_SUCCESS) {
    borderless = kBorderlessOff;
  }
  DWORD condition = 0;
  const bool conditionRead =
      borderless != kBorderlessOn ||
      m_pConfigWorker->GetCurrentSelectedOption(BorderlessConditionFeature, &condition, nullptr) == ZORU_SUCCESS;
  if (form != nullptr && conditionRead) {
    const struct {
      DWORD feature;
      float value;
    } carriers[] = {{WidthCarrier, static_cast<float>(form->fiForm.Size.cx)},
                    {LengthCarrier, static_cast<float>(form->fiForm.Size.cy)},
                    {TopMarginCarrier, top},
                    {BottomMarginCarrier, bottom},
                    {LeftMarginCarrier, left},
                    {RightMarginCarrier, right}};
    for (const auto& carrier : carriers) {
      if (m_pConfigWorker == nullptr) break;
      LocalRecord<_ZORU_OPTION> option = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
      option->dwFeatureID = carrier.feature;
      const std::u16string text = Decimal(carrier.value);
      std::copy_n(text.begin(), std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1), option->wchDisplayName);
      status = m_pConfigWorker->AddOption(ClassID(), carrier.feature, 1, option.release(), 0);
      if (status == ZORU_FAILURE) break;
      DWORD feature = carrier.feature;
      DWORD first = 1;
      status = m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &first, kPlainKind, 0, 0, 0);
      if (status == ZORU_FAILURE) break;
    }
  }
  m_fTopMargin = top;
  m_fBottomMargin = bottom;
  m_fLeftMargin = left;
  m_fRightMargin = right;
  return status;
}
