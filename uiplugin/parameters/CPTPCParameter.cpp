/*
 * Carries feature values between the driver's settings and PrintSchema parameters in both
 * directions, and checks the text a user types. TakesText is the common gate: it limits length,
 * UTF-8 bytes and characters. Typed text that fails it is reduced to its carried part after a
 * warning, whereas a ticket value that fails is refused and changes nothing. The three document
 * conversions need a worker; they walk m_FeatureIDs, pass over features that are inactive or lack
 * a valid schema name, and do their XML work inside PrintSchemaCalls::Guarded.
 */
#include "uiplugin/parameters/CPTPCParameter.h"

#include <winuser.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/strings/TextEncoding.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/features/SubstitutedText.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The units of the character at `at`: two for a surrogate pair, else one.
size_t CharacterUnits(const std::u16string& text, size_t at) {
  // A lead surrogate makes a pair only when a trail surrogate follows it, so a lone half counts as
  // one unit and the index never runs past the end.
  const bool pair = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                    text[at + 1] <= 0xDFFF;
  return pair ? 2 : 1;
}

}  // namespace

// Null covers both a failed lookup and a feature whose state is 0; *status tells them apart, since
// it stays ZORU_SUCCESS for a feature that is merely off.
_FEATURE_INFO* CPTPCParameter::ActiveFeature(DWORD featureId, DWORD* status) {
  _FEATURE_INFO* info = nullptr;
  *status =
      m_pConfigWorker->GetSnapShot() != nullptr ? m_pConfigWorker->GetFeatureInfo(&featureId, &info) : ZORU_FAILURE;
  if (*status != ZORU_SUCCESS || info == nullptr || info->pBasicInfo == nullptr ||
      info->pBasicInfo->dwFeatureState == 0) {
    return nullptr;
  }
  return info;
}

// An empty name means there is no parameter to look for. *info can still be set in that case, when
// the feature is active but its namespace or map is no schema name, so callers must test the name
// and not the pointer.
std::u16string CPTPCParameter::ParameterName(DWORD featureId, _FEATURE_INFO** info, DWORD* status) {
  *info = ActiveFeature(featureId, status);
  if (*info == nullptr || (*info)->pPrintTicketInfo == nullptr ||
      !IsSchemaName((*info)->pPrintTicketInfo->wchVocabNameSpace) ||
      !IsSchemaName((*info)->pPrintTicketInfo->wchVocabMap)) {
    return {};
  }
  return QualifiedName((*info)->pPrintTicketInfo->wchVocabNameSpace, (*info)->pPrintTicketInfo->wchVocabMap);
}

// The encoding is stored as decimal text. A null manager, a failed read, an empty value or one
// that does not start with a digit gives the default 1. The digit test also keeps out leading
// signs and blanks, which strtoul would accept; strtoul itself stops at the first non-digit, so
// "12x" gives 12.
DWORD CPTPCParameter::JobTextEncoding(CZoruProductDataTicketMgr* productData) {
  constexpr int kTextEncodingKey = 3;
  constexpr DWORD kSettingsDefault = 1;
  std::string value;
  if (productData == nullptr || productData->GetProductDataValue(kTextEncodingKey, value) != ZORU_SUCCESS ||
      value.empty() || std::isdigit(static_cast<unsigned char>(value[0])) == 0) {
    return kSettingsDefault;
  }
  return static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
}

DWORD CPTPCParameter::ModelTextEncoding() {
  return JobTextEncoding(m_pConfigWorker != nullptr ? m_pConfigWorker->ProductDataManager() : nullptr);
}

