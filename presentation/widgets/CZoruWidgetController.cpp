/*
 * Owns the registered widgets and their groups, and carries option data between them and the
 * snapshot in both directions. FillWidgetFromSnapshot picks by control type how a widget takes its
 * state, options and value, and WriteWidgetValue turns a widget's value back into the selected
 * option of its feature. UpdateControls copies the snapshot's journal and refills the widgets
 * associated with the changed features, so a widget must be associated with its feature to be
 * refreshed. A refresh requested during a walk is noted and served by another walk instead of
 * recursing.
 */
#include "presentation/widgets/CZoruWidgetController.h"

#include <algorithm>
#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/ScopeExit.h"
#include "presentation/widgets/CZoruButtonWithDynamicScrollWindow.h"
#include "presentation/widgets/CZoruComboBoxOwnerDrawn.h"
#include "presentation/widgets/CZoruOwnerDrawnDynamicListBox.h"
#include "presentation/widgets/CZoruOwnerDrawnListBox.h"
#include "presentation/widgets/CZoruCPSUITreeView.h"
#include "presentation/widgets/CZoruOwnerdrawnButton.h"
#include "presentation/widgets/CZoruTreeViewCtrl.h"
#include "presentation/widgets/CZoruPinEditBox.h"
#include "presentation/widgets/WidgetTypes.h"
#include "prsht.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruOption.h"

