#include "uiplugin/media/CMediaTypeFeature.h"

#include <algorithm>
#include <iterator>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/features/CustomMediaCategories.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kNoWorker[] = u"m_pConfigWorker is invalid";
constexpr DWORD kMediaType = TARNU_FEATURE_MEDIATYPE;
constexpr DWORD kMediaGroup = TARNU_FEATURE_MEDIA_GROUP;
constexpr DWORD kTreeViewNode = 2;
constexpr DWORD kTreeViewLeaf = 1;
// Change bits of a feature notification.
constexpr DWORD kOptionsChanged = 1;
constexpr DWORD kEverythingChanged = 7;

void CopyText(WCHAR (&target)[ZORU_TEXT_CHARS], const std::u16string& text) {
  const size_t count = std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1);
  std::copy_n(text.begin(), count, target);
  target[count] = 0;
}

}  // namespace

CMediaTypeFeature::CMediaTypeFeature()
    : m_uiNextCustomMediaId(FirstCustomMediaId), m_iMediaGroupCategory(2), m_pFeatureNode(nullptr), m_bUIOpen(0) {
  for (const CustomMediaCategory& row : CustomMediaCategories) {
    m_listMediaCategories.push_back({row.name, row.stringId, row.optionId, row.groupId, 0});
  }
}

CMediaTypeFeature::~CMediaTypeFeature() = default;

DWORD CMediaTypeFeature::AddOptionsByFeature(_TPrivateDm*) {
  checkRegistryForCustomPaperAndAdd();
  return ZORU_SUCCESS;
}

void CMediaTypeFeature::checkRegistryForCustomPaperAndAdd() {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::checkRegistryForCustomPaperAndAdd";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return;
  }
  CPrinterService* service = m_pConfigWorker->GetPrinterService();
  if (service == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"printerService is invalid");
    return;
  }
  if (!service->EnsureInitialized()) return;
  // The paper list is read through the printer's own data, not a registry path built from its name:
  // a connection's name holds backslashes, and a remote printer's data is not in this registry.
  const auto subkeys = CustomMediaEntry::Subkeys(service->PrinterHandle());
  if (!subkeys) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__,
                u"There is no custom paper types present in the registry PaperList key under Printer Driver Data"
                u"                               Opening of the registry key failed");
    return;
  }
  for (const std::u16string& subkey : *subkeys) {
    const std::u16string key = std::u16string(CustomMediaEntry::PaperListKey) + u"\\" + subkey;
    if (key.size() >= MAX_PATH) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"StringCchPrintfW() failed for pathToCustomPaperList");
      continue;
    }
    HANDLE printer = service->PrinterHandle();
    const auto entry =
        CustomMediaEntry::Parse(CustomMediaEntry::Read(printer, key, CustomMediaEntry::NameValue),
                                CustomMediaEntry::Read(printer, key, CustomMediaEntry::OriginalPaperIdValue),
                                CustomMediaEntry::Read(printer, key, CustomMediaEntry::CategoryIdValue),
                                CustomMediaEntry::Read(printer, key, CustomMediaEntry::IdValue));
    if (entry) addCustomPaperTypes(*entry);
  }
}

void CMediaTypeFeature::addCustomPaperTypes(const CustomMediaEntry& entry) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::addCustomPaperTypes";
  if (FindCustomMediaCategory(entry.categoryId.c_str()) == nullptr || m_pConfigWorker == nullptr) return;
  LocalRecord<_ZORU_OPTION> option = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  DWORD category = 0;
  if (m_pConfigWorker->GetOptionCategoryForOptionID(kMediaType, entry.originalPaperId, &category) != ZORU_SUCCESS) {
    DWORD fallback = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(kMediaType, &fallback));
    static_cast<void>(m_pConfigWorker->GetOptionCategoryForOptionID(kMediaType, fallback, &category));
  }
  const DWORD optionId = m_uiNextCustomMediaId++;
  option->dwFeatureID = kMediaType;
  option->dwStringID = 0;
  CopyText(option->wchDisplayName, entry.name);
  CopyText(option->wchOptionName, entry.id);
  option->dwCategory = category;
  option->dwOptionState = OptionState::Hidden;
  option->dwBaseState = OptionState::Hidden;
  // No PrintSchema names of its own: the medium travels in the private devmode block.
  CopyText(option->wchVocabNameSpace, u"0");
  CopyText(option->wchVocabMap, u"0");
  CopyText(option->wchPTDisplayName, u"0");
  m_pConfigWorker->HostIOWrapper().addCustomMediaDetailsToHostIO(entry.id.c_str(), static_cast<LONG>(optionId));
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->AddOption(kMediaType, kMediaType, optionId, option.release(), 0));
  addCustomPaperTypeToTreeView(optionId, entry.name.c_str(), entry.categoryId.c_str());
}

