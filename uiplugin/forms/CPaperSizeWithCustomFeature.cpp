// The form store of the paper size with custom forms: the user's stored forms, the older stored
// layouts converted, the forms a devmode carries and the print server's forms; their options,
// tree-view entries and device-capability answers (the escapes and PrintSchema side are
// CPaperSizeWithCustomFeatureEscapes.cpp, the selection side CPaperSizeWithCustomFeatureSelection.cpp).
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"

#include <printoem.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CRegistry.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/TreeViewFeatureInfo.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "uiplugin/forms/CustomFormLogTexts.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

using customforms::kNoForm;
using customforms::kNoWorker;

constexpr DWORD kCustomPaperDataKey = 1;
constexpr DWORD kCarriedPapersMode = 2;
constexpr LONG kMicrometresPerTenth = 100;
constexpr DWORD kGroupLevelCode = 2;
constexpr DWORD kLeafLevelCode = 1;
constexpr DWORD kGroupLevel = 1;
constexpr DWORD kLeafLevel = 2;
constexpr DWORD kCustomGroup = 100;
// The largest option id a paper is reported with (DC_PAPERS and the devmode's paper are 16 bits).
constexpr DWORD kMostReportedId = 0xFFFF;
// The largest side a WORD of a packed extent answer holds, tenths of a millimetre.
constexpr LONG kMostExtentTenths = 32767;

LONG Tenths(LONG micrometres) { return (micrometres + kMicrometresPerTenth - 1) / kMicrometresPerTenth; }

void CopyCut(WCHAR* slot, size_t slotChars, const std::u16string& text) {
  const size_t count = std::min(text.size(), slotChars - 1);
  std::copy_n(text.begin(), count, slot);
  slot[count] = u'\0';
}

bool IsTwin(const REGCUSTOMFORM& form) { return form.dwOversizeFlag != 0; }

}  // namespace

CPaperSizeWithCustomFeature::CPaperSizeWithCustomFeature()
    : m_dwLastOptionId(0), m_iCustomFormCount(0), m_bTreeViewHeaderPending(1), m_bUiOpened(0) {}

CPaperSizeWithCustomFeature::~CPaperSizeWithCustomFeature() {
  // Forgetting the forms' records cannot fail.
  static_cast<void>(FeatureUnInit());
  m_userCustomFormsList.clear();
  m_customFormsByOptionId.clear();
}

bool CPaperSizeWithCustomFeature::WithinLimits(const Limits& limits, LONG width, LONG length) {
  return width <= length && width >= limits.minWidth && width <= limits.maxWidth && length >= limits.minLength &&
         length <= limits.maxLength;
}

std::u16string CPaperSizeWithCustomFeature::SchemaNameOf(const REGCUSTOMFORM& form, bool prefixed) {
  const bool oversize = customforms::NameOf(form).find(u"Oversize:") != std::u16string::npos;
  std::string text = (oversize ? "QX_UserForm_Oversize_" : "QX_UserForm_") + std::to_string(form.dwOptionID);
  return (prefixed ? std::u16string(TwinNameSpace) : std::u16string()) + std::u16string(text.begin(), text.end());
}

bool CPaperSizeWithCustomFeature::IsFreeCustomId(DWORD optionId) {
  DWORD taken = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->IsOptionPresentInFeature(TARNU_FEATURE_PAPERSIZE, optionId, &taken));
  return optionId >= FirstCustomOptionId && optionId <= kMostReportedId && (optionId & OversizeBit) == 0 &&
         optionId != MoreOption && taken == 0 && m_customFormsByOptionId.count(optionId) == 0;
}

bool CPaperSizeWithCustomFeature::IsFreeServerId(DWORD optionId) {
  DWORD taken = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->IsOptionPresentInFeature(TARNU_FEATURE_PAPERSIZE, optionId, &taken));
  return optionId != 0 && taken == 0 && m_customFormsByOptionId.count(optionId) == 0;
}

bool CPaperSizeWithCustomFeature::HasWorker(LPCWSTR method) {
  if (m_pConfigWorker != nullptr) return true;
  Refuse(method, __LINE__, ERROR_INVALID_DATA, kNoWorker);
  return false;
}

const REGCUSTOMFORM* CPaperSizeWithCustomFeature::FormOf(DWORD optionId) const {
  const auto found = m_customFormsByOptionId.find(optionId);
  return found != m_customFormsByOptionId.end() ? found->second.get() : nullptr;
}

bool CPaperSizeWithCustomFeature::IsCustomOption(DWORD optionId) {
  DWORD category = 0;
  return m_pConfigWorker != nullptr &&
         m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category) == ZORU_SUCCESS &&
         IsCustomForm(category);
}