namespace {

constexpr int kMaxMode = 2;
constexpr int kSheetMode = 1;
constexpr DWORD kFirstJournalFeature = 4113;
// Both ends belong to the range; journal entries outside it are passed over.
constexpr DWORD kLastJournalFeature = 8000;
constexpr DWORD kPendingChangesFeature = 6079;
constexpr DWORD kNothingPending = 1;
// Writing one of these features does not mark the property sheet as changed.
constexpr DWORD kUnmarkedFeatures[] = {6383, 6384};
constexpr DWORD kCheckedOption = 2;
constexpr DWORD kClearOption = 1;
constexpr DWORD kJournalOptions = 1;
constexpr DWORD kJournalState = 2;
constexpr DWORD kJournalCurrent = 4;
// Walks of the journal in one refresh: the first, and those asked for by changes made while walking
// (bounded, so controls that echo every push cannot keep it going).
constexpr int kJournalWalks = 4;
constexpr size_t kDisplayTextChars = 512;
constexpr size_t kEditTextChars = 260;
constexpr LONG kDefaultDynamicMax = 3;

// The snapshot's current option, or the value given when it cannot say.
DWORD CurrentOption(IZoruSnapShot* snapshot, DWORD featureId, DWORD start) {
  DWORD option = start;
  DWORD userValue = 0;
  if (snapshot == nullptr) return start;
  // The call fills a scratch variable, so a failing read that touched its output cannot replace
  // the start value.
  DWORD read = start;
  if (snapshot->GetCurrentSelectedOption(featureId, &read, &userValue) == 0) option = read;
  return option;
}

struct OptionAt {
  DWORD id = 0;
  WCHAR name[MAX_PATH] = {};
  DWORD bitmapId = 0;
  DWORD iconId = 0;
  DWORD state = 0;
};

bool ReadOptionAt(IZoruSnapShot* snapshot, DWORD featureId, DWORD position, OptionAt& option) {
  return snapshot->GetOptionInfo(position, featureId, &option.id, option.name, &option.bitmapId, &option.iconId,
                                 &option.state) == 0;
}

// Every option of a feature that can be read, by position; the id of the last one read is kept in
// *lastRead (it stands for the current option when that cannot be read).
template <typename Visit>
void ForEachOption(IZoruSnapShot* snapshot, DWORD featureId, DWORD* lastRead, Visit visit) {
  const DWORD count = snapshot->GetOptionCount(featureId);
  for (DWORD i = 0; i < count; ++i) {
    // Built anew for each position, so no name or state carries over from the option before.
    OptionAt option;
    if (!ReadOptionAt(snapshot, featureId, i, option)) continue;
    *lastRead = option.id;
    // The id was recorded just before this, so an option the visitor leaves out can still end up
    // as the last one read.
    visit(option);
  }
}

// The string id of an option's record; 0 when it cannot be read.
int OptionStringId(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId) {
  // The block is zeroed by LPTR and belongs to the LocalBlock, so neither return has to free it.
  LocalBlock block(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  if (!block) throw std::bad_alloc();
  auto* record = static_cast<_ZORU_OPTION*>(block.get());
  if (snapshot->GetOptionInfo(featureId, optionId, record) != 0) return 0;
  return static_cast<int>(record->dwStringID);
}

}  // namespace

// Modes above 2 are taken as 2. Mode 1 is the one in which UpdateControls removes the journal
// entries it has handled.
CZoruWidgetController::CZoruWidgetController(int mode) : m_mode(std::min(mode, kMaxMode)) {}

CZoruWidgetController::~CZoruWidgetController() {
  // The clearing order is spelled out: widgets first, then the list of plain group pointers before
  // the groups those pointers refer to.
  m_controls.clear();
  m_groupList.clear();
  m_groups.clear();
  m_replacedGroups.clear();
  m_controlFeatures.clear();
  m_featureTable.clear();
}

int CZoruWidgetController::AddGroup(int windowId, std::unique_ptr<CZoruWidgetGroup> group) {
  if (group == nullptr) return 0;
  m_groupList.push_front(group.get());
  std::unique_ptr<CZoruWidgetGroup>& slot = m_groups[windowId];
  // m_groupList still points at the replaced group, so it is kept alive here instead of being
  // destroyed by the assignment below.
  if (slot != nullptr) m_replacedGroups.push_back(std::move(slot));
  slot = std::move(group);
  return 1;
}

int CZoruWidgetController::AddWidgetToGroup(int windowId, CZoruWidget* widget) {
  CZoruWidgetGroup* group = GroupOf(windowId);
  // The group receives a plain pointer; the widget itself is owned by m_controls through
  // AddWidget.
  if (group != nullptr && widget != nullptr) group->AddWidget(widget);
  return 1;
}

DWORD CZoruWidgetController::AddWidget(int key, std::unique_ptr<CZoruWidget>& widget) {
  // The caller's pointer is moved from only on success. With a key already in use the caller keeps
  // the widget, and the one registered earlier stays.
  if (widget == nullptr || m_controls.count(key) != 0) return ZORU_FAILURE;
  m_controls[key] = std::move(widget);
  return 0;
}

int CZoruWidgetController::MapControlToFeature(int controlId, int featureId) {
  m_controlFeatures[controlId] = featureId;
  return 1;
}

DWORD CZoruWidgetController::AssociateFeaturetoControl(int featureId, CZoruWidget* widget) {
  if (widget == nullptr) {
    Refuse(u"CZoruWidgetController::AssociateFeaturetoControl", __LINE__, ERROR_INVALID_DATA,
           u"pIZoruWidget is invalid");
    return ZORU_FAILURE;
  }
  // The newest association goes to the front, so refreshes reach a feature's widgets in the
  // reverse of the order they were associated.
  FindFeatureWidgets(featureId).push_front(widget);
  return 0;
}

std::list<CZoruWidget*>& CZoruWidgetController::FindFeatureWidgets(int featureId) {
  auto found = std::find_if(m_featureTable.begin(), m_featureTable.end(),
                            [&](const FeatureWidgets& entry) { return entry.featureId == featureId; });
  if (found != m_featureTable.end()) return found->widgets;
  // An unknown feature gets an empty entry, so the function can return a reference in every case.
  // Asking about a feature therefore adds it to the table.
  m_featureTable.push_back(FeatureWidgets{featureId, {}});
  return m_featureTable.back().widgets;
}

CZoruWidget* CZoruWidgetController::WidgetOf(int key) const {
  auto found = m_controls.find(key);
  return found != m_controls.end() ? found->second.get() : nullptr;
}

int CZoruWidgetController::FeatureOfControl(int controlId) const {
  auto found = m_controlFeatures.find(controlId);
  // A control that was not mapped answers 0.
  return found != m_controlFeatures.end() ? found->second : 0;
}

CZoruWidgetGroup* CZoruWidgetController::GroupOf(int windowId) const {
  auto found = m_groups.find(windowId);
  return found != m_groups.end() ? found->second.get() : nullptr;
}

void CZoruWidgetController::FocusFeatureControls(int featureId) {
  if (m_holdFocus) return;
  for (CZoruWidget* widget : FindFeatureWidgets(featureId)) {
    HWND control = widget->ControlWindow();
    // Each visible control takes the focus in turn, so the last visible one in the list ends up
    // with it.
    if (control != nullptr && IsWindowVisible(control)) widget->SetFocusToControl();
  }
}

void CZoruWidgetController::RefillGroup(CZoruWidgetGroup* group, IZoruSnapShot* snapshot) {
  if (group == nullptr) return;
  // Several list fills end by focusing their control. The flag suppresses that while a whole group
  // is refilled, so the focus is not dragged from list to list.
  m_holdFocus = true;
  ScopeExit held([this] { m_holdFocus = false; });
  for (CZoruWidget* widget : group->Widgets()) FillWidgetFromSnapshot(widget, snapshot, 1);
}

void CZoruWidgetController::FillOwnerdrawnButton(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial,
                                                 DWORD* status) {
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* button = static_cast<CZoruOwnerdrawnButton*>(widget);
  // The options are read into the variable that then takes the current option: when that read
  // fails, the last option read stays.
  DWORD current = 0;
  if (initial != 0 && snapshot != nullptr) {
    button->ClearItems();
    const DWORD count = snapshot->GetOptionCount(featureId);
    // Fewer than two options leave nothing to choose between: the button stays empty, its value is
    // not touched and the caller gets the failure status.
    if (count < 2) {
      *status = ZORU_FAILURE;
      return;
    }
    for (DWORD i = 0; i < count; ++i) {
      OptionAt option;
      if (!ReadOptionAt(snapshot, featureId, i, option)) continue;
      // Stored before the name check, so an unnamed option can still supply the fallback value
      // although it gets no item.
      current = option.id;
      if (option.name[0] == 0) continue;
      button->AddItem(static_cast<int>(option.id), option.name, static_cast<int>(option.bitmapId),
                      static_cast<int>(option.iconId), static_cast<int>(option.state));
    }
  }
  // Flag 2 pushes to the control without reporting to the owner, so filling the button is not
  // announced as a change of its value.
  if (snapshot != nullptr) button->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, current)), 2, 0);
}

