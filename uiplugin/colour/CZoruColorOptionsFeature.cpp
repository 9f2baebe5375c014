/*
 * Writes the colour option and its two bit depths into PrintTickets and PrintCapabilities, and
 * moves the selection up to the default when the sheets open. A ticket gets the one option now
 * selected in the worker; the capabilities get the options the product database lists with a
 * PrintSchema name. Both paths take the depths from one table indexed by option id and append them
 * through one helper, so the two documents agree. The worker set at initialisation is needed by
 * all four overridden methods, and each refuses when it is missing.
 */
#include "uiplugin/colour/CZoruColorOptionsFeature.h"

#include <stdio.h>

#include <cstring>
#include <iterator>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The index is the option id, and the row for 0 keeps the others in step with their ids. The
// device's depth comes first and the driver's second: {8, 24} in rows 2 and 3 means the driver
// renders with 24 bits and the device receives 8.
constexpr CZoruColorOptionsFeature::BitsPerPixel kBitsPerPixel[] = {{0, 0}, {24, 24}, {8, 24}, {8, 24}, {1, 24}};
// The outer join keeps options that have no PC_OPTION row. For those, ifnull turns the missing
// schema and name into 0, which reads as the text "0" that IsAbsent looks for. The display name
// has no such default and may come back null.
constexpr char kOptionsQuery[] =
    "SELECT OptionID,ifnull(Schema,0) as VocabNameSpace, ifnull(OptionPCName,0) as VocabMap,PTDisplayName,"
    "PTIdentityOption FROM CAP_OPTIONS_INFO LEFT OUTER JOIN PC_OPTION ON "
    "CAP_OPTIONS_INFO.Optionid=PC_OPTION.PTOptionId "
    "AND CAP_OPTIONS_INFO.FeatureId=PC_OPTION.PTFeatureId WHERE FeatureID=\"%u\"";
constexpr WCHAR kColorOptionsNoWorker[] = u"m_pConfigWorker is invalid";
constexpr WCHAR kDriverBits[] = u"psk:DriverBitsPerPixel";
constexpr WCHAR kDeviceBits[] = u"psk:DeviceBitsPerPixel";

// Covers both forms of a missing column, null and the query's "0". An empty string counts as
// present.
bool IsAbsent(const char* text) { return text == nullptr || std::strcmp(text, "0") == 0; }

// Null gives an empty string. The length -1 has the call convert up to and including the
// terminator, so 259 characters of text fit.
std::u16string WideText(const char* text) {
  WCHAR wide[MAX_PATH] = {};
  if (text != nullptr) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, MAX_PATH);
  // A conversion that runs out of room need not have written a terminator, so the last place is
  // set to zero before the buffer is read as a string.
  wide[MAX_PATH - 1] = 0;
  return wide;
}

// Appends the driver's and the device's bit depths to the option.
HRESULT AppendBits(CPSHandler& handler, IXMLDOMElement* option, CZoruColorOptionsFeature::BitsPerPixel bits) {
  OwnedBstr driverName = MakeBstr(kDriverBits);
  OwnedBstr deviceName = MakeBstr(kDeviceBits);
  OwnedInterface<IXMLDOMElement> driver;
  OwnedInterface<IXMLDOMElement> device;
  HRESULT result = handler.CreateScoredProperty(driverName.get(), bits.driver, driver.put());
  if (SUCCEEDED(result)) result = handler.CreateScoredProperty(deviceName.get(), bits.device, device.put());
  OwnedInterface<IXMLDOMNode> appended;
  if (SUCCEEDED(result)) result = option->appendChild(driver.get(), appended.put());
  OwnedInterface<IXMLDOMNode> appendedToo;
  if (SUCCEEDED(result)) result = option->appendChild(device.get(), appendedToo.put());
  return result;
}

}  // namespace

std::optional<CZoruColorOptionsFeature::BitsPerPixel> CZoruColorOptionsFeature::BitsOf(DWORD optionId) {
  // An option beyond the table has no known depths: it carries none rather than a guess.
  if (optionId >= std::size(kBitsPerPixel)) return std::nullopt;
  return kBitsPerPixel[optionId];
}

