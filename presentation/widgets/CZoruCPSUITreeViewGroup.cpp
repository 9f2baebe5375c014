/*
 * Turns a group of widgets into the flat item array that a common property sheet tree page
 * displays, and routes the page's callbacks back to those widgets. Filling the record takes the
 * snapshot and localizer from the owner, counts the items, allocates one zeroed array and fills it
 * in widget order, with a feature's sub-feature items directly behind its own item. A widget item
 * carries its widget in UserData, while a sub-feature item carries none and is recognised by
 * position alone. Counting, filling and Apply therefore have to walk the widgets in the same
 * order. The array and its blocks come from LocalAlloc and stay with the group.
 */
#include "presentation/widgets/CZoruCPSUITreeViewGroup.h"

#include <cstring>
#include <memory>
#include <vector>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruWidget.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "presentation/widgets/TreeViewChoices.h"
#include "presentation/widgets/WidgetTypes.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/model/FontSubstitutionLists.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruOption.h"

namespace {

// Size of each text buffer in characters, terminator included, so at most 255 characters of a text
// survive.
constexpr size_t kTreeTextChars = 256;
constexpr DWORD kTreeNameStringId = 6702;
constexpr DWORD kSubFeaturesCategory = 2;
constexpr DWORD kModeCount = 0;
constexpr DWORD kModeLists = 3;
constexpr DWORD kModeChoices = 4;
constexpr WORD kCallerVersion = 0x0100;
// DMPubID is a byte. Numbering starts at DMPUB_USER + 1, which is 101, so 155 widget items get a
// number of their own (101 to 255).
constexpr int kLastDmPubId = 0xFF;
constexpr WORD kOptItemVersion = 0x0400;
constexpr WCHAR kCallerName[] = u"Zoru";
constexpr WCHAR kNoHelpFile[] = u"";

// Throws the allocation failure of a method.
[[noreturn]] void AllocationFailed(LPCWSTR method, ULONG line) {
  ThrowVOZException(method, line, E_OUTOFMEMORY, u"Allocation failed");
}

// A text from the ordinary heap, cut to 256 characters.
std::unique_ptr<WCHAR[]> HeapText(const std::u16string& text) {
  auto buffer = std::make_unique<WCHAR[]>(kTreeTextChars);
  const size_t chars = std::min(text.size(), kTreeTextChars - 1);
  std::memcpy(buffer.get(), text.data(), chars * sizeof(WCHAR));
  buffer[chars] = 0;
  return buffer;
}

// Takes types in any state of completion: Count is zero until the parameter array exists, and
// entries without a text hold a null pData, which LocalFree accepts. Only pData is freed per
// entry, since IconID and lParam hold plain numbers here.
void FreeOptType(POPTTYPE type) {
  if (type == nullptr) return;
  if (type->pOptParam != nullptr) {
    for (WORD j = 0; j < type->Count; ++j) LocalFree(type->pOptParam[j].pData);
    LocalFree(type->pOptParam);
  }
  LocalFree(type);
}

// Frees a type when the fill of its entries throws.
struct OptTypeOwner {
  POPTTYPE type;
  ~OptTypeOwner() { FreeOptType(type); }
  // Clears the held pointer so that the destructor frees nothing once an item has taken the type
  // over.
  POPTTYPE release() {
    POPTTYPE held = type;
    type = nullptr;
    return held;
  }
};

}  // namespace

CZoruCPSUITreeViewGroup::CZoruCPSUITreeViewGroup(int windowId, int windowHelp, int kind, int titleStringId,
                                                 LPCWSTR name)
    : CZoruWidgetGroup(windowId, windowHelp, kind, titleStringId, name) {}

CZoruCPSUITreeViewGroup::~CZoruCPSUITreeViewGroup() { FreeItems(); }