void CZoruWidgetController::FillStaticFromOption(CZoruWidget* widget, IZoruSnapShot* snapshot, DWORD featureId) {
  const DWORD current = CurrentOption(snapshot, featureId, 0);
  LocalBlock block(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  if (!block) throw std::bad_alloc();
  auto* record = static_cast<_ZORU_OPTION*>(block.get());
  // An unreadable record leaves the widget's bitmap and text as they were.
  if (snapshot->GetOptionInfo(featureId, current, record) != 0) return;
  std::u16string text;
  // Custom data, where the option has it, is taken as the text and wins over the display name.
  // Either one is cut to 512 characters.
  if (record->pCustomData != nullptr) {
    text = static_cast<const WCHAR*>(record->pCustomData);
  } else {
    text.assign(record->wchDisplayName, std::char_traits<char16_t>::length(record->wchDisplayName));
  }
  if (text.size() > kDisplayTextChars) text.resize(kDisplayTextChars);
  widget->SetBitmapID(static_cast<int>(record->dwBitmapID));
  widget->SetDisplayText(text.c_str());
}

void CZoruWidgetController::FillLinkStatic(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  DWORD lastOption = 0;
  if (initial != 0 && snapshot != nullptr) {
    const DWORD count = snapshot->GetOptionCount(featureId);
    for (DWORD i = 0; i < count; ++i) {
      OptionAt option;
      if (!ReadOptionAt(snapshot, featureId, i, option)) continue;
      lastOption = option.id;
      // Each readable option overwrites the text before it, so the last one's name stays on show,
      // and the value set below is that same option's id.
      widget->SetDisplayText(option.name);
    }
  }
  // Forced because the text may have changed while the id stayed the same, and an unforced
  // SetValue would then skip the push.
  widget->SetValue(static_cast<int>(lastOption), WidgetChange::Push | WidgetChange::Force, 0);
}

void CZoruWidgetController::FillMessageList(CZoruWidget* widget, IZoruSnapShot* snapshot) {
  auto* list = static_cast<CZoruButtonWithDynamicScrollWindow*>(widget);
  list->ClearItems();
  if (snapshot != nullptr) {
    const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
    LocalBlock block(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
    if (!block) throw std::bad_alloc();
    // One record serves the whole loop and is overwritten for each option.
    auto* record = static_cast<_ZORU_OPTION*>(block.get());
    const DWORD count = snapshot->GetOptionCount(featureId);
    for (DWORD i = 0; i < count; ++i) {
      OptionAt option;
      if (!ReadOptionAt(snapshot, featureId, i, option)) continue;
      if (snapshot->GetOptionInfo(featureId, option.id, record) != 0) continue;
      // The display name is preferred, then the custom data, and an option with neither is left
      // out. The pointer refers to the shared record or its custom data, so the item is added
      // before the next read.
      LPCWSTR text = record->wchDisplayName;
      if (text[0] == 0) text = static_cast<LPCWSTR>(record->pCustomData);
      if (text == nullptr || text[0] == 0) continue;
      list->AddItem(static_cast<int>(option.id), text, static_cast<int>(record->dwBitmapID),
                    static_cast<int>(record->dwIconID), static_cast<int>(record->dwReselect));
    }
  }
  list->RefreshList();
}

void CZoruWidgetController::FillComboBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  // A change of the current option alone arrives with initial 0 and leaves both the items and the
  // value of this box as they are.
  if (initial == 0) return;
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* combo = static_cast<CZoruComboBox*>(widget);
  DWORD lastRead = 0;
  if (snapshot != nullptr) {
    combo->ClearItems();
    // An option whose state the snapshot refuses is left out.
    ForEachOption(snapshot, featureId, &lastRead, [&](const OptionAt& option) {
      if (snapshot->SetOptionState(featureId, option.id, option.state, 0) == ZORU_FAILURE) return;
      combo->AddItem(static_cast<int>(option.id), option.name, static_cast<int>(option.state));
    });
    combo->RefreshList();
  }
  // Forced because the items were rebuilt: the selection has to be set again even when the option
  // id is the same as before.
  combo->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, lastRead)),
                  WidgetChange::Push | WidgetChange::Force, 0);
}

