// PrintTicket elements by name.
#include "uiplugin/printschema/CPTHandler.h"

#include "common/ownership/OwnedInterface.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/printschema/CPTQueryBuilder.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

using namespace PrintSchemaCalls;

// Looks up, reads, removes and builds elements of a PrintTicket by name, on top of the document
// access that CPSHandler supplies. A lookup qualifies the name, adds steps to a fresh
// CPTQueryBuilder, and runs the XPath through Find for a node or FindValue for its text. Removal
// passes the base class a callback that leads from a feature's ParameterRefs to the ParameterInits
// they name. The Create methods build elements and leave attaching them to the caller. Absence is
// reported differently from method to method, so callers must tell S_OK, S_FALSE and failure
// apart.
CPTHandler::CPTHandler(IXMLDOMDocument2* printTicket) : CPSHandler(u"PrintTicket", printTicket) {}

CPTHandler::~CPTHandler() = default;

CPTQueryBuilder CPTHandler::NewQuery() const { return CPTQueryBuilder(m_bstrFrameworkPrefix); }

// The query text gets an owner before the result is checked, so the failing path frees it as well.
// No match is S_FALSE, a success code, so callers must also compare with S_OK or test the node.
HRESULT CPTHandler::Find(CPTQueryBuilder& query, IXMLDOMNode** node) {
  BSTR text = nullptr;
  HRESULT result = query.GetQuery(&text);
  OwnedBstr xpath(text);
  if (FAILED(result)) return result;
  return GetNode(xpath.get(), node);
}

HRESULT CPTHandler::FindValue(CPTQueryBuilder& query, BSTR* value) {
  BSTR text = nullptr;
  HRESULT result = query.GetQuery(&text);
  OwnedBstr xpath(text);
  if (FAILED(result)) return result;
  return GetNodeValue(xpath.get(), value);
}

// The base class hands the feature's references to the callback, which ends in DeleteParamInit for
// each name. Deleting PageMediaSize, which refers to psk:Width, thus also takes the ParameterInit
// psk:Width out of the ticket.
HRESULT CPTHandler::DeleteFeature(BSTR featureName) {
  return RemoveFeatureAndParameters(u"CPTHandler::DeleteFeature", featureName, [this](IXMLDOMNodeList* references) {
    return DeleteParamInitBasedOnRef(references);
  });
}

HRESULT CPTHandler::DeleteParamInitBasedOnRef(IXMLDOMNodeList* references) {
  return RemoveParametersNamedBy(u"CPTHandler::DeleteParamInitBasedOnRef", references,
                                 [this](BSTR name) { return DeleteParamInit(name); });
}

// Elements that share the name go in one call. The answer is S_FALSE even after a removal, so
// callers must test it with SUCCEEDED and not compare it with S_OK.
HRESULT CPTHandler::DeleteParamInit(BSTR parameterName) {
  return RemoveParameters(u"CPTHandler::DeleteParamInit", u"ParameterInit", parameterName);
}