// Releases the names and types before the array that points to them. An array whose fill stopped
// halfway can be passed too, because it was allocated zeroed and untouched items hold null
// pointers. Resetting the count keeps the loops over the items from running on a released array.
void CZoruCPSUITreeViewGroup::FreeItems() {
  OPTITEM* items = Items();
  for (int index = 0; items != nullptr && index < m_itemCount; ++index) {
    LocalFree(items[index].pName);
    items[index].pName = nullptr;
    FreeOptType(items[index].pOptType);
    items[index].pOptType = nullptr;
  }
  m_items.reset();
  m_itemCount = 0;
}

INT_PTR CALLBACK CZoruCPSUITreeViewGroup::TreeViewPageProc(HWND, UINT, WPARAM, LPARAM) { return TRUE; }

// Fetches each service once and keeps the pointer for the group's lifetime. It is called before
// any text is localized, since Localized returns an empty text without a localizer.
bool CZoruCPSUITreeViewGroup::TakeOwnerServices() {
  if (Owner() != nullptr) {
    if (m_snapshot == nullptr) m_snapshot = Owner()->GetSnapShot();
    if (m_localizer == nullptr) m_localizer = Owner()->GetStringLocalizer();
  }
  return m_snapshot != nullptr && m_localizer != nullptr;
}

std::u16string CZoruCPSUITreeViewGroup::Localized(DWORD stringId) const {
  // String id 0 means that there is no text. A failed load also gives an empty text, not an error,
  // so an item can end up with an empty name.
  if (m_localizer == nullptr || stringId == 0) return {};
  WCHAR buffer[kTreeTextChars] = {};
  if (m_localizer->LoadStringById(&stringId, buffer, kTreeTextChars, nullptr) != 0) return {};
  // Terminates the buffer whatever the load wrote, since the return converts it as a
  // null-terminated string.
  buffer[kTreeTextChars - 1] = 0;
  return buffer;
}

LPWSTR CZoruCPSUITreeViewGroup::TextBlock(const std::u16string& text) {
  // LPTR zeroes the block and at most 255 of the 256 characters are copied, so the terminator is
  // already in place.
  auto* block = static_cast<LPWSTR>(LocalAlloc(LPTR, kTreeTextChars * sizeof(WCHAR)));
  if (block == nullptr) AllocationFailed(u"CZoruCPSUITreeViewGroup::TextBlock", __LINE__);
  const size_t chars = std::min(text.size(), kTreeTextChars - 1);
  std::memcpy(block, text.data(), chars * sizeof(WCHAR));
  return block;
}

// Returns a zeroed type with `count` entries, or one without an entry array when count is 0. The
// caller owns it and releases it with FreeOptType.
POPTTYPE CZoruCPSUITreeViewGroup::CreateOptType(WORD count) {
  auto* type = static_cast<POPTTYPE>(LocalAlloc(LPTR, sizeof(OPTTYPE)));
  if (type == nullptr) AllocationFailed(u"CZoruCPSUITreeViewGroup::CreateOptType", __LINE__);
  type->cbSize = sizeof(OPTTYPE);
  if (count == 0) return type;
  type->pOptParam = static_cast<POPTPARAM>(LocalAlloc(LPTR, sizeof(OPTPARAM) * count));
  if (type->pOptParam == nullptr) {
    // Nothing owns the type yet, so it has to be freed here before the throw.
    LocalFree(type);
    AllocationFailed(u"CZoruCPSUITreeViewGroup::CreateOptType", __LINE__);
  }
  // Set only after the entry array exists, because FreeOptType uses Count to walk that array.
  type->Count = count;
  for (WORD j = 0; j < count; ++j) type->pOptParam[j].cbSize = sizeof(OPTPARAM);
  return type;
}