void CZoruWidgetController::FillOwnerDrawnComboBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* combo = static_cast<CZoruComboBoxOwnerDrawn*>(widget);
  DWORD lastRead = 0;
  if (initial != 0) {
    combo->ClearItems();
    // The box has been emptied by now, and without a snapshot its value is left alone.
    if (snapshot == nullptr) return;
    ForEachOption(snapshot, featureId, &lastRead, [&](const OptionAt& option) {
      // An unnamed option gets no row, yet ForEachOption has recorded its id and it may still
      // serve as the fallback for the current option.
      if (option.name[0] == 0) return;
      combo->AddItemEx(static_cast<int>(option.id), option.name, static_cast<int>(option.bitmapId),
                       static_cast<int>(option.iconId), static_cast<int>(option.state),
                       OptionStringId(snapshot, featureId, option.id));
    });
  }
  if (snapshot != nullptr) {
    combo->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, lastRead)), WidgetChange::Push, 0);
  }
}

void CZoruWidgetController::FillListBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* list = static_cast<CZoruListBox*>(widget);
  DWORD lastRead = 0;
  // The rows are rebuilt only for 1, while the value below is set on every call, so a change of
  // the current option moves the selection within the existing rows.
  if (initial == 1) {
    list->ClearItems();
    if (snapshot != nullptr) {
      ForEachOption(snapshot, featureId, &lastRead,
                    [&](const OptionAt& option) { list->AddItem(static_cast<int>(option.id), option.name); });
    }
  }
  list->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, lastRead)),
                 WidgetChange::Push | WidgetChange::Force, 0);
}

void CZoruWidgetController::FillOwnerDrawnListBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  if (initial != 1) return;
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* list = static_cast<CZoruOwnerDrawnListBox*>(widget);
  DWORD lastRead = 0;
  list->ClearItems();
  if (snapshot != nullptr) {
    ForEachOption(snapshot, featureId, &lastRead, [&](const OptionAt& option) {
      list->AddItem(static_cast<int>(option.id), option.name, static_cast<int>(option.bitmapId));
    });
  }
  list->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, lastRead)), WidgetChange::Push, 0);
  // Moves the focus to the feature's visible controls, except while RefillGroup holds it back.
  FocusFeatureControls(static_cast<int>(featureId));
}

void CZoruWidgetController::FillDynamicListBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  // A change of the current option alone comes with initial 0, and this list then keeps its rows
  // and its value.
  if (initial != 1) return;
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* list = static_cast<CZoruOwnerDrawnDynamicListBox*>(widget);
  DWORD lastRead = 0;
  list->ClearItems();
  if (snapshot != nullptr) {
    ForEachOption(snapshot, featureId, &lastRead, [&](const OptionAt& option) {
      list->AddItem(static_cast<int>(option.id), option.name, static_cast<int>(option.bitmapId),
                    static_cast<int>(option.iconId), static_cast<int>(option.state),
                    OptionStringId(snapshot, featureId, option.id));
    });
  }
  // Its value is the last option listed.
  list->SetValue(static_cast<int>(lastRead), WidgetChange::Push, 0);
  FocusFeatureControls(static_cast<int>(featureId));
}

