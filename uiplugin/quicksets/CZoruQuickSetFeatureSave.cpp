// The save dialog of the QuickSet feature: Save As empties and focuses the name box, typing a name
// enables Save, Save checks the name and stores the current settings as a custom set, Delete
// removes the selected custom set after a confirmation.
#include <winuser.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kLayoutWithMargins = 1;
constexpr DWORD kLayoutBorderless = 2;
constexpr DWORD kNameOption = 1;

bool SameName(const std::u16string& a, const std::u16string& b) { return QXStr::QXWcsICmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

bool CZoruQuickSetFeature::IsStorableName(const std::u16string& name) {
  if (name.empty() || name.size() > quicksets::TextChars - 1) return false;
  return std::none_of(name.begin(), name.end(), [](char16_t c) { return c == u'\\' || c < 0x20 || c == 0x7F; });
}

void CZoruQuickSetFeature::TrimQuicksetName(std::u16string* name) {
  while (name->size() > 1 && name->back() == u' ') name->pop_back();
  const size_t first = name->find_first_not_of(u' ');
  name->erase(0, first == std::u16string::npos ? name->size() : first);
}

std::optional<std::u16string> CZoruQuickSetFeature::NameBoxText() {
  _ZORU_OPTION box{};
  if (m_pConfigWorker->GetOptionInfo(NameBoxControl, kNameOption, &box) != ZORU_SUCCESS) return std::nullopt;
  std::u16string text(box.wchDisplayName,
                      std::find(std::begin(box.wchDisplayName), std::end(box.wchDisplayName), u'\0'));
  TrimQuicksetName(&text);
  return text;
}

int CZoruQuickSetFeature::ShowQuicksetMessage(DWORD textId, UINT type) {
  WCHAR caption[quicksets::TextChars] = {};
  WCHAR text[quicksets::TextChars] = {};
  DWORD captionChars = quicksets::TextChars;
  DWORD textChars = quicksets::TextChars;
  if (ReadString(QuickSetCaptionString, caption, &captionChars) != ZORU_SUCCESS ||
      ReadString(textId, text, &textChars) != ZORU_SUCCESS) {
    return 0;
  }
  caption[quicksets::TextChars - 1] = 0;
  text[quicksets::TextChars - 1] = 0;
  return MessageBoxW(GetForegroundWindow(), text, caption, type);
}

void CZoruQuickSetFeature::OnSaveAs() {
  _ZORU_OPTION box{};
  if (m_pConfigWorker->GetOptionInfo(NameBoxControl, kNameOption, &box) == ZORU_SUCCESS) {
    std::fill(std::begin(box.wchDisplayName), std::end(box.wchDisplayName), 0);
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->SetOptionInfo(ClassID(), NameBoxControl, kNameOption, &box));
  }
  // A control's look only: the worker logs a refusal.
  static_cast<void>(
      m_pConfigWorker->SetAssociatedControlState(QuickSetClass, NameBoxControl, ControlState::ShownFocused));
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), SaveControl, ControlState::ShownDisabled));
}

void CZoruQuickSetFeature::OnNameTyped() {
  const std::optional<std::u16string> name = NameBoxText();
  if (!name) return;
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(
      ClassID(), SaveControl, name->empty() ? ControlState::ShownDisabled : ControlState::ShownEnabled));
}

bool CZoruQuickSetFeature::FindStringinQuicksetMap(const std::u16string& name, MapKind kind,
                                                   const QUICKSETDETAILS** found) {
  *found = nullptr;
  if (kind == MapKind::Predefined) {
    // A predefined set is known to the user by its localized name.
    for (const auto& entry : m_PredefinedSets) {
      _ZORU_OPTION option{};
      if (m_pConfigWorker->GetOptionInfo(QuickSetFeature, entry.second.dwOptionID, &option) != ZORU_SUCCESS) continue;
      WCHAR text[quicksets::TextChars] = {};
      DWORD chars = quicksets::TextChars;
      if (ReadString(option.dwStringID, text, &chars) != ZORU_SUCCESS) continue;
      text[quicksets::TextChars - 1] = 0;
      if (SameName(name, text)) *found = &entry.second;
    }
    return *found != nullptr;
  }
  const QuickSetMap& sets = kind == MapKind::PrinterWide ? m_PrinterWideSets : m_PerUserSets;
  for (const auto& entry : sets) {
    if (SameName(name, entry.first)) *found = &entry.second;
  }
  return *found != nullptr;
}

