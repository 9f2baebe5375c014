// The media type's answers to DeviceCapabilities and its feature in PrintCapabilities.
#include <printoem.h>
#include <stdio.h>

#include <algorithm>
#include <cstring>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/media/CMediaTypeFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The same value as the 4116 written into the query text below, so the two must change together.
// It is a named constant because GetFeatureInfo takes the id by address.
constexpr DWORD kCapabilitiesMediaType = TARNU_FEATURE_MEDIATYPE;
// The outer join keeps options that have no PC_OPTION row, and ifnull turns their two missing
// vocabulary columns into 0, which IsAbsent recognises. Such rows therefore reach
// MediaTypePCPropsReader and are logged and skipped there. DISTINCT merges rows equal in all five
// columns, so an option with two different mappings still yields two rows.
constexpr char kMediaTypeOptionsQuery[] =
    "SELECT DISTINCT ifnull(Schema,0) as VocabNameSpace, ifnull(OptionPCName,0) as VocabMap,PTDisplayName, "
    "CAP_OPTIONS_INFO.PTIdentityOption, CAP_OPTIONS_INFO.OptionID FROM CAP_OPTIONS_INFO LEFT OUTER JOIN PC_OPTION ON "
    "CAP_OPTIONS_INFO.Optionid=PC_OPTION.PTOptionId AND CAP_OPTIONS_INFO.FeatureId=PC_OPTION.PTFeatureId WHERE "
    "CAP_OPTIONS_INFO.FeatureID=\"4116\" AND CAP_OPTIONS_INFO.OptionID != @OptionIdMore";
constexpr WCHAR kMediaIdProperty[] = u"ns0000:MediaId";

// Matches null and exactly "0", the filler of the query's ifnull. An empty text counts as present.
bool IsAbsent(const char* text) { return text == nullptr || std::strcmp(text, "0") == 0; }

// Converts from the ANSI code page through a fixed buffer, so a result has at most MAX_PATH - 1
// characters. Null gives an empty string.
std::u16string WideText(const char* text) {
  WCHAR wide[MAX_PATH] = {};
  if (text != nullptr) MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH);
  // A source that does not fit makes the conversion fail without a terminator, and building the
  // string would then read past the buffer.
  wide[MAX_PATH - 1] = 0;
  return wide;
}

}  // namespace

// Walks the options by position and needs a worker, which OnDeviceCapabilities checks before
// calling. A position that cannot be read counts as no match and the search goes on.
bool CMediaTypeFeature::IsSupportPresent() {
  // Looked for in the options themselves: a model built for the device capabilities has no
  // records of the pages, which a presence test of the pages' options would ask for.
  for (DWORD position = 0; position < m_pConfigWorker->GetOptionCount(kCapabilitiesMediaType); ++position) {
    DWORD optionId = 0;
    if (m_pConfigWorker->GetOptionInfo(position, kCapabilitiesMediaType, &optionId, nullptr, nullptr, nullptr,
                                       nullptr) == ZORU_SUCCESS &&
        optionId == SupportOption) {
      return true;
    }
  }
  return false;
}

// Static so that it can serve as the enumeration's callback; the context is the object
// OnDeviceCapabilities passes as this.
DWORD CMediaTypeFeature::OptionDetailsCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context) {
  if (context == nullptr) return ZORU_FAILURE;
  return static_cast<CMediaTypeFeature*>(context)->OptionDetails(index, optionId, optionName);
}

// Stores one enumerated option in both arrays at the same index. The arrays must already be sized
// to the option count. An index outside them is a failure, while a missing name keeps the id,
// leaves the name blank and still succeeds.
DWORD CMediaTypeFeature::OptionDetails(DWORD index, DWORD optionId, LPCWSTR optionName) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::OptionDetails";
  DWORD status = ZORU_SUCCESS;
  if (index >= m_puiMediaTypeIds.size()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Buffer For Media Indices UnAllocated");
    status = ZORU_FAILURE;
  } else {
    m_puiMediaTypeIds[index] = optionId;
  }
  // The index is tested again because the branch above does not return; without this the name
  // would be written outside its array.
  if (index >= m_puiMediaTypeIds.size() || optionName == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Buffer For Media Names UnAllocated or optionstring is NULL");
    return status;
  }
  // Names lie end to end in slots of CharsPerName characters: index 2 starts at character 128.
  WCHAR* name = m_pwchMediaTypeNames.data() + static_cast<size_t>(index) * CharsPerName;
  // Copies at most 63 characters. The terminator needs no write because the array was zero-filled,
  // so a name of 70 characters ends up as its first 63.
  for (size_t at = 0; at + 1 < CharsPerName && optionName[at] != 0; ++at) name[at] = optionName[at];
  return ZORU_SUCCESS;
}

