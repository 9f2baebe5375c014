#include "tools/ocelctl/PreferencesModel.h"

#include <printoem.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "common/data/FailedReadWatch.h"
#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "common/zdf/ExtractionFailureWatch.h"
#include "tools/ocelctl/DataFileTrouble.h"
#include "standin/Paths.h"
#include "tools/ocelctl/AccountIdChoice.h"
#include "tools/ocelctl/ChoiceBlocker.h"
#include "tools/ocelctl/ChoiceNotes.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/forms/CDriverCustomPaperFeature.h"
#include "uiplugin/model/CZoruConstraintChoices.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/parameters/CZoruAccountFeature.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"
#include "uiplugin/services/CZoruAppFlagsFeature.h"

PreferencesModel::PreferencesModel(const std::string& printerName) : m_name(Utf8ToWide(printerName)) {}

PreferencesModel::~PreferencesModel() {
  m_bridge.reset();
  m_coreHelper.reset();
  if (m_printer != nullptr) ClosePrinter(m_printer);
}

std::string PreferencesModel::Open() {
  // The driver's defaults are made only when no stored preferences stand in their place: each
  // making builds the driver's model from the data file.
  m_core = standin::UnidrvUI::Open(m_name, standin::UnidrvUI::Readiness::PluginsOnly);
  if (m_core != nullptr) m_devmode = OptionsVerb::StoredPreferences(WideToUtf8(m_name), m_core->DevmodeSize());
  // The driver serves the defaults it made, as one opened with them would.
  if (m_core != nullptr && m_devmode.empty()) m_devmode = m_core->CurrentDevmode() = m_core->DefaultDevmode();
  if (m_devmode.empty() || !OpenPrinterW(m_name.c_str(), &m_printer, nullptr)) {
    return ToolTexts::Text(ToolText::DriverNotLoaded, {WideToUtf8(m_name)});
  }
  // A core driver without a helper keeps its own colour mode.
  if (m_core->CoreHelper() != nullptr) {
    m_core->CoreHelper()->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(m_coreHelper.put()));
  }
  // Stored preferences are checked as they are read: a default devmode without this driver's
  // settings comes from a driver that another build of the package installed.
  if (!FindPrivateDevmode(Devmode(), &m_block)) {
    return ToolTexts::Text(ToolText::ForeignDriverInstalled, {WideToUtf8(m_name)});
  }
  const std::string problem = Read();
  if (!problem.empty()) return problem;
  return Settle(true) ? std::string() : CannotBeKept();
}

std::string PreferencesModel::CannotBeKept() {
  const std::u16string account = Text(kFeatureJobAccountID);
  if (account.empty()) return ToolTexts::Text(ToolText::SettingsNotKept);
  return ToolTexts::Text(ToolText::SettingsNotKeptForAccountId,
                         {std::to_string(account.size()), std::to_string(CDriverCustomPaperFeature::MostNameChars)});
}

std::vector<PreferencesModel::FeatureEntry> PreferencesModel::Features() {
  std::vector<FeatureEntry> features;
  for (DWORD featureId = TARNU_FEATURE_FIRST_DOCUMENT; featureId <= TARNU_FEATURE_LAST_DOCUMENT; ++featureId) {
    _FEATURE_INFO* info = nullptr;
    DWORD id = featureId;
    if (!Snapshot()->IsFeaturePresent(featureId) || Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS ||
        info == nullptr || info->pUIInfo == nullptr || info->pUIInfo->dwStringID == 0 ||
        info->pUIInfo->dwIsFeatureUserInput != 0 || IsSetFromTheApplication(*info) || IsTakingNoPart(*info)) {
      continue;
    }
    const std::string label = Label(*info);
    if (label.empty()) continue;
    FeatureEntry feature{featureId, label, {}};
    for (DWORD position = 0; position < Snapshot()->GetOptionCount(featureId); ++position) {
      DWORD optionId = 0;
      if (Snapshot()->GetOptionInfo(position, featureId, &optionId, nullptr, nullptr, nullptr, nullptr) != 0) continue;
      _ZORU_OPTION record{};
      if (Snapshot()->GetOptionInfo(featureId, optionId, &record) != ZORU_SUCCESS) continue;
      if (optionId == TARNU_PAPERSIZE_SUPPORT_OPTION || optionId == TARNU_MEDIATYPE_SUPPORT_OPTION) continue;
      record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
      record.wchOptionName[ZORU_TEXT_CHARS - 1] = 0;
      const bool hidden = !NotOfferedBecause(featureId).empty() && optionId != Current(featureId);
      feature.options.push_back({optionId, WideToUtf8(record.wchDisplayName), WideToUtf8(record.wchOptionName),
                                 OptionState::IsUnavailable(record.dwOptionState) || hidden});
    }
    AddOptionsTakenAway(featureId, feature.options);
    if (!feature.options.empty()) features.push_back(std::move(feature));
  }
  return features;
}

void PreferencesModel::AddOptionsTakenAway(DWORD featureId, std::vector<OptionEntry>& options) {
  auto* snapshot = dynamic_cast<CZoruSnapShot*>(Snapshot());
  if (snapshot == nullptr) return;
  for (const CZoruConstraintActions::TakenOption& taken : snapshot->OptionsTakenByConstraints(featureId)) {
    _ZORU_OPTION record = *taken.record;
    record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
    record.wchOptionName[ZORU_TEXT_CHARS - 1] = 0;
    options.insert(options.begin() + static_cast<std::ptrdiff_t>(std::min(taken.position, options.size())),
                   {taken.optionId, WideToUtf8(record.wchDisplayName), WideToUtf8(record.wchOptionName), true});
  }
}

