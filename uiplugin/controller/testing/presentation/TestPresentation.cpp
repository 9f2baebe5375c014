// A presentation library for tests, loaded by the UI plug-in in place of the real one: it reads
// the layout of each frame request through the layout ticket manager, adds one headless page per
// window to the common property sheet, and turns the messages the tests send to a page into the
// calls the real library makes for a person's actions (a changed control, Apply). Pop-ups are
// answered at once.
#include <windows.h>
#include <compstui.h>
#include <winuser.h>

#include <map>
#include <memory>

#include "TestPresentationState.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruTicketManager.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/IZoruPresentationIntf.h"
#include "uiplugin/contract/ZoruRequestBlock.h"
#include "uiplugin/contract/CZoruContainerInfo.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"

namespace {

constexpr DWORD kStartPage = 4297;
constexpr DWORD kPendingChanges = 6079;
constexpr DWORD kFirstConflictLine = 6533;
constexpr DWORD kLastConflictLine = 6550;
constexpr DWORD kConflictAnswer = 6552;
constexpr DWORD kFramePropertySheet = 1;
constexpr DWORD kFramePopup = 2;
constexpr DWORD kFrameTreeView = 7;

TestPresentationState& State() {
  static TestPresentationState state;
  return state;
}

class TestPresentation;

// One page of a property-sheet frame.
struct PageState {
  TestPresentation* owner;
  LONG windowId;
  bool first;
  std::u16string title;
};

std::map<HWND, PageState*>& PagesByWindow() {
  static std::map<HWND, PageState*> pages;
  return pages;
}

struct Enumeration {
  CZoruTicketManager* layout;
  TestPresentationFrame* frame;
  BOOL skip;
};

DWORD OnWidget(void* record, LONG_PTR user) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(user);
  auto& widget = *static_cast<CZoruWidgetInfo*>(record);
  enumeration.frame->widgetFeatures[enumeration.frame->windows.back()].push_back(widget.GetFeatureID());
  return 0;
}

DWORD OnWindow(void* record, LONG_PTR user) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(user);
  auto& window = *static_cast<CZoruWindowInfo*>(record);
  enumeration.frame->windows.push_back(window.m_WindowID);
  enumeration.frame->widgetFeatures[window.m_WindowID];
  return enumeration.layout->EnumWidgets(static_cast<DWORD>(window.m_ContainerID),
                                         static_cast<DWORD>(window.m_WindowID), &OnWidget, user);
}

DWORD OnContainer(void* record, LONG_PTR user) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(user);
  const LONG containerId = static_cast<CZoruContainerInfo*>(record)->m_ContainerID;
  return enumeration.layout->EnumWindows(static_cast<DWORD>(containerId), &OnWindow, user, enumeration.skip);
}

class TestPresentation : public IZoruPresentationIntf {
 public:
  TestPresentation() {
    ++State().liveObjects;
    ++State().createdObjects;
  }
  ~TestPresentation() override {
    for (auto& page : m_pages) PagesByWindow().erase(page.first);
    --State().liveObjects;
  }

  DWORD ShowUI(IZoruConfigUICallbacksIntf* callbacks, IZoruSnapShot* snapshot, CZoruTicketManager* layout,
               ZoruRequestBlock* request, CStringLocalize* localizer, DWORD mode) override {
    if (callbacks == nullptr || snapshot == nullptr || layout == nullptr || request == nullptr ||
        localizer == nullptr) {
      return ZORU_FAILURE;
    }
    m_pCallbacks = callbacks;
    m_pSnapShot = snapshot;
    TestPresentationFrame frame;
    frame.container = request->wcsContainerName;
    frame.mode = mode > 2 ? 2 : mode;
    if (layout->SetTicket(request->wcsLayoutTicketPath) != ZORU_SUCCESS) return ZORU_FAILURE;
    // A container without a frame kind keeps kind 0, as the library's does.
    static_cast<void>(layout->GetFrameTypefromContainerName(request->wcsContainerName, &request->dwFrameKind));
    frame.frameKind = request->dwFrameKind;
    CPrinterService* service = callbacks->GetPrinterService();
    Enumeration enumeration{layout, &frame, service != nullptr ? service->BIsKnownDriverFamily() : FALSE};
    if (layout->EnumContainer(request->wcsContainerName, &OnContainer, reinterpret_cast<LONG_PTR>(&enumeration)) !=
        ZORU_SUCCESS) {
      return ZORU_FAILURE;
    }
    DWORD userValue = 0;
    if (snapshot->GetCurrentSelectedOption(kStartPage, &frame.startWindow, &userValue) != ZORU_SUCCESS) {
      // Without a default either, the first page opens, as in the sheets.
      static_cast<void>(snapshot->GetDefaultOption(kStartPage, &frame.startWindow));
    }
    if (request->pFrameContext != nullptr) {
      if (frame.frameKind == kFramePropertySheet) AddPages(frame, request);
      if (frame.frameKind == kFrameTreeView) AddTreeView(request);
      if (frame.frameKind == kFramePopup) AnswerPopup(frame, request);
    }
    State().frames.push_back(frame);
    m_frame = State().frames.size() - 1;
    return ZORU_SUCCESS;
  }

  // A person chose the option of the feature's control.
  void ChangeControl(HWND page, DWORD featureId, DWORD optionId) {
    // As in the sheets, the owner's answers change nothing here: the controls show the snapshot.
    static_cast<void>(m_pCallbacks->SetCheckPoint(featureId, 1));
    // An option that is current already keeps its selection, as in the sheets.
    static_cast<void>(m_pSnapShot->SetUserSelectedOption(&featureId, &optionId));
    static_cast<void>(m_pCallbacks->OnNotify(featureId, 1));
    Refresh();
    DWORD refresh = 0;
    if (m_pCallbacks->OnNotifyPost(featureId, &refresh, 1, 0) == ZORU_SUCCESS && refresh == 1) Refresh();
    TellSheet(page);
  }

