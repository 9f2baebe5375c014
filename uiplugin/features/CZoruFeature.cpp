/*
 * Gives feature classes their default behaviour: hooks that succeed without doing anything, an
 * identity mapping between option ids and reported indexes, and helpers for notices, refusals and
 * capability answers. FeatureInit lends the object its worker, through which options are read and
 * selected, and FeatureUnInit takes it away again. For PrintSchema work, CollectSchemaOptions
 * fills a set of parallel scratch lists through an enumeration callback, and
 * SelectOptionByVocabMap then searches those lists for the option a ticket names. The lists hold
 * one feature at a time, so the two calls must name the same feature.
 */
#include "uiplugin/features/CZoruFeature.h"

#include <printoem.h>
#include <winuser.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

CZoruFeature::CZoruFeature() : m_pConfigWorker(nullptr), m_nClassID(0), m_nCurrentFeatureID(0) {}

// The worker is borrowed: its pointer is dropped here and not deleted.
CZoruFeature::~CZoruFeature() {
  ClearScratchLists();
  m_FeatureIDs.clear();
  m_pConfigWorker = nullptr;
}

// The reader is ignored here, so a derived class that needs it must store it in its own override.
DWORD CZoruFeature::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader*) {
  m_pConfigWorker = worker;
  m_nClassID = classId;
  return ZORU_SUCCESS;
}

// Once the worker is gone, the methods that test for it refuse or return a neutral value. The
// class id and the feature ids stay as they were.
DWORD CZoruFeature::FeatureUnInit() {
  m_pConfigWorker = nullptr;
  return ZORU_SUCCESS;
}

// Ids are kept in the order of the calls, and one added twice is stored twice.
DWORD CZoruFeature::AddFeatureID(DWORD featureId) {
  m_FeatureIDs.push_back(featureId);
  return ZORU_SUCCESS;
}