bool PreferencesModel::IsTakingNoPart(const _FEATURE_INFO& info) {
  return info.pBasicInfo != nullptr && info.pBasicInfo->dwFeatureID == CZoruAccountFeature::FeatureAccountList &&
         info.pBasicInfo->dwFeatureState == 0;
}

std::string PreferencesModel::TypedAccountName() {
  _FEATURE_INFO* info = nullptr;
  DWORD id = CZoruAccountFeature::FeatureAccountList;
  if (!Snapshot()->IsFeaturePresent(CZoruAccountFeature::FeatureAccountText) || !Snapshot()->IsFeaturePresent(id) ||
      Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS || info == nullptr || info->pUIInfo == nullptr ||
      !IsTakingNoPart(*info)) {
    return std::string();
  }
  return Label(*info);
}

bool PreferencesModel::IsSetFromTheApplication(const _FEATURE_INFO& info) {
  return info.pBasicInfo != nullptr && info.pBasicInfo->dwClassID == CZoruAppFlagsFeature::FeatureAppFlags;
}

std::vector<PreferencesModel::ValueFeatureEntry> PreferencesModel::ValueFeatures() {
  std::vector<ValueFeatureEntry> features;
  for (DWORD featureId = TARNU_FEATURE_FIRST_DOCUMENT; featureId <= TARNU_FEATURE_LAST_DOCUMENT; ++featureId) {
    _FEATURE_INFO* info = nullptr;
    DWORD id = featureId;
    LONG least = 0;
    LONG most = 0;
    if (!Snapshot()->IsFeaturePresent(featureId) || Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS ||
        info == nullptr || info->pUIInfo == nullptr || info->pUIInfo->dwStringID == 0 ||
        info->pUIInfo->dwIsFeatureUserInput == 0 || Snapshot()->GetFeatureRangeMin(featureId, &least) != ZORU_SUCCESS ||
        Snapshot()->GetFeatureRangeMax(featureId, &most) != ZORU_SUCCESS || most <= least) {
      continue;
    }
    const std::string label = Label(*info);
    if (!label.empty()) features.push_back({featureId, label, least, most, info->pUIInfo->dwHelpID == 0});
  }
  return features;
}

std::string PreferencesModel::Label(const _FEATURE_INFO& info) {
  WCHAR label[MAX_PATH] = {};
  if (LoadLocalizedText(info.pUIInfo->dwStringID, label, u"OptionsVerb") && label[0] != 0) return WideToUtf8(label);
  if (info.pPrintTicketInfo == nullptr) return std::string();
  const std::u16string schemaName(
      info.pPrintTicketInfo->wchDisplayName,
      std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName) < ZORU_TEXT_CHARS
          ? std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName)
          : ZORU_TEXT_CHARS - 1);
  return schemaName.empty() || schemaName == u"0" ? std::string() : WideToUtf8(schemaName);
}

bool PreferencesModel::Choose(DWORD featureId, DWORD optionId) {
  const DWORD previous = Current(featureId);
  if (previous == optionId) return true;
  if (!NotOfferedBecause(featureId).empty()) return false;
  // An option the settings took out of the feature is not there to be chosen.
  std::vector<OptionEntry> takenAway;
  AddOptionsTakenAway(featureId, takenAway);
  if (std::any_of(takenAway.begin(), takenAway.end(), [&](const OptionEntry& taken) { return taken.id == optionId; })) {
    return false;
  }
  DWORD state = 0;
  if (Snapshot()->GetOptionStateFromOptionID(featureId, optionId, &state) == ZORU_SUCCESS &&
      OptionState::IsUnavailable(state)) {
    return false;
  }
  if (!Select(featureId, optionId)) {
    Select(featureId, previous);
    return false;
  }
  return true;
}

bool PreferencesModel::ChooseAsApplication(DWORD featureId, DWORD optionId) {
  const DWORD previous = Current(featureId);
  if (m_bridge->Choose(featureId, optionId, DevmodeModelBridge::Chooser::Application).selection == ZORU_SUCCESS &&
      Current(featureId) == optionId) {
    return true;
  }
  Select(featureId, previous);
  return false;
}

bool PreferencesModel::IsOversizePaper(DWORD optionId) {
  DWORD category = 0;
  return Snapshot()->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category) == ZORU_SUCCESS &&
         papercategory::IsOversize(category);
}

void PreferencesModel::LeaveBox(DWORD featureId) {
  // What the box's owner could not take shows in the settings read back.
  static_cast<void>(m_bridge->Controller()->UICallbacks()->OnKillFocusNotify(featureId, nullptr, 0));
}

DWORD PreferencesModel::Escape(DWORD requestingFeatureId, DWORD featureId, DWORD escapeId, void* in, void* out) {
  IZoruFeature* object = m_bridge->Controller()->FeatureObject(featureId);
  return object != nullptr ? object->FeatureEscape(requestingFeatureId, escapeId, in, out) : ZORU_FAILURE;
}

DWORD PreferencesModel::ControlState(DWORD featureId) {
  return Snapshot()->GetAssociatedCurrentControlState(featureId);
}

void PreferencesModel::CheckQuickSetAgainstSettings() {
  const auto& features = m_bridge->Controller()->FeatureMap();
  const auto quickSets = features.find(TARNU_FEATURE_QUICKSET);
  if (quickSets == features.end() || quickSets->second.feature == nullptr) return;
  // Opened as the sheets open it, the QuickSet feature checks its set after a change the pages
  // make; the concept preview's is that change here. A paper size or source pressed would count
  // as the user's own choice, which a predefined set then keeps over its own.
  // Notifications: the object acts on them and logs its own failure.
  static_cast<void>(quickSets->second.feature->OnUserOpen(Devmode()));
  static_cast<void>(quickSets->second.feature->OnNotify(kFeaturePreview));
}

