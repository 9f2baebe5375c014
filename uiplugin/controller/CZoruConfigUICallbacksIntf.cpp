/*
 * Routes each reported action by one of three paths. Plain requests go straight to the controller
 * and return its own result. Clicks, hyperlinks, mouse events and feature notifications pass
 * through WithFeatureObject, which turns the feature id into a class id and the class id into the
 * object to call. Loss of focus finds its object in the controller's feature map instead. The
 * controller pointer is the only state held here, and it is tested before use on every path, so a
 * null one gives a fixed answer.
 */
#include "uiplugin/controller/CZoruConfigUICallbacksIntf.h"

#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/services/CZoruHelp.h"

template <typename Call>
DWORD CZoruConfigUICallbacksIntf::WithFeatureObject(DWORD featureId, Call&& call) {
  if (m_pController == nullptr) return ZORU_FAILURE;
  DWORD classId = 0;
  IZoruSnapShot* snapshot = m_pController->GetSnapShot();
  // The class id is asked for only when the snapshot holds the feature, and only then does a
  // failed look-up end the call. With no snapshot, or a feature absent from it, classId stays 0
  // and the search goes on with class 0.
  if (snapshot != nullptr && snapshot->IsFeaturePresent(featureId) &&
      m_pController->GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    return ZORU_FAILURE;
  }
  IZoruFeature* feature = nullptr;
  // An unknown class leaves the object null, which is looked at below.
  static_cast<void>(m_pController->GetFeatureClass(classId, &feature));
  // ZORU_SUCCESS can therefore also mean that no object was there to act.
  return feature != nullptr ? call(feature) : ZORU_SUCCESS;
}

DWORD CZoruConfigUICallbacksIntf::SetCheckPoint(DWORD featureId, DWORD flag) {
  return m_pController != nullptr ? m_pController->SetCheckPoint(featureId, flag) : ZORU_FAILURE;
}

DWORD CZoruConfigUICallbacksIntf::OnNotify(DWORD featureId, DWORD flag) {
  return m_pController != nullptr ? m_pController->OnNotify(featureId, flag) : ZORU_FAILURE;
}

DWORD CZoruConfigUICallbacksIntf::OnNotifyPost(DWORD featureId, DWORD* refresh, DWORD flag, DWORD noDialog) {
  return m_pController != nullptr ? m_pController->OnNotifyPost(featureId, refresh, flag, noDialog) : ZORU_FAILURE;
}

DWORD CZoruConfigUICallbacksIntf::OnKillFocusNotify(DWORD featureId, void*, LONG_PTR value) {
  if (m_pController == nullptr) return ZORU_FAILURE;
  const auto& map = m_pController->FeatureMap();
  auto entry = map.find(featureId);
  if (entry == map.end()) return ZORU_FAILURE;
  // Only an entry with an object and state 3 is told. A known feature in another state still
  // yields success, while an id missing from the map fails above.
  if (entry->second.feature != nullptr && entry->second.featureState == 3) {
    // A notification: the object acts on it and logs its own failure.
    static_cast<void>(entry->second.feature->OnKillFocusNotify(featureId, m_pController, value));
  }
  return ZORU_SUCCESS;
}

DWORD CZoruConfigUICallbacksIntf::ApplySettings() {
  return m_pController != nullptr ? m_pController->ApplySettings() : ZORU_FAILURE;
}

DWORD CZoruConfigUICallbacksIntf::OnControlClicked(DWORD featureId) {
  return WithFeatureObject(featureId, [&](IZoruFeature* feature) { return feature->OnControlClicked(featureId); });
}

DWORD CZoruConfigUICallbacksIntf::OnHyperLinkNotify(DWORD featureId) {
  return WithFeatureObject(featureId, [&](IZoruFeature* feature) { return feature->OnHyperLinkNotify(featureId); });
}

DWORD CZoruConfigUICallbacksIntf::OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) {
  return WithFeatureObject(
      featureId, [&](IZoruFeature* feature) { return feature->OnMouseNotify(featureId, window, data, message); });
}

DWORD CZoruConfigUICallbacksIntf::OnFeatureNotify(DWORD featureId) {
  if (m_pController == nullptr) return ZORU_FAILURE;
  DWORD classId = 0;
  // Set before the object runs, so the controller already holds this id during the object's
  // OnNotify. If the class look-up fails, the earlier id stays in place.
  if (m_pController->GetClassID(featureId, &classId) == ZORU_SUCCESS) m_pController->SetNotifyingFeature(featureId);
  return WithFeatureObject(featureId, [&](IZoruFeature* feature) { return feature->OnNotify(featureId); });
}

DWORD CZoruConfigUICallbacksIntf::ShowHelp(HWND window, DWORD helpId) {
  CPrinterService* service = m_pController != nullptr ? m_pController->GetPrinterService() : nullptr;
  if (service == nullptr) return ZORU_SUCCESS;
  WCHAR printerName[MAX_PATH] = {};
  // The size is a count of WCHARs, not bytes. A missing service counts as success above, but a
  // name that can't be read is a failure.
  if (!service->GetPrinterName(printerName, MAX_PATH)) return ZORU_FAILURE;
  CZoruHelp help;
  // A result of 0 from the extraction skips the topic, yet the caller still gets success.
  if (help.ExtractHelpFile(printerName) != 0) help.DisplayHelpTopic(window, helpId);
  return ZORU_SUCCESS;
}

DWORD CZoruConfigUICallbacksIntf::GetHelpID(DWORD featureId, DWORD* helpId, LONG_PTR) {
  if (m_pController == nullptr) return ZORU_FAILURE;
  IZoruSnapShot* snapshot = m_pController->GetSnapShot();
  // A feature without a help id leaves the caller's, which then opens no topic: the answer is
  // success either way.
  if (snapshot != nullptr) static_cast<void>(snapshot->GetHelpID(featureId, helpId));
  return ZORU_SUCCESS;
}

DWORD CZoruConfigUICallbacksIntf::DrawPreview(DWORD featureId, HWND window, LONG_PTR value) {
  // With no controller this reports success, unlike ApplySettings and the other plain requests
  // that return a status.
  return m_pController != nullptr ? m_pController->DrawPreview(featureId, window, value) : ZORU_SUCCESS;
}

HMODULE CZoruConfigUICallbacksIntf::GetResourceInstance() {
  // Callers need to test for null, since Win32 resource functions such as FindResource take a null
  // module as the process's own executable.
  return m_pController != nullptr ? m_pController->ResourceModule() : nullptr;
}

CPrinterService* CZoruConfigUICallbacksIntf::GetPrinterService() {
  return m_pController != nullptr ? m_pController->GetPrinterService() : nullptr;
}

DWORD CZoruConfigUICallbacksIntf::AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) {
  return m_pController != nullptr ? m_pController->AddNotification(featureId, optionId, reason, kind) : ZORU_FAILURE;
}

DWORD CZoruConfigUICallbacksIntf::RefreshAppliedSelections() {
  return m_pController != nullptr ? m_pController->RecordAppliedSelections() : ZORU_FAILURE;
}

DWORD CZoruConfigUICallbacksIntf::EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out) {
  return m_pController != nullptr ? m_pController->EscapeSubFeature(featureId, escape, in, out) : ZORU_FAILURE;
}
