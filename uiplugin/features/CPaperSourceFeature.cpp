/*
 * Keeps the paper source options in line with the inputs the printer reports and hands them to
 * Windows in two forms. Options of inputs reported as not available are removed from the model;
 * the bin lists for DC_BINS and DC_BINNAMES are enumerated from what is left, and the
 * PrintCapabilities feature is built from database rows filtered by the same model. The removal
 * therefore has to come before either answer for the two to agree. Two member buffers carry the
 * bins from the enumeration callback back to the call that started it.
 */
#include "uiplugin/features/CPaperSourceFeature.h"

#include <stdio.h>

#include <algorithm>
#include <cstring>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kSourceNoWorker[] = u"m_pConfigWorker is invalid";
constexpr DWORD kQueryChars = 1024;
// The state given back after a selection when the old one could not be read.
constexpr DWORD kStateWhenUnread = OptionState::Enabled;
// The outer join keeps options that have no PC_OPTION row. For those, ifnull turns the namespace
// and name into 0, the mark IsAbsent looks for; the display name has no such default and may come
// back null.
constexpr char kSourceOptionsQuery[] =
    "SELECT OptionName, CAP_OPTIONS_INFO.Optionid, BitmapID, StringID,IconID, OptionState, Category, "
    "ifnull(Schema,0) as VocabNameSpace, ifnull(OptionPCName,0) as VocabMap,PTDisplayName, PTIdentityOption FROM "
    "CAP_OPTIONS_INFO LEFT OUTER JOIN PC_OPTION ON CAP_OPTIONS_INFO.Optionid=PC_Option.PTOptionId AND "
    "CAP_OPTIONS_INFO.FeatureId=PC_Option.PTFeatureId WHERE CAP_OPTIONS_INFO.Featureid=\"%u\"";

// Covers both forms a missing value takes: a null column and the "0" put in by the query.
bool IsAbsent(const char* text) { return text == nullptr || std::strcmp(text, "0") == 0; }

// Null gives an empty text. The conversion's result is not looked at, so the last place is
// terminated by hand to end the string within the buffer.
std::u16string WideText(const char* text) {
  WCHAR wide[MAX_PATH] = {};
  if (text != nullptr) MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH);
  wide[MAX_PATH - 1] = 0;
  return wide;
}

}  // namespace

DWORD CPaperSourceFeature::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader* reader) {
  m_pFeatureDataReader = reader;
  return CZoruFeature::FeatureInit(worker, classId, reader);
}

DWORD CPaperSourceFeature::CreateOptionPost() { return hideUnInstalledPaperSource(); }

// Both ways out answer success, so a printer that could not be asked does not make
// CreateOptionPost fail.
DWORD CPaperSourceFeature::hideUnInstalledPaperSource() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CPaperSourceFeature::hideUnInstalledPaperSource", __LINE__, ERROR_INVALID_DATA, kSourceNoWorker);
    return ZORU_SUCCESS;
  }
  CHstIOWrapper& hostIO = m_pConfigWorker->HostIOWrapper();
  const DWORD featureId = kFeaturePaperSource;
  // The first input (automatic selection) is never examined. Only an input whose status the
  // printer reported can be not installed: the data file's inputs it said nothing of, and every
  // input when it could not be asked, keep their options.
  for (size_t index = 1;; ++index) {
    hostIO.InitBidi();
    // The list's length is tested again on each turn, after InitBidi, so the index fits the list
    // as it is at that moment. Without updated data the loop ends before any option is removed.
    if (!hostIO.IsUpdated() || index >= hostIO.Medias().size()) break;
    const _TMediaInfo& input = hostIO.Medias()[index];
    // Only a named input with availability 0 goes on. With inputs 0 (automatic), 1 (available 1)
    // and 2 (available 0), the option of input 2 alone is removed.
    if (input.szMediaName[0] == 0 || input.dwAvailable != 0) continue;
    const DWORD optionId = static_cast<DWORD>(input.lInputSourceOptionId);
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->RemoveOption(static_cast<DWORD>(m_nClassID), &featureId, &optionId));
  }
  return ZORU_SUCCESS;
}

// The enumeration takes a plain function, so the object travels as the context pointer; it must be
// the CPaperSourceFeature passed by OnDeviceCapabilities.
DWORD CPaperSourceFeature::OptionDetailsCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context) {
  if (context == nullptr) return ZORU_FAILURE;
  return static_cast<CPaperSourceFeature*>(context)->OptionDetails(index, optionId, optionName);
}

