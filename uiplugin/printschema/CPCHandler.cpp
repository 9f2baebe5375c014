// PrintCapabilities elements: features, options and parameter definitions.
#include "uiplugin/printschema/CPCHandler.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

namespace {

using PropertyList = std::initializer_list<std::tuple<const char16_t*, const char16_t*, std::optional<std::u16string>>>;

// A missing text stays missing: a Value then gets no text instead of being refused as empty.
std::optional<std::u16string> Optional(BSTR text) {
  return text ? std::optional<std::u16string>(BstrText(text)) : std::nullopt;
}

// Widens char by char without decoding, which suits the ASCII digits and signs passed to it here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Truncation toward zero, held within 32 bits.
std::u16string CutToInteger(double value) {
  // Tested first because NaN fails both comparisons below and would reach the cast, whose result
  // is then undefined.
  if (std::isnan(value)) return u"0";
  const double cut = std::trunc(value);
  // The limits are compared as doubles before the cast, since casting a value out of range is
  // undefined. 3e9 gives 2147483647 and -7.9 gives -7.
  const long long clamped = cut > 2147483647.0    ? 2147483647LL
                            : cut < -2147483648.0 ? -2147483648LL
                                                  : static_cast<long long>(cut);
  return Wide(std::to_string(clamped));
}

std::u16string SinglePrecision(double value) {
  char text[64];
  // Always two decimals: 2.5 gives "2.50". The largest finite float has 39 digits before the
  // point, so with sign, point, decimals and terminator it fits the buffer.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(value)));
  return Wide(text);
}

// Holds what differs between the kinds of parameter, so that CreateParameterDef can build them all
// with one list. The pointers refer to string literals; only the three number texts are owned.
struct ParameterShape {
  const char16_t* valueType;  // of the default value
  const char16_t* boundType;  // of the bounds and the step
  const char16_t* dataType;
  const char16_t* upperName;
  const char16_t* lowerName;
  std::u16string upper;
  std::u16string lower;
  std::u16string step;  // empty: no "Multiple"
};

ParameterShape ShapeOf(const PRIVATE_PARAM_DEF_INFO& info) {
  switch (info.iDataKind) {
    case 1: {
      // The step is judged after truncation: 2.9 gives "2", while 0.5 is cut to 0 and gives an
      // empty step, so no Multiple is written.
      const std::u16string step = CutToInteger(info.dMultiple);
      return {u"integer",
              u"integer",
              u"integer",
              u"MaxValue",
              u"MinValue",
              CutToInteger(info.dMax),
              CutToInteger(info.dMin),
              std::trunc(info.dMultiple) > 0 ? step : u""};
    }
    case 2:
      // Here the step is judged after narrowing to float, with its fraction kept: 0.25 gives
      // "0.25", while 0 or a negative number gives none.
      return {u"decimal",
              u"decimal",
              u"decimal",
              u"MaxValue",
              u"MinValue",
              SinglePrecision(info.dMax),
              SinglePrecision(info.dMin),
              static_cast<float>(info.dMultiple) > 0 ? SinglePrecision(info.dMultiple) : u""};
    default:
      // Text, and any kind no caller uses: a text parameter bounded by its length.
      return {u"string",
              u"integer",
              u"string",
              u"MaxLength",
              u"MinLength",
              CutToInteger(info.dMax),
              CutToInteger(info.dMin),
              u""};
  }
}

}  // namespace

CPCHandler::CPCHandler(IXMLDOMDocument2* printCapabilities) : CPSHandler(u"PrintCapabilities", printCapabilities) {}

CPCHandler::~CPCHandler() = default;

// Starts a chain: the shared removal hands the feature's parameter references to the callback,
// DeleteParamDefBasedOnRef has each named parameter passed to DeleteParamDef, and that removes the
// ParameterDef elements. Without the callback the definitions would not be tied to the feature's
// removal.
HRESULT CPCHandler::DeleteFeature(BSTR featureName) {
  constexpr WCHAR kMethod[] = u"CPCHandler::DeleteFeature";
  return Guarded(kMethod, __LINE__, [&] {
    return RemoveFeatureAndParameters(
        kMethod, featureName, [this](IXMLDOMNodeList* references) { return DeleteParamDefBasedOnRef(references); });
  });
}

HRESULT CPCHandler::DeleteParamDefBasedOnRef(IXMLDOMNodeList* references) {
  return RemoveParametersNamedBy(u"CPCHandler::DeleteParamDefBasedOnRef", references,
                                 [this](BSTR name) { return DeleteParamDef(name); });
}

HRESULT CPCHandler::DeleteParamDef(BSTR parameterName) {
  // The element name is what makes this removal act on definitions rather than on references.
  return RemoveParameters(u"CPCHandler::DeleteParamDef", u"ParameterDef", parameterName);
}