void CZoruCPSUITreeViewGroup::FillComPropSheet(COMPROPSHEETUI* record) {
  if (record == nullptr) return;
  // Whatever can run out of memory is allocated before the record is cleared, and is held by local
  // owners until the final assignments. If one of these allocations throws, the record keeps its
  // old content and the page and texts are freed.
  LocalBlock page(LocalAlloc(LPTR, sizeof(DLGPAGE)));
  if (!page) AllocationFailed(u"CZoruCPSUITreeViewGroup::FillComPropSheet", __LINE__);
  auto* dialogPage = BlockAs<DLGPAGE>(page);
  dialogPage->cbSize = sizeof(DLGPAGE);
  dialogPage->DlgProc = &TreeViewPageProc;
  dialogPage->DlgTemplateID = DP_STD_TREEVIEWPAGE;
  TakeOwnerServices();
  // Name() stands in only when the group has no title string id. A title id that fails to load
  // gives an empty tab name.
  auto tabName = HeapText(TitleStringID() != 0 ? Localized(static_cast<DWORD>(TitleStringID())) : Name());
  auto itemName = HeapText(Localized(kTreeNameStringId));
  // Has to run before Items() and m_itemCount are copied into the record. It replaces the previous
  // array, so a record filled earlier no longer points at live items.
  VCreateandFillOptItem();

  std::memset(record, 0, sizeof(*record));
  record->cbSize = sizeof(COMPROPSHEETUI);
  record->Flags = CPSUIF_UPDATE_PERMISSION | CPSUIF_ICONID_AS_HICON | CPSUIF_ABOUT_CALLBACK;
  record->hInstCaller = Owner() != nullptr ? reinterpret_cast<HINSTANCE>(Owner()->GetPresentationModule()) : nullptr;
  // Points at a constant, as pHelpFile does. The receiver must not free these two, unlike the tab
  // name and the item name.
  record->pCallerName = const_cast<LPWSTR>(kCallerName);
  // TreeViewCallback casts this value back to the group, so the group has to outlive the page.
  record->UserData = reinterpret_cast<ULONG_PTR>(this);
  record->pHelpFile = const_cast<LPWSTR>(kNoHelpFile);
  record->pfnCallBack = &TreeViewCallback;
  record->pOptItem = Items();
  record->cOptItem = static_cast<WORD>(m_itemCount);
  record->cDlgPage = 1;
  record->CallerVersion = kCallerVersion;
  record->OptItemVersion = kOptItemVersion;
  // From here on the receiver owns the two texts and the page record.
  dialogPage->pTabName = tabName.release();
  record->pOptItemName = itemName.release();
  record->pDlgPage = static_cast<PDLGPAGE>(page.release());
}

// A feature has sub-features when its UI info carries the category kSubFeaturesCategory. Without a
// snapshot, feature info or UI info the answer is false.
bool CZoruCPSUITreeViewGroup::HasSubFeatures(DWORD featureId) {
  _FEATURE_INFO* info = nullptr;
  if (m_snapshot == nullptr || m_snapshot->GetFeatureInfo(&featureId, &info) != 0 || info == nullptr) return false;
  return info->pUIInfo != nullptr && info->pUIInfo->dwCategoryID == kSubFeaturesCategory;
}

// Asks the owner's callbacks anew on each call; nothing is cached. A negative count is treated as
// 0.
int CZoruCPSUITreeViewGroup::SubFeatureCount(DWORD featureId) {
  IZoruConfigUICallbacksIntf* callbacks = Owner() != nullptr ? Owner()->GetOwnerCallbacks() : nullptr;
  int count = 0;
  if (callbacks == nullptr || callbacks->EscapeSubFeature(featureId, kModeCount, nullptr, &count) != 0) return 0;
  return std::max(count, 0);
}

// Gives the array size: one item per non-null widget plus the reported sub-features. Four widgets,
// one of them with three sub-features, make 7 items.
int CZoruCPSUITreeViewGroup::CountOptItems() {
  int count = 0;
  for (CZoruWidget* widget : Widgets()) {
    if (widget == nullptr) continue;
    ++count;
    const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
    if (HasSubFeatures(featureId)) count += SubFeatureCount(featureId);
  }
  return count;
}

