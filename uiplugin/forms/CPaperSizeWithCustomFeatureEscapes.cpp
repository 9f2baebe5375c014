// The custom forms as other features, the custom paper editor and the print system reach them:
// the escapes, the forms in PrintTickets and PrintCapabilities, and the change notifications.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CPTHandler.h"
#include "uiplugin/printschema/CPageSizePTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/forms/CustomFormLogTexts.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

using customforms::kNoForm;
using customforms::kNoWorker;

constexpr WCHAR kEscapeMethod[] = u"CPaperSizeWithCustomFeature::FeatureEscape";
constexpr WCHAR kNoInput[] = u"pvInputEscapeData is NULL";
constexpr WCHAR kNoOutput[] = u"pvOutputEscapeData is NULL";
constexpr WCHAR kGeneralException[] = u"General exception caught";
constexpr WCHAR kNoTicket[] = u"pPrintTicket is NULL";
constexpr WCHAR kDetailsCopyFailed[] =
    u"QXWcsCpy Failed.Failure in Copying the Form Name to PAPERSIZEDETAILS Structure";
constexpr DWORD kSelectedByEscape = 6;
constexpr DWORD kSelectedPlainly = 2;
constexpr LONG kLetterWidth = 215900;
constexpr LONG kLetterLength = 279400;

// The local part of a PrintSchema name: what follows its prefix, when it has one.
std::u16string LocalName(const std::u16string& name) {
  const size_t colon = name.find(u':');
  return colon == std::u16string::npos ? name : name.substr(colon + 1);
}

bool Refused(bool missing, LPCWSTR text) {
  if (missing) Refuse(kEscapeMethod, __LINE__, ERROR_INVALID_DATA, text);
  return missing;
}

}  // namespace

DWORD CPaperSizeWithCustomFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  const DWORD baseStatus = CZoruPaperSizeFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
  switch (escapeId) {
    case escape::ESCAPE_REPORT_PAPERDIMENSION:
    case escape::ESCAPE_PAPER_DIMENSION:
      return PaperDimensionOfForm(escapeId, in, out, baseStatus);
    case escape::ESCAPE_ADD_PDO_CUSTOM_PAPER:
      return AddCustomPaperEscape(in);
    case escape::ESCAPE_REMOVE_PDO_OPTION:
      return DeleteCustomPaperEscape(in);
    case escape::ESCAPE_SELECT_CUSTOM_PAPER:
      return SelectCustomPaperEscape(in);
    case escape::ESCAPE_CUSTOM_PAPER_LIMITS: {
      if (Refused(in == nullptr, kNoInput)) return ZORU_FAILURE;
      auto* limits = escape::InOf<escape::ESCAPE_CUSTOM_PAPER_LIMITS>(in);
      HANDLE printer = nullptr;
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      if (m_pConfigWorker != nullptr) static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
      DWORD values[4] = {0, 0, static_cast<DWORD>(limits->maxWidth), static_cast<DWORD>(limits->maxLength)};
      CZoruPaperSizeTicketMgr(printer).GetCustomPaperLimits(&values[0], &values[1], &values[2], &values[3]);
      *limits = {static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
                 static_cast<LONG>(values[3])};
      return ZORU_SUCCESS;
    }
    case escape::ESCAPE_RESTORE_PAPER:
      return RestorePaperEscape();
    case escape::ESCAPE_SIZE_FROM_ARRAYS: {
      if (Refused(in == nullptr, kNoInput) || Refused(out == nullptr, kNoOutput)) return ZORU_FAILURE;
      DWORD position = 0;
      DWORD total = 0;
      GetTotalPaperCount(&total);
      if (GetPaperPosition(*escape::OutOf<escape::ESCAPE_SIZE_FROM_ARRAYS>(out), &position) != ZORU_SUCCESS ||
          position >= total) {
        return ZORU_FAILURE;
      }
      if (m_pptPaperSizeDimensions) {
        const POINT size = BlockAs<POINT>(m_pptPaperSizeDimensions)[position];
        *escape::InOf<escape::ESCAPE_SIZE_FROM_ARRAYS>(in) = {size.x, size.y};
      }
      return ZORU_SUCCESS;
    }
    case escape::ESCAPE_OPTION_FROM_SCHEMA_NAME: {
      if (Refused(in == nullptr, kNoInput) || Refused(out == nullptr, kNoOutput) ||
          Refused(m_pConfigWorker == nullptr, kNoWorker)) {
        return ZORU_FAILURE;
      }
      // Names are compared without their prefix: the document decides the prefix.
      const std::u16string wanted = LocalName(escape::InOf<escape::ESCAPE_OPTION_FROM_SCHEMA_NAME>(in));
      if (wanted.empty()) return baseStatus;
      LoadStore();
      if (!FormsPresent()) return baseStatus;
      for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
        if (form == nullptr) {
          Refuse(kEscapeMethod, __LINE__, ERROR_INVALID_DATA, kNoForm);
          break;
        }
        if (SchemaNameOf(*form, false) == wanted)
          *escape::OutOf<escape::ESCAPE_OPTION_FROM_SCHEMA_NAME>(out) = form->dwOptionID;
      }
      return FormOf(*escape::OutOf<escape::ESCAPE_OPTION_FROM_SCHEMA_NAME>(out)) != nullptr ? ZORU_SUCCESS : baseStatus;
    }
    case escape::ESCAPE_NEXT_CUSTOM_OPTIONID:
      if (Refused(out == nullptr, kNoOutput)) return ZORU_FAILURE;
      *escape::OutOf<escape::ESCAPE_NEXT_CUSTOM_OPTIONID>(out) = GetNextCustomOptionID();
      return ZORU_SUCCESS;
    case escape::ESCAPE_SCHEMA_NAME_FROM_OPTION: {
      if (Refused(in == nullptr, kNoInput) || Refused(m_pConfigWorker == nullptr, kNoWorker)) return ZORU_FAILURE;
      const DWORD optionId = *escape::InOf<escape::ESCAPE_SCHEMA_NAME_FROM_OPTION>(in);
      LoadStore();
      DWORD category = 0;
      const DWORD status = m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category);
      if (!FormsPresent() || status != ZORU_SUCCESS || !IsCustomForm(category)) return baseStatus;
      if (out == nullptr) return status;
      for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
        if (form == nullptr || form->dwOptionID != optionId) continue;
        const std::u16string name = SchemaNameOf(*form, true);
        WCHAR* text = escape::OutOf<escape::ESCAPE_SCHEMA_NAME_FROM_OPTION>(out)->text;
        const size_t count = std::min<size_t>(name.size(), customforms::NameChars - 1);
        std::copy_n(name.begin(), count, text);
        text[count] = u'\0';
      }
      return status;
    }
    case escape::ESCAPE_USER_FORM_FLAG: {
      if (Refused(in == nullptr, kNoInput)) return ZORU_FAILURE;
      const REGCUSTOMFORM* form = FormOf(*escape::InOf<escape::ESCAPE_USER_FORM_FLAG>(in));
      if (Refused(form == nullptr, u"pstRegCustomForm is NULL") || Refused(out == nullptr, kNoOutput)) {
        return ZORU_FAILURE;
      }
      *escape::OutOf<escape::ESCAPE_USER_FORM_FLAG>(out) = form->dwUserFormFlag;
      return ZORU_SUCCESS;
    }
    case escape::ESCAPE_SELECT_OPTION: {
      if (Refused(in == nullptr, kNoInput) || Refused(out == nullptr, kNoOutput) ||
          Refused(m_pConfigWorker == nullptr, kNoWorker)) {
        return ZORU_FAILURE;
      }
      // The base escape already selected the option: the paper kind follows the new paper.
      // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
      static_cast<void>(UpdatePaperKind());
      const DWORD selected = m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(
          ClassID(), escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out), escape::InOf<escape::ESCAPE_SELECT_OPTION>(in));
      // A paper chosen so (a QuickSet's) ends as any paper choice: a form's borderless setting is
      // taken, or the person's own given back when a form is left. What cannot be read stays.
      static_cast<void>(BorderlessFollowsPaper());
      return selected;
    }
    case escape::ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT:
      return FindPaperEscape(in, out);
    case escape::ESCAPE_MEDIUM_CONSTRAINTS_RAN:
      return FormBorderlessWhereAllowed();
    case escape::ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION:
      return PaperDetailsEscape(in, out);
    case escape::ESCAPE_USER_FORM_COUNT: {
      if (Refused(out == nullptr, kNoOutput)) return ZORU_FAILURE;
      *escape::OutOf<escape::ESCAPE_USER_FORM_COUNT>(out) = static_cast<DWORD>(
          std::count_if(m_userCustomFormsList.begin(), m_userCustomFormsList.end(), [](const REGCUSTOMFORM* form) {
            return form != nullptr && form->dwUserFormFlag != 0 && form->dwOversizeFlag == 0;
          }));
      return ZORU_SUCCESS;
    }
    default:
      return baseStatus;
  }
}