// Returns the first character the job cannot take, or an empty text when all of them pass. For a"b
// it returns the quotation mark, whatever the encoding.
std::u16string CPTPCParameter::CharacterNotCarried(const std::u16string& text, DWORD encoding) {
  const LPCWSTR table = TextEncodingName(encoding);
  for (size_t at = 0; at < text.size(); ++at) {
    // A pair is refused under every encoding and returned whole, which is why the loop can advance
    // by single units.
    if (CharacterUnits(text, at) == 2) return text.substr(at, 2);
    const char16_t unit = text[at];
    // Control characters, delete, the quotation mark and lone surrogates are refused before the
    // encoding's table is asked.
    if (unit < u' ' || unit == 0x7F || unit == u'"' || (unit >= 0xD800 && unit <= 0xDFFF) ||
        !IsAllowedInEncoding(unit, table)) {
      return text.substr(at, 1);
    }
  }
  return std::u16string();
}

size_t CPTPCParameter::Utf8Bytes(const std::u16string& text) {
  size_t bytes = 0;
  for (size_t at = 0; at < text.size(); at += CharacterUnits(text, at)) {
    const char16_t unit = text[at];
    // U+0041 counts 1 byte, U+00E9 2, U+20AC 3 and a surrogate pair 4; a lone surrogate falls into
    // the last case and counts 3.
    bytes += CharacterUnits(text, at) == 2 ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  }
  return bytes;
}

// Gives the length of the longest prefix of whole characters within both limits. MaxLength is
// compared with characters here but with units in TakesText. The two agree wherever the result is
// used, because a text with a surrogate pair is either reported as not carried or has had the pair
// dropped before.
size_t CPTPCParameter::UnitsThatFit(const std::u16string& text) {
  size_t units = 0;
  size_t bytes = 0;
  for (size_t characters = 0; units < text.size() && characters < static_cast<size_t>(MaxLength); ++characters) {
    const size_t next = CharacterUnits(text, units);
    bytes += Utf8Bytes(text.substr(units, next));
    // Leaving before the units are added drops the crossing character whole. With a limit of 10
    // bytes and 3-byte characters, three fit (9) and the fourth (12) ends the loop.
    if (bytes > JobTextBytes) break;
    units += next;
  }
  return units;
}

// The byte limit is separate from the length because one unit can take up to three bytes: a text
// short enough in units may still be too long for the job. An empty text passes.
bool CPTPCParameter::TakesText(const std::u16string& text, DWORD encoding) {
  return text.size() <= static_cast<size_t>(MaxLength) && Utf8Bytes(text) <= JobTextBytes &&
         CharacterNotCarried(text, encoding).empty();
}

std::u16string CPTPCParameter::ShownCharacter(const std::u16string& character) {
  if (character.empty()) return character;
  char32_t point = character[0];
  // Each half carries ten bits. For D83D DE00, 0x3D shifted by ten is 0xF400, plus 0x200 and
  // 0x10000 gives U+1F600.
  if (character.size() == 2) point = 0x10000 + ((point - 0xD800) << 10) + (character[1] - 0xDC00);
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(point));
  const std::u16string code(hex, hex + std::strlen(hex));
  // A control character has no visible form, so a tab is shown as U+0009 alone, while a visible
  // character is shown in quotation marks with its code after it.
  if (point < 0x20 || point == 0x7F) return code;
  return u"\"" + character + u"\" (" + code + u")";
}

// The result passes TakesText with the same encoding, so storing it does not lead to a second
// refusal. For example, a"b becomes ab.
std::u16string CPTPCParameter::CarriedPart(const std::u16string& text, DWORD encoding) {
  std::u16string kept;
  for (size_t at = 0; at < text.size();) {
    const std::u16string character = text.substr(at, CharacterUnits(text, at));
    if (CharacterNotCarried(character, encoding).empty()) kept += character;
    at += character.size();
  }
  // Cutting comes after the filtering, so that dropped characters do not use up room that later,
  // carried ones could fill.
  kept.resize(UnitsThatFit(kept));
  return kept;
}