DWORD CPaperSizeWithCustomFeature::ReadLimits(Limits* limits) {
  return escape::Send<escape::ESCAPE_CUSTOM_PAPER_LIMITS>(m_pConfigWorker, CustomPaperRequester,
                                                          TARNU_FEATURE_PAPERSIZE, limits, nullptr);
}

void CPaperSizeWithCustomFeature::CountCustomPapers(LONG change) {
  m_uiCustomPaperCount = static_cast<DWORD>(static_cast<LONG>(m_uiCustomPaperCount) + change);
  GetTotalPaperCount(nullptr);
  // The reported values cover every paper: they are made again for the new count.
  m_puiReportedValues.reset();
  m_puiReportedOptionIds.reset();
}

DWORD CPaperSizeWithCustomFeature::FeatureUnInit() {
  for (auto& entry : m_customFormsByOptionId) entry.second.reset();
  return ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::ForgetFormsOfAnotherSnapshot() {
  IZoruSnapShot* snapshot = m_pConfigWorker != nullptr ? m_pConfigWorker->GetSnapShot() : nullptr;
  const std::uint64_t identity = snapshot != nullptr ? snapshot->Identity() : 0;
  if (identity == m_storeSnapshot) return;
  // The forms are options of the snapshot they were added to: a new snapshot of the same
  // controller gets them again, counted afresh.
  if (m_uiCustomPaperCount != 0) CountCustomPapers(-static_cast<LONG>(m_uiCustomPaperCount));
  m_userCustomFormsList.clear();
  m_customFormsByOptionId.clear();
  m_iCustomFormCount = 0;
  m_bTreeViewHeaderPending = 1;
  std::fill(std::begin(m_iNextPosition), std::end(m_iNextPosition), -1);
  m_mapOptionPosition.clear();
  m_storeSnapshot = identity;
}

DWORD CPaperSizeWithCustomFeature::AddOptionsByFeature(_TPrivateDm* privateDevmode) {
  // The base adds the oversize papers, and answers a failure for a printer without them.
  static_cast<void>(CZoruPaperSizeFeature::AddOptionsByFeature(privateDevmode));
  ForgetFormsOfAnotherSnapshot();
  if (!m_customFormsByOptionId.empty()) return ZORU_SUCCESS;
  // Its one failure, no worker, is logged; a store that cannot be read adds no forms.
  static_cast<void>(FetchCustomPapers(privateDevmode));
  CountCustomPapers(m_iCustomFormCount);
  if (m_pConfigWorker != nullptr) {
    NotifyEscape<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER_LIST>(TargetPaperFeature, &m_customFormsByOptionId, nullptr);
  }
  return ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::LoadStore() {
  ForgetFormsOfAnotherSnapshot();
  if (!m_customFormsByOptionId.empty()) return;
  // Its one failure, no worker, is logged; a store that cannot be read adds no forms.
  static_cast<void>(FetchCustomPapers(nullptr));
  CountCustomPapers(m_iCustomFormCount);
}

DWORD CPaperSizeWithCustomFeature::FetchCustomPapers(_TPrivateDm* privateDevmode) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::FetchCustomPapers";
  if (!HasWorker(kMethod)) return ZORU_FAILURE;
  CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General exception caught", [&]() {
    Limits limits;
    // Unread, the limits keep the ones they start with, which the code below goes on with.
    static_cast<void>(ReadLimits(&limits));
    HANDLE printer = nullptr;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
    RegistryKey key;
    HKEY opened = nullptr;
    if (printer != nullptr && CRegistry::GetGUIDKeyForRestrictedUser(printer, StoreKey, &opened, 0)) {
      key.reset(opened);
      ReadStoredForms(key.get(), limits);
    }
    // A conversion without property sheets fills the store without a devmode: no papers of one to add.
    if (privateDevmode != nullptr) addCustomOptionsFromDevmode(privateDevmode);
    // Its one failure, no printer, leaves the server's forms out; the stored ones stand.
    static_cast<void>(fetchServerCustomForm(printer, &limits));
  });
  return ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::ReadStoredForms(HKEY key, const Limits& limits) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::FetchCustomPapers";
  DWORD values = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS) {
    return;
  }
  m_iCustomFormCount = 0;
  std::vector<std::u16string> legacyNames;
  std::vector<OwnedCustomForm> converted;
  for (DWORD index = 0; index < values; ++index) {
    WCHAR name[customforms::NameChars] = {};
    DWORD nameChars = customforms::NameChars;
    BYTE data[customforms::StoredBytes] = {};
    DWORD size = sizeof(data);
    DWORD type = 0;
    // A value larger than a stored form is neither read nor deleted.
    if (RegEnumValueW(key, index, name, &nameChars, nullptr, &type, data, &size) != ERROR_SUCCESS) continue;
    if (size == customforms::StoredBytes) {
      OwnedCustomForm form = customforms::NewForm(name, kMethod, __LINE__);
      const LPWSTR nameBuffer = form->fiForm.pName;
      customforms::ReadStoredForm(data, size, form.get());
      form->fiForm.pName = nameBuffer;
      // The stored id is the user's to write: one that is not a free custom id gets a new one,
      // written back so that the form keeps it. Ids are reported in 16 bits (DC_PAPERS, the
      // devmode's paper): a larger one would come back as another paper's.
      const DWORD stored = form->dwOptionID;
      if (!IsFreeCustomId(stored)) {
        form->dwOptionID = GetNextCustomOptionID();
        const std::vector<BYTE> bytes = customforms::StoredBytesOf(*form);
        const LSTATUS status = RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
        if (status != ERROR_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The new id of the custom paper %s was not stored. Error=%d",
                      name, status);
        }
      }
      m_dwLastOptionId = form->dwOptionID;
      // Twins are made here, never stored.
      form->dwOversizeFlag = 0;
      AddCountedForm(std::move(form));
      continue;
    }
    legacyNames.emplace_back(name);
    OwnedCustomForm form;
    if (ConvertLegacyForm(key, index, name, limits, &form)) converted.push_back(std::move(form));
  }
  for (const std::u16string& name : legacyNames) {
    const LSTATUS status = RegDeleteValueW(key, name.c_str());
    if (status != ERROR_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"Failure in Deleting the Value Name pwcsInvalidPaperName From the Registry. Error=%d", status);
    }
  }
  for (OwnedCustomForm& form : converted) {
    // Each converted form gets an id of its own (the last stored id would make them collide), and
    // is counted with its twin: the count makes the positions of the device-capability answers.
    form->dwOptionID = GetNextCustomOptionID();
    if (VAddCustomPapertoUIandtoRegistryIfRequired(VCloneRegCustomFormStruct(*form, false), key)) ++m_iCustomFormCount;
    if (m_bOversizeEnabled != 0 &&
        VAddCustomPapertoUIandtoRegistryIfRequired(VCloneRegCustomFormStruct(*form, true), key)) {
      ++m_iCustomFormCount;
    }
  }
}