  void Apply(HWND page) {
    // Settings the devmode could not take keep the sheet open, still pending, as in the sheets.
    if (m_pCallbacks->ApplySettings() != ZORU_SUCCESS) return;
    static_cast<void>(m_pCallbacks->RefreshAppliedSelections());
    TellSheet(page);
  }

 private:
  void AddPages(const TestPresentationFrame& frame, ZoruRequestBlock* request) {
    auto* info = static_cast<PROPSHEETUI_INFO*>(request->pFrameContext);
    for (LONG windowId : frame.windows) {
      auto state = std::make_unique<PageState>(PageState{this, windowId, m_pages.empty(), u"Window"});
      PROPSHEETPAGEW page{};
      page.dwSize = sizeof(page);
      page.dwFlags = PSP_USETITLE;
      page.pszTitle = state->title.c_str();
      page.pfnDlgProc = &PageProcedure;
      page.lParam = reinterpret_cast<LPARAM>(state.get());
      const LONG_PTR handle =
          info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
      request->hPage = static_cast<ULONG_PTR>(handle);
      if (static_cast<DWORD>(windowId) == frame.startWindow) {
        info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, handle, 0);
      }
      m_pendingStates.push_back(std::move(state));
    }
  }

  void AddTreeView(ZoruRequestBlock* request) {
    auto* info = static_cast<PROPSHEETUI_INFO*>(request->pFrameContext);
    INSERTPSUIPAGE_INFO insert{
        sizeof(INSERTPSUIPAGE_INFO), PSUIPAGEINSERT_PCOMPROPSHEETUI, INSPSUIPAGE_MODE_LAST_CHILD, 0, 0, 0};
    request->hPage = static_cast<ULONG_PTR>(
        info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insert)));
  }

  // The modal dialog: a conflict dialog's lines are read, and it is answered at once.
  void AnswerPopup(TestPresentationFrame& frame, ZoruRequestBlock* request) {
    frame.dialogId = request->popup.dwDialogID;
    for (DWORD line = kFirstConflictLine; line + 2 <= kLastConflictLine; line += 3) {
      std::u16string text;
      for (DWORD part = line; part < line + 3; ++part) {
        if (m_pSnapShot->GetOptionCount(part) == 0) break;
        _ZORU_OPTION option{};
        // Unread, the line part stays empty.
        static_cast<void>(m_pSnapShot->GetOptionInfo(part, 1, &option));
        text += (part == line ? u"" : u" ") + std::u16string(option.wchDisplayName);
      }
      if (!text.empty()) frame.conflictLines.push_back(text);
    }
    DWORD answer = State().conflictAnswer;
    DWORD answerFeature = kConflictAnswer;
    // The controller's own answer feature always holds both answers.
    static_cast<void>(m_pSnapShot->SetCurrentSelectedOption(&answerFeature, &answer, 2, 1, 0, 1, 1));
  }

  // The widgets of the frame take what the journal says; their entries go.
  void Refresh() {
    const TestPresentationFrame& frame = State().frames[m_frame];
    ZoruJournal* journal = m_pSnapShot->GetJournal();
    std::vector<DWORD> shown;
    for (const auto& entry : *journal) {
      for (const auto& window : frame.widgetFeatures) {
        for (LONG feature : window.second) {
          if (static_cast<DWORD>(feature) == entry.first) shown.push_back(entry.first);
        }
      }
    }
    for (DWORD feature : shown) {
      m_pSnapShot->RemoveJournalEntry(feature);
      State().refreshed.push_back(feature);
    }
  }

  // The sheet's Apply button follows the pending changes.
  void TellSheet(HWND page) {
    DWORD pending = 1;
    DWORD userValue = 0;
    // Unread, the sheet counts as unchanged.
    static_cast<void>(m_pSnapShot->GetCurrentSelectedOption(kPendingChanges, &pending, &userValue));
    SendMessageW(GetParent(page), pending == 2 ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
  }

  static INT_PTR PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
      auto* state = reinterpret_cast<PageState*>(page->lParam);
      PagesByWindow()[window] = state;
      state->owner->Adopt(window, state);
      return TRUE;
    }
    auto found = PagesByWindow().find(window);
    if (found == PagesByWindow().end()) return 0;
    PageState* state = found->second;
    if (message == WM_COMMAND) {
      state->owner->ChangeControl(window, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
      return 0;
    }
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
      // The sheet's Apply reaches every page: the frame applies once, on its first page.
      if (notify->hdr.code == PSN_APPLY && state->first) state->owner->Apply(window);
      return PSNRET_NOERROR;
    }
    return 0;
  }

  void Adopt(HWND window, PageState* state) {
    for (auto& pending : m_pendingStates) {
      if (pending.get() == state) m_pages[window] = std::move(pending);
    }
  }

  IZoruConfigUICallbacksIntf* m_pCallbacks = nullptr;
  IZoruSnapShot* m_pSnapShot = nullptr;
  size_t m_frame = 0;
  std::vector<std::unique_ptr<PageState>> m_pendingStates;
  std::map<HWND, std::unique_ptr<PageState>> m_pages;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IZoruPresentationIntf* CreateInstance(int) {
  if (State().makeNoObjects) return nullptr;
  try {
    return new TestPresentation();
  } catch (...) {
    return nullptr;
  }
}

extern "C" __attribute__((visibility("default"))) int FreeInstance(IZoruPresentationIntf* object) {
  delete object;
  return 0;
}

extern "C" __attribute__((visibility("default"))) TestPresentationState* GetTestPresentationState() { return &State(); }