// Stores one bin. An index beyond the buffers is a failure and writes nothing; a null name with a
// valid index still stores the number, leaves the name empty and succeeds.
DWORD CPaperSourceFeature::OptionDetails(DWORD index, DWORD optionId, LPCWSTR optionName) {
  constexpr WCHAR kMethod[] = u"CPaperSourceFeature::OptionDetails";
  // The enumeration numbers the options from the model's last position: the bins come in the data
  // file's order, as the model holds its options the other way round.
  const size_t count = m_binNumbers.size();
  DWORD status = ZORU_SUCCESS;
  if (index >= count) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Buffer For PaperSource Index UnAllocated");
    status = ZORU_FAILURE;
  } else {
    // DC_BINS returns an array of WORDs, so the id is narrowed here.
    m_binNumbers[index] = static_cast<WORD>(optionId);
  }
  if (index >= count || optionName == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Buffer For PaperSource Names Allocated or option string is NULL");
    return status;
  }
  // Names lie in slots of equal width, so index 2 starts at 2 * BinNameChars.
  WCHAR* name = m_binNames.data() + index * BinNameChars;
  // Stops one short of the slot's width; the zero the buffer was filled with stays behind as the
  // terminator, and a longer name is cut.
  for (size_t at = 0; at + 1 < BinNameChars && optionName[at] != 0; ++at) name[at] = optionName[at];
  return ZORU_SUCCESS;
}

// Serves both questions with one enumeration. As usual for device capabilities, a caller first
// asks with no output to learn the count, then again with a buffer large enough for that many
// entries; the buffer's size is not passed, so it cannot be checked here.
DWORD CPaperSourceFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD capability, void* output, DEVMODEW*, void*, DWORD,
                                                DWORD* result, int* handled) {
  constexpr WCHAR kMethod[] = u"CPaperSourceFeature::OnDeviceCapabilities";
  if (capability != DC_BINS && capability != DC_BINNAMES) return RefuseCapability(kMethod, capability, u"PaperSource");
  if (m_pConfigWorker == nullptr || result == nullptr || handled == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kSourceNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  const DWORD count = m_pConfigWorker->GetOptionCount(kFeaturePaperSource);
  if (output == nullptr) return AnswerCapability(count, result, handled);
  if (count == 0) return ZORU_SUCCESS;
  // The buffers live for this call only.
  const ScopeExit release([this] {
    // Runs on every return below, the failed enumeration included. Empty buffers also make
    // OptionDetails refuse any index that reaches it outside this call.
    m_binNumbers = {};
    m_binNames = {};
  });
  // Both buffers get their full size before the enumeration, since OptionDetails writes into
  // existing places only and never grows them.
  m_binNumbers.assign(count, 0);
  m_binNames.assign(static_cast<size_t>(count) * BinNameChars, 0);
  const DWORD status = m_pConfigWorker->EnumOptionsofFeature(kFeaturePaperSource, OptionDetailsCallback, this);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"EnumOptionsofFeature Failed. Error=%d", status);
    return static_cast<DWORD>(E_FAIL);
  }
  if (capability == DC_BINS) {
    // One WORD for each bin; the names below take BinNameChars characters for each bin, unused
    // places included.
    std::memcpy(output, m_binNumbers.data(), m_binNumbers.size() * sizeof(WORD));
  } else {
    std::memcpy(output, m_binNames.data(), m_binNames.size() * sizeof(WCHAR));
  }
  return AnswerCapability(count, result, handled);
}

// Replaces the paper source feature in the capabilities document: the names are checked first,
// then the old element is removed and a new one is built, filled and appended.
DWORD CPaperSourceFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CPaperSourceFeature::OnCompletePrintCapabilities";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kSourceNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  DWORD featureId = kFeaturePaperSource;
  _FEATURE_INFO* info = nullptr;
  // Only a negative status counts as failure here, so the record is checked for null separately
  // below.
  if (static_cast<LONG>(m_pConfigWorker->GetFeatureInfo(&featureId, &info)) < 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker->GetFeatureInfo failed");
    return static_cast<DWORD>(E_FAIL);
  }
  if (info == nullptr || info->pPrintTicketInfo == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pFeatureInfo or pFeatureInfo->pPrintTicketInfo is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  const _FEATURE_PTPC_INFO& schema = *info->pPrintTicketInfo;
  if (!IsSchemaName(schema.wchVocabMap) || !IsSchemaName(schema.wchVocabNameSpace)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"wchVocabMap or wchVocabNameSpace is Invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  if (capabilities == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPrintCapabilities is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  return static_cast<DWORD>(PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPCHandler handler(capabilities);
    OwnedInterface<IXMLDOMNode> root;
    if (handler.GetRoot(root.put()) != S_OK || !root) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pcHandler->GenericGetNode failed");
      return E_FAIL;
    }
    OwnedBstr name = MakeBstr(schema.wchVocabMap);
    // Removed first, so the document does not end up with the feature twice.
    if (FAILED(handler.RemoveFeatureIfPresent(name.get()))) return E_FAIL;
    OwnedBstr displayName = MakeBstr(schema.wchDisplayName);
    OwnedInterface<IXMLDOMElement> feature;
    if (FAILED(handler.CreateFeatureSelection(name.get(), displayName.get(), feature.put()))) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pcHandler->GenericCreateFeatureSelection failed");
      return E_FAIL;
    }
    // The options go into the element while it is still outside the document, so a failure here
    // adds no half-filled feature. The earlier one has already been removed by then.
    if (FAILED(GetPSFeaturePCOptionDetailsfromDataBase(handler, feature.get()))) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"GetPSFeaturePCOptionDetailsfromDataBase(pcstrSQLGetPaperSourceDetails) failed");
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