bool CPaperSizeWithCustomFeature::ConvertLegacyForm(HKEY key, DWORD index, const std::u16string& name,
                                                    const Limits& limits, OwnedCustomForm* out) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::BCheckforInvalidCustomPapers";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception Caught", false, [&]() -> bool {
    for (const DWORD bufferSize : {customforms::LegacyFormInfoBytes, customforms::LegacyCompactBytes}) {
      BYTE data[customforms::LegacyFormInfoBytes] = {};
      WCHAR ignored[customforms::NameChars] = {};
      DWORD nameChars = customforms::NameChars;
      DWORD size = bufferSize;
      if (RegEnumValueW(key, index, ignored, &nameChars, nullptr, nullptr, data, &size) != ERROR_SUCCESS ||
          size != bufferSize) {
        continue;
      }
      customforms::LegacyForm legacy;
      if (!customforms::ReadLegacyForm(data, size, &legacy) || legacy.state == customforms::LegacyNotConverted) {
        return false;
      }
      if (!WithinLimits(limits, legacy.size.cx, legacy.size.cy)) return false;
      OwnedCustomForm form = customforms::NewForm(name, kMethod, __LINE__);
      form->fiForm.Size = legacy.size;
      form->fiForm.ImageableArea = legacy.imageableArea;
      form->dwUserFormFlag = 1;
      form->dwOptionID = m_dwLastOptionId;
      *out = std::move(form);
      return true;
    }
    return false;
  });
}

OwnedCustomForm CPaperSizeWithCustomFeature::VCloneRegCustomFormStruct(const REGCUSTOMFORM& form, bool oversize) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::VCloneRegCustomFormStruct";
  const std::u16string name = customforms::NameOf(form);
  OwnedCustomForm clone =
      customforms::NewForm(oversize ? std::u16string(OversizePrefix) + name : name, kMethod, __LINE__);
  clone->fiForm.Flags = form.fiForm.Flags;
  clone->fiForm.Size = form.fiForm.Size;
  clone->fiForm.ImageableArea = form.fiForm.ImageableArea;
  clone->dwBorderlessFlag = form.dwBorderlessFlag;
  clone->dwUserFormFlag = oversize ? 0 : form.dwUserFormFlag;
  clone->dwOptionID = oversize ? (form.dwOptionID | OversizeBit) : form.dwOptionID;
  clone->dwOversizeFlag = oversize ? 1 : 0;
  return clone;
}

