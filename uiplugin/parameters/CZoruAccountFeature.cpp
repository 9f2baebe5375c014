#include "uiplugin/parameters/CZoruAccountFeature.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <string>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/features/CAccountIDConf.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CZoruAccountFeature::AddOptionsByFeature(_TPrivateDm*) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
  CAccountIDConf conf(CAccountIDConf::RelativeFileName, printer);
  std::list<std::u16string> ids;
  if (conf.ReadAccountIDs(ids) == ZORU_FAILURE) {
    m_nFileAvailable = 0;
    return ZORU_FAILURE;
  }
  DWORD status = ZORU_SUCCESS;
  DWORD optionId = 1;
  for (const std::u16string& id : ids) {
    auto* record = static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
    if (record == nullptr) {
      ThrowVOZException(u"CZoruAccountFeature::AddOptionsByFeature", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    }
    id.copy(record->wchDisplayName, ZORU_TEXT_CHARS - 1);
    // The worker takes the record, also when it refuses it.
    status = m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), FeatureAccountList, optionId++, record, 1);
  }
  return status;
}

DWORD CZoruAccountFeature::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  const DWORD listState = m_nFileAvailable != 0 ? ControlState::ShownEnabled : ControlState::Invisible;
  const DWORD textState = m_nFileAvailable != 0 ? ControlState::Invisible : ControlState::ShownEnabled;
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(AccountListClass, FeatureAccountList, listState));
  static_cast<void>(m_pConfigWorker->SetFeatureState(AccountListClass, FeatureAccountList, listState));
  static_cast<void>(m_pConfigWorker->SetAssociatedControlState(AccountTextClass, FeatureAccountText, textState));
  static_cast<void>(m_pConfigWorker->SetFeatureState(AccountTextClass, FeatureAccountText, textState));
  return ZORU_SUCCESS;
}

DWORD CZoruAccountFeature::OnNotify(DWORD featureId) {
  if (featureId != FeatureAccountList) return ZORU_SUCCESS;
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD chosen = 0;
  _ZORU_OPTION id{};
  _ZORU_OPTION text{};
  DWORD status = m_pConfigWorker->GetCurrentSelectedOption(FeatureAccountList, &chosen, nullptr);
  if (status == ZORU_SUCCESS) status = m_pConfigWorker->GetOptionInfo(FeatureAccountList, chosen, &id);
  if (status == ZORU_SUCCESS) status = m_pConfigWorker->GetOptionInfo(FeatureAccountText, 1, &text);
  if (status != ZORU_SUCCESS) return status;
  std::copy(std::begin(id.wchDisplayName), std::end(id.wchDisplayName), std::begin(text.wchDisplayName));
  return m_pConfigWorker->SetOptionInfo(AccountTextClass, FeatureAccountText, 1, &text);
}
