// The base of every reader and writer of a PrintTicket or PrintCapabilities document: it learns the
// namespace prefixes the document uses, qualifies Print Schema names, finds nodes and their values,
// creates Property, ScoredProperty and Value elements and removes the driver's private features.
// It never parses XML itself: it works through the document's XPath selection and DOM operations.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "msxml6.h"

class CPSHandler {
 public:
  // documentType: "PrintTicket" or "PrintCapabilities". Takes one reference on the document for
  // the handler's life; throws VOZException when the document or its framework prefix is unusable.
  CPSHandler(LPCWSTR documentType, IXMLDOMDocument2* document);
  virtual ~CPSHandler();
  CPSHandler(const CPSHandler&) = delete;
  CPSHandler& operator=(const CPSHandler&) = delete;

  // Removes a feature with the parameter elements its ParameterRefs name.
  [[nodiscard]] virtual HRESULT DeleteFeature(BSTR featureName) = 0;

  // The prefix (with its colon) under which the root declares the URI; S_FALSE when it does not.
  [[nodiscard]] HRESULT GetPrefixFromURI(BSTR uri, BSTR* prefix);
  // Splits "p:Name" into "p:" and "Name", or chooses the prefix of an unprefixed name.
  [[nodiscard]] HRESULT GetPrefixFromName(BSTR* name, BSTR* prefix);
  [[nodiscard]] HRESULT GetNode(BSTR xpath, IXMLDOMNode** node);
  // The document's root element (its own framework prefix + document type); S_FALSE when absent.
  [[nodiscard]] HRESULT GetRoot(IXMLDOMNode** root);
  // mode 1 looks for the text as a framework element anywhere ("//" + prefix + text).
  [[nodiscard]] HRESULT GetNodes(BSTR xpath, IXMLDOMNodeList** nodes, int mode);
  [[nodiscard]] HRESULT QueryNode(BSTR xpath);
  [[nodiscard]] HRESULT QueryNodeValue(BSTR xpath, BSTR* value);
  [[nodiscard]] HRESULT QueryNodeValue(BSTR xpath, LONG* value);
  // The value of a Property or ScoredProperty: its Value, or the ParameterInit its ParameterRef names.
  [[nodiscard]] HRESULT GetNodeValue(BSTR xpath, BSTR* value);
  [[nodiscard]] HRESULT GetAttributeValue(IXMLDOMNode* node, BSTR attributeName, BSTR* value);
  [[nodiscard]] HRESULT DeleteNode(IXMLDOMNode* node);
  // Removes the top-level features named in the namespace, except the kept private names.
  [[nodiscard]] HRESULT DeletePrivateFeatures(BSTR uri);
  [[nodiscard]] HRESULT GetElementDisplayName(DWORD stringId, BSTR* text);

  [[nodiscard]] HRESULT CreateElement(BSTR qualifiedName, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateAttribute(IXMLDOMElement* element, BSTR qualifiedName, BSTR uri, BSTR value);
  [[nodiscard]] HRESULT CreateProperty(BSTR name, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateProperty(BSTR name, BSTR valueType, BSTR value, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateFWProperty(BSTR name, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateFWProperty(BSTR name, BSTR valueType, BSTR value, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateScoredProperty(BSTR name, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateScoredProperty(BSTR name, BSTR valueType, BSTR value, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateScoredProperty(BSTR name, BSTR value, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateScoredProperty(BSTR name, LONG value, IXMLDOMElement** element);

  // The QName value of a Print Schema name: its chosen prefix and the name (the prefix alone when
  // no prefix can be chosen).
  [[nodiscard]] HRESULT QualifiedNameValue(BSTR name, std::u16string& value);

  const std::u16string& FrameworkPrefix() const { return m_bstrFrameworkPrefix; }
  const std::u16string& KeywordPrefix() const { return m_bstrKeywordPrefix; }
  const std::u16string& UserKeywordsPrefix() const { return m_bstrUserKeywordsPrefix; }
  const std::u16string& XsiPrefix() const { return m_bstrXsiPrefix; }
  const std::u16string& XsdPrefix() const { return m_bstrXsdPrefix; }

 protected:
  // Appends a node to the root element.
  [[nodiscard]] HRESULT AppendToRoot(IXMLDOMNode* node);

  // The qualified form of a Print Schema name; the fallback prefix when the name cannot be split.
  [[nodiscard]] HRESULT QualifyName(BSTR name, std::u16string& qualified, const std::u16string& fallbackPrefix);
  // A framework element with a "name" attribute.
  [[nodiscard]] HRESULT CreateNamedElement(const std::u16string& localName, const std::u16string& nameValue,
                                           IXMLDOMElement** element);

  // The query for the framework elements of the qualified name ("Feature", "ParameterDef", ...).
  [[nodiscard]] HRESULT NamedElementQuery(LPCWSTR element, const std::u16string& qualifiedName, OwnedBstr& query);
  // Removes every node the query finds, one at a time: S_FALSE when none is left, or the failure
  // of a removal (a removal that does not take ends the loop).
  [[nodiscard]] HRESULT RemoveEveryMatch(const std::u16string& query);
  // Removes the named feature, then the parameters its ParameterRefs name, until no feature of the
  // name is left (S_FALSE).
  [[nodiscard]] HRESULT RemoveFeatureAndParameters(LPCWSTR method, BSTR featureName,
                                                   const std::function<HRESULT(IXMLDOMNodeList*)>& removeReferenced);
  // For each ParameterRef in list order, the parameter it names; stops at the first failure.
  [[nodiscard]] HRESULT RemoveParametersNamedBy(LPCWSTR method, IXMLDOMNodeList* references,
                                                const std::function<HRESULT(BSTR)>& removeParameter);
  // Every ParameterInit or ParameterDef of the name (taken as it is when it holds a colon).
  [[nodiscard]] HRESULT RemoveParameters(LPCWSTR method, LPCWSTR element, BSTR parameterName);

  // Appends a Value of the XML Schema type with the text.
  [[nodiscard]] HRESULT AddValue(IXMLDOMElement* element, BSTR valueType, BSTR value);

  IXMLDOMDocument2* m_pPrintDocument;
  std::u16string m_bstrDocumentType;
  std::u16string m_bstrXsdPrefix;
  std::u16string m_bstrXsiPrefix;
  std::u16string m_bstrFrameworkPrefix;
  std::u16string m_bstrKeywordPrefix;
  std::u16string m_bstrUserKeywordsPrefix;

 private:
  [[nodiscard]] HRESULT SetUpPrefixes();
  // The document element when it is the root this handler looks for (its type in the framework's
  // namespace), with a reference for the caller; null otherwise.
  IXMLDOMNode* DocumentElementIfRoot() const;
  [[nodiscard]] HRESULT LearnPrefix(LPCWSTR uri, std::u16string& prefix);
  [[nodiscard]] HRESULT SetSelectionNamespace(LPCWSTR prefix, LPCWSTR failureText);
  // A Property or ScoredProperty named with the qualified form of name.
  [[nodiscard]] HRESULT CreateQualifiedElement(LPCWSTR method, LPCWSTR localName, BSTR name, IXMLDOMElement** element);
  [[nodiscard]] HRESULT CreateValued(HRESULT (CPSHandler::*create)(BSTR, IXMLDOMElement**), BSTR name, BSTR valueType,
                                     BSTR value, IXMLDOMElement** element);
};