// An empty character means the text was only too long, and the message then names the limit;
// otherwise it names the typed text and the character at fault.
void CPTPCParameter::ShowRefusal(const std::u16string& typed, const std::u16string& character) {
  constexpr DWORD kTextChars = 1024;
  WCHAR caption[kTextChars] = {};
  WCHAR format[kTextChars] = {};
  DWORD captionChars = kTextChars;
  DWORD formatChars = kTextChars;
  static_cast<void>(ReadString(AccountCaptionString, caption, &captionChars));
  static_cast<void>(
      ReadString(character.empty() ? TextTooLongString : CharacterNotCarriedString, format, &formatChars));
  format[kTextChars - 1] = u'\0';
  // The most characters of the kind typed: fewer than MaxLength when they fill the job's bytes.
  const std::string digits = std::to_string(UnitsThatFit(typed));
  const std::u16string most(digits.begin(), digits.end());
  const std::u16string text =
      character.empty() ? Substituted(format, {most}) : Substituted(format, {typed, ShownCharacter(character)});
  // The call returns only when the user has closed the box, so OnNotify corrects the field after
  // that.
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption, MB_ICONWARNING);
}

// Checks the text typed into option 1 of a user-input feature and replaces it when the job cannot
// carry it. A feature that is inactive, cannot be looked up or takes no typed input is answered
// with success, as there is nothing to check.
DWORD CPTPCParameter::OnNotify(DWORD featureId) {
  DWORD status = ZORU_SUCCESS;
  const _FEATURE_INFO* info = ActiveFeature(featureId, &status);
  if (info == nullptr || info->pUIInfo == nullptr || info->pUIInfo->dwIsFeatureUserInput == 0) return ZORU_SUCCESS;
  constexpr DWORD kTextOption = 1;
  _ZORU_OPTION text{};
  status = m_pConfigWorker->GetOptionInfo(featureId, kTextOption, &text);
  if (status != ZORU_SUCCESS) return status;
  // The string below is built by scanning for a terminator, so one is forced into the last unit
  // first.
  text.wchDisplayName[ZORU_TEXT_CHARS - 1] = u'\0';
  const std::u16string typed(text.wchDisplayName);
  // A character beyond the basic plane is typed as two units: the first alone is no character yet,
  // unless the field has no room left for the second, when it is refused as a character.
  if (!typed.empty() && typed.back() >= 0xD800 && typed.back() <= 0xDBFF && typed.size() < MaxLength) {
    return ZORU_SUCCESS;
  }
  const DWORD encoding = ModelTextEncoding();
  if (TakesText(typed, encoding)) return ZORU_SUCCESS;
  ShowRefusal(typed, CharacterNotCarried(typed, encoding));
  // The field keeps what the job carries as typed; the controls then show it.
  const std::u16string kept = CarriedPart(typed, encoding);
  // Clearing the whole field removes the tail of the longer typed text and supplies the terminator
  // that copy does not write.
  std::fill(std::begin(text.wchDisplayName), std::end(text.wchDisplayName), u'\0');
  kept.copy(text.wchDisplayName, ZORU_TEXT_CHARS - 1);
  return m_pConfigWorker->SetOptionInfo(static_cast<DWORD>(m_nClassID), featureId, kTextOption, &text);
}