DWORD CZoruQuickSetFeature::ValidateQuicksetName() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::ValidateQuicksetName";
  m_Replaced.reset();
  const std::optional<std::u16string> name = NameBoxText();
  if (!name) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetOptionInfo failed");
    return ZORU_FAILURE;
  }
  if (name->empty()) {
    ShowQuicksetMessage(EmptyNameString, MB_OK | MB_ICONWARNING);
    return ZORU_FAILURE;
  }
  // The name becomes a registry value's name: it must stay one value of the QuickSet key.
  if (!IsStorableName(*name)) {
    ShowQuicksetMessage(UnstorableNameString, MB_OK | MB_ICONERROR);
    return ZORU_FAILURE;
  }
  const QUICKSETDETAILS* found = nullptr;
  if (FindStringinQuicksetMap(*name, MapKind::Predefined, &found) ||
      (m_bRestricted != 0 && FindStringinQuicksetMap(*name, MapKind::PrinterWide, &found))) {
    ShowQuicksetMessage(NameTakenString, MB_OK | MB_ICONERROR);
    return ZORU_FAILURE;
  }
  const MapKind own = m_bRestricted == 0 ? MapKind::PrinterWide : MapKind::PerUser;
  if (FindStringinQuicksetMap(*name, own, &found)) {
    if (ShowQuicksetMessage(ReplaceQuestionString, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  m_bRestricted == 0 ? u"iMsgRet is invalid for bAmin" : u"iMsgRet is invalid for bCustom");
      return ZORU_FAILURE;
    }
    // The set being replaced goes once the new one is stored.
    m_Replaced = *found;
  }
  m_SaveName = *name;
  return ZORU_SUCCESS;
}

DWORD CZoruQuickSetFeature::NewOptionId() {
  DWORD id = 0;
  do {
    if (m_dwTotalCustomCount == 0) {
      m_dwTotalCustomCount = 1;
      id = FirstCustomId;
    } else {
      id = m_dwLastUsedOptionId + 1;
    }
    id = m_bRestricted == 0 ? id | PrinterWideIdBit : id & 0x7FFFFFFF;
    m_dwLastUsedOptionId = id;
    // An id another set already holds (an older counter) is passed over.
  } while (FindQuicksetByOptionId(id) != nullptr && (!m_Replaced || m_Replaced->dwOptionID != id));
  if (m_bRestricted == 0) {
    ++m_dwPrinterWideCount;
  } else {
    ++m_dwPerUserCount;
  }
  return id;
}

void CZoruQuickSetFeature::FillCurrentQuicksetDetails(DWORD optionId) {
  m_Working = QUICKSETDETAILS{};
  m_Working.name = m_SaveName;
  m_Working.dwOptionID = optionId;
  m_Working.type = m_bRestricted == 0 ? quicksets::TypePrinterWide : quicksets::TypePerUser;
  for (DWORD featureId : m_FeatureList) {
    if (featureId == ImageEnlargementFeature || featureId == MarginOptionsFeature) {
      const std::optional<DWORD> mode = Current(LayoutModeFeature);
      if (mode == kLayoutWithMargins) {
        m_Working.featureMap[MarginOptionsFeature] = Current(MarginOptionsFeature).value_or(0);
        m_Working.featureMap[ImageEnlargementFeature] = 0;
      } else if (mode == kLayoutBorderless) {
        m_Working.featureMap[ImageEnlargementFeature] = Current(ImageEnlargementFeature).value_or(0);
        m_Working.featureMap[MarginOptionsFeature] = 0;
      }
      continue;
    }
    const std::optional<DWORD> option = Current(featureId);
    if (!option) continue;
    m_Working.featureMap[featureId] = *option;
    if (featureId == PaperSizeFeature) {
      PAPERSIZEDETAILS details{};
      if (VRetrievePaperSizeDetails(*option, &details)) VCopyPaperSizeDetails(details, &m_Working);
    }
  }
}