// Works in two passes. All properties are created before the first is appended, so a creation that
// fails leaves the element unchanged; a failing append can leave the earlier ones in place. The
// list's order becomes the order in the document.
HRESULT CPCHandler::AppendProperties(IXMLDOMElement* element, PropertyList properties) {
  std::vector<OwnedInterface<IXMLDOMElement>> created;
  for (const auto& [name, type, value] : properties) {
    OwnedBstr nameText = MakeBstr(name);
    OwnedBstr typeText = MakeBstr(type);
    // No value gives a null string and not an empty one, which keeps "no text" apart from "empty
    // text" for CreateFWProperty.
    OwnedBstr valueText = value ? MakeBstr(*value) : OwnedBstr();
    OwnedInterface<IXMLDOMElement> property;
    const HRESULT result = CreateFWProperty(nameText.get(), typeText.get(), valueText.get(), property.put());
    if (FAILED(result)) return result;
    created.push_back(std::move(property));
  }
  for (const auto& property : created) {
    OwnedInterface<IXMLDOMNode> appended;
    const HRESULT result = element->appendChild(property.get(), appended.put());
    if (FAILED(result)) return result;
  }
  return S_OK;
}

// Adds the text as given; the callers here check beforehand that it is neither null nor empty.
HRESULT CPCHandler::AppendDisplayName(IXMLDOMElement* element, BSTR displayName) {
  OwnedBstr name = MakeBstr(u"DisplayName");
  OwnedBstr type = MakeBstr(u"string");
  OwnedInterface<IXMLDOMElement> property;
  HRESULT result = CreateProperty(name.get(), type.get(), displayName, property.put());
  if (FAILED(result)) return result;
  OwnedInterface<IXMLDOMNode> appended;
  return element->appendChild(property.get(), appended.put());
}

// Defines a text parameter with lengths from 0 to maxLength. The two unnamed DWORD arguments have
// no influence on the result. If a property fails after the element was made, the element stays in
// *element, so the caller has to release it on failure too.
HRESULT CPCHandler::CreateParameterDef(BSTR parameterName, DWORD, BSTR defaultValue, DWORD, LONG maxLength,
                                       BSTR unitType, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPCHandler::CreateParameterDef";
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  *element = nullptr;
  std::u16string qualified;
  HRESULT result = QualifyName(parameterName, qualified, m_bstrKeywordPrefix);
  if (SUCCEEDED(result)) result = CreateNamedElement(u"ParameterDef", qualified, element);
  if (SUCCEEDED(result)) {
    result = AppendProperties(*element, {{u"DataType", u"QName", m_bstrXsdPrefix + u"string"},
                                         {u"DefaultValue", u"string", Optional(defaultValue)},
                                         {u"MaxLength", u"integer", Wide(std::to_string(maxLength))},
                                         {u"MinLength", u"integer", u"0"},
                                         {u"Mandatory", u"QName", m_bstrKeywordPrefix + u"Conditional"},
                                         {u"UnitType", u"string", Optional(unitType)}});
  }
  return Logged(kMethod, __LINE__, result);
}