void CZoruWidgetController::FillTreeViewItem(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  auto* item = static_cast<CZoruCPSUITreeView*>(widget);
  // The options are read into the variable that then takes the current option: when that read
  // fails, the last option read stays.
  DWORD current = 0;
  if (initial != 0) {
    item->ClearItems();
    if (snapshot == nullptr) {
      // Without a snapshot the item is left empty with value 0, and the marking of constrained
      // options at the end is skipped.
      item->SetValue(0, WidgetChange::Push, 0);
      return;
    }
    const DWORD count = snapshot->GetOptionCount(featureId);
    for (DWORD i = 0; i < count; ++i) {
      OptionAt option;
      if (!ReadOptionAt(snapshot, featureId, i, option)) continue;
      current = option.id;
      // The id is noted above even for an unnamed option, which gets no entry but can still be the
      // fallback value.
      if (option.name[0] != 0) item->AddItem(static_cast<int>(option.id), option.name);
    }
  }
  item->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, current)), WidgetChange::Push, 0);
  // The options a change elsewhere took away or gave back: the item offers what the pages offer.
  item->MarkConstrainedOptions();
}

void CZoruWidgetController::FillTreeViewControl(CZoruWidget* widget) {
  auto* tree = static_cast<CZoruTreeViewCtrl*>(widget);
  // Cleared before loading, unlike the widget's own UpdateValue, so a feature that has lost its
  // options ends with an empty tree. The false below keeps the focus where it is.
  tree->ClearItems();
  tree->LoadTreeViewOptions();
  tree->ShowOptions(false);
}

// The display state is set first, whatever the type. Callers pass initial 1 to rebuild the options
// and 0 when just the current option moved, and several types do nothing more on 0. The status
// starts at 1 and changes only when an owner-drawn button has fewer than two options; a null
// widget answers 0.
DWORD CZoruWidgetController::FillWidgetFromSnapshot(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial) {
  if (widget == nullptr) return 0;
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  if (snapshot != nullptr) widget->SetState(static_cast<int>(snapshot->GetAssociatedCurrentControlState(featureId)));
  DWORD status = 1;
  switch (widget->GetCtrlType()) {
    case WidgetType::CheckBox:
      // Option 2 is checked and any other option is clear. The start value is 2 as well, so an
      // option that cannot be read shows as checked.
      widget->SetValue(CurrentOption(snapshot, featureId, 2) == kCheckedOption ? 1 : 0, WidgetChange::Push, 0);
      // A constraint may have disabled or enabled the option a click would choose.
      widget->UpdateState();
      break;
    case WidgetType::OwnerdrawnButton:
      FillOwnerdrawnButton(widget, snapshot, initial, &status);
      break;
    // Option 3 becomes index 2, and WriteWidgetValue adds the 1 back. An option that cannot be
    // read starts from 0 and gives -1.
    case WidgetType::RadioButton:
      // A radio group's value is the option's index.
      widget->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, 0)) - 1, WidgetChange::Push, 0);
      break;
    case WidgetType::EditBox:
    case WidgetType::PinEditBox:
      // The text is read on a full fill only, so a change of the current option alone does not
      // overwrite what the box shows.
      if (initial != 0 && snapshot != nullptr) FillTextEditBox(widget, static_cast<int>(featureId), snapshot);
      break;
    case WidgetType::IntEditBox:
    case WidgetType::TrackBar:
    case WidgetType::IntEditBoxWithSpinControl: {
      LONG upper = 0;
      LONG lower = 0;
      if (snapshot != nullptr) {
        // A limit that cannot be read is put back to 0, in case the failing call wrote something
        // into it.
        if (snapshot->GetFeatureUpperLimit(featureId, &upper) != 0) upper = 0;
        if (snapshot->GetFeatureLowerLimit(featureId, &lower) != 0) lower = 0;
      }
      widget->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, 0)), WidgetChange::Push, 0);
      widget->SetLowerLimit(lower, WidgetChange::Push, 0);
      widget->SetUpperLimit(upper, WidgetChange::Push, 0);
      break;
    }
    case WidgetType::ScrollBar:
    case WidgetType::ImageButton:
    case WidgetType::ButtonWithHyperLink:
      widget->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, 0)), WidgetChange::Push, 0);
      break;
    case WidgetType::OwnerDrawnStaticControl:
      if (initial != 0 && snapshot != nullptr) FillStaticFromOption(widget, snapshot, featureId);
      break;
    case WidgetType::StaticControl:
      // A text static without a string of its own shows its feature's line (the About title).
      if (initial != 0 && snapshot != nullptr && widget->GetStringID() == 0) {
        FillStaticFromOption(widget, snapshot, featureId);
      }
      break;
    case WidgetType::DynamicTrackBar: {
      LONG maximum = kDefaultDynamicMax;
      // The call may have changed the variable before failing, so the default of 3 is stored
      // again.
      if (snapshot != nullptr && snapshot->GetFeatureRangeMax(featureId, &maximum) != 0) maximum = kDefaultDynamicMax;
      widget->SetValue(static_cast<int>(CurrentOption(snapshot, featureId, 0)), WidgetChange::Push, 0);
      widget->SetDynamicMax(maximum, WidgetChange::Push, 0);
      break;
    }
    case WidgetType::StaticOwnerDrawnControlWithHyperLink:
      FillLinkStatic(widget, snapshot, initial);
      break;
    case WidgetType::CPSUITreeView:
    case WidgetType::CPSUITreeViewDevice:
      FillTreeViewItem(widget, snapshot, initial);
      break;
    case WidgetType::TreeViewCtrl:
      // The rows are rebuilt on a full fill only. A change of the current option alone does not
      // move the selection in the tree.
      if (initial != 0) FillTreeViewControl(widget);
      break;
    case WidgetType::ButtonWithDynamicScrollWindow:
      if (initial != 0) FillMessageList(widget, snapshot);
      break;
    case WidgetType::ComboBox:
    case WidgetType::ComboBoxLabelField:
      FillComboBox(widget, snapshot, initial);
      break;
    case WidgetType::ComboBoxOwnerDrawn:
      FillOwnerDrawnComboBox(widget, snapshot, initial);
      break;
    case WidgetType::ListBox:
      FillListBox(widget, snapshot, initial);
      break;
    case WidgetType::OwnerDrawnListBox:
      FillOwnerDrawnListBox(widget, snapshot, initial);
      break;
    case WidgetType::OwnerDrawnDynamicListBox:
      FillDynamicListBox(widget, snapshot, initial);
      break;
    default:
      // Plain buttons, spins and statics take nothing beyond their state.
      break;
  }
  return status;
}

