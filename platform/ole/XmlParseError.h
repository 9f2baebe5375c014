// The answer of a document's parseError: why its last load failed, and where.
#pragma once

#include <string>

#include "ComObject.h"
#include "msxml6.h"

namespace ole::xml {

struct ParseFailure {
  std::string reason;  // empty: the load succeeded
  LONG line = 0;
};

class XmlParseError final : public ComObject<IXMLDOMParseError> {
 public:
  explicit XmlParseError(ParseFailure failure) : m_failure(std::move(failure)) {}

  HRESULT STDMETHODCALLTYPE get_errorCode(LONG* errorCode) override;
  HRESULT STDMETHODCALLTYPE get_reason(BSTR* reason) override;
  HRESULT STDMETHODCALLTYPE get_line(LONG* line) override;

 protected:
  bool Answers(REFIID riid) const override {
    return ComObject::Answers(riid) || IsEqualIID(riid, IID_IXMLDOMParseError);
  }

 private:
  ParseFailure m_failure;
};

}  // namespace ole::xml