void CZoruCPSUITreeViewGroup::VCreateandFillOptItem() {
  // Without a snapshot and a localizer the existing items are left as they are.
  if (!TakeOwnerServices()) return;
  FreeItems();
  // The count may be 0. Room for one item is allocated even then, so the group still holds a
  // block.
  const int count = CountOptItems();
  // The item count and the DMPubID are kept in a word and a byte by the page.
  LocalBlock items(LocalAlloc(LPTR, sizeof(OPTITEM) * static_cast<size_t>(std::max(count, 1))));
  if (!items) AllocationFailed(u"CZoruCPSUITreeViewGroup::VCreateandFillOptItem", __LINE__);
  // The group owns the zeroed array before the fill begins. If a text or type allocation throws
  // during the fill, FreeItems can still release what was already placed in the items.
  m_items = std::move(items);
  m_itemCount = count;
  FillOptItems();
}

void CZoruCPSUITreeViewGroup::FillOptItems() {
  // Numbers run over the widget items only, so sub-feature items do not use any up.
  int dmPubId = DMPUB_USER + 1;
  int index = 0;
  for (CZoruWidget* widget : Widgets()) {
    if (widget == nullptr || index >= m_itemCount) continue;
    const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
    const bool hasSubFeatures = HasSubFeatures(featureId);
    OPTITEM& item = Items()[index];
    VFillOptItemInfoforStaticFeatures(item, widget, hasSubFeatures, dmPubId);
    // Moves on to the first sub-feature slot. The call below advances index by reference for each
    // child it adds, which leaves it at the next widget's slot.
    ++index;
    if (hasSubFeatures) {
      VFillOptItemInfoforSubFeatures(featureId, index, static_cast<BYTE>(item.Level + 1), SubFeatureCount(featureId));
    }
  }
}

// Fills the item of one widget. The item must come zeroed, since fields not written here are left
// alone, and the snapshot must already be taken because it is used without a check.
void CZoruCPSUITreeViewGroup::VFillOptItemInfoforStaticFeatures(OPTITEM& item, CZoruWidget* widget, bool hasSubFeatures,
                                                                int& dmPubId) {
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  item.cbSize = sizeof(OPTITEM);
  item.Level = static_cast<BYTE>(widget->GetCustomData());
  item.DlgPageIdx = 0;
  // An item with sub-features starts collapsed, with its children hidden beneath it.
  item.Flags = hasSubFeatures ? (OPTIF_CALLBACK | OPTIF_COLLAPSE) : OPTIF_CALLBACK;
  item.UserData = reinterpret_cast<ULONG_PTR>(widget);
  item.pName = TextBlock(Localized(static_cast<DWORD>(widget->GetStringID())));
  item.pOptType = FillOptType(featureId, widget->GetCtrlType());
  item.pExtChkBox = nullptr;
  item.HelpIndex = 0;
  DWORD current = 0;
  DWORD userValue = 0;
  if (m_snapshot->GetCurrentSelectedOption(featureId, &current, &userValue) != 0) current = 0;
  if (widget->GetCtrlType() == WidgetType::CPSUITreeView) {
    // For a list, Sel is a position and not an option id. With the ids 1, 2, 78 and 254 and 254
    // current, Sel becomes 3.
    item.Sel = treeviewchoices::SelectionOf(item.pOptType, static_cast<int>(current));
  } else if (widget->GetCtrlType() == WidgetType::CPSUITreeViewDevice) {
    // For an arrow control, Sel is the number itself: 5 copies give Sel 5.
    item.Sel = static_cast<LONG>(current);
  } else {
    item.Sel = 0;
  }
  // Past the last number of the caller's range an item gets none rather than a standard item's.
  item.DMPubID = dmPubId <= kLastDmPubId ? static_cast<BYTE>(dmPubId) : static_cast<BYTE>(DMPUB_NONE);
  // Counts on even after the numbers have run out, so later items get none either.
  ++dmPubId;
  // State 0 replaces all the flags, so the item loses its callback and collapse flags as well. It
  // still occupies its slot, which keeps the positions of the items behind it unchanged.
  if (m_snapshot->GetFeatureState(featureId) == 0) item.Flags = OPTIF_HIDE;
}

