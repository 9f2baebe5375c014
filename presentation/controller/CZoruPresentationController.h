// The object the presentation library's CreateInstance hands to the UI plug-in: ShowUI builds the
// whole widget model of one container from the layout tables (a group per window, a widget per
// widget row whose feature the snapshot holds), fills it from the snapshot and gives it to the
// frame of the container's kind. Afterwards it is the widgets' owner: every user change comes back
// to OnWidgetChanged, which tells the UI plug-in, writes the value into the snapshot, refreshes the
// widgets and sets the sheet's changed state.
#pragma once

#include <windows.h>

#include <memory>

#include "presentation/frames/CZoruFrame.h"
#include "presentation/frames/IZoruFrameHost.h"
#include "presentation/widgets/CZoruWidgetController.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruPresentationIntf.h"

class CZoruContainerInfo;
class CZoruWidgetInfo;
class CZoruWindowInfo;

class CZoruPresentationController : public IZoruPresentationIntf, public IZoruWidgetOwner, public IZoruFrameHost {
 public:
  // Frame kinds of the container table.
  static constexpr DWORD FramePropertySheet = 1;
  static constexpr DWORD FramePopup = 2;
  static constexpr DWORD FrameTreeView = 7;

  CZoruPresentationController() = default;
  ~CZoruPresentationController() override;
  CZoruPresentationController(const CZoruPresentationController&) = delete;
  CZoruPresentationController& operator=(const CZoruPresentationController&) = delete;

  [[nodiscard]] DWORD ShowUI(IZoruConfigUICallbacksIntf* callbacks, IZoruSnapShot* snapshot,
                             CZoruTicketManager* layoutTicketManager, ZoruRequestBlock* request,
                             CStringLocalize* stringLocalizer, DWORD mode) override;

  // IZoruWidgetOwner
  // A window's change has no one to answer to.
  void OnWidgetChanged(IZoruWidget* widget, DWORD flags) override {
    static_cast<void>(ReportWidgetChange(widget, flags));
  }
  CStringLocalize* GetStringLocalizer() override { return m_pStringLocalizer; }
  IZoruConfigUICallbacksIntf* GetOwnerCallbacks() override { return m_pOwner; }
  IZoruSnapShot* GetSnapShot() override { return m_pSnapShot; }
  DWORD GetFeatureForControl(int controlId) override;
  HMODULE GetPresentationModule() override;
  // ZORU_FAILURE, logged, once a change was left unfinished; the settings must not be applied.
  [[nodiscard]] DWORD ChangesTakenWhole() override;

  // IZoruFrameHost
  [[nodiscard]] DWORD SetActivePage(DWORD windowId) override;
  [[nodiscard]] DWORD RefreshPage(CZoruWidgetGroup* page) override;
  CZoruFrame* GetFrame() override { return m_pFrame.get(); }

  // 0, or ZORU_FAILURE for a null widget.
  [[nodiscard]] DWORD ReportWidgetChange(IZoruWidget* widget, DWORD flags);
  // Makes the frame of the kind (none without frame data or for another kind) and lets it show the
  // groups. 0.
  DWORD CreateFrame(DWORD frameKind, ULONG_PTR* resultSlot, void* frameData, HMODULE resources, DWORD startPageKey);

  // The layout manager's enumeration callbacks; the user value is the controller. 0, or
  // ZORU_FAILURE for a null record.
  [[nodiscard]] static DWORD OnEnumContainer(void* record, LONG_PTR controller);
  [[nodiscard]] static DWORD OnEnumWindow(void* record, LONG_PTR controller);
  [[nodiscard]] static DWORD OnEnumWidget(void* record, LONG_PTR controller);

  CZoruWidgetController* WidgetController() const { return m_pWidgetController.get(); }

 private:
  [[nodiscard]] DWORD EnumWindowsOf(CZoruContainerInfo& container);
  [[nodiscard]] DWORD AddWindow(CZoruWindowInfo& window);
  // A widget row whose feature the snapshot holds becomes a widget; others are skipped.
  [[nodiscard]] DWORD AddWidgetRow(CZoruWidgetInfo& record);
  void AddWidget(CZoruWidgetInfo& record);
  // Registers a made widget under the key for the current window; false (the widget deleted) when
  // the key is taken.
  bool RegisterWidget(int key, int controlId, int featureId, std::unique_ptr<CZoruWidget>& widget);
  void AddRadioOption(CZoruWidgetInfo& record);
  // PSM_CHANGED or PSM_UNCHANGED to the sheet by the pending changes.
  void TellSheet(IZoruWidget* widget);

  IZoruConfigUICallbacksIntf* m_pOwner = nullptr;
  CZoruTicketManager* m_pLayoutManager = nullptr;
  std::unique_ptr<CZoruFrame> m_pFrame;
  IZoruSnapShot* m_pSnapShot = nullptr;
  std::unique_ptr<CZoruWidgetController> m_pWidgetController;
  CStringLocalize* m_pStringLocalizer = nullptr;
  int m_containerId = 0;
  int m_windowId = 0;
  bool m_bChangeLeftUnfinished = false;
};