std::string PreferencesModel::ChooseNumber(DWORD featureId, LONG value) {
  LONG least = 0;
  LONG most = 0;
  _FEATURE_INFO* info = nullptr;
  DWORD id = featureId;
  if (!Snapshot()->IsFeaturePresent(featureId) || Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS ||
      info == nullptr || Snapshot()->GetFeatureRangeMin(featureId, &least) != ZORU_SUCCESS ||
      Snapshot()->GetFeatureRangeMax(featureId, &most) != ZORU_SUCCESS) {
    return ToolTexts::Text(ToolText::NoSuchFeature, {std::to_string(featureId)});
  }
  const std::string label = info->pUIInfo != nullptr ? Label(*info) : std::string();
  const std::string name = label.empty() ? std::to_string(featureId) : label;
  if (value < least || value > most) return OutOfRange(name, least, most, std::to_string(value));
  return Choose(featureId, static_cast<DWORD>(value))
             ? std::string()
             : ToolTexts::Text(ToolText::DriverRefusedNumber, {name, std::to_string(value)});
}

LONG PreferencesModel::MaxCopies() {
  LONG most = 0;
  if (!Snapshot()->IsFeaturePresent(kFeatureCopies) ||
      Snapshot()->GetFeatureRangeMax(kFeatureCopies, &most) != ZORU_SUCCESS) {
    return 0;
  }
  return most;
}

bool PreferencesModel::Commit() { return m_bridge->Store(Devmode(), m_block, DevmodeModelBridge::Road::Preferences); }

bool PreferencesModel::SetText(DWORD featureId, const std::u16string& text) {
  IZoruSnapShot* snapshot = Snapshot();
  _ZORU_OPTION option{};
  if (snapshot == nullptr || text.size() >= ZORU_TEXT_CHARS || !snapshot->IsFeaturePresent(featureId) ||
      snapshot->GetOptionInfo(featureId, 1, &option) != ZORU_SUCCESS) {
    return false;
  }
  std::fill(std::begin(option.wchDisplayName), std::end(option.wchDisplayName), u'\0');
  text.copy(option.wchDisplayName, ZORU_TEXT_CHARS - 1);
  return snapshot->SetOptionInfo(featureId, 1, &option) == ZORU_SUCCESS;
}

std::u16string PreferencesModel::Text(DWORD featureId) {
  IZoruSnapShot* snapshot = Snapshot();
  _ZORU_OPTION option{};
  if (snapshot == nullptr || !snapshot->IsFeaturePresent(featureId) ||
      snapshot->GetOptionInfo(featureId, 1, &option) != ZORU_SUCCESS) {
    return std::u16string();
  }
  option.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
  return std::u16string(option.wchDisplayName);
}

bool PreferencesModel::Store() {
  // Preferences a person stores are no longer the ones a PrintTicket brought. The device settings
  // among them go where the driver reads them, as the sheets' OK stores them.
  return m_bridge->StoreChosen(Devmode(), m_block, DevmodeModelBridge::Road::Preferences) &&
         m_bridge->Controller()->StoreFeaturesKeptPerUser() == ZORU_SUCCESS &&
         OptionsVerb::StorePreferences(WideToUtf8(m_name), m_devmode);
}

std::map<DWORD, DWORD> PreferencesModel::Selections(const std::vector<FeatureEntry>& features) {
  std::map<DWORD, DWORD> selections;
  for (const FeatureEntry& feature : features) selections[feature.id] = Current(feature.id);
  return selections;
}

std::string PreferencesModel::Read() {
  m_readFrom.clear();
  m_bridge = std::make_unique<DevmodeModelBridge>(m_coreHelper.get());
  const ExtractionFailureWatch extraction;
  // The constraints between options run as the printing preferences run them.
  if (!m_bridge->Build(m_printer, CZoruConfigController::ModePropertySheets, true)) {
    return ToolTexts::Text(ToolText::NoFeatureModel) + DataFileTrouble::WhyNoModel(extraction, m_printer);
  }
  // A block without settings (a fresh default), or one that cannot be read, leaves the model's
  // defaults: the discarded answer says no more than that. A read of the product data that failed
  // meanwhile is another matter: the settings loaded so far, and the constraints they ran, are not
  // the stored ones.
  const FailedReadWatch failedReads;
  std::vector<BYTE> readFrom = m_devmode;
  static_cast<void>(m_bridge->Load(Devmode(), m_block, 0));
  if (failedReads.Failed()) return ToolTexts::Text(ToolText::ProductDataNotReadWhole);
  // The sheets load their settings before the feature objects read them; the model here was built
  // on the driver's defaults, so these read them again from the settings loaded: the QuickSet
  // feature checks its set against the paper, source, copies and collate the user holds (a
  // predefined set keeps them), and the greyscale and colour adjustments take the stored sliders
  // that their pop-ups' knobs and After previews show.
  for (const DWORD featureId :
       {static_cast<DWORD>(TARNU_FEATURE_QUICKSET), static_cast<DWORD>(kFeatureGrayscaleLightness),
        static_cast<DWORD>(kFeatureLightness)}) {
    // Its own failure is logged by the object, as at the build.
    if (IZoruFeature* owner = m_bridge->Controller()->FeatureObject(featureId)) {
      static_cast<void>(owner->CreateOptionPost());
    }
  }
  // The previews' controls are shown as the sheets open for the printer's connection: the EPS
  // preview on the maker's port, the preview before printing on a USB or network port (elsewhere
  // it goes back to its default).
  const auto& features = m_bridge->Controller()->FeatureMap();
  for (const DWORD preview : {kFeaturePreviewAsEPS, kFeatureShowPreviewBeforePrinting}) {
    const auto found = features.find(preview);
    // A control's look only: the object logs its own failure.
    if (found != features.end() && found->second.feature != nullptr) {
      static_cast<void>(found->second.feature->OnUserOpen(Devmode()));
    }
  }
  m_readFrom = std::move(readFrom);
  return std::string();
}

