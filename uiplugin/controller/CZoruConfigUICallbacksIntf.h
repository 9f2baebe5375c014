// The presentation library's way back into the UI plug-in: every user action it reports is handed
// to the configuration controller that owns this object, or to the feature object that serves the
// feature. The controller creates it with itself and deletes it; the presentation library only
// borrows it.
#pragma once

#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

class CZoruConfigController;
class IZoruFeature;

class CZoruConfigUICallbacksIntf : public IZoruConfigUICallbacksIntf {
 public:
  explicit CZoruConfigUICallbacksIntf(CZoruConfigController* controller) : m_pController(controller) {}
  ~CZoruConfigUICallbacksIntf() override = default;
  CZoruConfigUICallbacksIntf(const CZoruConfigUICallbacksIntf&) = delete;
  CZoruConfigUICallbacksIntf& operator=(const CZoruConfigUICallbacksIntf&) = delete;

  [[nodiscard]] DWORD SetCheckPoint(DWORD featureId, DWORD flag) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId, DWORD flag) override;
  [[nodiscard]] DWORD OnNotifyPost(DWORD featureId, DWORD* refresh, DWORD flag, DWORD noDialog) override;
  [[nodiscard]] DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) override;
  [[nodiscard]] DWORD ApplySettings() override;
  [[nodiscard]] DWORD OnControlClicked(DWORD featureId) override;
  [[nodiscard]] DWORD OnHyperLinkNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) override;
  [[nodiscard]] DWORD OnFeatureNotify(DWORD featureId) override;
  [[nodiscard]] DWORD ShowHelp(HWND window, DWORD helpId) override;
  [[nodiscard]] DWORD GetHelpID(DWORD featureId, DWORD* helpId, LONG_PTR unused) override;
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  HMODULE GetResourceInstance() override;
  CPrinterService* GetPrinterService() override;
  [[nodiscard]] DWORD AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) override;
  [[nodiscard]] DWORD RefreshAppliedSelections() override;
  [[nodiscard]] DWORD EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out) override;

 private:
  // The feature look-up: ZORU_FAILURE when the class id is not known; 0 with a null object when
  // the class has none; else the call's result.
  template <typename Call>
  [[nodiscard]] DWORD WithFeatureObject(DWORD featureId, Call&& call);

  CZoruConfigController* m_pController;
};