bool CPaperSizeWithCustomFeature::VAddCustomPapertoUIandtoRegistryIfRequired(OwnedCustomForm form, HKEY key) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::VAddCustomPapertoUIandtoRegistryIfRequired";
  if (!form || key == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, !form ? u"pRegCustomForm is NULL" : u"hRegistryKeyHandle is NULL");
    return false;
  }
  if (!IsTwin(*form)) {
    const std::vector<BYTE> bytes = customforms::StoredBytesOf(*form);
    const LSTATUS status =
        RegSetValueExW(key, form->fiForm.pName, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"Failure in Writing the Structure REGCUSTOMFORM to Registry. Error=%d", status);
    }
  }
  return AddCustomPaper(form) == ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::AddCountedForm(OwnedCustomForm form) {
  const REGCUSTOMFORM* added = form.get();
  if (AddCustomPaper(form) != ZORU_SUCCESS) return;
  ++m_iCustomFormCount;
  if (m_bOversizeEnabled != 0 && !IsTwin(*added)) generateOversizeCustomFormAndAddtoSnapshot(added);
}

void CPaperSizeWithCustomFeature::addCustomOptionsFromDevmode(_TPrivateDm* privateDevmode) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::addCustomOptionsFromDevmode";
  if (!HasWorker(kMethod)) return;
  if (privateDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"zoruDevmode is NULL");
    return;
  }
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
  CZoruSettingsManager settings;
  void* data = nullptr;
  DWORD size = 0;
  if (!settings.Init(printer) || !settings.ImportFromDevmode(privateDevmode, kCarriedPapersMode) ||
      !settings.GetData(kCustomPaperDataKey, &data, &size) || data == nullptr || size == 0) {
    return;
  }
  for (const customforms::CarriedPaper& paper : customforms::ReadCarriedPapers(static_cast<const BYTE*>(data), size)) {
    const bool known =
        std::any_of(m_userCustomFormsList.begin(), m_userCustomFormsList.end(), [&](const REGCUSTOMFORM* form) {
          // The devmode carries a name cut to what its entry holds: a longer stored name is the same
          // form, not another one.
          return form != nullptr && !IsTwin(*form) && form->dwUserFormFlag != 0 &&
                 form->fiForm.Size.cx == paper.width && form->fiForm.Size.cy == paper.length &&
                 customforms::NameOf(*form).substr(0, customforms::CarriedNameChars) == paper.name;
        });
    if (known) continue;
    OwnedCustomForm form = customforms::NewForm(paper.name, kMethod, __LINE__);
    form->fiForm.Size = {paper.width, paper.length};
    form->dwUserFormFlag = 1;
    form->dwOptionID = GetNextCustomOptionID();
    AddCountedForm(std::move(form));
  }
}