// Walks the database rows of the feature and writes an option for each one the model still holds,
// which leaves out those removed by hideUnInstalledPaperSource.
HRESULT CPaperSourceFeature::GetPSFeaturePCOptionDetailsfromDataBase(CGenericPCHandler& handler,
                                                                     IXMLDOMElement* feature) {
  constexpr WCHAR kMethod[] = u"CPaperSourceFeature::GetPSFeaturePCOptionDetailsfromDataBase";
  Database* database = Database::GetInstance();
  if (m_pConfigWorker == nullptr || database == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kSourceNoWorker);
    return E_FAIL;
  }
  char query[kQueryChars] = {};
  snprintf(query, sizeof query, kSourceOptionsQuery, static_cast<unsigned>(kFeaturePaperSource));
  DatabaseStatement statement;
  if (database->prepareStatement(query, statement) != 0) return E_FAIL;
  // Set up only after the statement was prepared; it then covers the early return inside the loop
  // as well as the normal end.
  const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
  while (statement.Step() == SQLITE_ROW) {
    // A source the printer does not have installed is not offered.
    DWORD present = 0;
    const DWORD optionId = static_cast<DWORD>(database->zorudb_column_int(statement, "Optionid"));
    // An option whose presence cannot be read is left out like an absent one.
    if (m_pConfigWorker->IsOptionPresentInFeature(kFeaturePaperSource, optionId, &present) != ZORU_SUCCESS ||
        present == 0) {
      continue;
    }
    // A source left out of the capabilities would read as one the printer does not have.
    const HRESULT written = PaperSourcePCInfoReader(
        handler, feature, database->zorudb_column_text(statement, "VocabNameSpace"),
        database->zorudb_column_text(statement, "VocabMap"), database->zorudb_column_text(statement, "PTDisplayName"),
        static_cast<DWORD>(database->zorudb_column_int(statement, "PTIdentityOption")));
    // S_FALSE, the answer for a row without PrintSchema names, is not a failure, so such a row is
    // skipped and the rest still follow.
    if (FAILED(written)) return written;
  }
  return S_OK;
}

// Writes one option element under the feature. Missing names give S_FALSE and no element; an
// element that cannot be created gives E_FAIL; otherwise the result of appending is the answer.
HRESULT CPaperSourceFeature::PaperSourcePCInfoReader(CGenericPCHandler& handler, IXMLDOMElement* feature,
                                                     const char* nameSpace, const char* name, const char* displayName,
                                                     DWORD identity) {
  constexpr WCHAR kMethod[] = u"CPaperSourceFeature::PaperSourcePCInfoReader";
  if (IsAbsent(nameSpace) || IsAbsent(name)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"vocabNameSpace or vocabMap is Invalid");
    return S_FALSE;
  }
  OwnedBstr optionName = MakeBstr(QualifiedName(WideText(nameSpace).c_str(), WideText(name).c_str()));
  // A display name is optional: without one the option is created with an empty text, whereas a
  // missing namespace or name drops it.
  OwnedBstr optionDisplay = MakeBstr(IsAbsent(displayName) ? std::u16string() : WideText(displayName));
  OwnedInterface<IXMLDOMElement> option;
  if (FAILED(handler.CreateOption(optionName.get(), optionDisplay.get(), identity, option.put()))) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pcHandler->GenericCreateOption failed");
    return E_FAIL;
  }
  // A successful call may still have set no element, and appending needs one.
  if (!option) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOption is invalid");
    return E_FAIL;
  }
  OwnedInterface<IXMLDOMNode> appended;
  const HRESULT result = feature->appendChild(option.get(), appended.put());
  if (FAILED(result)) ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker is invalid");
  return result;
}

// Selects a paper source and keeps its option state: the state is read first, the selection is
// made, and the state is written back. Reading it afterwards would return whatever the selection
// had left.
DWORD CPaperSourceFeature::FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION) return ZORU_FAILURE;
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    Refuse(u"CPaperSourceFeature::FeatureEscape", __LINE__, ERROR_INVALID_DATA, kSourceNoWorker);
    return ZORU_FAILURE;
  }
  const DWORD optionId = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  // The output pointer carries the feature id in; it is only read here.
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  DWORD state = kStateWhenUnread;
  IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
  if (snapshot == nullptr || snapshot->GetOptionStateFromOptionID(featureId, optionId, &state) != ZORU_SUCCESS) {
    // Set again because a failed read may have left something else in the variable.
    state = kStateWhenUnread;
  }
  const DWORD self = static_cast<DWORD>(m_nClassID);
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(self, &featureId, &optionId));
  // The caller gets the status of this write, so a refused selection does not show in the answer.
  return m_pConfigWorker->SetOptionState(self, featureId, optionId, state);
}