// Returns the same replacement code on each path, so success shows only in *handled being 1 and
// *result holding the count. A refused or failed call leaves both untouched. Callers ask twice:
// first with a null output for the count, then with a buffer, so both calls must arrive at the
// same number.
DWORD CMediaTypeFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD capability, void* output, DEVMODEW*, void*, DWORD,
                                              DWORD* result, int* handled) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::OnDeviceCapabilities";
  const auto replaced = static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);
  if (capability != DC_MEDIATYPENAMES && capability != DC_MEDIATYPES) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The capability(%d) is not supported for the MediaType feature",
                capability);
    return replaced;
  }
  if (m_pConfigWorker == nullptr || result == nullptr || handled == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return replaced;
  }
  const DWORD count = m_pConfigWorker->GetOptionCount(kCapabilitiesMediaType);
  // The entry that opens the pages' full list stands for no medium: an application is not offered it.
  const DWORD offered = count - (count > 0 && IsSupportPresent() ? 1 : 0);
  // A count query ends here, before the arrays are filled. No buffer size is passed in, so the
  // caller has to provide room for the number reported here.
  if (output == nullptr) {
    *result = offered;
    *handled = 1;
    return replaced;
  }
  // The arrays live for this call only.
  const ScopeExit release([this] {
    // Runs on each return below, error paths included, so ids and names of one call do not linger
    // into the next.
    m_puiMediaTypeIds = {};
    m_pwchMediaTypeNames = {};
  });
  if (count == 0) return replaced;
  // Sized by count and not by offered, because the enumeration also delivers the support entry,
  // which is taken out afterwards.
  m_puiMediaTypeIds.assign(count, 0);
  m_pwchMediaTypeNames.assign(static_cast<size_t>(count) * CharsPerName, 0);
  const DWORD status = m_pConfigWorker->EnumOptionsofFeature(kCapabilitiesMediaType, OptionDetailsCallback, this);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"EnumOptionsofFeature Failed. Error=%d", status);
    return replaced;
  }
  // The id and its 64 name characters go together, which keeps both arrays parallel. With the
  // entry at position 0, characters 0 to 63 are erased and the next medium's name moves to the
  // front.
  const auto support = std::find(m_puiMediaTypeIds.begin(), m_puiMediaTypeIds.end(), SupportOption);
  if (support != m_puiMediaTypeIds.end() && offered < count) {
    const auto at = static_cast<size_t>(support - m_puiMediaTypeIds.begin());
    m_puiMediaTypeIds.erase(support);
    const auto name = m_pwchMediaTypeNames.begin() + static_cast<std::ptrdiff_t>(at * CharsPerName);
    m_pwchMediaTypeNames.erase(name, name + CharsPerName);
  }
  // Limits the copy to what the arrays really hold. Nine media make 36 bytes of ids or 1152 bytes
  // of names.
  const size_t listed = std::min<size_t>(offered, m_puiMediaTypeIds.size());
  if (capability == DC_MEDIATYPES) {
    std::memcpy(output, m_puiMediaTypeIds.data(), listed * sizeof(DWORD));
  } else {
    std::memcpy(output, m_pwchMediaTypeNames.data(), listed * CharsPerName * sizeof(WCHAR));
  }
  *result = offered;
  *handled = 1;
  return replaced;
}

