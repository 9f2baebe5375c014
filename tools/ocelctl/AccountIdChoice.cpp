/*
 * Decides whether a printer's jobs can take an account id, and puts an accepted one into the
 * preferences model. Check picks the rule: with the list file available the id must match a listed
 * one, otherwise it is measured against what the job's text can carry. Take runs Check first, then
 * makes the same list-or-text choice to store the id. The flag in a Refusal decides whether Tell
 * reports a usage error or a failure.
 */
#include "tools/ocelctl/AccountIdChoice.h"

#include "common/diagnostics/ZoruStatus.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/parameters/CZoruAccountFeature.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The object that serves the account, while the printer takes an account id.
CZoruAccountFeature* AccountFeature(PreferencesModel& model) {
  // Presence is tested on the text feature, but the object is looked up under the list feature.
  // Callers read null as a printer that takes no account id.
  if (!model.Snapshot()->IsFeaturePresent(CZoruAccountFeature::FeatureAccountText)) return nullptr;
  return dynamic_cast<CZoruAccountFeature*>(
      model.Bridge().Controller()->FeatureObject(CZoruAccountFeature::FeatureAccountList));
}

// The ids of the account-ID list as the account's options, in the list's order.
PreferencesModel::FeatureEntry ListedIds(PreferencesModel& model, const CZoruAccountFeature& account) {
  PreferencesModel::FeatureEntry ids{CZoruAccountFeature::FeatureAccountList, AccountIdChoice::FeatureName(model), {}};
  // Option ids start at 1, which leaves 0 free for ListedOption to mean not found.
  for (DWORD optionId = 1; optionId <= account.IdsListed(); ++optionId) {
    _ZORU_OPTION record{};
    if (model.Snapshot()->GetOptionInfo(CZoruAccountFeature::FeatureAccountList, optionId, &record) != ZORU_SUCCESS) {
      // Skipping an unreadable option leaves a gap, so an entry's position need not match its
      // option id.
      continue;
    }
    // Guarantees a terminator even when the name fills the array, before it is converted as a
    // string.
    record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
    ids.options.push_back({optionId, WideToUtf8(record.wchDisplayName), std::string(), false});
  }
  return ids;
}

// The list's option of that id, written as the list writes it; 0 when the list has none.
DWORD ListedOption(const PreferencesModel::FeatureEntry& ids, const std::u16string& id) {
  // Both sides are compared as UTF-8, byte for byte, so "b2" does not match a listed "B2". Of
  // duplicates, the first wins.
  const std::string written = WideToUtf8(id);
  for (const PreferencesModel::OptionEntry& option : ids.options) {
    if (option.displayName == written) return option.id;
  }
  return 0;
}

DWORD JobTextEncoding(PreferencesModel& model) {
  return CPTPCParameter::JobTextEncoding(model.Bridge().Controller()->Worker()->ProductDataManager());
}

}  // namespace

std::string AccountIdChoice::FeatureName(PreferencesModel& model) {
  _FEATURE_INFO* info = nullptr;
  // The lookup takes the id by address, so it gets a local copy of the constant.
  DWORD id = CZoruAccountFeature::FeatureAccountList;
  if (AccountFeature(model) == nullptr || model.Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS ||
      info == nullptr || info->pUIInfo == nullptr) {
    return std::string();
  }
  return PreferencesModel::Label(*info);
}

AccountIdChoice::Refusal AccountIdChoice::Check(PreferencesModel& model, const std::u16string& id) {
  const CZoruAccountFeature* account = AccountFeature(model);
  if (account == nullptr || FeatureName(model).empty()) return {ToolTexts::Text(ToolText::NoAccountIdTaken), false};
  if (!account->FileAvailable()) return {TypedIdProblem(id, JobTextEncoding(model)), true};
  const PreferencesModel::FeatureEntry ids = ListedIds(model, *account);
  // An available file without ids refuses even an empty id, whereas without a file an empty id
  // passes the check above.
  if (ids.options.empty()) return {ToolTexts::Text(ToolText::NoAccountIds), false};
  if (ListedOption(ids, id) != 0) return {std::string(), false};
  return {PreferencesModel::UnknownOption(ids, WideToUtf8(id)), false};
}

AccountIdChoice::Refusal AccountIdChoice::Check(const std::string& printerName, const std::u16string& id) {
  PreferencesModel model(printerName);
  // Open gives no words on success. After a failure no list is consulted, so an id the list would
  // refuse can pass here.
  if (model.Open().empty()) return Check(model, id);
  // The printer is said to be unknown, or its driver unusable, when the job is made.
  return {TypedIdProblem(id, CPTPCParameter::JobTextEncoding(nullptr)), true};
}

int AccountIdChoice::Tell(const Refusal& refusal, const std::string& option, const std::string& value,
                          const CommandReport& report) {
  // Check sets this flag for a typed id even when the words are empty, so callers must test the
  // words before calling Tell.
  if (refusal.typedIdRule) {
    return report.UsageError(CommandReport::BadValue(
        option, value, ToolTexts::Text(ToolText::ProblemExpected, {refusal.words, TypedIdRule()})));
  }
  return report.Failure(refusal.words);
}

std::string AccountIdChoice::Take(PreferencesModel& model, const std::u16string& id) {
  const Refusal refusal = Check(model, id);
  if (!refusal.words.empty()) return refusal.words;
  // Check refuses when there is no account feature, so the pointer is not null once its words are
  // empty.
  const CZoruAccountFeature* account = AccountFeature(model);
  if (!account->FileAvailable()) {
    return model.SetText(CZoruAccountFeature::FeatureAccountText, id) ? std::string()
                                                                      : ToolTexts::Text(ToolText::NoAccountIdTaken);
  }
  // Chosen as the list's control chooses it: the account feature then makes it the job's text.
  const DWORD option = ListedOption(ListedIds(model, *account), id);
  // Check has just found the id in the list, so option is 0 only if the list changed between the
  // two reads.
  return model.Choose(CZoruAccountFeature::FeatureAccountList, option)
             ? std::string()
             : ToolTexts::Text(ToolText::AccountIdRefused, {WideToUtf8(id)});
}

std::string AccountIdChoice::TypedIdRule() {
  return ToolTexts::Text(ToolText::AccountIdRule,
                         {std::to_string(CPTPCParameter::MaxLength), std::to_string(CPTPCParameter::JobTextBytes)});
}

std::string AccountIdChoice::TypedIdProblem(const std::u16string& id, DWORD encoding) {
  // A character refused first: without one, each code unit is a character as a person counts them.
  const std::u16string character = CPTPCParameter::CharacterNotCarried(id, encoding);
  if (!character.empty()) {
    return ToolTexts::Text(ToolText::AccountCharacterNotCarried,
                           {WideToUtf8(CPTPCParameter::ShownCharacter(character))});
  }
  if (id.size() > static_cast<size_t>(CPTPCParameter::MaxLength)) {
    return ToolTexts::Text(ToolText::AccountIdCharacters, {std::to_string(id.size())});
  }
  // Characters and bytes are separate limits: 86 euro signs are within 100 characters, but take
  // 258 bytes and exceed the 255 the job carries.
  if (const size_t bytes = CPTPCParameter::Utf8Bytes(id); bytes > CPTPCParameter::JobTextBytes) {
    return ToolTexts::Text(ToolText::AccountIdBytes,
                           {std::to_string(bytes), std::to_string(CPTPCParameter::JobTextBytes)});
  }
  return std::string();
}