void CZoruWidgetController::FillRegisteredWidgets(IZoruSnapShot* snapshot) {
  for (auto& [key, widget] : m_controls) {
    if (widget != nullptr) FillWidgetFromSnapshot(widget.get(), snapshot, 1);
  }
}

void CZoruWidgetController::KeepSheetWindows(HWND page) {
  // The first page offered is kept and later ones are ignored here; MarkSheetChanged may still
  // replace both windows.
  if (m_pageWindow != nullptr || page == nullptr) return;
  m_pageWindow = page;
  m_sheetWindow = GetParent(page);
}

void CZoruWidgetController::MarkSheetChanged(CZoruWidget* widget, IZoruSnapShot* snapshot, DWORD optionId) {
  CZoruWidgetGroup* page = widget->GetPageInfo();
  HWND pageWindow = page != nullptr ? page->Window() : nullptr;
  HWND sheet = pageWindow != nullptr ? GetParent(pageWindow) : nullptr;
  // A widget without a page, or whose page has no window or parent yet, has no sheet to mark.
  if (sheet == nullptr) return;
  const int type = widget->GetCtrlType();
  if (type == WidgetType::Button || type == WidgetType::ImageButton) return;
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  DWORD special = 0;
  // An option the snapshot cannot answer for counts as not special and can still mark the sheet.
  if (snapshot->IsSupportOption(featureId, optionId, &special) != 0) special = 0;
  if (special != 0) return;
  if (std::find(std::begin(kUnmarkedFeatures), std::end(kUnmarkedFeatures), featureId) != std::end(kUnmarkedFeatures)) {
    return;
  }
  // The sheet is marked only while this feature's current option is 1. If it cannot be read, the
  // start value 0 also ends here without a mark.
  if (CurrentOption(snapshot, kPendingChangesFeature, 0) != kNothingPending) return;
  m_pageWindow = pageWindow;
  m_sheetWindow = sheet;
  // PSM_CHANGED makes the property sheet enable its Apply button for this page.
  SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(pageWindow), 0);
}

