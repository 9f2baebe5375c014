/*
 * Allocates the parameter names together as one set, on the first valid request.
 */
#include "uiplugin/features/BpeParameterNames.h"

#include "common/diagnostics/VOZException.h"

BpeParameterNames::BpeParameterNames() {
  for (size_t index = 0; index < Count; ++index) {
    m_names[index] = SysAllocString(Texts[index]);
    if (m_names[index] == nullptr) {
      // The destructor does not run for a constructor that throws, so the names made so far are
      // freed here; the remaining entries are still null, which SysFreeString ignores.
      for (BSTR name : m_names) SysFreeString(name);
      ThrowVOZException(u"BpeParameterNames::BpeParameterNames", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    }
  }
}

BpeParameterNames::~BpeParameterNames() {
  for (BSTR& name : m_names) {
    SysFreeString(name);
    name = nullptr;
  }
}

BpeParameterNames& BpeParameterNames::Instance() {
  static BpeParameterNames names;
  return names;
}

// An index past the end gives null without creating the set.
BSTR BpeParameterNames::Name(size_t index) { return index < Count ? Instance().m_names[index] : nullptr; }