DWORD CZoruCPSUITreeViewGroup::OptionIdAtPosition(DWORD featureId, DWORD position) {
  DWORD optionId = 0;
  WCHAR name[ZORU_TEXT_CHARS] = {};
  if (m_snapshot->GetOptionInfo(position, featureId, &optionId, name, nullptr, nullptr, nullptr) != 0) return 0;
  return optionId;
}

// Builds the choices of a widget item: two entries for an arrow control, one entry per option for
// a list. Other control types, and lists with fewer than two options, get null.
POPTTYPE CZoruCPSUITreeViewGroup::FillOptType(DWORD featureId, int ctrlType) {
  if (ctrlType == WidgetType::CPSUITreeViewDevice) {
    POPTTYPE type = CreateOptType(2);
    type->Type = TVOT_UDARROW;
    _FEATURE_INFO* info = nullptr;
    if (m_snapshot->GetFeatureInfo(&featureId, &info) == 0 && info != nullptr && info->pBasicInfo != nullptr) {
      // The page reads an arrow control's lower limit from IconID and its upper limit from lParam
      // of the second entry. Without basic info both stay 0.
      type->pOptParam[1].IconID = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(info->pBasicInfo->lRangeMin));
      type->pOptParam[1].lParam = static_cast<LPARAM>(info->pBasicInfo->lRangeMax);
    }
    return type;
  }
  if (ctrlType != WidgetType::CPSUITreeView) return nullptr;
  const DWORD count = m_snapshot->GetOptionCount(featureId);
  if (count < 2) return nullptr;
  // Count is a word, so the list is cut at 65535 options. The owner frees the type if a text
  // allocation in the loop throws.
  OptTypeOwner owner{CreateOptType(static_cast<WORD>(std::min<DWORD>(count, 0xFFFF)))};
  owner.type->Type = TVOT_COMBOBOX;
  for (WORD j = 0; j < owner.type->Count; ++j) {
    const DWORD optionId = OptionIdAtPosition(featureId, j);
    // Keeps the option id beside the text, because ids need not follow the positions. A selected
    // position is turned back into an option through this value.
    owner.type->pOptParam[j].lParam = static_cast<LPARAM>(optionId);
    DWORD stringId = 0;
    if (m_snapshot->GetStringIDFromOptionID(featureId, optionId, &stringId) != 0) stringId = 0;
    std::u16string text;
    // The localized string comes first, and the option's own name is used only when there is no
    // string id. If neither can be read, the text stays empty.
    if (stringId != 0) {
      text = Localized(stringId);
    } else {
      WCHAR name[MAX_PATH] = {};
      if (m_snapshot->GetOptionNameFromOptionID(featureId, optionId, name) == 0) text = name;
    }
    owner.type->pOptParam[j].pData = TextBlock(text);
  }
  return owner.release();
}