void CZoruQuickSetFeature::OnSave() {
  if (ValidateQuicksetName() != ZORU_SUCCESS) return;
  const SaveCounters before{m_dwLastUsedOptionId, m_dwPrinterWideCount, m_dwPerUserCount, m_dwTotalCustomCount};
  const DWORD optionId = NewOptionId();
  FillCurrentQuicksetDetails(optionId);
  QuickSetMap& own = m_bRestricted == 0 ? m_PrinterWideSets : m_PerUserSets;
  DWORD& count = m_bRestricted == 0 ? m_dwPrinterWideCount : m_dwPerUserCount;
  // The set replaced leaves the count the new one joins.
  if (m_Replaced) --count;
  // A name that differs only in letter case is the replaced set's own registry value, which the
  // new set is written over: its bytes are kept to be put back should the new spelling fail.
  const bool respelling = m_Replaced && m_Replaced->name != m_Working.name;
  std::optional<std::vector<BYTE>> replacedValue;
  if (respelling) {
    replacedValue = m_bRestricted == 0 ? ReadPrinterWideValue(m_Replaced->name) : ReadPerUserValue(m_Replaced->name);
  }
  if ((respelling && !replacedValue) || PutCustomQuicksetIntoRegistry() != ERROR_SUCCESS ||
      (respelling && RespellReplacedSet(*replacedValue) != ZORU_SUCCESS)) {
    // A set that could not be stored is not offered as saved: the list, the set it would replace
    // and the stores stay as they were, and the dialog stays open for another try.
    ZLogMessage(LogLevel::Error, u"CZoruQuickSetFeature::OnSave", __LINE__, u"The QuickSet %s could not be stored",
                m_Working.name.c_str());
    RestoreCounters(before);
    m_Replaced.reset();
    return;
  }
  if (m_Replaced) {
    const DWORD feature = QuickSetFeature;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->RemoveOption(ClassID(), &feature, &m_Replaced->dwOptionID));
    own.erase(m_Replaced->name);
    m_Replaced.reset();
  }
  putQuicksetVersionIntoRegistry();
  RemoveCustomQuicksetsFromSnapshot(own);
  own[m_Working.name] = m_Working;
  AddCustomQuicksetsToSnapshot(own);
  SelectQuickset(optionId);
  // The unsaved-settings entry leaves the list now that they are a set. A control's look only: the
  // worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetOptionState(QuickSetClass, QuickSetFeature, NoSet, OptionState::Hidden));
  SetButtons(ControlState::ShownDisabled, ControlState::ShownEnabled);
  PushHistory(optionId);
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), DeleteControl, ControlState::ShownFocused));
}

void CZoruQuickSetFeature::OnDelete() {
  constexpr WCHAR kMethod[] = u"CZoruQuickSetFeature::OnDelete";
  if (ShowQuicksetMessage(DeleteQuestionString, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  const std::optional<DWORD> selected = Current(QuickSetFeature);
  _ZORU_OPTION option{};
  if (!selected || m_pConfigWorker->GetOptionInfo(QuickSetFeature, *selected, &option) != ZORU_SUCCESS) return;
  const QUICKSETDETAILS* found = FindQuicksetByOptionId(*selected);
  if (found == nullptr) return;
  const std::u16string name(option.wchDisplayName,
                            std::find(std::begin(option.wchDisplayName), std::end(option.wchDisplayName), u'\0'));
  // Only a set of the user's own kind goes: a restricted user never removes a printer-wide set.
  const bool ownSet =
      found->type == quicksets::TypePerUser || (found->type == quicksets::TypePrinterWide && m_bRestricted == 0);
  if (!ownSet) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Delete button should not have been enabled. %s is neither a Admin nor a user defined QS",
                name.c_str());
  } else {
    const bool printerWide = found->type == quicksets::TypePrinterWide;
    const std::u16string key = found->name;
    DWORD& count = printerWide ? m_dwPrinterWideCount : m_dwPerUserCount;
    --count;
    const DWORD deleted = printerWide ? DeleteCustomQuicksetFromRegistryForAdminUser(name)
                                      : DeleteCustomQuicksetFromRegistryForRestrictedUser(name);
    if (deleted != ZORU_SUCCESS) {
      // A set still stored stays listed.
      ++count;
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The QuickSet %s could not be deleted from its store",
                  name.c_str());
      return;
    }
    const DWORD feature = QuickSetFeature;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->RemoveOption(ClassID(), &feature, &*selected));
    (printerWide ? m_PrinterWideSets : m_PerUserSets).erase(key);
  }
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), DeleteControl, ControlState::ShownDisabled));
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(ClassID(), SaveAsControl, ControlState::ShownEnabled));
  SetButtons(ControlState::ShownFocused, ControlState::ShownDisabled);
}