// Replaces the media-type feature in the capabilities document: an element of the same name is
// removed, a new one is built from the database, and it is attached to the root once its options
// are in. Running it twice therefore does not duplicate the feature. A failure after the removal
// leaves the document without the new one.
DWORD CMediaTypeFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::OnCompletePrintCapabilities";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  _FEATURE_INFO* info = nullptr;
  // The status is read as an HRESULT, where negative means failure. Other values pass, so the
  // pointer is tested separately below.
  if (static_cast<LONG>(m_pConfigWorker->GetFeatureInfo(&kCapabilitiesMediaType, &info)) < 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker->GetFeatureInfo failed");
    return static_cast<DWORD>(E_FAIL);
  }
  if (info == nullptr || info->pPrintTicketInfo == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pFeatureInfo or pFeatureInfo->pPrintTicketInfo is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  const LPCWSTR featureName = info->pPrintTicketInfo->wchVocabMap;
  if (!IsSchemaName(featureName)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"bStrFeature is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  if (capabilities == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPrintCapabilities is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  return static_cast<DWORD>(PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPCHandler handler(capabilities);
    OwnedInterface<IXMLDOMNode> root;
    // Asks for exactly S_OK, since S_FALSE would pass a FAILED test.
    if (handler.GetRoot(root.put()) != S_OK || !root) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pcHandler.GenericGetNode failed or pPCRoot is NULL");
      return E_FAIL;
    }
    OwnedBstr name = MakeBstr(featureName);
    if (FAILED(handler.RemoveFeatureIfPresent(name.get()))) return E_FAIL;
    OwnedInterface<IXMLDOMElement> feature;
    if (FAILED(handler.CreateFeatureSelection(name.get(), name.get(), feature.put())) || !feature) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pcHandler.GenericCreateFeatureSelection is invalid");
      return E_FAIL;
    }
    // Borrowed for MediaTypePCPropsReader, while the local owner keeps the reference. The guard
    // below is declared after that owner and so clears the member before the element is released.
    m_pFeatureNode = feature.get();
    const ScopeExit forget([this] { m_pFeatureNode = nullptr; });
    if (GetMediaTypePCPropsFromDatabase(handler) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"GetMediaTypePCPropsFromDatabase(pcstrSQLGetOptions4116CapOptions) failed");
      return E_FAIL;
    }
    OwnedInterface<IXMLDOMNode> appended;
    if (FAILED(root.get()->appendChild(feature.get(), appended.put()))) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pPCRoot->appendChild failed");
      return E_FAIL;
    }
    return S_OK;
  }));
}

// Turns each row into an option of m_pFeatureNode, which must be set. Without a database, or when
// the query cannot be prepared, it still reports success, and the feature is then attached without
// options.
DWORD CMediaTypeFeature::GetMediaTypePCPropsFromDatabase(CGenericPCHandler& handler) {
  Database* database = Database::GetInstance();
  if (database == nullptr) return ZORU_SUCCESS;
  DatabaseStatement statement;
  if (database->prepareStatement(kMediaTypeOptionsQuery, statement) != 0) return ZORU_SUCCESS;
  const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
  char support[16] = {};
  snprintf(support, sizeof support, "%d", static_cast<int>(SupportOption));
  database->zorudb_bind_text("@OptionIdMore", support, statement);
  // Stops at the first result other than a row, an error included; options added up to then stay.
  while (statement.Step() == SQLITE_ROW) {
    MediaTypePCPropsReader(handler, database->zorudb_column_text(statement, "VocabNameSpace"),
                           database->zorudb_column_text(statement, "VocabMap"),
                           database->zorudb_column_text(statement, "PTDisplayName"),
                           static_cast<DWORD>(database->zorudb_column_int(statement, "PTIdentityOption")),
                           database->zorudb_column_text(statement, "OptionID"));
  }
  return ZORU_SUCCESS;
}

// Handles one row. A row that cannot be turned into an option is logged and dropped, and the rows
// after it still get their turn.
void CMediaTypeFeature::MediaTypePCPropsReader(CGenericPCHandler& handler, const char* nameSpace, const char* name,
                                               const char* displayName, DWORD identity, const char* optionIdText) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::MediaTypePCPropsReader";
  if (IsAbsent(nameSpace) || IsAbsent(name)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"vocabNameSpace or optVocabMap is Invalid");
    return;
  }
  OwnedBstr optionName = MakeBstr(QualifiedName(WideText(nameSpace).c_str(), WideText(name).c_str()));
  OwnedBstr optionDisplay = MakeBstr(IsAbsent(displayName) ? std::u16string() : WideText(displayName));
  OwnedInterface<IXMLDOMElement> option;
  if (FAILED(handler.CreateOption(optionName.get(), optionDisplay.get(), identity, option.put())) || !option) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pcHandler.GenericCreateOption failed");
    return;
  }
  // The driver's own option id travels along as a scored property, for example "6". A row without
  // an id still becomes an option, just without this property.
  if (!IsAbsent(optionIdText)) {
    OwnedBstr property = MakeBstr(kMediaIdProperty);
    OwnedBstr value = MakeBstr(WideText(optionIdText));
    OwnedInterface<IXMLDOMElement> scored;
    OwnedInterface<IXMLDOMNode> held;
    if (FAILED(handler.CreateScoredProperty(property.get(), value.get(), scored.put())) || !scored ||
        FAILED(option.get()->appendChild(scored.get(), held.put()))) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pcHandler.GenericCreateScoredProperty(MediaTypeId) failed");
      // The option is not attached yet, so leaving here drops it whole instead of publishing it
      // without its id.
      return;
    }
  }
  OwnedInterface<IXMLDOMNode> appended;
  m_pFeatureNode->appendChild(option.get(), appended.put());
}