void CMediaTypeFeature::addCustomPaperTypeToTreeView(DWORD optionId, LPCWSTR name, LPCWSTR categoryId) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::addCustomPaperTypeToTreeView";
  auto category = std::find_if(m_listMediaCategories.begin(), m_listMediaCategories.end(),
                               [&](const auto& row) { return categoryId != nullptr && row.name == categoryId; });
  if (category == m_listMediaCategories.end() || m_pConfigWorker == nullptr) return;
  const DWORD wasAdded = category->added;
  category->added = 1;
  if (wasAdded == 0) addParentCustomPaperTypeNodeToTreeView(*category);
  LocalRecord<_TREEVIEW_FEATURE_INFO> leaf = AllocateLocalRecord<_TREEVIEW_FEATURE_INFO>(kMethod, __LINE__);
  leaf->dwSize = sizeof(_TREEVIEW_FEATURE_INFO);
  leaf->dwFeatureID = kMediaType;
  leaf->dwOptionID = optionId;
  leaf->dwLevelCode = kTreeViewLeaf;
  leaf->dwStringID = 0;
  leaf->dwLevelID = 2;
  leaf->dwGroupID = category->groupId;
  const std::u16string text = name != nullptr ? name : u"";
  CopyText(leaf->wchDisplayName, text);
  CopyText(leaf->wchOptionDefaultName, text);
  if (m_pConfigWorker->AddInfoToFeature(kMediaType, kMediaType, optionId, leaf.get()) == ZORU_SUCCESS) leaf.release();
}

void CMediaTypeFeature::addParentCustomPaperTypeNodeToTreeView(MediaCategory& category) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::addParentCustomPaperTypeNodeToTreeView";
  if (m_pConfigWorker == nullptr) return;
  LocalRecord<_TREEVIEW_FEATURE_INFO> node = AllocateLocalRecord<_TREEVIEW_FEATURE_INFO>(kMethod, __LINE__);
  node->dwSize = sizeof(_TREEVIEW_FEATURE_INFO);
  node->dwFeatureID = kMediaType;
  node->dwOptionID = category.parentOptionId;
  node->dwLevelCode = kTreeViewNode;
  node->dwStringID = category.stringId;
  node->dwLevelID = 1;
  node->dwGroupID = category.groupId;
  DWORD chars = ZORU_TEXT_CHARS;
  // A name that cannot be read leaves the group's name empty, as a string the data file lacks does.
  static_cast<void>(ReadString(category.stringId, node->wchDisplayName, &chars));
  node->wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
  std::copy(std::begin(node->wchDisplayName), std::end(node->wchDisplayName), node->wchOptionDefaultName);
  if (m_pConfigWorker->AddInfoToFeature(kMediaType, kMediaType, category.parentOptionId, node.get()) == ZORU_SUCCESS) {
    node.release();
  }
}

DWORD CMediaTypeFeature::CreateOptionPost() {
  // The media type's first selection runs its constraints (plain paper's among them): a model
  // whose constraints are made after it leaves that selection to the first change.
  if (m_pConfigWorker == nullptr || m_pConfigWorker->ConstraintsAwaited()) return ZORU_SUCCESS;
  DWORD current = 0;
  const DWORD status = m_pConfigWorker->GetCurrentSelectedOption(kMediaType, &current, nullptr);
  if (status == ZORU_FAILURE) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(kMediaType, &current));
  } else if (status != ZORU_SUCCESS) {
    return ZORU_SUCCESS;
  }
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &kMediaType, &current,
                                                              OptionState::Enabled, 0, 0, 0));
  return ZORU_SUCCESS;
}

void CMediaTypeFeature::RefreshMediaGroupCategory() {
  if (m_pConfigWorker == nullptr) return;
  DWORD group = 1;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(kMediaGroup, &group, nullptr));
  DWORD category = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionCategoryForOptionID(kMediaGroup, group, &category));
  m_iMediaGroupCategory = static_cast<int>(category);
}

