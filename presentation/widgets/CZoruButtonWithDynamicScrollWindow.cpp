/*
 * Keeps the message records of a feature and mirrors them into a scrolling child window that
 * replaces a placeholder control. Records can be added before the window exists: AddItem only
 * stores them, and RefreshList, which AttachWindow calls last, rebuilds the window's list from
 * them. Later additions therefore need another RefreshList to be seen, while ClearItems empties
 * both sides at once.
 */
#include "presentation/widgets/CZoruButtonWithDynamicScrollWindow.h"

#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

namespace {

constexpr int kLinkType = 2;
constexpr int kWarningIcon = 1;

}  // namespace

CZoruButtonWithDynamicScrollWindow::CZoruButtonWithDynamicScrollWindow(CZoruWidgetInfo& info) : CZoruWidget(info) {
  m_groupId = 0;
}

CZoruButtonWithDynamicScrollWindow::~CZoruButtonWithDynamicScrollWindow() {
  ClearItems();
  if (m_messageWindow != nullptr) m_messageWindow->ClearMessages();
  m_messageWindow.reset();
}

void CZoruButtonWithDynamicScrollWindow::SetValue(int value, DWORD flags, LONG_PTR) {
  if ((flags & WidgetChange::Notify) == 0) return;
  m_value = value;
  ReportChange(flags);
}

void CZoruButtonWithDynamicScrollWindow::SetState(int state) {
  m_state = state;
  UpdateState();
}

void CZoruButtonWithDynamicScrollWindow::UpdateState() {
  if (m_messageWindow == nullptr || m_messageWindow->Window() == nullptr) return;
  // Shown but disabled counts as hidden here: only ShownEnabled makes the window visible.
  ShowWindow(m_messageWindow->Window(), m_state == ControlState::ShownEnabled ? SW_SHOW : SW_HIDE);
}

void CZoruButtonWithDynamicScrollWindow::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  HWND placeholder = ControlWindow();
  // The placeholder is destroyed only once its successor exists, so a failed Create leaves it in
  // place and a later attach can try again. Its client area is mapped to the parent's coordinates
  // because the new window becomes a child of that parent.
  if (m_messageWindow == nullptr && placeholder != nullptr) {
    HWND parent = GetParent(placeholder);
    RECT area{};
    GetClientRect(placeholder, &area);
    MapWindowPoints(placeholder, parent, reinterpret_cast<POINT*>(&area), 2);
    HINSTANCE module = Notifier() != nullptr ? Notifier()->GetPresentationModule() : nullptr;
    if (module == nullptr) module = CDynamicWnd::LibraryModule();
    auto made = std::make_unique<CDynamicWnd>();
    if (made->Create(parent, module, &area, this)) {
      m_messageWindow = std::move(made);
      DestroyWindow(placeholder);
    }
  }
  RefreshList();
}

void CZoruButtonWithDynamicScrollWindow::OnContextHelp() {
  IZoruConfigUICallbacksIntf* callbacks = OwnerCallbacks();
  if (callbacks == nullptr || m_helpId <= 0) return;
  HWND window = m_messageWindow != nullptr ? m_messageWindow->Window() : nullptr;
  // The plug-in's answer changes nothing here: the message is handled either way.
  static_cast<void>(callbacks->ShowHelp(window, static_cast<DWORD>(m_helpId)));
}

void CZoruButtonWithDynamicScrollWindow::AddItem(int optionId, LPCWSTR text, int, int iconKind, int linkFlag) {
  if (text == nullptr || text[0] == 0) return;
  std::u16string kept(text);
  if (kept.size() > kMessageChars) kept.resize(kMessageChars);
  // Adding options 1, 2 and 3 in turn leaves the records as 3, 2, 1, so option 3 becomes the first
  // message.
  m_records.insert(m_records.begin(), MessageRecord{optionId, kept, iconKind, linkFlag != 0 ? kLinkType : 0});
}

void CZoruButtonWithDynamicScrollWindow::ClearItems() {
  m_records.clear();
  if (m_messageWindow != nullptr) m_messageWindow->ClearMessages();
}

void CZoruButtonWithDynamicScrollWindow::RefreshList() {
  if (m_messageWindow == nullptr) return;
  m_messageWindow->ClearMessages();
  const bool haveResources = ResourceModule() != nullptr;
  for (const MessageRecord& record : m_records) {
    if (record.text.empty()) continue;
    HICON icon = nullptr;
    // The icons are the system's own; the resource module is only tested for, and without it the
    // icon stays null.
    if (haveResources) icon = LoadIconW(nullptr, record.iconKind == kWarningIcon ? IDI_WARNING : IDI_ERROR);
    // A message without its icon is not listed; the others still are.
    static_cast<void>(m_messageWindow->AddMessage(record.text.c_str(), record.type, icon));
  }
  // A newly created window also gets its visibility from the state here, since AttachWindow ends
  // with this method.
  UpdateState();
}