DWORD CPaperSizeWithCustomFeature::fetchServerCustomForm(HANDLE printer, const Limits* limits) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::fetchServerCustomForm";
  if (printer == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"printerHandle is invalid");
    return ZORU_FAILURE;
  }
  DWORD needed = 0;
  DWORD returned = 0;
  LocalBlock buffer;
  if (!EnumFormsW(printer, 1, nullptr, 0, &needed, &returned) && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    buffer.reset(LocalAlloc(LPTR, needed));
    if (!buffer) ThrowVOZException(kMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    if (!EnumFormsW(printer, 1, BlockAs<BYTE>(buffer), needed, &needed, &returned)) returned = 0;
  }
  if (!buffer) return ZORU_SUCCESS;
  const auto* forms = BlockAs<FORM_INFO_1W>(buffer);
  for (DWORD position = 1; position <= returned; ++position) {
    const FORM_INFO_1W& info = forms[position - 1];
    if ((info.Flags & (FORM_BUILTIN | FORM_PRINTER)) != 0 || limits == nullptr || info.pName == nullptr ||
        !WithinLimits(*limits, info.Size.cx, info.Size.cy)) {
      continue;
    }
    DWORD existing = 0;
    if (m_pConfigWorker->GetOptionIDForString(TARNU_FEATURE_PAPERSIZE, info.pName, &existing) == ZORU_SUCCESS &&
        existing != 0) {
      continue;
    }
    OwnedCustomForm form = customforms::NewForm(info.pName, kMethod, __LINE__);
    form->fiForm.Flags = info.Flags;
    form->fiForm.Size = info.Size;
    form->fiForm.ImageableArea = info.ImageableArea;
    // The form's place in the server's list is its id unless a paper or a form has that id: it
    // never takes a standard paper's place.
    form->dwOptionID = IsFreeCustomId(position) || (position < FirstCustomOptionId && IsFreeServerId(position))
                           ? position
                           : GetNextCustomOptionID();
    AddCountedForm(std::move(form));
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::AddCustomPaper(OwnedCustomForm& form) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::AddCustomPaper";
  if (m_pConfigWorker == nullptr || !form || form->fiForm.pName == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           m_pConfigWorker == nullptr ? kNoWorker
           : !form                    ? kNoForm
                                      : u"(regCustomForm->fiForm).pName is NULL");
    return ZORU_FAILURE;
  }
  Limits limits;
  if (ReadLimits(&limits) == ZORU_SUCCESS && !WithinLimits(limits, form->fiForm.Size.cx, form->fiForm.Size.cy)) {
    return ZORU_FAILURE;
  }
  const DWORD optionId = form->dwOptionID;
  LocalRecord<_ZORU_OPTION> option = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  option->dwFeatureID = TARNU_FEATURE_PAPERSIZE;
  CopyCut(option->wchDisplayName, ZORU_TEXT_CHARS, form->fiForm.pName);
  // With the entry that opens the full paper list, a form is listed as the model lists its own
  // papers: behind that entry (hidden) in a model whose papers wait there, shown in one that
  // shows them as loaded (the recently-used list then decides what the dialog shows).
  DWORD moreValid = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->IsOptionValidForFeature(TARNU_FEATURE_PAPERSIZE, MoreOption, &moreValid));
  DWORD state = 0;
  if (moreValid != 0) {
    DWORD defaultPaper = 0;
    _ZORU_OPTION paper{};
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(TARNU_FEATURE_PAPERSIZE, &defaultPaper));
    const bool listed = m_pConfigWorker->GetOptionInfo(TARNU_FEATURE_PAPERSIZE, defaultPaper, &paper) == ZORU_SUCCESS &&
                        paper.dwBaseState == OptionState::Enabled;
    state = listed ? OptionState::Enabled : OptionState::Hidden;
  }
  option->dwOptionState = option->dwBaseState = state;
  option->dwCategory = IsTwin(*form) ? (form->dwUserFormFlag != 0 ? 6 : 7) : (form->dwUserFormFlag != 0 ? 2 : 3);
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->AddOption(ClassID(), TARNU_FEATURE_PAPERSIZE, optionId, option.release(), 0));

  if (m_bTreeViewHeaderPending != 0) {
    LocalRecord<_TREEVIEW_FEATURE_INFO> group = AllocateLocalRecord<_TREEVIEW_FEATURE_INFO>(kMethod, __LINE__);
    group->dwSize = sizeof(_TREEVIEW_FEATURE_INFO);
    group->dwFeatureID = TARNU_FEATURE_PAPERSIZE;
    group->dwOptionID = CustomGroupOption;
    group->dwLevelCode = kGroupLevelCode;
    group->dwStringID = CustomGroupString;
    group->dwLevelID = kGroupLevel;
    group->dwGroupID = kCustomGroup;
    DWORD chars = ZORU_TEXT_CHARS;
    // A name that cannot be read leaves the group's name empty, as a string the data file lacks does.
    static_cast<void>(ReadString(CustomGroupString, group->wchDisplayName, &chars));
    std::copy(std::begin(group->wchDisplayName), std::end(group->wchDisplayName), group->wchOptionDefaultName);
    if (m_pConfigWorker->AddInfoToFeature(ClassID(), TARNU_FEATURE_PAPERSIZE, CustomGroupOption, group.get()) ==
        ZORU_SUCCESS) {
      group.release();
    }
    m_bTreeViewHeaderPending = 0;
  }
  // A form's oversize twin is for applications, as the papers' twins are: the tree leaves it out.
  const auto held = m_customFormsByOptionId.find(optionId);
  if (!IsTwin(*form) && (held == m_customFormsByOptionId.end() || !held->second)) {
    LocalRecord<_TREEVIEW_FEATURE_INFO> leaf = AllocateLocalRecord<_TREEVIEW_FEATURE_INFO>(kMethod, __LINE__);
    leaf->dwSize = sizeof(_TREEVIEW_FEATURE_INFO);
    leaf->dwFeatureID = TARNU_FEATURE_PAPERSIZE;
    leaf->dwOptionID = optionId;
    leaf->dwLevelCode = kLeafLevelCode;
    leaf->dwLevelID = kLeafLevel;
    leaf->dwGroupID = kCustomGroup;
    CopyCut(leaf->wchDisplayName, ZORU_TEXT_CHARS, form->fiForm.pName);
    CopyCut(leaf->wchOptionDefaultName, ZORU_TEXT_CHARS, form->fiForm.pName);
    if (m_pConfigWorker->AddInfoToFeature(ClassID(), TARNU_FEATURE_PAPERSIZE, optionId, leaf.get()) == ZORU_SUCCESS) {
      leaf.release();
    }
  }
  const auto listed =
      std::find_if(m_userCustomFormsList.begin(), m_userCustomFormsList.end(),
                   [&](const REGCUSTOMFORM* entry) { return entry != nullptr && entry->dwOptionID == optionId; });
  if (listed != m_userCustomFormsList.end()) m_userCustomFormsList.erase(listed);
  m_userCustomFormsList.push_back(form.get());
  // A replaced record goes with its map entry.
  m_customFormsByOptionId[optionId] = std::move(form);
  return ZORU_SUCCESS;
}