HRESULT CPTHandler::DeleteProperty(BSTR propertyName) {
  constexpr WCHAR kMethod[] = u"CPTHandler::DeleteProperty";
  if (!Present(propertyName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (Empty(propertyName)) return S_OK;
  std::u16string qualified;
  HRESULT result = QualifyName(propertyName, qualified, m_bstrFrameworkPrefix);
  OwnedBstr name = MakeBstr(qualified);
  CPTQueryBuilder query = NewQuery();
  if (SUCCEEDED(result)) result = query.AddProperty(nullptr, name.get());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMNode> property;
  result = Find(query, property.put());
  if (result != S_OK || !property) return Logged(kMethod, __LINE__, result);
  return Logged(kMethod, __LINE__, DeleteNode(property.get()));
}

HRESULT CPTHandler::FeaturePresent(BSTR featureName) {
  constexpr WCHAR kMethod[] = u"CPTHandler::FeaturePresent";
  if (!Present(featureName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (Empty(featureName)) return S_OK;
  std::u16string qualified;
  HRESULT result = QualifyName(featureName, qualified, m_bstrKeywordPrefix);
  OwnedBstr name = MakeBstr(qualified);
  CPTQueryBuilder query = NewQuery();
  if (SUCCEEDED(result)) result = query.AddFeature(nullptr, name.get());
  // A failure so far must end the call here. A refused step leaves the query /.., which matches
  // nothing, and the lookup would then report a feature that may be in the ticket as absent.
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMNode> feature;
  result = Find(query, feature.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  // NotFound turns the S_FALSE of an unmatched query into HRESULT_FROM_WIN32(ERROR_NOT_FOUND), so
  // a caller that tests with FAILED sees absence too.
  return result == S_OK && feature ? S_OK : NotFound(kMethod, __LINE__);
}

HRESULT CPTHandler::GetFeatureOption(BSTR featureName, BSTR* option) {
  constexpr WCHAR kMethod[] = u"CPTHandler::GetFeatureOption";
  if (!option) return Logged(kMethod, __LINE__, E_POINTER);
  if (Empty(featureName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  std::u16string qualified;
  HRESULT result = QualifyName(featureName, qualified, m_bstrKeywordPrefix);
  OwnedBstr name = MakeBstr(qualified);
  OwnedBstr keywordPrefix = MakeBstr(m_bstrKeywordPrefix);
  CPTQueryBuilder query = NewQuery();
  if (SUCCEEDED(result)) result = query.AddFeature(nullptr, name.get());
  // This step joins two paths in one XPath union: the feature's Option child, and the Value of its
  // ScoredProperty named OptionName. The second needs the keyword prefix, which makes the name
  // psk:OptionName.
  if (SUCCEEDED(result)) result = query.AddOption(keywordPrefix.get());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMNode> found;
  result = Find(query, found.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  if (result != S_OK || !found) return NotFound(kMethod, __LINE__);

  // An Option carries its name; the older form's Value carries it as text.
  OwnedBstr nameAttribute = MakeBstr(u"name");
  BSTR text = nullptr;
  if (GetAttributeValue(found.get(), nameAttribute.get(), &text) != S_OK) {
    VARIANT typed;
    VariantInit(&typed);
    result = found.get()->get_nodeTypedValue(&typed);
    if (FAILED(result)) return Logged(kMethod, __LINE__, result);
    // The variant's BSTR now belongs to text. Clearing the variant would free it while it is still
    // in use, so VariantClear runs only for other types.
    text = typed.vt == VT_BSTR ? typed.bstrVal : nullptr;
    if (typed.vt != VT_BSTR) VariantClear(&typed);
    if (!text) return Logged(kMethod, __LINE__, E_OUTOFMEMORY);
  }
  // The caller's old text is freed only when a new one is in hand, so the returns above leave it
  // untouched. It must be null or a valid BSTR on entry.
  SysFreeString(*option);
  *option = text;
  // A failed call hands back no text: its callers free only what a call that succeeded gave them,
  // and out of memory while it is stripped leaves before they hold it.
  ScopeExit unowned([option] {
    SysFreeString(*option);
    *option = nullptr;
  });
  const HRESULT stripped = StripKeywordNamespace(option);
  if (SUCCEEDED(stripped)) unowned.Dismiss();
  return Logged(kMethod, __LINE__, stripped);
}

// The option is read only when FeaturePresent gives S_OK, and the output is assigned on S_OK
// alone. An empty name passes FeaturePresent and is then refused by GetFeatureOption with
// E_INVALIDARG.
HRESULT CPTHandler::GetPresentFeatureOption(const char16_t* featureName, std::u16string& option) {
  OwnedBstr feature = MakeBstr(featureName);
  HRESULT result = FeaturePresent(feature.get());
  OwnedBstr text;
  if (result == S_OK) result = GetFeatureOption(feature.get(), text.put());
  if (result == S_OK) option = BstrText(text.get());
  return result;
}

// Works on a BSTR the caller owns and may replace it. A null pointer gives E_POINTER, an empty
// name E_INVALIDARG, and a name without the chosen prefix stays as it is with S_OK.
HRESULT CPTHandler::StripKeywordNamespace(BSTR* name) {
  constexpr WCHAR kMethod[] = u"CPTHandler::StripKeywordNamespace";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!name) return E_POINTER;
                  if (Empty(*name)) return E_INVALIDARG;
                  BSTR prefix = nullptr;
                  HRESULT result = GetPrefixFromName(name, &prefix);
                  OwnedBstr ownedPrefix(prefix);
                  // Out of memory is not a name without a prefix: the name would stay whole.
                  if (result == E_OUTOFMEMORY) return result;
                  const std::u16string chosen = SUCCEEDED(result) ? BstrText(prefix) : m_bstrKeywordPrefix;
                  const std::u16string text = BstrText(*name);
                  // Searching for an empty text returns 0, which would look like a match at the
                  // start, so an empty prefix counts as not found.
                  const size_t at = chosen.empty() ? std::u16string::npos : text.find(chosen);
                  if (at == std::u16string::npos) return S_OK;
                  OwnedBstr cut = MakeBstr(text.substr(0, at));
                  if (!cut) return E_OUTOFMEMORY;
                  // The new text is allocated before the old one is freed, so a failed allocation
                  // leaves the caller's name whole.
                  SysFreeString(*name);
                  *name = cut.release();
                  return S_OK;
                }));
}

// Once the pointer checks pass, the old value is freed and cleared, so no text of an earlier read
// survives a failed one. The value must be null or a valid BSTR on entry.
HRESULT CPTHandler::GetScoredPropertyValue(BSTR featureName, BSTR scoredPropertyName, BSTR* value) {
  constexpr WCHAR kMethod[] = u"CPTHandler::GetScoredPropertyValue";
  if (!featureName || !scoredPropertyName || !value) return Logged(kMethod, __LINE__, E_POINTER);
  SysFreeString(*value);
  *value = nullptr;
  if (Empty(featureName) || Empty(scoredPropertyName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  std::u16string feature;
  std::u16string scored;
  HRESULT result = QualifyName(featureName, feature, m_bstrKeywordPrefix);
  if (SUCCEEDED(result)) result = QualifyName(scoredPropertyName, scored, m_bstrKeywordPrefix);
  OwnedBstr featureText = MakeBstr(feature);
  OwnedBstr scoredText = MakeBstr(scored);
  CPTQueryBuilder query = NewQuery();
  // The order matters: the scored property is searched for below the feature, so one of the same
  // name in another feature does not match.
  if (SUCCEEDED(result)) result = query.AddFeature(nullptr, featureText.get());
  if (SUCCEEDED(result)) result = query.AddScoredProperty(nullptr, scoredText.get());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  result = FindValue(query, value);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  return result == S_OK ? S_OK : NotFound(kMethod, __LINE__);
}

// The number is written only on S_OK, so a default set by the caller survives an absent property:
// -1 stays -1.
HRESULT CPTHandler::GetScoredPropertyValue(BSTR featureName, BSTR scoredPropertyName, LONG* value) {
  constexpr WCHAR kMethod[] = u"CPTHandler::GetScoredPropertyValue";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  BSTR text = nullptr;
  const HRESULT result = GetScoredPropertyValue(featureName, scoredPropertyName, &text);
  OwnedBstr owned(text);
  if (result == S_OK) *value = DecimalValue(BstrText(text));
  return result;
}

HRESULT CPTHandler::GetPropertyValue(BSTR propertyName, BSTR* value) {
  constexpr WCHAR kMethod[] = u"CPTHandler::GetPropertyValue";
  if (!propertyName || !value) return Logged(kMethod, __LINE__, E_POINTER);
  std::u16string qualified;
  HRESULT result = QualifyName(propertyName, qualified, m_bstrKeywordPrefix);
  OwnedBstr name = MakeBstr(qualified);
  CPTQueryBuilder query = NewQuery();
  BSTR found = nullptr;
  if (SUCCEEDED(result)) result = query.AddProperty(nullptr, name.get());
  if (SUCCEEDED(result)) result = FindValue(query, &found);
  SysFreeString(*value);
  *value = found ? found : SysAllocString(u"");
  // A failed lookup is reported as S_FALSE and its code is dropped. For an absent property
  // FindValue gives S_FALSE, which is no failure and comes out as S_OK, so S_FALSE does not mean
  // absent here.
  return FAILED(result) ? S_FALSE : S_OK;
}

HRESULT CPTHandler::GetParameterInitValue(BSTR parameterName, BSTR* value) {
  constexpr WCHAR kMethod[] = u"CPTHandler::GetParameterInitValue";
  if (!parameterName || !value) return Logged(kMethod, __LINE__, E_POINTER);
  std::u16string qualified;
  HRESULT result = QualifyName(parameterName, qualified, m_bstrKeywordPrefix);
  OwnedBstr name = MakeBstr(qualified);
  CPTQueryBuilder query = NewQuery();
  if (SUCCEEDED(result)) result = query.AddParamInit(nullptr, name.get());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  BSTR found = nullptr;
  result = FindValue(query, &found);
  // An absent parameter comes back as S_FALSE, not as ERROR_NOT_FOUND, and the caller's text is
  // kept, whereas GetScoredPropertyValue clears it on entry.
  if (result != S_OK) {
    SysFreeString(found);
    return Logged(kMethod, __LINE__, result);
  }
  SysFreeString(*value);
  *value = found ? found : SysAllocString(u"");
  return S_OK;
}

HRESULT CPTHandler::GetParameterInitValue(BSTR parameterName, LONG* value) {
  constexpr WCHAR kMethod[] = u"CPTHandler::GetParameterInitValue";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  BSTR text = nullptr;
  const HRESULT result = GetParameterInitValue(parameterName, &text);
  OwnedBstr owned(text);
  if (result == S_OK) *value = DecimalValue(BstrText(text));
  return result;
}

// Hands out both elements or neither. The outputs are set to null without a release, so they must
// hold no reference on entry, and are filled only after the last step that can fail.
HRESULT CPTHandler::CreateParamRefInitPair(BSTR parameterName, BSTR valueType, BSTR value,
                                           IXMLDOMElement** parameterRef, IXMLDOMElement** parameterInit) {
  constexpr WCHAR kMethod[] = u"CPTHandler::CreateParamRefInitPair";
  if (!parameterRef || !parameterInit) return Logged(kMethod, __LINE__, E_POINTER);
  *parameterRef = nullptr;
  *parameterInit = nullptr;
  if (Present(parameterName) && Present(valueType) && Present(value) &&
      (Empty(parameterName) || Empty(valueType) || Empty(value))) {
    return Logged(kMethod, __LINE__, E_INVALIDARG);
  }
  std::u16string qualified;
  HRESULT result = QualifyName(parameterName, qualified, m_bstrKeywordPrefix);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMElement> reference;
  OwnedInterface<IXMLDOMElement> init;
  // Both elements take the same qualified name, since the name ties the reference to its
  // parameter. Only the ParameterInit gets the Value.
  result = CreateNamedElement(u"ParameterRef", qualified, reference.put());
  if (SUCCEEDED(result)) result = CreateNamedElement(u"ParameterInit", qualified, init.put());
  if (SUCCEEDED(result)) result = AddValue(init.get(), valueType, value);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  *parameterRef = reference.release();
  *parameterInit = init.release();
  return S_OK;
}

// The Option made here has no name; the overload below adds it. The caller must release the option
// as well, though the feature already holds it as a child.
HRESULT CPTHandler::CreateFeatureOptionPair(BSTR featureName, IXMLDOMElement** feature, IXMLDOMElement** option) {
  constexpr WCHAR kMethod[] = u"CPTHandler::CreateFeatureOptionPair";
  if (!feature || !option) return Logged(kMethod, __LINE__, E_POINTER);
  *feature = nullptr;
  *option = nullptr;
  if (Empty(featureName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  std::u16string qualified;
  HRESULT result = QualifyName(featureName, qualified, m_bstrKeywordPrefix);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMElement> featureElement;
  OwnedInterface<IXMLDOMElement> optionElement;
  OwnedBstr optionName = MakeBstr(m_bstrFrameworkPrefix + u"Option");
  result = CreateNamedElement(u"Feature", qualified, featureElement.put());
  if (SUCCEEDED(result)) result = CreateElement(optionName.get(), optionElement.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMNode> appended;
  result = featureElement.get()->appendChild(optionElement.get(), appended.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  *feature = featureElement.release();
  *option = optionElement.release();
  return S_OK;
}

HRESULT CPTHandler::CreateFeatureOptionPair(BSTR featureName, BSTR optionName, IXMLDOMElement** feature,
                                            IXMLDOMElement** option) {
  constexpr WCHAR kMethod[] = u"CPTHandler::CreateFeatureOptionPair";
  if (!feature) return Logged(kMethod, __LINE__, E_POINTER);
  if (!option) return Logged(kMethod, __LINE__, E_POINTER);
  if (Present(featureName) && Present(optionName) && (Empty(featureName) || Empty(optionName))) {
    return Logged(kMethod, __LINE__, E_INVALIDARG);
  }
  HRESULT result = CreateFeatureOptionPair(featureName, feature, option);
  if (FAILED(result)) return result;
  std::u16string qualified;
  result = QualifyName(optionName, qualified, m_bstrKeywordPrefix);
  OwnedBstr attribute = MakeBstr(u"name");
  OwnedBstr text = MakeBstr(qualified);
  // The Option already sits inside the feature, so setting its name is enough. If this fails, both
  // elements have been handed out and remain the caller's to release.
  if (SUCCEEDED(result)) result = (*option)->setAttribute(attribute.get(), BorrowedText(text.get()));
  return Logged(kMethod, __LINE__, result);
}

// Builds the chain from option to number: a ScoredProperty, its ParameterRef, and a ParameterInit
// of the same name. The caller must append what lands in parameterInits to the root, or the
// reference names nothing in the ticket.
HRESULT CPTHandler::AddParameterisedProperty(IXMLDOMElement* option, const char16_t* propertyName,
                                             const char16_t* parameterName, const std::u16string& value,
                                             std::vector<OwnedInterface<IXMLDOMElement>>& parameterInits) {
  return Guarded(u"CPTHandler::AddParameterisedProperty", __LINE__, [&]() -> HRESULT {
    OwnedBstr property = MakeBstr(propertyName);
    OwnedBstr parameter = MakeBstr(parameterName);
    OwnedBstr type = MakeBstr(u"integer");
    OwnedBstr text = MakeBstr(value);
    OwnedInterface<IXMLDOMElement> scored;
    HRESULT result = CreateScoredProperty(property.get(), scored.put());
    // The old ParameterInit goes first, so the ticket does not end up with two of one name.
    // S_FALSE is a normal answer here and must not stop the chain.
    if (SUCCEEDED(result)) result = DeleteParamInit(parameter.get());
    OwnedInterface<IXMLDOMElement> reference;
    OwnedInterface<IXMLDOMElement> init;
    if (SUCCEEDED(result))
      result = CreateParamRefInitPair(parameter.get(), type.get(), text.get(), reference.put(), init.put());
    // The ScoredProperty is completed before it joins the option, and the ParameterInit is handed
    // over last, so an earlier failure leaves parameterInits unchanged. The removed ParameterInit
    // is not put back.
    if (SUCCEEDED(result)) result = scored.get()->appendChild(reference.get(), nullptr);
    if (SUCCEEDED(result)) result = option->appendChild(scored.get(), nullptr);
    if (SUCCEEDED(result)) parameterInits.push_back(std::move(init));
    return result;
  });
}