DWORD CZoruWidgetController::WriteWidgetValue(CZoruWidget* widget, IZoruSnapShot* snapshot, DWORD) {
  if (widget == nullptr || snapshot == nullptr) return 0;
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  const int value = widget->GetValue();
  // Runs before the selection below, so its checks see the snapshot as it was before this write.
  MarkSheetChanged(widget, snapshot, static_cast<DWORD>(value));
  // An option that is current already keeps its selection; the sheet shows what the snapshot holds.
  auto select = [&](DWORD option) { static_cast<void>(snapshot->SetUserSelectedOption(&featureId, &option)); };
  switch (widget->GetCtrlType()) {
    case WidgetType::CheckBox:
      // The reverse of the fill: value 1 selects option 2, and anything else selects option 1.
      select(value == 1 ? kCheckedOption : kClearOption);
      break;
    case WidgetType::Button:
    case WidgetType::ImageButton:
      // A press is a change even when the option was 1 already.
      select(0);
      // Option 0 was selected just before, so this selection differs from the current one even if
      // 1 was current when the button was pressed.
      select(1);
      break;
    case WidgetType::RadioButton:
      // Index 2 selects option 3, undoing the subtraction made when the group was filled.
      select(static_cast<DWORD>(value + 1));
      break;
    case WidgetType::ComboBox:
    case WidgetType::IntEditBox:
    case WidgetType::ListBox:
    case WidgetType::ScrollBar:
    case WidgetType::ComboBoxLabelField:
    case WidgetType::DynamicTrackBar:
    case WidgetType::OwnerDrawnListBox:
    case WidgetType::ComboBoxOwnerDrawn:
    case WidgetType::CPSUITreeView:
    case WidgetType::TreeViewCtrl:
    case WidgetType::ButtonWithDynamicScrollWindow:
    case WidgetType::StaticOwnerDrawnControlWithHyperLink:
    case WidgetType::TrackBar:
    case WidgetType::CPSUITreeViewDevice:
    case WidgetType::ButtonWithHyperLink:
    case WidgetType::OwnerDrawnDynamicListBox:
    case WidgetType::IntEditBoxWithSpinControl:
      select(static_cast<DWORD>(value));
      break;
    case WidgetType::EditBox:
      // Text() is null until a text has been set, and FillEditBox returns on null, so an untouched
      // box does not overwrite the stored text.
      FillEditBox(widget, widget->Text(), static_cast<int>(featureId), snapshot);
      break;
    case WidgetType::PinEditBox:
      FillEditBox(widget, static_cast<CZoruPinEditBox*>(widget)->AcceptedPin(), static_cast<int>(featureId), snapshot);
      break;
    default:
      break;
  }
  return 0;
}

