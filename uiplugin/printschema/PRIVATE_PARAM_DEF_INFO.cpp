// Copying a parameter definition's description.
#include "uiplugin/printschema/PRIVATE_PARAM_DEF_INFO.h"

#include "common/diagnostics/VOZException.h"

namespace {

// Copies by the stored length rather than up to the first NUL, so embedded NULs survive and an
// empty but non-null text stays non-null.
OwnedBstr Copy(const OwnedBstr& text) {
  // Null stays null, which leaves a failed allocation as the only cause of a null copy below.
  if (!text) return OwnedBstr();
  OwnedBstr copy(SysAllocStringLen(text.get(), SysStringLen(text.get())));
  if (!copy)
    ThrowVOZException(u"PRIVATE_PARAM_DEF_INFO::PRIVATE_PARAM_DEF_INFO", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  return copy;
}

}  // namespace

// When a later Copy throws, the texts already copied are released by their own members'
// destructors.
PRIVATE_PARAM_DEF_INFO::PRIVATE_PARAM_DEF_INFO(const PRIVATE_PARAM_DEF_INFO& other)
    : bstrName(Copy(other.bstrName)),
      dwFlag(other.dwFlag),
      dwDisplayNameId(other.dwDisplayNameId),
      dwAux(other.dwAux),
      iDataKind(other.iDataKind),
      bstrDefaultValue(Copy(other.bstrDefaultValue)),
      dMin(other.dMin),
      dMax(other.dMax),
      dMultiple(other.dMultiple),
      bstrUnitType(Copy(other.bstrUnitType)) {}
