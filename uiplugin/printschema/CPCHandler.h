// Describes what the printer offers in a PrintCapabilities document: features with their selection
// type and display name, options, parameter definitions and references; and removes a feature's old
// description with the parameter definitions it refers to.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>

#include "uiplugin/printschema/CPSHandler.h"
#include "uiplugin/printschema/PRIVATE_PARAM_DEF_INFO.h"
#include "uiplugin/printschema/SchemaNamePair.h"

class CPCHandler : public CPSHandler {
 public:
  explicit CPCHandler(IXMLDOMDocument2* printCapabilities);
  ~CPCHandler() override;

  [[nodiscard]] HRESULT DeleteFeature(BSTR featureName) override;
  [[nodiscard]] HRESULT DeleteParamDefBasedOnRef(IXMLDOMNodeList* references);
  [[nodiscard]] HRESULT DeleteParamDef(BSTR parameterName);

  // A text parameter; the two unnamed arguments are not read (callers pass 0).
  [[nodiscard]] HRESULT CreateParameterDef(BSTR parameterName, DWORD, BSTR defaultValue, DWORD, LONG maxLength,
                                           BSTR unitType, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateParameterDef(PRIVATE_PARAM_DEF_INFO info, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateFeature(BSTR featureName, BSTR displayName, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateFeatureSelection(BSTR featureName, BSTR displayName, IXMLDOMElement** element);
  // identity 1 marks the option as the identity option; a null or empty name leaves it unnamed (a
  // paper the product data gives no Print Schema name, say).
  [[nodiscard]] HRESULT CreateOption(BSTR optionName, BSTR displayName, DWORD identity, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateParameterRef(BSTR parameterName, IXMLDOMElement** element);

 protected:
  // The display name of a schema entry: the text of its string id; failing that (always for id 0),
  // its DisplayName unless that reads "0" (only when useDisplayNameField); else none (null).
  OwnedBstr SchemaDisplayName(const SchemaNamePair& entry, bool useDisplayNameField);
  // A PickOne Feature for the entry, with its display name.
  [[nodiscard]] HRESULT CreateSchemaFeature(const SchemaNamePair& entry, IXMLDOMElement** feature);
  // An Option for the entry.
  [[nodiscard]] HRESULT CreateSchemaOption(const SchemaNamePair& entry, bool useDisplayNameField,
                                           IXMLDOMElement** option);
  // Appends a child element.
  [[nodiscard]] static HRESULT Append(IXMLDOMElement* parent, IXMLDOMElement* child);

 private:
  [[nodiscard]] HRESULT AppendDisplayName(IXMLDOMElement* element, BSTR displayName);
  // Creates each framework Property (name, type, value) and appends them in order; stops at a failure.
  [[nodiscard]] HRESULT AppendProperties(
      IXMLDOMElement* element,
      std::initializer_list<std::tuple<const char16_t*, const char16_t*, std::optional<std::u16string>>> properties);
};