// These defaults leave their arguments untouched, so a caller that passes an output pointer finds
// its own start value there and must set it before the call. Success here does not mean that
// something was written.
DWORD CZoruFeature::FeatureInitPost() { return ZORU_SUCCESS; }
DWORD CZoruFeature::CreateOptionPost() { return ZORU_SUCCESS; }
DWORD CZoruFeature::AddOptionsByFeature(_TPrivateDm*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::GetTreeViewOptionDetails(_TREEVIEW_FEATURE_INFO*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::ReservedHookA() { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnFeatureSelectionChange(DWORD) { return ZORU_SUCCESS; }
DWORD CZoruFeature::ReservedHookB() { return ZORU_SUCCESS; }
DWORD CZoruFeature::ReservedHookC() { return ZORU_SUCCESS; }
DWORD CZoruFeature::ReservedHookD() { return ZORU_SUCCESS; }
DWORD CZoruFeature::ReservedHookE() { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnUserOpen(DEVMODEW*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::ReservedHookF() { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnApplySettings() { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnNotify(DWORD) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnNotifyFeatureChanged(DWORD, DWORD) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnKillFocusNotify(DWORD, void*, LONG_PTR) { return ZORU_SUCCESS; }
DWORD CZoruFeature::DrawPreview(DWORD, HWND, LONG_PTR) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnControlClicked(DWORD) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnHyperLinkNotify(DWORD) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnMouseNotify(DWORD, HWND, void*, UINT) { return ZORU_SUCCESS; }
DWORD CZoruFeature::ConstraintCallBack(DWORD, LPCSTR, LPCSTR, LPCSTR) { return ZORU_SUCCESS; }
DWORD CZoruFeature::RemapConflictFeatureID(DWORD*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::GetCustomConflictList(DWORD, ZoruConflictList*, DWORD*, LPWSTR) { return ZORU_SUCCESS; }
DWORD CZoruFeature::EscapeSubFeature(DWORD, DWORD, void*, void*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnSnapshotUpdateFromDevmode(DWORD*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::getFeatureCustomData(DWORD, void*) { return ZORU_SUCCESS; }
DWORD CZoruFeature::OnAdjustImageableArea(HANDLE, DEVMODEW*, RECTL*, _TPrivateDm*, int*) { return ZORU_SUCCESS; }

// The reported index is the option id itself as long as the feature accepts that option. Otherwise
// it is the default option: if 7 is not valid and the default is 3, the index is 3. When the
// default cannot be read either, the index is 0 and the call still succeeds.
DWORD CZoruFeature::GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) {
  if (m_pConfigWorker == nullptr || index == nullptr) {
    Refuse(u"CZoruFeature::GetReportedIndexFromOptionId", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  *index = static_cast<LONG>(optionId);
  DWORD valid = 0;
  // A failed validity query counts the same as an invalid option.
  if (m_pConfigWorker->IsOptionValidForFeature(featureId, optionId, &valid) != ZORU_SUCCESS || valid == 0) {
    DWORD defaultOption = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(featureId, &defaultOption));
    *index = static_cast<LONG>(defaultOption);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruFeature::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  // The identity mapping both ways: a class that overrides only the first direction changes both.
  return GetReportedIndexFromOptionId(featureId, static_cast<DWORD>(index), reinterpret_cast<LONG*>(optionId));
}

// The base has no data for an option, and the null tells the caller so even though the call
// succeeds.
DWORD CZoruFeature::GetDataFromOptionID(DWORD, DWORD, void** buffer) {
  if (buffer != nullptr) *buffer = nullptr;
  return ZORU_SUCCESS;
}

DWORD CZoruFeature::FreeData(DWORD, void** buffer) {
  // Feature data blocks come from the option data allocator; freeing one cannot throw.
  if (buffer != nullptr) {
    // The caller's pointer is cleared after the release, so it does not go on pointing at the
    // freed block.
    FreeOptionCustomData(*buffer);
    *buffer = nullptr;
  }
  return ZORU_SUCCESS;
}

// Success with a cleared flag means the capability was not answered here. AnswerCapability sets
// the flag to 1, while RefuseCapability does not touch it.
DWORD CZoruFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD, void*, DEVMODEW*, void*, DWORD, DWORD*, int* handled) {
  if (handled != nullptr) *handled = 0;
  return ZORU_SUCCESS;
}

// Serves the one escape that selects an option. The requesting feature id is used only in the log
// message; the feature to change comes from the escape's own data.
DWORD CZoruFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION) {
    ZLogMessage(LogLevel::Error, u"CZoruFeature::FeatureEscape", __LINE__,
                u"Escape ID=%d does not match for this FeatureID=%d", escapeId, requestingFeatureId);
    return ZORU_FAILURE;
  }
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    Refuse(u"CZoruFeature::FeatureEscape", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  const DWORD optionId = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  // The out buffer carries input here: the caller must have put the feature id into it before the
  // call.
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  DWORD owner = 0;
  // The feature may belong to another class than this object, so the selection is made under the
  // class the worker names as its owner.
  const DWORD status = m_pConfigWorker->GetClassIDForFeature(featureId, &owner);
  if (status != ZORU_SUCCESS) return status;
  return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(owner, &featureId, &optionId);
}

// Decides whether a constraint is reported to the user. Selection by the user is asked for the
// feature itself and for id 0, and either one is enough to go on. Without a worker or snapshot
// both flags stay 0, which gives result 2 as if the user had chosen nothing.
DWORD CZoruFeature::OnConstraintAction(DWORD featureId, LPCSTR, LPCSTR actionData2, LPCSTR, int* result) {
  IZoruSnapShot* snapshot = m_pConfigWorker != nullptr ? m_pConfigWorker->GetSnapShot() : nullptr;
  DWORD thisFeature = 0;
  DWORD anyFeature = 0;
  if (snapshot != nullptr) {
    // A flag to write into is always answered.
    static_cast<void>(snapshot->IsSelectedByUser(featureId, &thisFeature));
    static_cast<void>(snapshot->IsSelectedByUser(0, &anyFeature));
  }
  if (thisFeature == 0 && anyFeature == 0) {
    // No user selection: no pop-up.
    if (result != nullptr) *result = 2;
    return ZORU_SUCCESS;
  }
  // The action data is read as a decimal number: "4115" gives 4115, while null or text without
  // leading digits gives 0.
  DWORD target = actionData2 != nullptr ? static_cast<DWORD>(std::strtoul(actionData2, nullptr, 10)) : 0;
  // A flag can be nonzero only if a snapshot was found, so the worker cannot be null at this
  // point.
  escape::Notify<escape::ESCAPE_CONSTRAINT_NOTIFY>(m_pConfigWorker, featureId, target, &target, result);
  return ZORU_SUCCESS;
}

// The worker takes no part in loading the string; the test makes the call fail before FeatureInit
// and after FeatureUnInit.
DWORD CZoruFeature::ReadString(DWORD stringId, LPWSTR buffer, DWORD* bufferChars) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  return CStringLocalize::LoadLocalizedStringEx(&stringId, buffer, bufferChars);
}

// Shows a modal message box, so the call returns only when the user has closed it. The buffers
// start zeroed, so a string that is refused for want of a worker appears as empty text.
void CZoruFeature::ShowNotice(DWORD captionStringId, DWORD textStringId) {
  constexpr DWORD kTextChars = 1024;
  WCHAR caption[kTextChars] = {};
  WCHAR text[kTextChars] = {};
  DWORD captionChars = kTextChars;
  DWORD textChars = kTextChars;
  static_cast<void>(ReadString(captionStringId, caption, &captionChars));
  static_cast<void>(ReadString(textStringId, text, &textChars));
  MessageBoxW(GetForegroundWindow(), text, caption, MB_ICONINFORMATION);
}

// A missing worker or manager, a failed read, an empty list and a value that is not a number all
// give 0, so a caller cannot tell these cases from a stored 0.
int CZoruFeature::GetProductDataFlag() {
  if (m_pConfigWorker == nullptr || m_pConfigWorker->ProductDataManager() == nullptr) return 0;
  std::vector<std::string> values;
  const int keys[] = {ProductDataFlagKey};
  if (m_pConfigWorker->ProductDataManager()->GetAttributesFromProductData(values, keys, 1) != ZORU_SUCCESS ||
      values.empty()) {
    return 0;
  }
  return std::atoi(values.front().c_str());
}

// The single character "0" marks an absent name, as does null. Longer names that start with 0
// pass, and so does an empty string.
bool CZoruFeature::IsSchemaName(LPCWSTR name) { return name != nullptr && !(name[0] == u'0' && name[1] == 0); }

// The parts are joined without a separator, so the namespace must bring its own colon: "psk:" and
// "Auto" give "psk:Auto". A null part adds nothing.
std::u16string CZoruFeature::QualifiedName(LPCWSTR nameSpace, LPCWSTR name) {
  std::u16string qualified = nameSpace != nullptr ? nameSpace : u"";
  if (name != nullptr && name[0] != 0) qualified += name;
  return qualified;
}

DWORD CZoruFeature::RefuseEscape(LPCWSTR method, DWORD requestingFeatureId, DWORD escapeId) {
  ZLogMessage(LogLevel::Error, method, __LINE__, u"Escape ID=%d is not supported for source Feature=%d", escapeId,
              requestingFeatureId);
  return ZORU_FAILURE;
}

// The caller's result and flag are not passed in, so a refusal cannot change them; E_FAIL alone
// carries the answer.
DWORD CZoruFeature::RefuseCapability(LPCWSTR method, WORD capability, LPCWSTR featureName) {
  ZLogMessage(LogLevel::Warning, method, __LINE__, u"The capability(%d) is not supported for the %s feature",
              capability, featureName);
  return static_cast<DWORD>(E_FAIL);
}

// Both pointers are written without a test, so a caller must have valid ones before it answers.
DWORD CZoruFeature::AnswerCapability(DWORD value, DWORD* result, int* handled) {
  *result = value;
  *handled = 1;
  return static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);
}

// The five lists are parallel, one position standing for one option, so they have to be emptied
// together.
void CZoruFeature::ClearScratchLists() {
  m_OptionNameSpaces.clear();
  m_OptionVocabMaps.clear();
  m_OptionIDs.clear();
  m_OptionDisplayNames.clear();
  m_OptionIdentityFlags.clear();
}

// The enumeration takes a plain function, so the object travels as the context that
// CollectSchemaOptions passes in.
DWORD CZoruFeature::OptionPTPCInfoCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context) {
  if (context == nullptr) return ZORU_FAILURE;
  return static_cast<CZoruFeature*>(context)->CollectOptionPTPCInfo(index, optionId, optionName);
}

// The enumeration does not hand over the feature id, so it is taken from m_nCurrentFeatureID. The
// lists grow only after the option has been read, and then by one entry each, which keeps their
// positions aligned when a read fails.
DWORD CZoruFeature::CollectOptionPTPCInfo(DWORD, DWORD optionId, LPCWSTR) {
  _ZORU_OPTION option{};
  if (m_pConfigWorker == nullptr || m_pConfigWorker->GetOptionInfo(m_nCurrentFeatureID, optionId, &option) != 0) {
    return ZORU_FAILURE;
  }
  m_OptionNameSpaces.emplace_back(option.wchVocabNameSpace);
  m_OptionVocabMaps.emplace_back(option.wchVocabMap);
  m_OptionDisplayNames.emplace_back(option.wchPTDisplayName);
  m_OptionIDs.push_back(optionId);
  m_OptionIdentityFlags.push_back(option.dwPTIdentityOption);
  return ZORU_SUCCESS;
}

// Prepares the lists for SelectOptionByVocabMap. The old entries go first, so a false result
// leaves the lists empty and nothing of an earlier feature can be matched. The feature id must be
// set before the enumeration starts, because the callback reads it.
bool CZoruFeature::CollectSchemaOptions(DWORD featureId) {
  ClearScratchLists();
  m_nCurrentFeatureID = featureId;
  if (SchemaInfo(featureId) == nullptr) return false;
  // Each option's callback answers for itself; a feature without options has none.
  static_cast<void>(m_pConfigWorker->EnumOptionsofFeature(featureId, OptionPTPCInfoCallback, this));
  return true;
}

// Looks for the ticket's option among the entries CollectSchemaOptions gathered for this feature
// and selects the first that matches. A name that matches none leaves the settings alone and still
// returns success, as do empty lists or a missing worker.
DWORD CZoruFeature::SelectOptionByVocabMap(DWORD featureId, const std::u16string& ticketOptionName) {
  if (m_pConfigWorker == nullptr || m_OptionIDs.empty() || m_OptionNameSpaces.empty() || m_OptionVocabMaps.empty()) {
    return ZORU_SUCCESS;
  }
  // The collector skips options it cannot read: the lists may hold fewer entries than the count.
  const size_t count = std::min<size_t>(m_pConfigWorker->GetOptionCount(featureId), m_OptionVocabMaps.size());
  for (size_t index = 0; index < count; ++index) {
    // Only the vocabulary name is compared, exactly and without the namespace stored beside it.
    if (m_OptionVocabMaps[index] != ticketOptionName) continue;
    DWORD owner = 0;
    const DWORD status = m_pConfigWorker->GetClassIDForFeature(featureId, &owner);
    if (status != ZORU_SUCCESS) return status;
    const DWORD optionId = m_OptionIDs[index];
    // A ticket that names the option the settings hold changes nothing: the constraints of a choice
    // would take what the devmode carries (a resolution chosen beside the quality, say).
    DWORD current = 0;
    // If the current option cannot be read, the code goes on and makes the selection.
    if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &current, nullptr) == ZORU_SUCCESS &&
        current == optionId) {
      return ZORU_SUCCESS;
    }
    return m_pConfigWorker->SetCurrentSelectedOption(owner, &featureId, &optionId, 6, 0, 0, 1);
  }
  return ZORU_SUCCESS;
}
