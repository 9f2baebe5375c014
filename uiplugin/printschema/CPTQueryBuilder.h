// Builds the XPath texts that find Print Schema elements of a ticket by name: steps are appended to
// one query, so a scored property of one named feature is a feature step followed by a
// scored-property step.
#pragma once

#include <windows.h>

#include <string>

#include "oleauto.h"

class CPTQueryBuilder {
 public:
  // frameworkPrefix: the document's framework prefix with its colon, for example "psf:".
  explicit CPTQueryBuilder(const std::u16string& frameworkPrefix);
  virtual ~CPTQueryBuilder();

  // A copy of the query (empty when nothing was added).
  [[nodiscard]] HRESULT GetQuery(BSTR* query);
  // Each appends "//<framework>Element[@name = "<prefix><name>"]"; prefix may be null or empty.
  [[nodiscard]] HRESULT AddFeature(BSTR prefix, BSTR name);
  [[nodiscard]] HRESULT AddProperty(BSTR prefix, BSTR name);
  [[nodiscard]] HRESULT AddScoredProperty(BSTR prefix, BSTR name);
  [[nodiscard]] HRESULT AddParamInit(BSTR prefix, BSTR name);
  // The same step for any framework element ("ParameterDef", ...).
  [[nodiscard]] HRESULT AddNamedElement(LPCWSTR element, BSTR prefix, BSTR name);
  // The query becomes its Option children united with the Value of its "<keyword>OptionName"
  // scored property, the form older tickets use.
  [[nodiscard]] HRESULT AddOption(BSTR keywordPrefix);

 private:
  [[nodiscard]] HRESULT AddNamedStep(LPCWSTR method, LPCWSTR element, BSTR prefix, BSTR name);
  // Appends a step; one that does not fit the query buffer makes the query select nothing.
  bool FitStep(LPCWSTR method, LPCWSTR failureText, std::u16string& step);

  std::u16string m_bstrQuery;
  std::u16string m_bstrFrameworkNS;
};
