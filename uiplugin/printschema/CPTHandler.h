// Reads, creates and removes the Print Schema elements of a PrintTicket by name: features, options,
// properties, scored properties and parameters.
#pragma once

#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/CPSHandler.h"

class CPTQueryBuilder;

class CPTHandler : public CPSHandler {
 public:
  explicit CPTHandler(IXMLDOMDocument2* printTicket);
  ~CPTHandler() override;

  // Removes the feature and the ParameterInits its ParameterRefs name; S_FALSE when none is left.
  [[nodiscard]] HRESULT DeleteFeature(BSTR featureName) override;
  [[nodiscard]] HRESULT DeleteParamInitBasedOnRef(IXMLDOMNodeList* references);
  [[nodiscard]] HRESULT DeleteParamInit(BSTR parameterName);
  [[nodiscard]] HRESULT DeleteProperty(BSTR propertyName);
  [[nodiscard]] HRESULT FeaturePresent(BSTR featureName);
  // The local name of the feature's selected option.
  [[nodiscard]] HRESULT GetFeatureOption(BSTR featureName, BSTR* option);
  // FeaturePresent, then GetFeatureOption: the option's local name of a feature the ticket holds.
  [[nodiscard]] HRESULT GetPresentFeatureOption(const char16_t* featureName, std::u16string& option);
  [[nodiscard]] HRESULT GetScoredPropertyValue(BSTR featureName, BSTR scoredPropertyName, BSTR* value);
  [[nodiscard]] HRESULT GetScoredPropertyValue(BSTR featureName, BSTR scoredPropertyName, LONG* value);
  // Never fails: an absent property gives S_OK and an empty value, a failed lookup S_FALSE.
  [[nodiscard]] HRESULT GetPropertyValue(BSTR propertyName, BSTR* value);
  [[nodiscard]] HRESULT GetParameterInitValue(BSTR parameterName, LONG* value);
  [[nodiscard]] HRESULT GetParameterInitValue(BSTR parameterName, BSTR* value);
  [[nodiscard]] HRESULT StripKeywordNamespace(BSTR* name);
  // A ParameterRef and a ParameterInit with a typed Value, both unattached.
  [[nodiscard]] HRESULT CreateParamRefInitPair(BSTR parameterName, BSTR valueType, BSTR value,
                                               IXMLDOMElement** parameterRef, IXMLDOMElement** parameterInit);
  // A Feature holding one Option (named when an option name is given), unattached.
  [[nodiscard]] HRESULT CreateFeatureOptionPair(BSTR featureName, IXMLDOMElement** feature, IXMLDOMElement** option);
  [[nodiscard]] HRESULT CreateFeatureOptionPair(BSTR featureName, BSTR optionName, IXMLDOMElement** feature,
                                                IXMLDOMElement** option);

 protected:
  // Gives the option a valueless ScoredProperty that refers to a new integer ParameterInit of the
  // parameter (replacing the ticket's old one), which goes into parameterInits for the root.
  [[nodiscard]] HRESULT AddParameterisedProperty(IXMLDOMElement* option, const char16_t* propertyName,
                                                 const char16_t* parameterName, const std::u16string& value,
                                                 std::vector<OwnedInterface<IXMLDOMElement>>& parameterInits);
  // A query builder over the document's framework prefix.
  CPTQueryBuilder NewQuery() const;
  // Runs the query's lookup: S_OK with the node, S_FALSE when nothing matches.
  [[nodiscard]] HRESULT Find(CPTQueryBuilder& query, IXMLDOMNode** node);
  [[nodiscard]] HRESULT FindValue(CPTQueryBuilder& query, BSTR* value);
};