DWORD CPaperSizeWithCustomFeature::PaperDimensionOfForm(DWORD escapeId, void* in, void* out, DWORD baseStatus) {
  if (Refused(in == nullptr, kNoInput) || Refused(m_pConfigWorker == nullptr, kNoWorker)) return ZORU_FAILURE;
  // 10 and 29 carry the same payload.
  const DWORD optionId = *escape::InOf<escape::ESCAPE_REPORT_PAPERDIMENSION>(in);
  DWORD category = 0;
  const DWORD categoryStatus =
      m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category);
  const bool answersItself = (categoryStatus == ZORU_SUCCESS && IsCustomForm(category)) ||
                             (escapeId == escape::ESCAPE_REPORT_PAPERDIMENSION && categoryStatus != ZORU_SUCCESS) ||
                             (escapeId == escape::ESCAPE_PAPER_DIMENSION && baseStatus != ZORU_SUCCESS);
  // The paper size answered: a paper it has no size of stays a failure, never an answer unwritten.
  if (!answersItself) return baseStatus;
  const REGCUSTOMFORM* form = FormOf(optionId);
  // Nothing written is never reported as an answer.
  if (out == nullptr || form == nullptr) return ZORU_FAILURE;
  *escape::OutOf<escape::ESCAPE_REPORT_PAPERDIMENSION>(out) = {form->fiForm.Size.cx, form->fiForm.Size.cy};
  // Without a margin size the margins use the default one; nothing further reads the status.
  if (escapeId == escape::ESCAPE_REPORT_PAPERDIMENSION) {
    static_cast<void>(CustomMarginCalculation());
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::AddCustomPaperEscape(void* in) {
  if (Refused(m_pConfigWorker == nullptr, kNoWorker) || Refused(in == nullptr, kNoInput)) return ZORU_FAILURE;
  // The form is this object's from here on, added or not.
  OwnedCustomForm form(escape::InOf<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, escape::To::PaperSize>(in));
  const DWORD optionId = form->dwOptionID;
  const bool known = FormOf(optionId) != nullptr;
  if (AddCustomPaper(form) != ZORU_SUCCESS) return ZORU_FAILURE;
  const REGCUSTOMFORM* added = FormOf(optionId);
  if (!known) {
    ++m_iCustomFormCount;
    CountCustomPapers(1);
  } else {
    NotifyEscape<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(PaperDimensionDisplay);
  }
  if (added != nullptr && added->dwBorderlessFlag == 0) {
    OwnedCustomForm name = customforms::NewForm(customforms::NameOf(*added), kEscapeMethod, __LINE__);
    const RECTL& area = added->fiForm.ImageableArea;
    const TargetPaperRecord target{added->fiForm.Flags,
                                   name->fiForm.pName,
                                   added->fiForm.Size.cx,
                                   added->fiForm.Size.cy,
                                   area.left,
                                   area.top,
                                   area.right,
                                   area.bottom,
                                   optionId};
    NotifyEscape<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, escape::To::PageResize>(TargetPaperFeature, &target);
  }
  if (m_bUiOpened != 0 && !known && m_bOversizeEnabled != 0) RebuildArraysForUi();
  return ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::RebuildArraysForUi() {
  std::fill(std::begin(m_iNextPosition), std::end(m_iNextPosition), -1);
  m_mapOptionPosition.clear();
  for (const DWORD kind : {KindReported, KindDimensions, KindIndices}) {
    if (FetchValuesForPaperSize(kind) == ZORU_FAILURE) return;
  }
}

DWORD CPaperSizeWithCustomFeature::DeleteCustomPaperEscape(void* in) {
  if (Refused(m_pConfigWorker == nullptr, kNoWorker) || Refused(in == nullptr, kNoInput)) return ZORU_FAILURE;
  DWORD optionId = *escape::InOf<escape::ESCAPE_REMOVE_PDO_OPTION>(in);
  DWORD feature = TARNU_FEATURE_PAPERSIZE;
  const DWORD removed = m_pConfigWorker->RemoveOption(ClassID(), &feature, &optionId);
  if (removed != ZORU_SUCCESS) return removed;
  --m_iCustomFormCount;
  CountCustomPapers(-1);
  const auto listed =
      std::find_if(m_userCustomFormsList.begin(), m_userCustomFormsList.end(),
                   [&](const REGCUSTOMFORM* form) { return form != nullptr && form->dwOptionID == optionId; });
  if (listed == m_userCustomFormsList.end()) {
    m_customFormsByOptionId.erase(optionId);
    return ZORU_SUCCESS;
  }
  m_userCustomFormsList.erase(listed);
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->RemoveTreeViewOption(ClassID(), &feature, &optionId));
  if (m_iCustomFormCount == 0) {
    DWORD group = CustomGroupOption;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->RemoveTreeViewOption(ClassID(), &feature, &group));
    m_bTreeViewHeaderPending = 1;
  }
  DWORD present = 0;
  if (m_pConfigWorker->IsOptionPresentInFeature(TargetPaperFeature, optionId, &present) == ZORU_SUCCESS &&
      present != 0) {
    NotifyEscape<escape::ESCAPE_REMOVE_PDO_OPTION>(TargetPaperFeature, &optionId);
  }
  const auto previous = std::find(m_PrevSelectionList.begin(), m_PrevSelectionList.end(), static_cast<LONG>(optionId));
  if (previous != m_PrevSelectionList.end()) m_PrevSelectionList.erase(previous);
  m_MRUList.remove(optionId);
  // The positions of the device-capability answers follow the forms there are: a deleted form's
  // position would answer id 0 and push the last form out.
  {
    std::fill(std::begin(m_iNextPosition), std::end(m_iNextPosition), -1);
    m_mapOptionPosition.clear();
    for (const DWORD kind : {KindReported, KindDimensions, KindIndices}) {
      const DWORD status = FetchValuesForPaperSize(kind);
      if (status == ZORU_FAILURE) {
        m_customFormsByOptionId.erase(optionId);
        return status;
      }
    }
  }
  // The record stays until the object goes, so that its id is not handed out again meanwhile.
  return SendEscape<escape::ESCAPE_CORRECT_STORED_QUICKSETS>(QuickSetFeature, &optionId);
}