std::string PreferencesModel::NotOfferedBecause(DWORD featureId) {
  if (featureId == kFeaturePreviewAsEPS && ::ControlState::IsInvisible(ControlState(featureId))) {
    return ToolTexts::Text(ToolText::OnlyLargeFormatPort);
  }
  if (featureId == kFeatureShowPreviewBeforePrinting && ::ControlState::IsInvisible(ControlState(featureId))) {
    return ToolTexts::Text(ToolText::OnlyUsbOrNetwork);
  }
  // The model is checked, and changed, as the printing preferences' pages close with OK.
  if (featureId == kFeatureCheckPrinterModel) {
    return ToolTexts::Text(ToolText::OnlyOnThePages);
  }
  if (featureId == kFeatureTrueTypeFont &&
      m_bridge->Controller()->ProductType() != DevmodeModelBridge::TrueTypeOptionProductType) {
    return ToolTexts::Text(ToolText::NoFontsOfItsOwn);
  }
  // A custom form keeps its own borderless setting while it is the paper (the sheets grey the box).
  if (const DWORD paper = Current(TARNU_FEATURE_PAPERSIZE);
      featureId == kFeatureBorderlessPrinting && IsCustomForm(paper)) {
    _ZORU_OPTION record{};
    std::string name = std::to_string(paper);
    if (Snapshot()->GetOptionInfo(TARNU_FEATURE_PAPERSIZE, paper, &record) == ZORU_SUCCESS) {
      record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
      name = WideToUtf8(record.wchDisplayName);
    }
    return ToolTexts::Text(ToolText::FormsOwnBorderless, {name});
  }
  return std::string();
}

std::string PreferencesModel::QuotedNames(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  for (const std::string& name : names) quoted.push_back("\"" + name + "\"");
  return ToolTexts::OneOf(quoted);
}

const PreferencesModel::FeatureEntry* PreferencesModel::FindFeature(const std::vector<FeatureEntry>& features,
                                                                    const std::string& name) {
  for (const FeatureEntry& feature : features) {
    if (SameNameIgnoringCase(feature.name, name)) return &feature;
  }
  return nullptr;
}

const PreferencesModel::ValueFeatureEntry* PreferencesModel::FindValueFeature(
    const std::vector<ValueFeatureEntry>* features, const std::string& name) {
  if (features == nullptr) return nullptr;
  for (const ValueFeatureEntry& feature : *features) {
    if (Lower(feature.name) == Lower(name)) return &feature;
  }
  return nullptr;
}

const PreferencesModel::OptionEntry* PreferencesModel::FindOption(const FeatureEntry& feature,
                                                                  const std::string& name) {
  for (const OptionEntry& option : feature.options) {
    if (SameNameIgnoringCase(option.displayName, name) || SameNameIgnoringCase(option.optionName, name)) return &option;
  }
  return nullptr;
}

namespace {

// A set's name with its kind, as "quickset list" shows it ("Mine (yours)").
std::string ListedQuickSetName(const PreferencesModel::OptionEntry& set) {
  return set.displayName + " (" + PreferencesModel::QuickSetKind(set.id) + ")";
}

// The kind's ids: predefined, for everyone, yours.
ToolText QuickSetKindText(DWORD optionId) {
  if (optionId < CZoruQuickSetFeature::FirstCustomId) return ToolText::KindPredefined;
  return (optionId & CZoruQuickSetFeature::PrinterWideIdBit) != 0 ? ToolText::KindForEveryone : ToolText::KindYours;
}

// Whether the name is the set's with its kind, as the list shows it or in English: a script
// written for one language names the sets the same under the other.
bool NamedWithKind(const PreferencesModel::OptionEntry& set, const std::string& name) {
  const std::string english = set.displayName + " (" + ToolTexts::English(QuickSetKindText(set.id)) + ")";
  return SameNameIgnoringCase(ListedQuickSetName(set), name) || SameNameIgnoringCase(english, name);
}

// The sets of the list shown by the name as the driver trims it; else the set it names with its
// kind ("Mine (yours)").
std::vector<const PreferencesModel::OptionEntry*> QuickSetsNamed(const PreferencesModel::FeatureEntry& list,
                                                                 const std::string& name) {
  std::u16string trimmed = Utf8ToWide(name);
  CZoruQuickSetFeature::TrimQuicksetName(&trimmed);
  const std::string driversName = WideToUtf8(trimmed);
  std::vector<const PreferencesModel::OptionEntry*> shown;
  std::vector<const PreferencesModel::OptionEntry*> withKind;
  for (const PreferencesModel::OptionEntry& option : list.options) {
    if (option.id == CZoruQuickSetFeature::NoSet) continue;
    if (SameNameIgnoringCase(option.displayName, driversName)) shown.push_back(&option);
    if (NamedWithKind(option, driversName)) withKind.push_back(&option);
  }
  return shown.empty() ? withKind : shown;
}

}  // namespace

std::string PreferencesModel::QuickSetKind(DWORD optionId) { return ToolTexts::Text(QuickSetKindText(optionId)); }

const PreferencesModel::OptionEntry* PreferencesModel::FindQuickSet(const FeatureEntry& list, const std::string& name) {
  const std::vector<const OptionEntry*> named = QuickSetsNamed(list, name);
  return named.size() == 1 ? named.front() : nullptr;
}