DWORD CZoruWidgetController::UpdateControls(IZoruSnapShot* snapshot) {
  if (snapshot == nullptr) {
    Refuse(u"CZoruWidgetController::UpdateControls", __LINE__, ERROR_INVALID_DATA, u"pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  // A fill can push a value that comes back as a change and asks for a refresh of its own. The walk
  // in progress goes on over the journal it copied; the nested request is served afterwards by a
  // walk over the journal as it is then, so what that change brought is shown too.
  if (m_updating) {
    // The running walk reads this flag when it finishes its round. The caller gets 0 although its
    // refresh is still to come.
    m_refreshAgain = true;
    return 0;
  }
  m_updating = true;
  ScopeExit done([this] { m_updating = false; });
  // Collected over all the rounds, because the journal entries are removed only after the last
  // one.
  std::vector<DWORD> handled;
  for (int round = 0; round < kJournalWalks; ++round) {
    // Lowered before the walk, so afterwards it stands for requests made during this round and not
    // an earlier one.
    m_refreshAgain = false;
    ZoruJournal* live = snapshot->GetJournal();
    // The walk runs over a copy, since a fill can change the live journal and upset the iteration.
    // A missing journal is walked as an empty one.
    RefreshFromJournal(live != nullptr ? ZoruJournal(*live) : ZoruJournal(), snapshot, handled);
    if (!m_refreshAgain) break;
  }
  // In the other modes the entries stay in the journal. Removing them any earlier would hide them
  // from the repeated walks above.
  if (m_mode == kSheetMode) {
    for (DWORD featureId : handled) snapshot->RemoveJournalEntry(featureId);
  }
  return 0;
}

void CZoruWidgetController::RefreshFromJournal(const std::map<DWORD, DWORD>& journal, IZoruSnapShot* snapshot,
                                               std::vector<DWORD>& handled) {
  for (const auto& [journalFeature, bits] : journal) {
    // Copied into a plain variable because a lambda cannot capture a structured binding before
    // C++20.
    const DWORD featureId = journalFeature;
    if (featureId < kFirstJournalFeature || featureId > kLastJournalFeature) continue;
    auto entry = std::find_if(m_featureTable.begin(), m_featureTable.end(), [&](const FeatureWidgets& each) {
      return each.featureId == static_cast<int>(featureId);
    });
    // A feature without associated widgets is not counted as handled, so its journal entry is not
    // removed.
    if (entry == m_featureTable.end()) continue;
    for (CZoruWidget* widget : entry->widgets) {
      // The bits are tested one by one and may combine: 5 refills the options and then sets the
      // current one, and 6 sets the state and then the current option.
      if ((bits & kJournalState) != 0) {
        widget->SetState(static_cast<int>(snapshot->GetAssociatedCurrentControlState(featureId)));
      }
      if ((bits & kJournalOptions) != 0) FillWidgetFromSnapshot(widget, snapshot, 1);
      if ((bits & kJournalCurrent) != 0) FillWidgetFromSnapshot(widget, snapshot, 0);
    }
    // A feature met again in a later round is listed once, so its entry is removed once.
    if (std::find(handled.begin(), handled.end(), featureId) == handled.end()) handled.push_back(featureId);
  }
}

void CZoruWidgetController::FillTextEditBox(CZoruWidget* widget, int featureId, IZoruSnapShot* snapshot) {
  if (widget == nullptr || snapshot == nullptr) return;
  const auto feature = static_cast<DWORD>(featureId);
  LocalBlock block(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  if (!block) throw std::bad_alloc();
  auto* record = static_cast<_ZORU_OPTION*>(block.get());
  // Unread, the record stays empty and the box shows no text.
  static_cast<void>(snapshot->GetOptionInfo(feature, 1, record));
  // The feature's name length limit goes to the box as its range count. When the feature or its UI
  // data cannot be read, the earlier range stays.
  _FEATURE_INFO* info = nullptr;
  if (snapshot->GetFeatureInfo(&feature, &info) == 0 && info != nullptr && info->pUIInfo != nullptr) {
    widget->SetRange(static_cast<int>(info->pUIInfo->dwOptionNameLengthLimit), 0.0F, 0.0F);
  }
  // A feature without a text (a conflict line not used) shows an empty box, not the template's.
  std::u16string text(record->wchDisplayName, std::char_traits<char16_t>::length(record->wchDisplayName));
  // At most 260 characters are handed to the box.
  if (text.size() > kEditTextChars) text.resize(kEditTextChars);
  widget->SetDisplayText(text.c_str());
}

void CZoruWidgetController::FillEditBox(CZoruWidget* widget, LPCWSTR text, int featureId, IZoruSnapShot* snapshot) {
  // A null text means there is nothing to store, so the snapshot is left alone. An empty string
  // does go on and replaces the stored text.
  if (widget == nullptr || text == nullptr) return;
  const auto feature = static_cast<DWORD>(featureId);
  LocalBlock block(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  if (!block) {
    ThrowVOZException(u"CZoruWidgetController::FillEditBox", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  }
  auto* record = static_cast<_ZORU_OPTION*>(block.get());
  // A feature without a text yet starts from an empty record.
  static_cast<void>(snapshot->GetOptionInfo(feature, 1, record));
  // The copy must not share the replaced option's custom data, which the snapshot frees with it.
  record->pCustomData = nullptr;
  // Longer input is cut so that one character remains for the terminator.
  const size_t chars = std::min<size_t>(std::char_traits<char16_t>::length(text), ZORU_TEXT_CHARS - 1);
  // The whole field is cleared first: the copy below writes no terminator, and a shorter text must
  // not keep the tail of the old one. A text of 5 characters copies 10 bytes.
  std::memset(record->wchDisplayName, 0, sizeof(record->wchDisplayName));
  std::memcpy(record->wchDisplayName, text, chars * sizeof(WCHAR));
  record->dwUserValue = 1;
  // A text the snapshot cannot keep is not chosen: the box then shows what the snapshot holds.
  if (snapshot->AddOption(feature, 1, static_cast<_ZORU_OPTION*>(block.release()), 0) != ZORU_SUCCESS) {
    // Returning here skips the selection, so option 1 is not chosen on the strength of a text that
    // was refused.
    ZLogMessage(LogLevel::Warning, u"CZoruWidgetController::FillEditBox", __LINE__,
                u"The text of FeatureID=%d is not stored", feature);
    return;
  }
  // The text is kept in option 1, the same option FillTextEditBox reads, and it is selected only
  // after the new record has been accepted.
  const DWORD option = 1;
  // Option 1 current already keeps its selection; its text was replaced above.
  static_cast<void>(snapshot->SetUserSelectedOption(&feature, &option));
}