void CPaperSizeWithCustomFeature::generateOversizeCustomFormAndAddtoSnapshot(const REGCUSTOMFORM* form) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::generateOversizeCustomFormAndAddtoSnapshot";
  if (form == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"regCustomFormInfo is NULL");
    return;
  }
  WCHAR label[MAX_PATH] = {};
  DWORD chars = MAX_PATH;
  const bool labelled = ReadString(OversizeLabelString, label, &chars) == ZORU_SUCCESS && label[0] != u'\0';
  const std::u16string prefix = labelled ? std::u16string(label) + u": " : std::u16string(OversizePrefix);
  std::u16string name = prefix + customforms::NameOf(*form);
  if (name.size() > 255) name.resize(255);
  OwnedCustomForm twin = customforms::NewForm(name, kMethod, __LINE__);
  twin->fiForm.Flags = form->fiForm.Flags;
  twin->fiForm.Size = form->fiForm.Size;
  twin->fiForm.ImageableArea = form->fiForm.ImageableArea;
  twin->dwOversizeFlag = 1;
  twin->dwOptionID = form->dwOptionID | OversizeBit;
  if (AddCustomPaper(twin) == ZORU_SUCCESS) ++m_iCustomFormCount;
}

DWORD CPaperSizeWithCustomFeature::GetNextCustomOptionID() {
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (m_pConfigWorker != nullptr) static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
  CZoruPaperSizeTicketMgr papers(printer);
  std::map<DWORD, _PAPERDETAILS> list = papers.GetPaperDetailsList();
  if (list.empty()) {
    papers.LoadPaperDetails();
    list = papers.GetPaperDetailsList();
  }
  if (!list.empty()) m_dwLastOptionId = list.rbegin()->first;
  if (m_dwLastOptionId < FirstCustomOptionId - 1) m_dwLastOptionId = FirstCustomOptionId - 1;
  do {
    ++m_dwLastOptionId;
  } while (m_customFormsByOptionId.count(m_dwLastOptionId) != 0);
  return m_dwLastOptionId;
}