DWORD CPaperSizeWithCustomFeature::SelectCustomPaperEscape(void* in) {
  if (Refused(m_pConfigWorker == nullptr, kNoWorker) || Refused(in == nullptr, kNoInput)) return ZORU_FAILURE;
  DWORD optionId = *escape::InOf<escape::ESCAPE_REMOVE_PDO_OPTION>(in);
  DWORD feature = TARNU_FEATURE_PAPERSIZE;
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetOptionState(ClassID(), feature, optionId, OptionState::Enabled));
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(
      m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &optionId, kSelectedByEscape, 0, 0, 0));
  // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
  static_cast<void>(UpdatePaperKind());
  // Without a margin size the margins use the default one; nothing further reads the status.
  static_cast<void>(CustomMarginCalculation());
  DWORD previous = 0;
  if (m_pConfigWorker->GetPreviousSelectedOption(feature, &previous, nullptr) == ZORU_FAILURE) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(feature, &previous));
  }
  if (m_PrevSelectionList.empty() || m_PrevSelectionList.front() != static_cast<LONG>(previous)) {
    const auto older = std::find(m_PrevSelectionList.begin(), m_PrevSelectionList.end(), static_cast<LONG>(previous));
    if (older != m_PrevSelectionList.end()) m_PrevSelectionList.erase(older);
    m_PrevSelectionList.push_front(static_cast<LONG>(previous));
  }
  if (IsCustomOption(optionId)) ProcessBorderlessForCustom(optionId);
  NotifyEscape<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(PaperDimensionDisplay);
  NotifyEscape<escape::ESCAPE_REFRESH_PDO_DIMENSION>(PdoDimensionDisplay);
  NotifyEscape<escape::ESCAPE_PAPER_SIZE_CHANGED>(AutoRotateFeature);
  NotifyEscape<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(PaperDimensionDisplay);
  const DWORD status = SendEscape<escape::ESCAPE_CUSTOM_PAPER_CHANGED>(QuickSetFeature);
  // The recent list's order only; the worker logs a refusal and the order stays.
  static_cast<void>(MoveOption(TARNU_FEATURE_PAPERSIZE, optionId, 1));
  return status;
}

DWORD CPaperSizeWithCustomFeature::RestorePaperEscape() {
  if (Refused(m_pConfigWorker == nullptr, kNoWorker)) return ZORU_FAILURE;
  DWORD feature = TARNU_FEATURE_PAPERSIZE;
  DWORD optionId = m_MRUList.empty() ? 0 : m_MRUList.front();
  DWORD valid = 0;
  if (optionId == 0 || m_pConfigWorker->IsOptionValidForFeature(feature, optionId, &valid) != ZORU_SUCCESS ||
      valid == 0) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(feature, &optionId));
  }
  if (optionId != 0) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetOptionState(ClassID(), feature, optionId, OptionState::Enabled));
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(
        m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &optionId, kSelectedByEscape, 0, 0, 0));
    // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
    static_cast<void>(UpdatePaperKind());
  }
  NotifyEscape<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(PaperDimensionDisplay);
  const DWORD status = SendEscape<escape::ESCAPE_REFRESH_PDO_DIMENSION>(PdoDimensionDisplay);
  NotifyEscape<escape::ESCAPE_CUSTOM_PAPER_CHANGED>(QuickSetFeature);
  return status;
}

