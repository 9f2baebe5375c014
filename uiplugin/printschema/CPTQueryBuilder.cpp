// XPath texts for PrintTicket lookups.
#include "uiplugin/printschema/CPTQueryBuilder.h"

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "common/ownership/OwnedBstr.h"

using namespace PrintSchemaCalls;

namespace {

// Each step is formatted into a buffer of this many characters, terminator included.
constexpr size_t kStepLimit = 256;
// Selects nothing: the parent of the document node.
constexpr char16_t kNothing[] = u"/..";

// An XPath string literal of the text, whatever quotes it holds: names come from tickets and must
// never change what a query selects.
std::u16string Literal(const std::u16string& text) {
  // XPath literals have no escape for their own delimiter, so the delimiter is picked by what the
  // text lacks: double quotes first, then single ones.
  if (text.find(u'"') == std::u16string::npos) return u"\"" + text + u"\"";
  if (text.find(u'\'') == std::u16string::npos) return u"'" + text + u"'";
  // Text with both kinds of quote is cut at each double quote and rejoined by XPath's concat().
  // For example, a"b'c gives concat("a", '"', "b'c"). At least one double quote is known to be
  // present here, so concat() gets three or more arguments. A double quote at the very start or
  // end just adds an empty "" piece.
  std::u16string parts = u"concat(";
  size_t start = 0;
  while (true) {
    const size_t quote = text.find(u'"', start);
    parts += u"\"" + text.substr(start, quote == std::u16string::npos ? std::u16string::npos : quote - start) + u"\"";
    if (quote == std::u16string::npos) break;
    parts += u", '\"', ";
    start = quote + 1;
  }
  return parts + u")";
}

}  // namespace

CPTQueryBuilder::CPTQueryBuilder(const std::u16string& frameworkPrefix) : m_bstrFrameworkNS(frameworkPrefix) {}

CPTQueryBuilder::~CPTQueryBuilder() = default;

HRESULT CPTQueryBuilder::GetQuery(BSTR* query) {
  if (!query) return Logged(u"CPTQueryBuilder::GetQuery", __LINE__, E_POINTER);
  BSTR copy = SysAllocStringLen(m_bstrQuery.data(), static_cast<UINT>(m_bstrQuery.size()));
  if (!copy) return Logged(u"CPTQueryBuilder::GetQuery", __LINE__, E_OUTOFMEMORY);
  // The old string is freed only once the copy exists, so on failure the caller keeps what it had.
  // It also means *query must be null or a valid BSTR on entry, never uninitialised.
  SysFreeString(*query);
  *query = copy;
  return S_OK;
}

// Checks one step, not the whole query: 255 characters pass, 256 do not. It only replaces the step
// text; putting the result into m_bstrQuery is left to the callers.
bool CPTQueryBuilder::FitStep(LPCWSTR method, LPCWSTR failureText, std::u16string& step) {
  if (step.size() < kStepLimit) return true;
  // A cut step could select something else than what was asked for; an overlong name is found
  // nowhere.
  ZLogMessage(LogLevel::Error, method, __LINE__, failureText);
  step = kNothing;
  return false;
}

// With the framework prefix "psf:", the element "Feature" and the name "psk:PageResolution", the
// step is //psf:Feature[@name = "psk:PageResolution"]. Because it starts with "//", a further step
// searches at any depth below what the query selected so far.
HRESULT CPTQueryBuilder::AddNamedStep(LPCWSTR method, LPCWSTR element, BSTR prefix, BSTR name) {
  return Logged(method, __LINE__, Guarded(method, __LINE__, [&]() -> HRESULT {
                  const std::u16string key = BstrText(prefix) + BstrText(name);
                  std::u16string step = u"//" + m_bstrFrameworkNS + element + u"[@name = " + Literal(key) + u"]";
                  if (!FitStep(method, u"StringCchPrintfW failed for m_bstrFrameworkNS, bstrKeyword", step)) {
                    // The whole query is replaced, and S_OK is returned, so an overlong name looks
                    // to the caller like an element that is not there. Steps added later still
                    // select nothing, since they start from an empty set.
                    m_bstrQuery = kNothing;
                    return S_OK;
                  }
                  m_bstrQuery += step;
                  return S_OK;
                }));
}

HRESULT CPTQueryBuilder::AddFeature(BSTR prefix, BSTR name) {
  return AddNamedStep(u"CPTQueryBuilder::AddFeature", u"Feature", prefix, name);
}

HRESULT CPTQueryBuilder::AddProperty(BSTR prefix, BSTR name) {
  return AddNamedStep(u"CPTQueryBuilder::AddProperty", u"Property", prefix, name);
}

HRESULT CPTQueryBuilder::AddScoredProperty(BSTR prefix, BSTR name) {
  return AddNamedStep(u"CPTQueryBuilder::AddScoredProperty", u"ScoredProperty", prefix, name);
}

HRESULT CPTQueryBuilder::AddParamInit(BSTR prefix, BSTR name) {
  return AddNamedStep(u"CPTQueryBuilder::AddParamInit", u"ParameterInit", prefix, name);
}

HRESULT CPTQueryBuilder::AddNamedElement(LPCWSTR element, BSTR prefix, BSTR name) {
  return AddNamedStep(u"CPTQueryBuilder::AddNamedElement", element, prefix, name);
}

HRESULT CPTQueryBuilder::AddOption(BSTR keywordPrefix) {
  constexpr WCHAR kMethod[] = u"CPTQueryBuilder::AddOption";
  return Logged(
      kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
        const std::u16string& fw = m_bstrFrameworkNS;
        // Both steps start with a single "/", so only direct children of the selected element
        // match, not those of elements nested deeper.
        std::u16string optionStep = u"/" + fw + u"Option";
        std::u16string nameStep = u"/" + fw + u"ScoredProperty[@name = " +
                                  Literal(BstrText(keywordPrefix) + u"OptionName") + u"]/" + fw + u"Value";
        // Both steps are checked (and logged) whatever the first one gives.
        const bool optionFits = FitStep(kMethod, u"StringCchPrintfW failed for m_bstrFrameworkNS", optionStep);
        const bool nameFits = FitStep(
            kMethod, u"StringCchPrintfW failed for m_bstrFrameworkNS, bstrKeywordNS, m_bstrFrameworkNS", nameStep);
        if (!optionFits || !nameFits) {
          m_bstrQuery = kNothing;
          return S_OK;
        }
        // The union operator binds more loosely than a path, so each side needs the full query in
        // front. A query Q becomes Q/psf:Option | Q/psf:ScoredProperty[...]/psf:Value. Add this
        // step last: anything appended afterwards would extend only the right-hand side.
        m_bstrQuery = m_bstrQuery + optionStep + u" | " + m_bstrQuery + nameStep;
        return S_OK;
      }));
}
