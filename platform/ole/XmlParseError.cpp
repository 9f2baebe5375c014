/*
 * Reports one load's outcome from a failure record held by value. An empty reason alone marks
 * success, giving error code S_OK; otherwise it is S_FALSE.
 */
#include "XmlParseError.h"

#include "XmlText.h"

namespace ole::xml {

HRESULT XmlParseError::get_errorCode(LONG* errorCode) {
  if (!errorCode) return E_INVALIDARG;
  *errorCode = m_failure.reason.empty() ? S_OK : S_FALSE;
  return S_OK;
}

HRESULT XmlParseError::get_reason(BSTR* reason) {
  if (!reason) return E_INVALIDARG;
  return ReturnText(m_failure.reason, reason);
}

HRESULT XmlParseError::get_line(LONG* line) {
  if (!line) return E_INVALIDARG;
  *line = m_failure.line;
  return S_OK;
}

}  // namespace ole::xml