std::string PreferencesModel::SharedQuickSetName(const FeatureEntry& list, const std::string& name) {
  const std::vector<const OptionEntry*> named = QuickSetsNamed(list, name);
  if (named.size() < 2) return std::string();
  std::vector<std::string> listed;
  for (const OptionEntry* set : named) listed.push_back(ListedQuickSetName(*set));
  return ToolTexts::Text(ToolText::NameOfSeveralSets, {name, std::to_string(named.size()), QuotedNames(listed)});
}

// An option by its name; a QuickSet first by the names the sets are shown by.
const PreferencesModel::OptionEntry* PreferencesModel::FindChoice(const FeatureEntry& feature,
                                                                  const std::string& name) {
  if (feature.id != TARNU_FEATURE_QUICKSET) return FindOption(feature, name);
  const OptionEntry* set = FindQuickSet(feature, name);
  if (set != nullptr || !SharedQuickSetName(feature, name).empty()) return set;
  return FindOption(feature, name);
}

std::string PreferencesModel::OutOfRange(const std::string& name, LONG least, LONG most, const std::string& value) {
  return ToolTexts::Text(ToolText::OutOfRange, {name, std::to_string(least), std::to_string(most), value});
}

namespace {

// "Feature: Option was not kept; the driver's constraints chose Other", with the settings whose
// constraint chose it when the driver recorded them.
std::string NotKeptByConstraints(const std::vector<std::string>& settings,
                                 const PreferencesModel::FeatureEntry& feature,
                                 const PreferencesModel::OptionEntry& option, DWORD current) {
  const std::string with = ToolTexts::AllOf(settings);
  return ToolTexts::Text(with.empty() ? ToolText::NotKept : ToolText::NotKeptWith,
                         {feature.name, option.displayName, PreferencesModel::OptionName(feature, current), with});
}

// " (waits for Switch: On)" after a choice that waits; empty for one that counts.
std::string WaitingNote(const std::string& waiting) {
  return waiting.empty() ? std::string() : " (" + ToolTexts::Text(ToolText::WaitsFor, {waiting}) + ")";
}

// A whole number as typed: an optional sign, then decimal digits, within LONG.
std::optional<LONG> WholeNumber(const std::string& text) {
  size_t digits = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (digits == text.size() || text.size() - digits > 9 ||
      !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return static_cast<LONG>(std::stol(text));
}

}  // namespace

std::string PreferencesModel::ResolveByName(const std::vector<FeatureEntry>& features,
                                            const std::vector<std::pair<std::string, std::string>>& choices,
                                            Resolved& resolved, const std::vector<ValueFeatureEntry>* valueFeatures,
                                            Values* values) {
  for (const auto& [featureName, optionName] : choices) {
    const FeatureEntry* feature = FindFeature(features, featureName);
    const ValueFeatureEntry* valueFeature =
        feature == nullptr && values != nullptr ? FindValueFeature(valueFeatures, featureName) : nullptr;
    if (valueFeature != nullptr && valueFeature->driversOwn) {
      return ToolTexts::Text(ToolText::NotChosenSetByDriver, {valueFeature->name});
    }
    if (valueFeature != nullptr) {
      const std::optional<LONG> value = WholeNumber(optionName);
      if (!value || *value < valueFeature->least || *value > valueFeature->most) {
        return OutOfRange(valueFeature->name, valueFeature->least, valueFeature->most, "\"" + optionName + "\"");
      }
      values->push_back({valueFeature, *value, resolved.size()});
      continue;
    }
    if (feature == nullptr) {
      std::vector<std::string> names;
      for (const FeatureEntry& entry : features) names.push_back(entry.name);
      if (valueFeatures != nullptr && values != nullptr) {
        for (const ValueFeatureEntry& entry : *valueFeatures) names.push_back(entry.name);
      }
      return ToolTexts::Text(ToolText::UnknownFeature, {featureName, QuotedNames(names)});
    }
    if (const DWORD followed = ChoiceNotes::Follows(feature->id)) {
      return ToolTexts::Text(ToolText::NotChosenApart, {feature->name, FeatureName(features, followed)});
    }
    const OptionEntry* option = FindChoice(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(feature, option);
  }
  return std::string();
}

std::string PreferencesModel::FeatureName(const std::vector<FeatureEntry>& features, DWORD featureId) {
  for (const FeatureEntry& feature : features) {
    if (feature.id == featureId) return feature.name;
  }
  return std::to_string(featureId);
}

std::string PreferencesModel::WaitsFor(const std::vector<FeatureEntry>& features, DWORD featureId) {
  std::vector<std::string> waiting;
  for (const ChoiceNotes::Switch& on : ChoiceNotes::SwitchesOf(featureId)) {
    if (Current(on.feature) == on.option) continue;
    const auto feature = std::find_if(features.begin(), features.end(),
                                      [&on](const FeatureEntry& entry) { return entry.id == on.feature; });
    waiting.push_back(feature != features.end() ? feature->name + ": " + OptionName(*feature, on.option)
                                                : std::to_string(on.feature) + ": " + std::to_string(on.option));
  }
  return ToolTexts::AllOf(waiting);
}

std::string PreferencesModel::ResolveById(const std::vector<FeatureEntry>& features,
                                          const std::vector<std::pair<DWORD, std::string>>& choices,
                                          Resolved& resolved) {
  for (const auto& [featureId, optionName] : choices) {
    const DWORD wanted = featureId;  // clang 14, of the fuzzing build, captures no structured binding
    const auto feature =
        std::find_if(features.begin(), features.end(), [&](const FeatureEntry& f) { return f.id == wanted; });
    if (feature == features.end()) return ToolTexts::Text(ToolText::NoSuchFeature, {std::to_string(featureId)});
    // A QuickSet named for a job is one of the sets, by the name it is shown by (as on the quickset
    // verb), never the list's no-set entry.
    const OptionEntry* option =
        feature->id == TARNU_FEATURE_QUICKSET ? FindQuickSet(*feature, optionName) : FindOption(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(&*feature, option);
  }
  return std::string();
}

std::string PreferencesModel::UnknownOption(const FeatureEntry& feature, const std::string& optionName) {
  if (feature.id == TARNU_FEATURE_QUICKSET) {
    const std::string shared = SharedQuickSetName(feature, optionName);
    if (!shared.empty()) return shared;
  }
  std::vector<std::string> names;
  for (const OptionEntry& entry : feature.options) {
    if (feature.id != TARNU_FEATURE_QUICKSET || entry.id != CZoruQuickSetFeature::NoSet) {
      names.push_back(entry.displayName);
    }
  }
  if (feature.id == CZoruAccountFeature::FeatureAccountList) {
    // The list leaves out the ids its jobs could not carry: such an id is said to be one. The model
    // is open on this thread, whose data file names the job's text encoding.
    CZoruProductDataTicketMgr productData;
    const std::string problem =
        AccountIdChoice::TypedIdProblem(Utf8ToWide(optionName), CPTPCParameter::JobTextEncoding(&productData));
    if (!problem.empty()) {
      return ToolTexts::Text(ToolText::UnknownAccount, {optionName, feature.name, problem, QuotedNames(names)});
    }
  }
  return ToolTexts::Text(ToolText::UnknownOption, {optionName, feature.name, QuotedNames(names)});
}

std::string PreferencesModel::OptionName(const FeatureEntry& feature, DWORD optionId) {
  for (const OptionEntry& option : feature.options) {
    if (option.id == optionId) return option.displayName;
  }
  return std::to_string(optionId);
}

PreferencesModel::ChoiceOutcome PreferencesModel::ApplyChoices(const std::vector<FeatureEntry>& features,
                                                               const Resolved& resolved, const Values& values) {
  // The QuickSet feature follows the settings from the sheets' opening on, as the sheets open it.
  if (std::any_of(resolved.begin(), resolved.end(),
                  [](const auto& entry) { return entry.first->id == TARNU_FEATURE_QUICKSET; })) {
    CheckQuickSetAgainstSettings();
  }
  const std::map<DWORD, DWORD> before = Selections(features);
  // The numbers the user types (copies among them), which a set or a constraint may change too.
  std::vector<ValueFeatureEntry> numbers = ValueFeatures();
  numbers.erase(
      std::remove_if(numbers.begin(), numbers.end(), [](const ValueFeatureEntry& number) { return number.driversOwn; }),
      numbers.end());
  std::map<DWORD, DWORD> numbersBefore;
  for (const ValueFeatureEntry& number : numbers) numbersBefore[number.id] = Current(number.id);
  ConstraintRecord record;
  record.mark = ConstraintChoices() != nullptr ? ConstraintChoices()->Mark() : 0;
  std::vector<const FeatureEntry*> refused;
  // Why each refused choice was refused, as the settings stood when it was made.
  std::map<const FeatureEntry*, std::string> refusedBecause;
  ChoiceBlocker blocker(*this, features, m_printer);
  // The numbers typed go in among the options in the order given: a page order named after the
  // copies is chosen after the copies' constraints ran, and stands.
  std::vector<const ValueFeatureEntry*> refusedValues;
  auto nextValue = values.begin();
  const auto chooseValuesUpTo = [&](size_t position) {
    for (; nextValue != values.end() && nextValue->after <= position; ++nextValue) {
      if (!Choose(nextValue->feature->id, static_cast<DWORD>(nextValue->value))) {
        refusedValues.push_back(nextValue->feature);
      }
    }
  };
  for (size_t position = 0; position < resolved.size(); ++position) {
    chooseValuesUpTo(position);
    const auto& [feature, option] = resolved[position];
    const bool again = Current(feature->id) == option->id;
    if (ChoiceNotes::IsUnitToggle(feature->id)) {
      // A click shows the text in the other unit; the option chosen is that other one.
      if (!again) Press(feature->id);
    } else if (!Choose(feature->id, option->id)) {
      refused.push_back(feature);
      refusedBecause[feature] = blocker.Reason(feature->id, option->id);
    } else if (again && feature->id == TARNU_FEATURE_QUICKSET) {
      // A set stays chosen when the settings leave it; naming it applies it again.
      Press(feature->id);
    }
  }
  chooseValuesUpTo(resolved.size());
  KeepConstraintRecord(features, numbers, record);
  ChoiceOutcome outcome;
  if (!SettleFor(outcome, resolved.empty() && values.empty())) return outcome;
  // A set applied brings its own settings: the other changes are the set's, but for those the
  // driver records as its constraints' choices.
  const auto set = std::find_if(resolved.begin(), resolved.end(), [&](const auto& entry) {
    return entry.first->id == TARNU_FEATURE_QUICKSET && Current(entry.first->id) == entry.second->id;
  });
  for (auto choice = resolved.begin(); choice != resolved.end(); ++choice) {
    const auto& [feature, option] = *choice;
    // A feature chosen again later in the command takes the later choice: an earlier one it
    // replaced was the person's own step on the way (backlit film, then plain paper), neither kept
    // nor refused; one that stands because the later was refused is kept.
    const DWORD featureId = feature->id;  // clang 14, of the fuzzing build, captures no structured binding
    const DWORD current = Current(featureId);
    if (current != option->id && std::any_of(std::next(choice), resolved.end(),
                                             [featureId](const auto& later) { return later.first->id == featureId; })) {
      continue;
    }
    const std::string chosen = feature->name + ": " + option->displayName;
    // Settings named after a set are chosen over its values: the set is left as the person meant.
    const bool setLeft = feature->id == TARNU_FEATURE_QUICKSET && feature != resolved.back().first;
    const std::optional<std::vector<std::string>> byConstraints = ChosenByConstraints(features, record, featureId);
    // A set named after the choice, and applied, chose over it as the order given says.
    const bool leftForSet = set != resolved.end() && set > choice && !byConstraints;
    if (current == option->id) {
      const std::string waiting = WaitsFor(features, feature->id);
      outcome.kept.push_back(chosen + WaitingNote(waiting));
    } else if (setLeft && std::find(refused.begin(), refused.end(), feature) == refused.end()) {
      outcome.changed.push_back(ToolTexts::Text(ToolText::LeftByLaterSettings,
                                                {feature->name, OptionName(*feature, current), option->displayName}));
    } else if (std::find(refused.begin(), refused.end(), feature) != refused.end()) {
      // A later choice of the same command may have changed what refused it.
      const std::string& then = refusedBecause[feature];
      const bool stillSo = then == blocker.Reason(feature->id, option->id);
      outcome.notKept.push_back(ToolTexts::Text(stillSo ? ToolText::Refused : ToolText::RefusedWhenChosen,
                                                {chosen, then, feature->name, OptionName(*feature, current)}));
    } else if (leftForSet) {
      outcome.changed.push_back(ToolTexts::Text(
          ToolText::LeftForQuickSet,
          {feature->name, option->displayName, set->second->displayName, OptionName(*feature, current)}));
    } else {
      outcome.notKept.push_back(
          NotKeptByConstraints(byConstraints.value_or(std::vector<std::string>{}), *feature, *option, current));
    }
  }
  // A set brings the features of its list; any other change is the driver's own.
  std::vector<DWORD> setFeatures;
  if (set != resolved.end()) {
    if (const auto* quickSets =
            dynamic_cast<CZoruQuickSetFeature*>(m_bridge->Controller()->FeatureObject(TARNU_FEATURE_QUICKSET))) {
      setFeatures = quickSets->QuickSetFeatureList();
    }
  }
  const auto changedBy = [&](DWORD featureId) {
    return std::find(setFeatures.begin(), setFeatures.end(), featureId) != setFeatures.end()
               ? ToolTexts::Text(ToolText::FromQuickSet, {set->second->displayName})
               : ToolTexts::Text(ToolText::ByConstraints);
  };
  for (const ValueChoice& choice : values) {
    const std::string chosen = choice.feature->name + ": " + std::to_string(choice.value);
    const LONG current = static_cast<LONG>(Current(choice.feature->id));
    if (current == choice.value) {
      const std::string waiting = WaitsFor(features, choice.feature->id);
      outcome.kept.push_back(chosen + WaitingNote(waiting));
    } else if (set != resolved.end() && static_cast<size_t>(set - resolved.begin()) >= choice.after &&
               !ChosenByConstraints(features, record, choice.feature->id)) {
      // A set named after the number chose over it, as the order given says.
      outcome.changed.push_back(ToolTexts::Text(
          ToolText::LeftForQuickSet,
          {choice.feature->name, std::to_string(choice.value), set->second->displayName, std::to_string(current)}));
    } else {
      const bool refusedValue =
          std::find(refusedValues.begin(), refusedValues.end(), choice.feature) != refusedValues.end();
      outcome.notKept.push_back(ToolTexts::Text(refusedValue ? ToolText::NumberRefused : ToolText::NumberNotKept,
                                                {chosen, choice.feature->name, std::to_string(current)}));
    }
  }
  ChangedFeatures(features, resolved, before, changedBy, record, outcome);
  for (const ValueFeatureEntry& number : numbers) {
    const bool typed = std::any_of(values.begin(), values.end(),
                                   [&](const ValueChoice& choice) { return choice.feature->id == number.id; });
    const LONG current = static_cast<LONG>(Current(number.id));
    const LONG was = static_cast<LONG>(numbersBefore.at(number.id));
    if (typed || current == was) continue;
    const std::string by = ChosenByConstraints(features, record, number.id) ? ToolTexts::Text(ToolText::ByConstraints)
                                                                            : changedBy(number.id);
    outcome.changed.push_back(
        ToolTexts::Text(ToolText::Changed, {number.name, std::to_string(current), by, std::to_string(was)}));
  }
  return outcome;
}

CZoruConstraintChoices* PreferencesModel::ConstraintChoices() {
  auto* snapshot = dynamic_cast<CZoruSnapShot*>(Snapshot());
  return snapshot != nullptr ? &snapshot->ConstraintChoices() : nullptr;
}

void PreferencesModel::KeepConstraintRecord(const std::vector<FeatureEntry>& features,
                                            const std::vector<ValueFeatureEntry>& numbers, ConstraintRecord& record) {
  std::vector<DWORD> ids;
  for (const FeatureEntry& feature : features) ids.push_back(feature.id);
  for (const ValueFeatureEntry& number : numbers) ids.push_back(number.id);
  const CZoruConstraintChoices* choices = ConstraintChoices();
  for (const DWORD featureId : ids) {
    record.chosen[featureId] = Current(featureId);
    const CZoruConstraintChoices::Choice* latest =
        choices != nullptr ? choices->LatestOf(featureId, record.mark) : nullptr;
    if (latest != nullptr) record.latest.emplace(featureId, *latest);
  }
}

std::optional<std::vector<std::string>> PreferencesModel::ChosenByConstraints(const std::vector<FeatureEntry>& features,
                                                                              const ConstraintRecord& record,
                                                                              DWORD featureId) {
  const DWORD current = Current(featureId);
  const auto chosen = record.chosen.find(featureId);
  if (chosen == record.chosen.end()) return std::nullopt;
  // Settled, the model was built again from the settings kept: reading them ran the constraints of
  // every feature, and this model's record holds what they chose.
  const CZoruConstraintChoices::Choice* choice = nullptr;
  if (chosen->second != current) {
    const CZoruConstraintChoices* choices = ConstraintChoices();
    choice = choices != nullptr ? choices->LatestOf(featureId, 0) : nullptr;
    if (choice == nullptr || choice->optionId != current) return std::vector<std::string>{};
  } else {
    const auto latest = record.latest.find(featureId);
    if (latest == record.latest.end() || latest->second.optionId != current) return std::nullopt;
    choice = &latest->second;
  }
  return SettingsNamed(features, choice->heldBy);
}

std::vector<std::string> PreferencesModel::SettingsNamed(const std::vector<FeatureEntry>& features,
                                                         const std::vector<std::pair<DWORD, DWORD>>& settings) {
  std::vector<std::string> named;
  const std::vector<ValueFeatureEntry> values = ValueFeatures();
  for (const auto& [featureId, optionId] : settings) {
    const DWORD wanted = featureId;  // clang 14, of the fuzzing build, captures no structured binding
    const auto feature = std::find_if(features.begin(), features.end(),
                                      [wanted](const FeatureEntry& entry) { return entry.id == wanted; });
    const auto value = std::find_if(values.begin(), values.end(),
                                    [wanted](const ValueFeatureEntry& entry) { return entry.id == wanted; });
    std::string setting;
    if (feature != features.end()) {
      setting = feature->name + ": " + OptionName(*feature, optionId);
    } else if (value != values.end()) {
      // A number the user types (the copy count) is named with its value.
      setting = value->name + ": " + std::to_string(static_cast<LONG>(optionId));
    }
    if (!setting.empty() && std::find(named.begin(), named.end(), setting) == named.end()) named.push_back(setting);
  }
  return named;
}

void PreferencesModel::ChangedFeatures(const std::vector<FeatureEntry>& features, const Resolved& resolved,
                                       const std::map<DWORD, DWORD>& before,
                                       const std::function<std::string(DWORD)>& changedBy,
                                       const ConstraintRecord& record, ChoiceOutcome& outcome) {
  for (const FeatureEntry& feature : features) {
    const bool chosen =
        std::any_of(resolved.begin(), resolved.end(), [&](const auto& entry) { return entry.first->id == feature.id; });
    const DWORD current = Current(feature.id);
    // A choice that waits for its switch acts on nothing while it waits (the target paper follows
    // the paper until the page is printed on another one): its change is no news.
    if (chosen || before.at(feature.id) == current || !WaitsFor(features, feature.id).empty()) continue;
    // The driver's record of its constraints names their change first: a medium that takes a
    // form's borderless printing away, a constraint that changes what a set brought.
    const std::string because = ChosenByConstraints(features, record, feature.id)
                                    ? ToolTexts::Text(ToolText::ByConstraints)
                                    : ChangedBecause(features, before, feature.id);
    outcome.changed.push_back(ToolTexts::Text(ToolText::Changed, {feature.name, OptionName(feature, current),
                                                                  because.empty() ? changedBy(feature.id) : because,
                                                                  OptionName(feature, before.at(feature.id))}));
  }
}

bool PreferencesModel::SettleFor(ChoiceOutcome& outcome, bool untouched) {
  // The model is built again from the settings kept: one it cannot build whole has no outcome to
  // report, and the settings it would store are not the chosen ones.
  if (Settle(untouched)) return true;
  outcome.failed = CannotBeKept();
  return false;
}

std::string PreferencesModel::ChangedBecause(const std::vector<FeatureEntry>& features,
                                             const std::map<DWORD, DWORD>& before, DWORD featureId) {
  const FeatureEntry* paper = nullptr;
  for (const FeatureEntry& feature : features) {
    if (feature.id == TARNU_FEATURE_PAPERSIZE) paper = &feature;
  }
  // A custom form's own borderless setting stands while it is the paper; leaving it gives the
  // person's own back.
  if (featureId == kFeatureBorderlessPrinting && paper != nullptr) {
    const DWORD now = Current(TARNU_FEATURE_PAPERSIZE);
    const DWORD was = before.at(TARNU_FEATURE_PAPERSIZE);
    if (IsCustomForm(now)) return ToolTexts::Text(ToolText::FormsOwnSetting, {OptionName(*paper, now)});
    if (now != was && IsCustomForm(was)) {
      return ToolTexts::Text(ToolText::OwnSettingAgain, {OptionName(*paper, was)});
    }
  }
  return std::string();
}

DWORD PreferencesModel::PaperLengthTenths(DWORD paperOption) {
  CZoruConfigController* controller = m_bridge->Controller();
  void* data = nullptr;
  DWORD size[2] = {};  // width and length
  if (controller->GetDataFromOptionID(TARNU_FEATURE_PAPERSIZE, paperOption, &data) == ZORU_SUCCESS && data != nullptr) {
    std::memcpy(size, data, sizeof(size));
  }
  // The model's own answer: handing it back is not refused.
  static_cast<void>(controller->FreeData(TARNU_FEATURE_PAPERSIZE, &data));
  return std::max(size[0], size[1]);
}

bool PreferencesModel::IsCustomForm(DWORD paperOption) {
  DWORD category = 0;
  return Snapshot()->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, paperOption, &category) == ZORU_SUCCESS &&
         CZoruPaperSizeFeature::IsCustomForm(category);
}
