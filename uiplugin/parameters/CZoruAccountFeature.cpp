#include "uiplugin/parameters/CZoruAccountFeature.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <string>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/WholeCharacters.h"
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
  // An id the job's settings could not carry, or that the job would not send as it is, is no choice:
  // the log names each one left out and why, for the list's keeper.
  const DWORD encoding = ModelTextEncoding();
  const auto unfit = [encoding](const std::u16string& id) { return !TakesText(id, encoding); };
  for (const std::u16string& id : ids) {
    if (!unfit(id)) continue;
    constexpr WCHAR kMethod[] = u"CZoruAccountFeature::AddOptionsByFeature";
    const std::u16string character = CharacterNotCarried(id, encoding);
    if (character.empty()) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                  u"The account id \"%s\" of the account-ID list is left out: %d characters, at most %d", id.c_str(),
                  static_cast<int>(id.size()), static_cast<int>(MaxLength));
    } else {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                  u"The account id \"%s\" of the account-ID list is left out: the job cannot carry its character %s",
                  id.c_str(), ShownCharacter(character).c_str());
    }
  }
  ids.remove_if(unfit);
  DWORD status = ZORU_SUCCESS;
  DWORD optionId = 1;
  m_idsListed = static_cast<DWORD>(ids.size());
  for (const std::u16string& id : ids) {
    auto* record = static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
    if (record == nullptr) {
      ThrowVOZException(u"CZoruAccountFeature::AddOptionsByFeature", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    }
    WholeCharacters::CopyInto(id, record->wchDisplayName, ZORU_TEXT_CHARS);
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
  // The list's first id is chosen without a change: the job's text takes it all the same. A failure
  // leaves the text as it is, which the worker logs.
  if (m_nFileAvailable != 0) static_cast<void>(TakeChosenId());
  return ZORU_SUCCESS;
}

DWORD CZoruAccountFeature::OnSnapshotUpdateFromDevmode(DWORD*) {
  // Settings loaded after the model was built carry the list's choice and a text of their own,
  // which may be an id typed before the list was there.
  return m_nFileAvailable != 0 ? TakeChosenId() : ZORU_SUCCESS;
}

DWORD CZoruAccountFeature::OnNotify(DWORD featureId) {
  if (featureId != FeatureAccountList) return ZORU_SUCCESS;
  return TakeChosenId();
}

bool CZoruAccountFeature::IsNoValue(DWORD featureId, DWORD optionId) const {
  return featureId == FeatureAccountList && m_nFileAvailable != 0 && (optionId < 1 || optionId > m_idsListed);
}

DWORD CZoruAccountFeature::TakeChosenId() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD chosen = 0;
  _ZORU_OPTION id{};
  _ZORU_OPTION text{};
  DWORD status = m_pConfigWorker->GetCurrentSelectedOption(FeatureAccountList, &chosen, nullptr);
  // The data file's own entry of an empty list is no account: the job sends none, not an id typed
  // before the list was there, which the page no longer shows.
  if (status == ZORU_SUCCESS && !IsNoValue(FeatureAccountList, chosen))
    status = m_pConfigWorker->GetOptionInfo(FeatureAccountList, chosen, &id);
  if (status == ZORU_SUCCESS) status = m_pConfigWorker->GetOptionInfo(FeatureAccountText, 1, &text);
  if (status != ZORU_SUCCESS) return status;
  std::copy(std::begin(id.wchDisplayName), std::end(id.wchDisplayName), std::begin(text.wchDisplayName));
  return m_pConfigWorker->SetOptionInfo(AccountTextClass, FeatureAccountText, 1, &text);
}