DWORD CPaperSizeWithCustomFeature::DWCopyPaperSizeInformation(PAPERSIZEDETAILS* details, DWORD optionId, LPCWSTR name,
                                                              LONG width, LONG length) {
  if (name == nullptr || details == nullptr) return ZORU_FAILURE;
  details->dwOptionID = optionId;
  const std::u16string text(name);
  if (text.size() >= MAX_PATH) {
    ZLogMessage(LogLevel::Error, kEscapeMethod, __LINE__, kDetailsCopyFailed);
  }
  const size_t count = std::min<size_t>(text.size(), MAX_PATH - 1);
  std::copy_n(text.begin(), count, details->wchName);
  details->wchName[count] = u'\0';
  details->lWidth = width;
  details->lLength = length;
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::GetDefaultPaperSizeDetails(PAPERSIZEDETAILS* details) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD optionId = 0;
  DWORD status = m_pConfigWorker->GetDefaultOption(TARNU_FEATURE_PAPERSIZE, &optionId);
  if (status != ZORU_SUCCESS) return status;
  escape::PaperDimension size;
  status = escape::Send<escape::ESCAPE_PAPER_DIMENSION>(m_pConfigWorker, TARNU_FEATURE_PAPERSIZE,
                                                        TARNU_FEATURE_PAPERSIZE, &optionId, &size);
  if (status != ZORU_SUCCESS) return status;
  WCHAR name[ZORU_TEXT_CHARS] = {};
  status = m_pConfigWorker->GetOptionNameFromOptionID(TARNU_FEATURE_PAPERSIZE, optionId, name);
  if (status != ZORU_SUCCESS) return status;
  return DWCopyPaperSizeInformation(details, optionId, name, size.width, size.length);
}

DWORD CPaperSizeWithCustomFeature::FindPaperEscape(void* in, void* out) {
  if (Refused(in == nullptr, kNoInput) || Refused(out == nullptr, kNoOutput)) return ZORU_FAILURE;
  const PAPERSIZEDETAILS* wanted = escape::InOf<escape::ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT>(in);
  PAPERSIZEDETAILS* details = escape::OutOf<escape::ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT>(out);
  const REGCUSTOMFORM* byName = nullptr;
  const REGCUSTOMFORM* bySize = nullptr;
  for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
    if (form == nullptr || form->fiForm.pName == nullptr) {
      Refuse(kEscapeMethod, __LINE__, ERROR_INVALID_DATA,
             form == nullptr ? kNoForm : u"regCustomForm->fiForm.pName is NULL");
      break;
    }
    if (!IsCustomOption(form->dwOptionID)) continue;
    if (std::u16string(form->fiForm.pName) == std::u16string(wanted->wchName)) {
      byName = form;
      break;
    }
    if (form->fiForm.Size.cx == wanted->lWidth && form->fiForm.Size.cy == wanted->lLength) bySize = form;
  }
  const REGCUSTOMFORM* found = byName != nullptr ? byName : bySize;
  if (found == nullptr) return GetDefaultPaperSizeDetails(details);
  return DWCopyPaperSizeInformation(details, found->dwOptionID, found->fiForm.pName, found->fiForm.Size.cx,
                                    found->fiForm.Size.cy);
}