// Adds one child item per TrueType font, each a combo box listing all device fonts. If the array,
// the owner or one of the lists is missing, it refuses and leaves index unchanged, so no child is
// added.
void CZoruCPSUITreeViewGroup::VFillOptItemInfoforSubFeatures(DWORD featureId, int& index, BYTE level, int counted) {
  constexpr WCHAR kMethod[] = u"CZoruCPSUITreeViewGroup::VFillOptItemInfoforSubFeatures";
  if (!m_items) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pTVOptItems is invalid");
    return;
  }
  if (Owner() == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pController is invalid");
    return;
  }
  FontSubstitutionLists lists{nullptr, nullptr, nullptr};
  IZoruConfigUICallbacksIntf* callbacks = Owner()->GetOwnerCallbacks();
  // Lists not handed over stay empty, which is looked at next.
  if (callbacks != nullptr) static_cast<void>(callbacks->EscapeSubFeature(featureId, kModeLists, nullptr, &lists));
  if (callbacks == nullptr || lists.trueTypeFonts == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"currentSelectedOptionSettings.first.first is invalid");
    return;
  }
  if (lists.deviceFonts == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"currentSelectedOptionSettings.first.second is invalid");
    return;
  }
  if (lists.choices == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"currentSelectedOptionSettings.second is invalid");
    return;
  }
  const auto optionCount = static_cast<WORD>(std::min<size_t>(lists.deviceFonts->size(), 0xFFFF));
  // The array was sized by the count the feature reported first: a longer list is cut there.
  const size_t shown = std::min(lists.trueTypeFonts->size(), static_cast<size_t>(std::max(counted, 0)));
  for (size_t subFeature = 0; subFeature < shown && index < m_itemCount; ++subFeature) {
    OPTITEM& item = Items()[index];
    item.cbSize = sizeof(OPTITEM);
    item.Level = level;
    item.Flags = OPTIF_CALLBACK;
    item.pName = TextBlock((*lists.trueTypeFonts)[subFeature]);
    // The choices are keyed by the font's position in the TrueType list. A font without an entry
    // selects the first device font.
    auto choice = lists.choices->find(static_cast<int>(subFeature));
    item.Sel = choice != lists.choices->end() ? choice->second : 0;
    OptTypeOwner owner{CreateOptType(optionCount)};
    owner.type->Type = TVOT_COMBOBOX;
    // Each child gets its own copies of the device font names, because FreeOptType frees the texts
    // of each type separately.
    for (WORD j = 0; j < optionCount; ++j) owner.type->pOptParam[j].pData = TextBlock((*lists.deviceFonts)[j]);
    item.pOptType = owner.release();
    ++index;
  }
}

// Repeats the walk of FillOptItems to find the sub-feature items, since they carry no reference to
// their feature. It stops at the first feature whose choices are refused; those handed over before
// it stay handed over.
BOOL CZoruCPSUITreeViewGroup::VNotifySubFeatureSelectionDataonApply() {
  constexpr WCHAR kMethod[] = u"CZoruCPSUITreeViewGroup::VNotifySubFeatureSelectionDataonApply";
  if (!m_items) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pTVOptItems is invalid");
    return FALSE;
  }
  if (Owner() == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pController is invalid");
    return FALSE;
  }
  IZoruConfigUICallbacksIntf* callbacks = Owner()->GetOwnerCallbacks();
  int index = 0;
  for (CZoruWidget* widget : Widgets()) {
    if (widget == nullptr || index >= m_itemCount) continue;
    const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
    // Steps past the widget's own item, so index now stands on its first sub-feature, if it has
    // any.
    ++index;
    if (!HasSubFeatures(featureId)) continue;
    const int count = SubFeatureCount(featureId);
    FontSubstitutionChoices changed;
    for (int subFeature = 0; subFeature < count && index < m_itemCount; ++subFeature, ++index) {
      const OPTITEM& item = Items()[index];
      // OPTIF_CHANGEONCE marks the items the user has changed. The key is the position within the
      // feature, so a change to its second font to device font 1 is stored as {1, 1}.
      if ((item.Flags & OPTIF_CHANGEONCE) != 0) changed[subFeature] = static_cast<int>(item.Sel);
    }
    // A feature without changed items gets no call at all.
    if (!changed.empty() && callbacks != nullptr &&
        callbacks->EscapeSubFeature(featureId, kModeChoices, &changed, nullptr) != ZORU_SUCCESS) {
      return FALSE;
    }
  }
  return TRUE;
}

LONG CZoruCPSUITreeViewGroup::TreeViewCallback(PCPSUICBPARAM parameters) {
  // An Apply that fails on its way keeps the sheet open: the devmode may not hold the settings.
  const LONG onFailure = parameters != nullptr && parameters->Reason == CPSUICB_REASON_APPLYNOW
                             ? CPSUICB_ACTION_NO_APPLY_EXIT
                             : CPSUICB_ACTION_NONE;
  // An exception from the callback must not leave through the property sheet's code. The guard
  // ends it here and returns the value chosen above.
  return GuardedEntry(FailureEntry<LONG>(u"CZoruCPSUITreeViewGroup::TreeViewCallback", __LINE__, onFailure),
                      [&]() -> LONG {
                        if (parameters == nullptr) return CPSUICB_ACTION_NONE;
                        auto* group = reinterpret_cast<CZoruCPSUITreeViewGroup*>(parameters->UserData);
                        if (group == nullptr) return CPSUICB_ACTION_NONE;
                        return group->OnCallback(*parameters);
                      });
}