void CMediaTypeFeature::SendMediaGroupCategory() {
  RefreshMediaGroupCategory();
  escape::Notify<escape::ESCAPE_SET_PQ_RANGE_MAX>(m_pConfigWorker, kMediaType, PrintQualityDisplayFeature,
                                                  &m_iMediaGroupCategory, nullptr);
}

DWORD CMediaTypeFeature::OnUserOpen(DEVMODEW* publicDevmode) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CMediaTypeFeature::OnUserOpen", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  SendMediaGroupCategory();
  // The recent-media list is a convenience: one not read, shown or kept leaves the media list as it is.
  static_cast<void>(RetrieveMRUListFromRegistry(kMediaType, KeyName, MediaTypeValue, m_MRUList));
  static_cast<void>(InitializeSnapshotFromMRUList(kMediaType, m_MRUList));
  m_bUIOpen = 1;
  m_bSkipMRUSave = publicDevmode == nullptr ? 1 : 0;
  return ZORU_SUCCESS;
}

DWORD CMediaTypeFeature::OnApplySettings() { return SaveMRUToRegistry(kMediaType, KeyName, MediaTypeValue, m_MRUList); }

DWORD CMediaTypeFeature::OptionStateOr(DWORD featureId, DWORD optionId, DWORD fallback) {
  IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
  DWORD state = fallback;
  if (snapshot == nullptr || snapshot->GetOptionStateFromOptionID(featureId, optionId, &state) != ZORU_SUCCESS) {
    return fallback;
  }
  return state;
}

void CMediaTypeFeature::SelectKeepingMark(DWORD classId, DWORD featureId, DWORD optionId, DWORD userSelected) {
  const DWORD kind = OptionStateOr(featureId, optionId, OptionState::Enabled) == OptionState::Yellow
                         ? OptionState::Yellow
                         : OptionState::Enabled;
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(
      m_pConfigWorker->SetCurrentSelectedOption(classId, &featureId, &optionId, kind, userSelected, 0, 0));
}

DWORD CMediaTypeFeature::PreviousMediaType() {
  DWORD previous = 0;
  if (m_pConfigWorker->GetPreviousSelectedOption(kMediaType, &previous, nullptr) == ZORU_FAILURE) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(kMediaType, &previous));
  }
  return previous;
}

DWORD CMediaTypeFeature::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CMediaTypeFeature::OnNotify", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_SUCCESS;
  }
  const DWORD self = static_cast<DWORD>(m_nClassID);
  if (featureId == ReturnToPreviousFeature) {
    const DWORD previous = PreviousMediaType();
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(
        m_pConfigWorker->SetCurrentSelectedOption(self, &kMediaType, &previous, OptionState::Enabled, 0, 0, 0));
    // The recent list's order only; the worker logs a refusal and the order stays.
    static_cast<void>(MoveOption(kMediaType, previous, 1));
    return ZORU_SUCCESS;
  }
  if (featureId == PickerChoiceFeature) {
    DWORD choice = 0;
    DWORD byUser = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(PickerFeature, &choice, nullptr));
    // A flag to write into is always answered.
    if (IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot())
      static_cast<void>(snapshot->IsSelectedByUser(PickerFeature, &byUser));
    if (byUser == 0 || choice == 0) return ZORU_SUCCESS;
    const DWORD previous = PreviousMediaType();
    if (choice == previous || choice == PickerKeepChoice || choice == static_cast<DWORD>(-1)) {
      SelectKeepingMark(self, kMediaType, previous, byUser);
      return ZORU_SUCCESS;
    }
    SelectKeepingMark(self, kMediaType, choice, 1);
    const DWORD none = 0;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(OwnerOf(PickerFeature), &PickerFeature, &none,
                                                                OptionState::Enabled, 0, 0, 0));
    _FEATURE_INFO* picker = nullptr;
    if (m_pConfigWorker->GetFeatureInfo(&PickerFeature, &picker) == ZORU_SUCCESS && picker != nullptr &&
        picker->pUIInfo != nullptr) {
      picker->pUIInfo->dwDisplayState = 0;
    }
    // The recent list's order only; the worker logs a refusal and the order stays.
    static_cast<void>(MoveOption(kMediaType, choice, 1));
    featureId = kMediaType;
  }
  if (featureId == kMediaType) OnMediaTypeChanged();
  return ZORU_SUCCESS;
}

