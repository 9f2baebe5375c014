// The one exception type of the system.
#include "common/diagnostics/VOZException.h"

#include <cstring>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/ZLog.h"

namespace {

constexpr size_t kTextBytes = 260;
constexpr char kNullText[] = "NULL";
constexpr WCHAR kConstructor[] = u"VOZException::VOZException";
constexpr WCHAR kGeneralException[] = u"General exception caught";

// A new text buffer holding source cut to kTextBytes - 1 characters, "NULL" for no source.
char* NewText(const char* source) {
  char* text = new char[kTextBytes];
  const char* from = source ? source : kNullText;
  const size_t length = strnlen(from, kTextBytes - 1);
  std::memcpy(text, from, length);
  text[length] = '\0';
  return text;
}

// Fills an exception's texts. Running out of memory meanwhile leaves them null and is logged: an
// exception being made or copied must not throw one of its own.
template <typename Body>
void FillTexts(ULONG line, Body&& body) {
  TEntryGuard<bool> guard = CaughtGuard(kConstructor, line, LogLevel::Exception, nullptr, kGeneralException, false);
  guard.outOfMemoryPasses = false;
  GuardedEntry(guard, [&]() -> bool {
    body();
    return true;
  });
}

}  // namespace

VOZException::VOZException(LONG code)
    : m_lErrorCode(code), m_pszText1(nullptr), m_pszText2(nullptr), m_dwSpare(0), m_pszText3(nullptr) {
  FillTexts(__LINE__, [&] {
    m_pszText1 = NewText(nullptr);
    m_pszText2 = NewText(nullptr);
    m_pszText3 = NewText(nullptr);
  });
}

VOZException::VOZException(const VOZException& other)
    : m_lErrorCode(other.m_lErrorCode),
      m_pszText1(nullptr),
      m_pszText2(nullptr),
      m_dwSpare(other.m_dwSpare),
      m_pszText3(nullptr) {
  FillTexts(__LINE__, [&] {
    m_pszText1 = NewText(other.m_pszText1);
    m_pszText2 = NewText(other.m_pszText2);
    m_pszText3 = NewText(other.m_pszText3);
  });
}

VOZException::~VOZException() {
  // Nothing here can throw.
  m_lErrorCode = 0;
  m_dwSpare = 0;
  delete[] m_pszText1;
  delete[] m_pszText2;
  delete[] m_pszText3;
  m_pszText1 = m_pszText2 = m_pszText3 = nullptr;
}

void ThrowVOZException(LPCWSTR classAndMethod, ULONG line, LONG code, LPCWSTR message) {
  ZLogMessage(LogLevel::Exception, classAndMethod, line, u"Throwing error = %d message = %s", code,
              message ? message : u"");
  throw VOZException(code);
}