// Defines a parameter whose types and bounds follow its kind. For kind 1 with dMin 1, dMax 99 and
// dMultiple 1 it writes integer properties: MaxValue 99, MinValue 1 and Multiple 1. As in the text
// version, a late failure leaves the unfinished element with the caller.
HRESULT CPCHandler::CreateParameterDef(PRIVATE_PARAM_DEF_INFO info, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPCHandler::CreateParameterDef";
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  *element = nullptr;
  std::u16string qualified;
  HRESULT result = QualifyName(info.bstrName.get(), qualified, m_bstrKeywordPrefix);
  if (SUCCEEDED(result)) result = CreateNamedElement(u"ParameterDef", qualified, element);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  const ParameterShape shape = ShapeOf(info);
  result = AppendProperties(*element, {{u"DataType", u"QName", m_bstrXsdPrefix + shape.dataType},
                                       {u"DefaultValue", shape.valueType, Optional(info.bstrDefaultValue.get())},
                                       {shape.upperName, shape.boundType, shape.upper},
                                       {shape.lowerName, shape.boundType, shape.lower},
                                       {u"Mandatory", u"QName", m_bstrKeywordPrefix + u"Conditional"},
                                       {u"UnitType", u"string", Optional(info.bstrUnitType.get())}});
  // Added separately because an absent step must leave out the whole Multiple property, not write
  // one without text.
  if (SUCCEEDED(result) && !shape.step.empty()) {
    result = AppendProperties(*element, {{u"Multiple", shape.boundType, shape.step}});
  }
  if (SUCCEEDED(result)) {
    BSTR display = nullptr;
    // Id 0 has no display name; that does not fail the definition.
    if (GetElementDisplayName(info.dwDisplayNameId, &display) == S_OK && display && SysStringLen(display) > 0) {
      result = AppendDisplayName(*element, display);
    }
    // Runs whether or not the lookup succeeded; SysFreeString accepts null.
    SysFreeString(display);
  }
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPCHandler::CreateFeature(BSTR featureName, BSTR displayName, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPCHandler::CreateFeature";
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  *element = nullptr;
  std::u16string qualified;
  HRESULT result = QualifyName(featureName, qualified, m_bstrKeywordPrefix);
  if (SUCCEEDED(result)) result = CreateNamedElement(u"Feature", qualified, element);
  // A missing or empty display name leaves the property out and does not fail the feature.
  if (SUCCEEDED(result) && displayName && SysStringLen(displayName) > 0)
    result = AppendDisplayName(*element, displayName);
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPCHandler::CreateFeatureSelection(BSTR featureName, BSTR displayName, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPCHandler::CreateFeatureSelection";
  // CreateFeature refuses a null element pointer and clears *element, so neither is repeated here;
  // *element is read only after success.
  HRESULT result = CreateFeature(featureName, displayName, element);
  if (SUCCEEDED(result)) {
    result = AppendProperties(*element, {{u"SelectionType", u"QName", m_bstrKeywordPrefix + u"PickOne"}});
  }
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPCHandler::CreateOption(BSTR optionName, BSTR displayName, DWORD identity, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPCHandler::CreateOption";
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  *element = nullptr;
  OwnedBstr optionElement = MakeBstr(m_bstrFrameworkPrefix + u"Option");
  // Created without a name first, because an option may be nameless; CreateNamedElement is used
  // where a name is required.
  HRESULT result = CreateElement(optionElement.get(), element);
  // With a null or empty name the attribute is skipped, and the option still counts as created.
  if (SUCCEEDED(result) && optionName && !Empty(optionName)) {
    std::u16string qualified;
    result = QualifyName(optionName, qualified, m_bstrKeywordPrefix);
    OwnedBstr attribute = MakeBstr(u"name");
    OwnedBstr text = MakeBstr(qualified);
    // The attribute value only borrows the string, so text has to outlive this call.
    if (SUCCEEDED(result)) result = (*element)->setAttribute(attribute.get(), BorrowedText(text.get()));
  }
  // Exactly 1 marks the identity option; any other number writes no property.
  if (SUCCEEDED(result) && identity == 1) {
    result = AppendProperties(*element, {{u"IdentityOption", u"string", u"True"}});
  }
  if (SUCCEEDED(result) && displayName && SysStringLen(displayName) > 0)
    result = AppendDisplayName(*element, displayName);
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPCHandler::CreateParameterRef(BSTR parameterName, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPCHandler::CreateParameterRef";
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  *element = nullptr;
  std::u16string qualified;
  // Qualified with the same prefix as in CreateParameterDef, so that the same name given to both
  // yields a reference that matches its definition.
  HRESULT result = QualifyName(parameterName, qualified, m_bstrKeywordPrefix);
  if (SUCCEEDED(result)) result = CreateNamedElement(u"ParameterRef", qualified, element);
  return Logged(kMethod, __LINE__, result);
}

// Picks the display name in a fixed order: the text found for StringId wins, then the entry's own
// DisplayName if the caller allows it, and otherwise null, for which the create methods write no
// DisplayName.
OwnedBstr CPCHandler::SchemaDisplayName(const SchemaNamePair& entry, bool useDisplayNameField) {
  BSTR text = nullptr;
  if (GetElementDisplayName(entry.StringId, &text) == S_OK) return OwnedBstr(text);
  // A lookup that did not answer S_OK may still have set the pointer, so it is freed before the
  // fallback.
  SysFreeString(text);
  // "0" stands for no display name in the feature records.
  if (!useDisplayNameField || !entry.DisplayName || BstrText(entry.DisplayName.get()) == u"0") return OwnedBstr();
  return MakeBstr(BstrText(entry.DisplayName.get()));
}

HRESULT CPCHandler::CreateSchemaFeature(const SchemaNamePair& entry, IXMLDOMElement** feature) {
  // Features may always fall back on the DisplayName field; for options the caller decides.
  OwnedBstr display = SchemaDisplayName(entry, true);
  return CreateFeatureSelection(entry.Name.get(), display.get(), feature);
}

HRESULT CPCHandler::CreateSchemaOption(const SchemaNamePair& entry, bool useDisplayNameField, IXMLDOMElement** option) {
  OwnedBstr display = SchemaDisplayName(entry, useDisplayNameField);
  // The entry's IdentityOption is passed on as it is, and CreateOption acts on the value 1 alone.
  return CreateOption(entry.Name.get(), display.get(), entry.IdentityOption, option);
}

HRESULT CPCHandler::Append(IXMLDOMElement* parent, IXMLDOMElement* child) {
  // appendChild also returns a reference to the appended node, which is released here; the caller
  // keeps its own reference to child.
  OwnedInterface<IXMLDOMNode> appended;
  return parent->appendChild(child, appended.put());
}