DWORD CPaperSizeWithCustomFeature::PaperDetailsEscape(void* in, void* out) {
  if (Refused(in == nullptr, kNoInput) || Refused(out == nullptr, kNoOutput) ||
      Refused(m_pConfigWorker == nullptr, kNoWorker)) {
    return ZORU_FAILURE;
  }
  const DWORD optionId = escape::InOf<escape::ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION>(in)->dwOptionID;
  PAPERSIZEDETAILS* details = escape::OutOf<escape::ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION>(out);
  DWORD category = 0;
  const DWORD status = m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category);
  if (status == ZORU_SUCCESS && IsCustomForm(category)) {
    const REGCUSTOMFORM* form = FormOf(optionId);
    // A custom option without its form has no details to give.
    if (form == nullptr) return ZORU_FAILURE;
    return DWCopyPaperSizeInformation(details, optionId, form->fiForm.pName, form->fiForm.Size.cx,
                                      form->fiForm.Size.cy);
  }
  details->dwOptionID = optionId;
  WCHAR name[ZORU_TEXT_CHARS] = {};
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionNameFromOptionID(TARNU_FEATURE_PAPERSIZE, optionId, name));
  // Its failures, a missing name or record, cannot happen here.
  static_cast<void>(DWCopyPaperSizeInformation(details, optionId, name, 0, 0));
  // The sizes come from the arrays, made again when a conversion has let them go.
  if (!m_pptPaperSizeDimensions) {
    GetTotalPaperCount(nullptr);
    // Not made, the sizes stay missing, which the check below refuses.
    static_cast<void>(FetchValuesForPaperSize(KindDimensions));
  }
  DWORD position = 0;
  if (GetPaperPosition(optionId, &position) != ZORU_SUCCESS || !m_pptPaperSizeDimensions) return ZORU_FAILURE;
  const POINT size = BlockAs<POINT>(m_pptPaperSizeDimensions)[position];
  details->lWidth = size.x;
  details->lLength = size.y;
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::OnPrintTicketToDevmodeConversion";
  const DWORD base = CZoruPaperSizeFeature::OnPrintTicketToDevmodeConversion(printTicket);
  if (FAILED(static_cast<HRESULT>(base))) return static_cast<DWORD>(E_FAIL);
  if (printTicket == nullptr || m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, printTicket == nullptr ? kNoTicket : kNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kGeneralException, static_cast<DWORD>(S_OK), [&]() -> DWORD {
    LoadStore();
    if (FormsPresent()) {
      PageMediaSizeData read;
      read.pageWidth = kLetterWidth;
      read.pageHeight = kLetterLength;
      read.optionName = MakeBstr(u"NorthAmericaLetter");
      // What the ticket does not say (a size, or the paper itself) stays Letter's; a ticket that
      // could not be read (out of memory) is no ticket without a paper.
      if (FAILED(PrintSchemaCalls::Presence(CPageSizePTHandler(printTicket).GetData(&read)))) {
        return static_cast<DWORD>(E_FAIL);
      }
      if (setOptionsFromPrintTicketToDevmode(BstrText(read.optionName.get()), read.pageWidth, read.pageHeight) !=
          ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The ticket's custom paper could not be selected");
        return static_cast<DWORD>(E_FAIL);
      }
    }
    // Whatever paper the ticket chose, the paper kind says which kind it is.
    // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
    static_cast<void>(UpdatePaperKind());
    // A ticket that leaves a custom form gives the user's own borderless choice back, as a choice
    // of paper in the sheets does, unless it names a borderless choice of its own.
    DWORD current = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr) == ZORU_SUCCESS &&
        !IsCustomOption(current)) {
      OwnedBstr borderless = MakeBstr(u"PageBorderless");
      GiveBorderlessBack(CPTHandler(printTicket).FeaturePresent(borderless.get()) != S_OK);
    }
    return static_cast<DWORD>(S_OK);
  });
}

DWORD CPaperSizeWithCustomFeature::setOptionsFromPrintTicketToDevmode(const std::u16string& optionName, LONG width,
                                                                      LONG length) {
  const std::u16string wanted = LocalName(optionName);
  const REGCUSTOMFORM* chosen = nullptr;
  for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
    if (form == nullptr) {
      Refuse(u"CPaperSizeWithCustomFeature::setOptionsFromPrintTicketToDevmode", __LINE__, ERROR_INVALID_DATA, kNoForm);
      return ZORU_SUCCESS;
    }
    if (SchemaNameOf(*form, false) == wanted) {
      chosen = form;
      break;
    }
  }
  if (chosen == nullptr) {
    // A name of one of the printer's own papers keeps that paper: a user's form of the same size
    // is found by its size only for a name no paper has.
    const bool known = ZoruSucceeded(FillPaperSizeInfo()) && PaperOfSchemaName(optionName) != 0;
    // Discarded on purpose: the names are read again by the next conversion that needs them.
    static_cast<void>(CleanPaperSizeInfo());
    if (known) return ZORU_SUCCESS;
    const auto sized =
        std::find_if(m_userCustomFormsList.begin(), m_userCustomFormsList.end(), [&](const REGCUSTOMFORM* form) {
          return form != nullptr && form->fiForm.Size.cx == width && form->fiForm.Size.cy == length;
        });
    if (sized == m_userCustomFormsList.end()) return ZORU_SUCCESS;
    chosen = *sized;
  }
  DWORD feature = TARNU_FEATURE_PAPERSIZE;
  DWORD optionId = chosen->dwOptionID;
  const DWORD status =
      m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &optionId, kSelectedByEscape, 0, 0, 1);
  // The paper kind only mirrors the paper; the worker logs a refusal and the kind before stays.
  static_cast<void>(UpdatePaperKind());
  // Without a margin size the margins use the default one; nothing further reads the status.
  static_cast<void>(CustomMarginCalculation());
  return status;
}

DWORD CPaperSizeWithCustomFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::OnDevmodeToPrintTicketConversion";
  const DWORD base = CZoruPaperSizeFeature::OnDevmodeToPrintTicketConversion(printTicket);
  if (FAILED(static_cast<HRESULT>(base))) return static_cast<DWORD>(E_FAIL);
  if (printTicket == nullptr || m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, printTicket == nullptr ? kNoTicket : kNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kGeneralException, static_cast<DWORD>(S_OK), [&]() -> DWORD {
    LoadStore();
    if (!FormsPresent()) return static_cast<DWORD>(S_OK);
    PageMediaSizeData media;
    media.pageWidth = kLetterWidth;
    media.pageHeight = kLetterLength;
    media.optionName = MakeBstr(u"NorthAmericaLetter");
    PageImageableData imageable;
    DWORD current = 0;
    DWORD target = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr) != ZORU_SUCCESS) {
      return static_cast<DWORD>(E_FAIL);
    }
    // Nothing resizes the page when the page-resize feature does not answer: the target is the paper.
    if (SendEscape<escape::ESCAPE_GET_TARGET_PAPER_OPTIONID>(PageResizeFeature, nullptr, &target) != ZORU_SUCCESS) {
      target = current;
    }
    if (IsCustomOption(current)) {
      for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
        if (form == nullptr) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoForm);
          break;
        }
        if (form->dwOptionID != current) continue;
        media.optionName = MakeBstr(SchemaNameOf(*form, true));
        media.pageWidth = form->fiForm.Size.cx;
        media.pageHeight = form->fiForm.Size.cy;
        break;
      }
      if (FAILED(CPageSizePTHandler(printTicket).SetData(&media))) return static_cast<DWORD>(E_FAIL);
    } else {
      // What the ticket does not say (a size, or the paper itself) stays Letter's.
      if (FAILED(PrintSchemaCalls::Presence(CPageSizePTHandler(printTicket).GetData(&media)))) {
        return static_cast<DWORD>(E_FAIL);
      }
    }
    // Without a margin size the margins use the default one; nothing further reads the status.
    static_cast<void>(CustomMarginCalculation());
    if (IsCustomOption(target)) {
      const REGCUSTOMFORM* form = FormOf(target);
      if (form != nullptr) {
        imageable.imageableSizeWidth = form->fiForm.Size.cx;
        imageable.imageableSizeHeight = form->fiForm.Size.cy;
      }
    } else {
      // A ticket without an imageable area leaves it empty, which the scaling below keeps.
      if (FAILED(PrintSchemaCalls::Presence(CPageImageablePTHandler(printTicket).GetData(&imageable)))) {
        return static_cast<DWORD>(E_FAIL);
      }
    }
    // The area is the paper's, as the paper size feature writes it for every other paper: a
    // percentage the page is printed at leaves it.
    ScaleImageableAreaForMargins(media.pageWidth, media.pageHeight, &imageable);
    if (FAILED(CPageImageablePTHandler(printTicket).SetData(&imageable))) return static_cast<DWORD>(E_FAIL);
    return static_cast<DWORD>(S_OK);
  });
}

void CPaperSizeWithCustomFeature::ScaleImageableAreaForMargins(LONG pageWidth, LONG pageHeight,
                                                               PageImageableData* imageable) const {
  const LONG innerWidth = pageWidth - static_cast<LONG>(m_fLeftMargin + m_fRightMargin);
  const LONG innerHeight = pageHeight - static_cast<LONG>(m_fTopMargin + m_fBottomMargin);
  const float scaleX =
      pageWidth != 0 ? static_cast<float>(imageable->imageableSizeWidth) / static_cast<float>(pageWidth) : 1.0f;
  const float scaleY =
      pageHeight != 0 ? static_cast<float>(imageable->imageableSizeHeight) / static_cast<float>(pageHeight) : 1.0f;
  const float scale = std::min(scaleX, scaleY);
  imageable->extentWidth = static_cast<LONG>(static_cast<float>(innerWidth) * scale);
  imageable->extentHeight = static_cast<LONG>(static_cast<float>(innerHeight) * scale);
  const float originX = pageWidth != innerWidth
                            ? static_cast<float>(imageable->imageableSizeWidth - imageable->extentWidth) /
                                  static_cast<float>(pageWidth - innerWidth)
                            : 1.0f;
  const float originY = pageHeight != innerHeight
                            ? static_cast<float>(imageable->imageableSizeHeight - imageable->extentHeight) /
                                  static_cast<float>(pageHeight - innerHeight)
                            : 1.0f;
  imageable->originWidth = static_cast<LONG>(originX * m_fLeftMargin);
  imageable->originHeight = static_cast<LONG>(originY * m_fTopMargin);
}