LONG CZoruCPSUITreeViewGroup::OnCallback(CPSUICBPARAM& parameters) {
  // Gives null for sub-feature items, whose UserData stays 0, so events on them are answered with
  // no action.
  auto widgetOf = [](const OPTITEM* item) {
    return item != nullptr ? reinterpret_cast<CZoruWidget*>(item->UserData) : nullptr;
  };
  switch (parameters.Reason) {
    case CPSUICB_REASON_SEL_CHANGED: {
      CZoruWidget* widget = widgetOf(parameters.pCurItem);
      return widget != nullptr ? widget->OnCPSUICallback(parameters.pCurItem, CPSUICB_REASON_SEL_CHANGED, nullptr)
                               : CPSUICB_ACTION_NONE;
    }
    // The order matters: pending widget changes are checked, then the sub-feature choices are
    // handed over, then the settings are applied, and only then is the applied baseline refreshed.
    // The first step that fails ends the Apply, so the baseline is not moved to settings that were
    // not applied.
    case CPSUICB_REASON_APPLYNOW: {
      // A pick that was not taken whole must not pass for applied: the sheet stays open.
      if (Owner() != nullptr && Owner()->ChangesTakenWhole() != ZORU_SUCCESS) return CPSUICB_ACTION_NO_APPLY_EXIT;
      // Choices the owner could not take keep the sheet open, still pending.
      if (!VNotifySubFeatureSelectionDataonApply()) return CPSUICB_ACTION_NO_APPLY_EXIT;
      IZoruConfigUICallbacksIntf* callbacks = Owner() != nullptr ? Owner()->GetOwnerCallbacks() : nullptr;
      if (callbacks != nullptr) {
        // Settings the devmode could not take keep the sheet open, still pending.
        if (callbacks->ApplySettings() != ZORU_SUCCESS) return CPSUICB_ACTION_NO_APPLY_EXIT;
        // The settings are applied; what the sheet remembers of them only decides what Cancel restores.
        static_cast<void>(callbacks->RefreshAppliedSelections());
      }
      return CPSUICB_ACTION_NONE;
    }
    case CPSUICB_REASON_ABOUT: {
      CZoruWidget* widget = widgetOf(parameters.pCurItem);
      // About is the one reason for which the widget also gets the callback parameters.
      return widget != nullptr ? widget->OnCPSUICallback(parameters.pCurItem, CPSUICB_REASON_ABOUT, &parameters)
                               : CPSUICB_ACTION_NONE;
    }
    case CPSUICB_REASON_SETACTIVE: {
      LONG action = CPSUICB_ACTION_NONE;
      OPTITEM* items = Items();
      // From the item the page names to the end of this group's array, never outside it.
      int first = 0;
      // The item is compared with the bounds of this group's array before its index is computed.
      // An item outside it, or null, makes the walk start at 0.
      if (items != nullptr && parameters.pCurItem >= items && parameters.pCurItem < items + m_itemCount) {
        first = static_cast<int>(parameters.pCurItem - items);
      }
      for (int index = first; items != nullptr && index < m_itemCount; ++index) {
        // Sub-feature items are passed over here, so their selections stay as the page holds them.
        if (CZoruWidget* widget = widgetOf(&items[index])) {
          action = widget->OnCPSUICallback(&items[index], CPSUICB_REASON_SETACTIVE, nullptr);
        }
      }
      // A page that cannot be remembered opens the same.
      if (Owner() != nullptr) static_cast<void>(Owner()->SetActivePage(static_cast<DWORD>(WindowID())));
      return action;
    }
    default:
      return CPSUICB_ACTION_NONE;
  }
}