DWORD CPaperSizeWithCustomFeature::reportCustomSizes(DWORD kind, void* output) {
  constexpr WCHAR kMethod[] = u"CPaperSizeWithCustomFeature::reportCustomSizes";
  DWORD total = 0;
  if (GetTotalPaperCount(&total) != ZORU_SUCCESS || m_userCustomFormsList.empty()) {
    ZLogMessage(LogLevel::Verbose, kMethod, __LINE__,
                u"Either Invalid Callback Reason/ CZoruPaperSizeFeature::GetTotalPaperCount returned failure/"
                u"m_userCustomFormsList is empty");
    return ZORU_FAILURE;
  }
  const DWORD half = total / 2;
  const bool oversize = m_bOversizeEnabled != 0;
  for (const REGCUSTOMFORM* form : m_userCustomFormsList) {
    if (form == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoForm);
      return ZORU_SUCCESS;
    }
    if (IsTwin(*form)) continue;
    DWORD position = 0;
    if (cacheIndexSequence(kind - 1, form->dwOptionID, &position) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"cacheIndexSequence failed");
      return ZORU_FAILURE;
    }
    const bool twin = oversize && position + half < total;
    switch (kind) {
      case KindIndices: {
        if (!m_pwPaperSizeIndices) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pwPaperSizeIndices is NULL");
          return ZORU_FAILURE;
        }
        WORD* indices = BlockAs<WORD>(m_pwPaperSizeIndices);
        auto* caller = static_cast<WORD*>(output);
        indices[position] = static_cast<WORD>(form->dwOptionID);
        if (caller != nullptr) caller[position] = indices[position];
        if (twin) {
          indices[position + half] = static_cast<WORD>(form->dwOptionID | OversizeBit);
          if (caller != nullptr) caller[position + half] = indices[position + half];
        }
        break;
      }
      case KindNames: {
        if (!m_pwchPaperSizeNames || form->fiForm.pName == nullptr) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
                 !m_pwchPaperSizeNames ? u"m_pwchPaperSizeNames is NULL" : u"paperName is NULL");
          return ZORU_FAILURE;
        }
        WCHAR* names = BlockAs<WCHAR>(m_pwchPaperSizeNames);
        auto* caller = static_cast<WCHAR*>(output);
        const std::u16string name = form->fiForm.pName;
        CopyCut(names + position * PaperNameChars, PaperNameChars, name);
        if (caller != nullptr) CopyCut(caller + position * PaperNameChars, PaperNameChars, name);
        if (twin) {
          const std::u16string twinName = std::u16string(OversizePrefix) + name;
          CopyCut(names + (position + half) * PaperNameChars, PaperNameChars, twinName);
          if (caller != nullptr) CopyCut(caller + (position + half) * PaperNameChars, PaperNameChars, twinName);
        }
        break;
      }
      case KindDimensions: {
        if (!m_pptPaperSizeDimensions) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pptPaperSizeDimensions is NULL");
          return ZORU_FAILURE;
        }
        POINT* sizes = BlockAs<POINT>(m_pptPaperSizeDimensions);
        auto* caller = static_cast<POINT*>(output);
        sizes[position] = {form->fiForm.Size.cx, form->fiForm.Size.cy};
        const POINT tenths{Tenths(form->fiForm.Size.cx), Tenths(form->fiForm.Size.cy)};
        if (caller != nullptr) caller[position] = tenths;
        if (twin) {
          sizes[position + half] = sizes[position];
          if (caller != nullptr) caller[position + half] = tenths;
        }
        break;
      }
      default:
        return ZORU_FAILURE;
    }
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability,
                                                        void* output, DEVMODEW* publicDevmode, void* oemDevmode,
                                                        DWORD oldValue, DWORD* result, int* handled) {
  LoadStore();
  const DWORD status = CZoruPaperSizeFeature::OnDeviceCapabilities(
      hPrinter, deviceName, capability, output, publicDevmode, oemDevmode, oldValue, result, handled);
  const bool extent = capability == DC_MINEXTENT || capability == DC_MAXEXTENT;
  if (extent && output == nullptr && result != nullptr && status == static_cast<DWORD>(S_OK) &&
      m_pConfigWorker != nullptr) {
    // The driver takes custom papers from the narrowest and shortest its limits allow to as long
    // as a roll, beyond its sheets both ways: each extent is the further of the two, as far as the
    // packed answer holds it.
    Limits limits;
    if (ReadLimits(&limits) == ZORU_SUCCESS) {
      const auto tenths = [](LONG micrometres) {
        return static_cast<DWORD>(std::clamp<LONG>(micrometres / 100, 0, kMostExtentTenths));
      };
      const bool smallest = capability == DC_MINEXTENT;
      const auto further = [smallest](DWORD sheets, DWORD custom) {
        return smallest ? std::min(sheets, custom) : std::max(sheets, custom);
      };
      const DWORD width = further(*result & 0xFFFF, tenths(smallest ? limits.minWidth : limits.maxWidth));
      const DWORD length = further(*result >> 16, tenths(smallest ? limits.minLength : limits.maxLength));
      *result = (length << 16) | width;
    }
  }
  // A printer without custom papers answers failure here; the standard papers are reported either way.
  if (output != nullptr) {
    if (capability == DC_PAPERS) static_cast<void>(reportCustomSizes(KindIndices, output));
    if (capability == DC_PAPERSIZE) static_cast<void>(reportCustomSizes(KindDimensions, output));
    if (capability == DC_PAPERNAMES) static_cast<void>(reportCustomSizes(KindNames, output));
  }
  return status;
}

DWORD CPaperSizeWithCustomFeature::GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) {
  if (!HasWorker(u"CPaperSizeWithCustomFeature::GetReportedIndexFromOptionId")) return ZORU_FAILURE;
  if (index == nullptr) return ZORU_FAILURE;
  if (featureId == TARNU_FEATURE_PAPERSIZE && IsCustomOption(optionId)) {
    *index = static_cast<LONG>(optionId);
    return ZORU_SUCCESS;
  }
  return CZoruPaperSizeFeature::GetReportedIndexFromOptionId(featureId, optionId, index);
}