void CMediaTypeFeature::OnMediaTypeChanged() {
  DWORD current = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(kMediaType, &current, nullptr));
  if (std::find(std::begin(KeepGroupOptions), std::end(KeepGroupOptions), current) != std::end(KeepGroupOptions)) {
    return;
  }
  DWORD category = 0;
  if (m_pConfigWorker->GetOptionCategoryForOptionID(kMediaType, current, &category) != ZORU_SUCCESS) category = 0;
  DWORD groupBefore = 0;
  const bool groupRead = m_pConfigWorker->GetCurrentSelectedOption(kMediaGroup, &groupBefore, nullptr) == ZORU_SUCCESS;
  SelectKeepingMark(kMediaType, kMediaGroup, category, 0);
  // A medium of another group chosen outside the sheets (the tool, a ticket, an application's
  // devmode) gets the resolution of the new print mode.
  DWORD groupAfter = 0;
  if (m_bUIOpen == 0 && groupRead &&
      m_pConfigWorker->GetCurrentSelectedOption(kMediaGroup, &groupAfter, nullptr) == ZORU_SUCCESS &&
      groupAfter != groupBefore) {
    escape::Notify<escape::ESCAPE_MEDIA_GROUP_CHANGED>(m_pConfigWorker, kMediaGroup, ResolutionFeature, nullptr,
                                                       nullptr);
  }
  DWORD backlit = category == BacklitCategory ? 1 : 0;
  escape::Notify<escape::ESCAPE_BACKLIT_MEDIA>(m_pConfigWorker, kMediaType, ConceptPreviewFeature, &backlit, nullptr);
  SendMediaGroupCategory();
  const auto conditions = m_mapUnavailableConditions.find(static_cast<int>(kMediaType));
  if (m_bUIOpen != 0 && conditions != m_mapUnavailableConditions.end() && !conditions->second.empty() &&
      conditions->second.count(static_cast<int>(current)) == 0) {
    const DWORD first = 1;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(OwnerOf(HoldFeature), &HoldFeature, &first,
                                                                OptionState::Enabled, 0, 0, 1));
  }
}

DWORD CMediaTypeFeature::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CMediaTypeFeature::OnNotifyFeatureChanged", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  if (featureId == kMediaType) {
    // The recent-media list is a convenience: one not read, shown or kept leaves the media list as it is.
    if (changeBits == kOptionsChanged) static_cast<void>(UpdateDefaultMRU(kMediaType));
    if (changeBits == kEverythingChanged) {
      DWORD current = 0;
      if (m_pConfigWorker->GetCurrentSelectedOption(kMediaType, &current, nullptr) != ZORU_SUCCESS) {
        return ZORU_SUCCESS;
      }
      if (!IsSupport(kMediaType, current)) static_cast<void>(CheckMRUSanity(kMediaType, m_MRUList));
    }
  } else if (featureId == kMediaGroup) {
    // In the sheets the resolution follows every change of the group; elsewhere a chosen medium
    // tells it (OnMediaTypeChanged), and a devmode or ticket being read keeps the one it carries.
    if (m_bUIOpen != 0) {
      escape::Notify<escape::ESCAPE_MEDIA_GROUP_CHANGED>(m_pConfigWorker, kMediaGroup, ResolutionFeature, nullptr,
                                                         nullptr);
    }
    if (changeBits == kEverythingChanged) SendMediaGroupCategory();
  }
  return ZORU_SUCCESS;
}

DWORD CMediaTypeFeature::OnKillFocusNotify(DWORD featureId, void*, LONG_PTR) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CMediaTypeFeature::OnKillFocusNotify", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_FAILURE;
  }
  if (featureId == kMediaType) {
    DWORD current = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(kMediaType, &current, nullptr) == ZORU_SUCCESS) {
      // The recent list's order only; the worker logs a refusal and the order stays.
      static_cast<void>(MoveOption(kMediaType, current, 1));
    }
  }
  return ZORU_SUCCESS;
}

DWORD CMediaTypeFeature::FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION) return ZORU_SUCCESS;
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    Refuse(u"CMediaTypeFeature::FeatureEscape", __LINE__, ERROR_INVALID_DATA, kNoWorker);
    return ZORU_SUCCESS;
  }
  const DWORD optionId = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(static_cast<DWORD>(m_nClassID),
                                                                                &featureId, &optionId));
  return OnNotify(kMediaType);
}

DWORD CMediaTypeFeature::RemapConflictFeatureID(DWORD* featureId) {
  if (featureId == nullptr || (*featureId != kMediaType && *featureId != kMediaGroup)) return 0;
  if (GetProductDataFlag() != 0) return 0;
  *featureId = kMediaGroup;
  return 1;
}