// Looks for an option whose display name equals the value and selects it; only when there is none
// does a user-input feature store the value as free text. The order matters: a ticket naming a
// listed option selects that option instead of overwriting option 1. A feature without typed input
// fails on an unlisted value.
DWORD CPTPCParameter::TakeTicketValue(DWORD featureId, const _FEATURE_INFO& info, const std::u16string& value) {
  constexpr WCHAR kMethod[] = u"CPTPCParameter::OnPrintTicketToDevmodeConversion";
  // The text goes into job-language lines and a display name: no more than the capabilities
  // promise, each character sent as typed. The value itself is the user's and stays out of the log.
  if (!TakesText(value, ModelTextEncoding())) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                u"The PrintTicket value of Feature=%d is refused (%d characters, at most %d, %d bytes, at most %d, "
                u"or a character the job does not carry)",
                featureId, static_cast<int>(value.size()), static_cast<int>(MaxLength),
                static_cast<int>(Utf8Bytes(value)), static_cast<int>(JobTextBytes));
    return ZORU_FAILURE;
  }
  const DWORD classId = static_cast<DWORD>(m_nClassID);
  // Options are listed by position but read and selected by id, so the first call maps one to the
  // other. An unreadable option is passed over, the comparison is exact including case, and the
  // first of several equal names wins.
  for (DWORD position = 0; position < m_pConfigWorker->GetOptionCount(featureId); ++position) {
    DWORD optionId = 0;
    WCHAR name[ZORU_TEXT_CHARS] = {};
    _ZORU_OPTION option{};
    if (m_pConfigWorker->GetOptionInfo(position, featureId, &optionId, name, nullptr, nullptr, nullptr) !=
            ZORU_SUCCESS ||
        m_pConfigWorker->GetOptionInfo(featureId, optionId, &option) != ZORU_SUCCESS ||
        value != option.wchDisplayName) {
      continue;
    }
    return m_pConfigWorker->SetCurrentSelectedOption(classId, &featureId, &optionId, 2, 0, 0, 0);
  }
  if (info.pUIInfo == nullptr || info.pUIInfo->dwIsFeatureUserInput == 0) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The PrintTicket value of Feature=%d is none of its options",
                featureId);
    return ZORU_FAILURE;
  }
  // Free text: the first option holds it.
  constexpr DWORD kTextOption = 1;
  _ZORU_OPTION text{};
  // The record is read before it is changed so that its other fields are written back as they
  // were.
  DWORD status = m_pConfigWorker->GetOptionInfo(featureId, kTextOption, &text);
  if (status != ZORU_SUCCESS) return status;
  std::fill(std::begin(text.wchDisplayName), std::end(text.wchDisplayName), u'\0');
  value.copy(text.wchDisplayName, ZORU_TEXT_CHARS - 1);
  status = m_pConfigWorker->SetOptionInfo(classId, featureId, kTextOption, &text);
  // The text is stored before the option is selected, so a failed store leaves the earlier
  // selection in force.
  if (status != ZORU_SUCCESS) return status;
  return m_pConfigWorker->SetCurrentSelectedOption(classId, &featureId, &kTextOption, 2, 0, 0, 0);
}

DWORD CPTPCParameter::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CPTPCParameter::OnPrintTicketToDevmodeConversion";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  DWORD status = ZORU_SUCCESS;
  // Failures are kept apart from status, which each feature lookup overwrites. The loop goes on
  // after a failure so that one bad parameter does not keep the others from being applied; the
  // last failure is what the caller gets. A feature that is skipped counts as no failure.
  DWORD refused = ZORU_SUCCESS;
  for (const DWORD featureId : m_FeatureIDs) {
    _FEATURE_INFO* info = nullptr;
    const std::u16string parameter = ParameterName(featureId, &info, &status);
    if (parameter.empty() || printTicket == nullptr) continue;
    std::u16string value;
    bool present = false;
    const HRESULT read = PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
      CGenericPTHandler handler(printTicket);
      OwnedBstr name = MakeBstr(parameter);
      BSTR found = nullptr;
      const HRESULT result = handler.GetParameterInitValue(name.get(), &found);
      // The string gets its owner right after the call, so it is released on every way out of the
      // lambda, including an exception while the text is copied.
      OwnedBstr owned(found);
      // S_OK with a null string counts as an absent parameter, whereas an empty but non-null
      // string is a value and goes to TakeTicketValue.
      present = result == S_OK && owned;
      if (present) value = BstrText(owned.get());
      // Not found (S_FALSE) is a ticket without the parameter; a failed lookup is no answer.
      return FAILED(result) ? result : S_OK;
    });
    if (FAILED(read)) {
      refused = static_cast<DWORD>(read);
      continue;
    }
    // A ticket without the parameter keeps the feature's choice; a value not taken is the answer.
    if (present) {
      const DWORD taken = TakeTicketValue(featureId, *info, value);
      if (taken != ZORU_SUCCESS) refused = taken;
    }
  }
  return refused;
}