DWORD CPaperSizeWithCustomFeature::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  if (!HasWorker(u"CPaperSizeWithCustomFeature::GetOptionIdFromReportedIndex")) return ZORU_FAILURE;
  if (optionId == nullptr) return ZORU_FAILURE;
  DWORD category = 0;
  const DWORD status = m_pConfigWorker->GetOptionCategoryForOptionID(featureId, static_cast<DWORD>(index), &category);
  if (index > 0 && status == ZORU_SUCCESS && IsCustomForm(category)) {
    *optionId = static_cast<DWORD>(index);
    return status;
  }
  return CZoruPaperSizeFeature::GetOptionIdFromReportedIndex(featureId, index, optionId);
}

DWORD CPaperSizeWithCustomFeature::GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) {
  if (!HasWorker(u"CPaperSizeWithCustomFeature::GetDataFromOptionID")) return ZORU_FAILURE;
  if (buffer == nullptr) return ZORU_FAILURE;
  *buffer = nullptr;
  // The buffer tells: a paper the base has no data of leaves it null.
  static_cast<void>(CZoruPaperSizeFeature::GetDataFromOptionID(featureId, optionId, buffer));
  if (*buffer != nullptr) return ZORU_SUCCESS;
  DWORD category = 0;
  if (m_pConfigWorker->GetOptionCategoryForOptionID(featureId, optionId, &category) != ZORU_SUCCESS ||
      !IsCustomForm(category)) {
    return ZORU_FAILURE;
  }
  DWORD total = 0;
  if (FetchValuesForPaperSize(KindDimensions) != ZORU_SUCCESS ||
      reportCustomSizes(KindDimensions, nullptr) != ZORU_SUCCESS ||
      reportCustomSizes(KindIndices, nullptr) != ZORU_SUCCESS || GetTotalPaperCount(&total) != ZORU_SUCCESS ||
      !m_pptPaperSizeDimensions || !m_pwPaperSizeIndices) {
    return ZORU_FAILURE;
  }
  // Forms other than twins take the positions just below the half with oversize papers, the last
  // positions without; the start is never below 0.
  const DWORD forms =
      static_cast<DWORD>(std::count_if(m_userCustomFormsList.begin(), m_userCustomFormsList.end(),
                                       [](const REGCUSTOMFORM* form) { return form != nullptr && !IsTwin(*form); }));
  const bool twinCategory = category == 6 || category == 7;
  const DWORD half = total / 2;
  DWORD first = 0;
  DWORD end = total;
  if (twinCategory || m_bOversizeEnabled == 0) {
    first = total > forms ? total - forms : 0;
  } else {
    first = half > forms ? half - forms : 0;
    end = half;
  }
  const WORD* indices = BlockAs<WORD>(m_pwPaperSizeIndices);
  for (DWORD position = first; position < end; ++position) {
    if (indices[position] != static_cast<WORD>(optionId)) continue;
    const POINT size = BlockAs<POINT>(m_pptPaperSizeDimensions)[position];
    const POINT tenths{Tenths(size.x), Tenths(size.y)};
    void* data = AllocateOptionCustomData(sizeof(tenths));
    std::memcpy(data, &tenths, sizeof(tenths));
    *buffer = data;
    break;
  }
  return ZORU_SUCCESS;
}

DWORD CPaperSizeWithCustomFeature::getFeatureCustomData(DWORD featureId, void* buffer) {
  if (buffer == nullptr) {
    Refuse(u"CPaperSizeWithCustomFeature::getFeatureCustomData", __LINE__, ERROR_INVALID_DATA, u"data is NULL");
    return ZORU_FAILURE;
  }
  if (featureId != TARNU_FEATURE_PAPERSIZE) return ZORU_SUCCESS;
  auto* list = static_cast<CUSTOMPAPERLIST*>(buffer);
  size_t count = 0;
  for (auto form = m_userCustomFormsList.rbegin();
       form != m_userCustomFormsList.rend() && count < customforms::MaxCarriedPapers; ++form) {
    if (*form == nullptr || IsTwin(**form) || (*form)->dwUserFormFlag == 0) continue;
    customforms::WriteCarriedPaper(list, count++, customforms::NameOf(**form), (*form)->fiForm.Size.cx,
                                   (*form)->fiForm.Size.cy);
  }
  list->wCount = static_cast<WORD>(count);
  return ZORU_SUCCESS;
}