DWORD CPaperSizeWithCustomFeature::OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                               IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::OnCompletePrintCapabilities";
  const DWORD base = CZoruPaperSizeFeature::OnCompletePrintCapabilities(printTicket, capabilities);
  if (FAILED(static_cast<HRESULT>(base))) return static_cast<DWORD>(E_FAIL);
  return CaughtAs(
      kMethod, __LINE__, LogLevel::Exception, kGeneralException, static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
        if (capabilities == nullptr || m_pConfigWorker == nullptr) return static_cast<DWORD>(E_FAIL);
        CGenericPCHandler handler(capabilities);
        OwnedInterface<IXMLDOMNode> root;
        OwnedBstr rootName = MakeBstr(u"psf:PrintCapabilities");
        if (handler.GetNode(rootName.get(), root.put()) != S_OK || !root) return static_cast<DWORD>(E_FAIL);
        LoadStore();
        if (!FormsPresent()) return static_cast<DWORD>(S_OK);
        DWORD featureId = TARNU_FEATURE_PAPERSIZE;
        _FEATURE_INFO* info = nullptr;
        if (m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS) return static_cast<DWORD>(E_FAIL);
        if (info == nullptr || info->pPrintTicketInfo == nullptr) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
                 info == nullptr ? u"featureInfo is NULL" : u"featureInfo->pPrintTicketInfo is NULL");
          return static_cast<DWORD>(E_FAIL);
        }
        const _FEATURE_PTPC_INFO& schema = *info->pPrintTicketInfo;
        OwnedBstr featureName = MakeBstr(QualifiedName(schema.wchVocabNameSpace, schema.wchVocabMap));
        OwnedInterface<IXMLDOMNode> feature;
        if (handler.GenericFeaturePresent(featureName.get(), feature.put()) != S_OK || !feature) {
          return static_cast<DWORD>(E_FAIL);
        }
        for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
          if (form == nullptr) {
            Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoForm);
            break;
          }
          OwnedBstr optionName = MakeBstr(SchemaNameOf(*form, true));
          OwnedBstr display = MakeBstr(customforms::NameOf(*form));
          OwnedInterface<IXMLDOMElement> option;
          if (FAILED(handler.CreateOption(optionName.get(), display.get(), 0, option.put())) || !option) {
            ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"option is NULL");
            return static_cast<DWORD>(E_FAIL);
          }
          const struct {
            const char16_t* name;
            LONG value;
          } sizes[] = {{u"MediaSizeWidth", form->fiForm.Size.cx}, {u"MediaSizeHeight", form->fiForm.Size.cy}};
          for (const auto& size : sizes) {
            OwnedBstr name = MakeBstr(size.name);
            OwnedInterface<IXMLDOMElement> property;
            OwnedInterface<IXMLDOMNode> appended;
            if (FAILED(handler.CreateScoredProperty(name.get(), size.value, property.put())) ||
                FAILED(option.get()->appendChild(property.get(), appended.put()))) {
              return static_cast<DWORD>(E_FAIL);
            }
          }
          OwnedInterface<IXMLDOMNode> appended;
          if (FAILED(feature.get()->appendChild(option.get(), appended.put()))) return static_cast<DWORD>(E_FAIL);
        }
        OwnedInterface<IXMLDOMNode> appended;
        root.get()->appendChild(feature.get(), appended.put());
        return static_cast<DWORD>(S_OK);
      });
}

DWORD CPaperSizeWithCustomFeature::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  if (Refused(m_pConfigWorker == nullptr, kNoWorker)) return ZORU_FAILURE;
  if (featureId != TARNU_FEATURE_PAPERSIZE) return ZORU_SUCCESS;
  // The recent-paper list is a convenience: one not read, shown or kept leaves the paper list as it is.
  if (changeBits == 1) static_cast<void>(UpdateDefaultMRU(TARNU_FEATURE_PAPERSIZE));
  if (changeBits == 7) {
    DWORD current = 0;
    DWORD support = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr) == ZORU_SUCCESS &&
        !(m_pConfigWorker->IsSupportOption(TARNU_FEATURE_PAPERSIZE, current, &support) == ZORU_SUCCESS &&
          support != 0)) {
      NotifyEscape<escape::ESCAPE_PAPER_CHANGED>(ResolutionFeature);
      // The recently-used list is the dialog's: without it open, trimming it would hide papers
      // from every other road.
      if (m_bUiOpened != 0) static_cast<void>(CheckMRUSanity(TARNU_FEATURE_PAPERSIZE, m_MRUList));
    }
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::OnKillFocusNotify(DWORD featureId, void*, LONG_PTR) {
  if (Refused(m_pConfigWorker == nullptr, kNoWorker)) return ZORU_FAILURE;
  if (featureId != TARNU_FEATURE_PAPERSIZE) return ZORU_FAILURE;
  DWORD current = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr));
  // The recent list's order only; the worker logs a refusal and the order stays.
  static_cast<void>(MoveOption(TARNU_FEATURE_PAPERSIZE, current, 1));
  return ZORU_SUCCESS;
}