DWORD CZoruColorOptionsFeature::ColorOptionsPTInfoReader(CGenericPTHandler& handler, IXMLDOMElement* option,
                                                         std::optional<BitsPerPixel> bits) {
  // Refuses before touching the option, so an option without known depths stays as it was created.
  if (option == nullptr || !bits) return ZORU_FAILURE;
  return SUCCEEDED(AppendBits(handler, option, *bits)) ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruColorOptionsFeature::ColorOptionsPCInfoReader(CGenericPCHandler& handler, IXMLDOMElement* feature,
                                                         const char* nameSpace, const char* vocabMap,
                                                         const char* displayName, DWORD identity,
                                                         std::optional<BitsPerPixel> bits) {
  // The namespace is not tested here: the caller has to rule out an absent one, or "0" would
  // become part of the option's name.
  if (feature == nullptr || IsAbsent(vocabMap) || !bits) return ZORU_FAILURE;
  // The two parts are joined without a separator, so the namespace brings its own colon: "psk:"
  // and "Color" give "psk:Color".
  OwnedBstr name = MakeBstr(WideText(nameSpace) + WideText(vocabMap));
  OwnedBstr display = MakeBstr(IsAbsent(displayName) ? std::u16string() : WideText(displayName));
  OwnedInterface<IXMLDOMElement> option;
  if (FAILED(handler.CreateOption(name.get(), display.get(), identity, option.put())) || !option) return ZORU_FAILURE;
  if (FAILED(AppendBits(handler, option.get(), *bits))) return ZORU_FAILURE;
  OwnedInterface<IXMLDOMNode> appended;
  // The option joins the feature last. If creating it or adding its depths fails, the feature
  // gains no half-built option.
  return SUCCEEDED(feature->appendChild(option.get(), appended.put())) ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruColorOptionsFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruColorOptionsFeature::OnDevmodeToPrintTicketConversion";
  if (printTicket == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPrintTicket is invalid");
    return static_cast<DWORD>(E_FAIL);
  }
  return static_cast<DWORD>(PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPTHandler handler(printTicket);
    OwnedInterface<IXMLDOMNode> root;
    // A missing root fails the ticket conversion, whereas the capabilities below treat it as
    // nothing to do.
    if (handler.GetRoot(root.put()) != S_OK || !root) return E_FAIL;
    if (m_pConfigWorker == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kColorOptionsNoWorker);
      return E_FAIL;
    }
    const _FEATURE_PTPC_INFO* schema = SchemaInfo(FeatureColorOptions);
    if (schema == nullptr) return E_FAIL;
    OwnedBstr featureName = MakeBstr(QualifiedName(schema->wchVocabNameSpace, schema->wchVocabMap));
    // A feature already in the ticket is removed first, since the new one is appended and the
    // ticket would otherwise hold the feature twice.
    if (handler.FeaturePresent(featureName.get()) == S_OK && FAILED(handler.DeleteFeature(featureName.get()))) {
      return E_FAIL;
    }
    DWORD current = 0;
    // An answer of success with option 0 is treated like a failed read: both go on with option 2.
    if (m_pConfigWorker->GetCurrentSelectedOption(FeatureColorOptions, &current, nullptr) != ZORU_SUCCESS ||
        current == 0) {
      current = FallbackOption;
    }
    _ZORU_OPTION record{};
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetOptionInfo(FeatureColorOptions, current, &record));
    OwnedBstr optionName = MakeBstr(QualifiedName(record.wchVocabNameSpace, record.wchVocabMap));
    OwnedInterface<IXMLDOMElement> feature;
    OwnedInterface<IXMLDOMElement> option;
    if (FAILED(handler.CreateFeatureOptionPair(featureName.get(), optionName.get(), feature.put(), option.put()))) {
      return E_FAIL;
    }
    // Missing depths cost a warning and not the conversion. Option 5, for example, goes into the
    // ticket with its name alone.
    if (ColorOptionsPTInfoReader(handler, option.get(), BitsOf(current)) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"ColorOptionsPTInfoReader() Failed");
    }
    OwnedInterface<IXMLDOMNode> appended;
    return SUCCEEDED(root.get()->appendChild(feature.get(), appended.put())) ? S_OK : E_FAIL;
  }));
}