// Appends a parameter definition to the capabilities' root for each active feature with a valid
// schema name; the first document is not used.
DWORD CPTPCParameter::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CPTPCParameter::OnCompletePrintCapabilities";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  DWORD status = ZORU_SUCCESS;
  for (const DWORD featureId : m_FeatureIDs) {
    const _FEATURE_INFO* info = ActiveFeature(featureId, &status);
    if (info == nullptr || info->pPrintTicketInfo == nullptr ||
        !IsSchemaName(info->pPrintTicketInfo->wchVocabNameSpace) ||
        !IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) {
      continue;
    }
    status = static_cast<DWORD>(PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
      CGenericPCHandler handler(capabilities);
      OwnedInterface<IXMLDOMNode> root;
      HRESULT result = handler.GetRoot(root.put());
      // A success code without a root, or S_FALSE, becomes E_FAIL; otherwise the lambda would
      // report success with nothing appended.
      if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
      OwnedBstr name =
          MakeBstr(QualifiedName(info->pPrintTicketInfo->wchVocabNameSpace, info->pPrintTicketInfo->wchVocabMap));
      OwnedBstr unit = MakeBstr(u"characters");
      OwnedInterface<IXMLDOMElement> definition;
      // MaxLength is also the limit TakesText puts on a ticket value, so what the capabilities
      // promise and what the conversion accepts must change together.
      result = handler.CreateParameterDef(name.get(), 0, nullptr, 0, MaxLength, unit.get(), definition.put());
      OwnedInterface<IXMLDOMNode> appended;
      if (SUCCEEDED(result)) result = root.get()->appendChild(definition.get(), appended.put());
      return result;
    }));
  }
  return status;
}

// Writes the display name of each active feature's current option into the ticket as a string
// parameter, replacing the one already there.
DWORD CPTPCParameter::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CPTPCParameter::OnDevmodeToPrintTicketConversion";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  DWORD status = ZORU_SUCCESS;
  for (const DWORD featureId : m_FeatureIDs) {
    const _FEATURE_INFO* info = ActiveFeature(featureId, &status);
    if (info == nullptr) continue;
    DWORD optionId = 0;
    status = m_pConfigWorker->GetCurrentSelectedOption(featureId, &optionId, nullptr);
    _ZORU_OPTION option{};
    if (status == ZORU_SUCCESS) status = m_pConfigWorker->GetOptionInfo(featureId, optionId, &option);
    if (info->pPrintTicketInfo == nullptr || !IsSchemaName(info->pPrintTicketInfo->wchVocabNameSpace) ||
        !IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) {
      continue;
    }
    status = static_cast<DWORD>(PrintSchemaCalls::Guarded(kMethod, __LINE__, [&]() -> HRESULT {
      CGenericPTHandler handler(printTicket);
      OwnedInterface<IXMLDOMNode> root;
      HRESULT result = handler.GetRoot(root.put());
      if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
      OwnedBstr name =
          MakeBstr(QualifiedName(info->pPrintTicketInfo->wchVocabNameSpace, info->pPrintTicketInfo->wchVocabMap));
      // Deleting comes first for two reasons: a repeated conversion replaces the parameter instead
      // of adding a second one, and a field the user has cleared also disappears from the ticket.
      result = handler.DeleteParamInit(name.get());
      if (FAILED(result)) return result;
      // Nothing typed is no value: the ticket carries no parameter rather than an empty one.
      if (option.wchDisplayName[0] == u'\0' || IsNoValue(featureId, optionId)) return S_OK;
      OwnedBstr type = MakeBstr(u"string");
      // This is the same text TakeTicketValue compares with the options' names, so reading the
      // ticket back can find the option again.
      OwnedBstr value = MakeBstr(option.wchDisplayName);
      OwnedInterface<IXMLDOMElement> reference;
      OwnedInterface<IXMLDOMElement> init;
      result = handler.CreateParamRefInitPair(name.get(), type.get(), value.get(), reference.put(), init.put());
      OwnedInterface<IXMLDOMNode> appended;
      // Only the init element is appended; the reference created along with it is let go when the
      // lambda ends.
      if (SUCCEEDED(result)) result = root.get()->appendChild(init.get(), appended.put());
      return result;
    }));
  }
  return status;
}