DWORD CZoruColorOptionsFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CZoruColorOptionsFeature::OnCompletePrintCapabilities";
  if (capabilities == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pCapabilities is invalid");
    return ZORU_FAILURE;
  }
  // Two results are kept apart: a failed HRESULT means the document could not be completed, while
  // status records a missing worker. Either one makes the method fail. A document without a root,
  // or a feature without schema information, ends in success with nothing written.
  DWORD status = ZORU_SUCCESS;
  const HRESULT completed = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    CGenericPCHandler handler(capabilities);
    OwnedInterface<IXMLDOMNode> root;
    if (handler.GetRoot(root.put()) != S_OK || !root) return S_OK;
    if (m_pConfigWorker == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kColorOptionsNoWorker);
      status = ZORU_FAILURE;
      return S_OK;
    }
    const _FEATURE_PTPC_INFO* schema = SchemaInfo(FeatureColorOptions);
    if (schema == nullptr) return S_OK;
    // The PrintCapabilities name the feature as the PrintTicket does, so that a ticket's feature
    // is found among the capabilities.
    OwnedBstr featureName = MakeBstr(QualifiedName(schema->wchVocabNameSpace, schema->wchVocabMap));
    OwnedBstr display = IsSchemaName(schema->wchDisplayName) ? MakeBstr(schema->wchDisplayName) : OwnedBstr(nullptr);
    // The old feature is removed before the new one is built, so completing the same document
    // twice does not double it.
    if (handler.GenericFeaturePresent(featureName.get(), nullptr) == S_OK &&
        FAILED(handler.DeleteFeature(featureName.get()))) {
      return E_FAIL;
    }
    OwnedInterface<IXMLDOMElement> feature;
    if (FAILED(handler.CreateFeatureSelection(featureName.get(), display.get(), feature.put())) || !feature) {
      return E_FAIL;
    }
    Database* database = Database::GetInstance();
    // The room added covers the number: a 32-bit value has at most ten digits and takes the place
    // of the two characters "%u".
    char query[sizeof kOptionsQuery + 16] = {};
    snprintf(query, sizeof query, kOptionsQuery, static_cast<unsigned>(FeatureColorOptions));
    DatabaseStatement statement;
    // If the database or the statement is not to be had, the loop is passed over and the feature
    // is still appended, without options from the data.
    if (database != nullptr && database->prepareStatement(query, statement) == 0) {
      // Declared once the statement is prepared, so it is finalised on each way out of the block,
      // an exception included.
      const ScopeExit finalize([&] { database->zorudb_finalize_stmt(statement); });
      while (statement.Step() == SQLITE_ROW) {
        const DWORD optionId = static_cast<DWORD>(database->zorudb_column_int(statement, "OptionID"));
        const char* nameSpace = database->zorudb_column_text(statement, "VocabNameSpace");
        // A row without a namespace or a name, or with an id beyond the bit-depth table, is logged
        // and passed over, and the loop goes on to the next. The column texts are used up within
        // the row, before the next Step.
        if (IsAbsent(nameSpace) ||
            ColorOptionsPCInfoReader(handler, feature.get(), nameSpace,
                                     database->zorudb_column_text(statement, "VocabMap"),
                                     database->zorudb_column_text(statement, "PTDisplayName"),
                                     static_cast<DWORD>(database->zorudb_column_int(statement, "PTIdentityOption")),
                                     BitsOf(optionId)) != ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"ColorOptionsPCInfoReader() Failed");
        }
      }
    }
    OwnedInterface<IXMLDOMNode> appended;
    return root.get()->appendChild(feature.get(), appended.put());
  });
  return FAILED(completed) ? ZORU_FAILURE : status;
}

// Answers the selecting escape and refuses the others. The option id comes in through the first
// pointer and the feature id through the second, which is read here and not written, so both have
// to be set by the caller.
DWORD CZoruColorOptionsFeature::FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION || m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    return ZORU_FAILURE;
  }
  const DWORD optionId = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(static_cast<DWORD>(m_nClassID), &featureId,
                                                                     &optionId);
}

// Raises a selection that lies below the default and hides the option it came from. With a default
// of 2, a current 1 becomes 2 and option 1 is hidden; a current 3 stays.
DWORD CZoruColorOptionsFeature::OnUserOpen(DEVMODEW*) {
  constexpr WCHAR kMethod[] = u"CZoruColorOptionsFeature::OnUserOpen";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kColorOptionsNoWorker);
    return ZORU_FAILURE;
  }
  DWORD current = 0;
  DWORD floor = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(FeatureColorOptions, &current, nullptr));
  // Without a snapshot the floor stays 0. No unsigned option id is below that, so the selection is
  // left alone.
  if (m_pConfigWorker->GetSnapShot() != nullptr)
    static_cast<void>(m_pConfigWorker->GetDefaultOption(FeatureColorOptions, &floor));
  // Equal ids count as in order. In the block below, current still holds the option read before
  // the change, and that is the one hidden.
  if (floor > current) {
    const DWORD classId = static_cast<DWORD>(m_nClassID);
    const DWORD featureId = FeatureColorOptions;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(classId, &featureId, &floor, 2, 0, 0, 0));
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetOptionState(classId, FeatureColorOptions, current, OptionState::Hidden));
  }
  return ZORU_SUCCESS;
}
