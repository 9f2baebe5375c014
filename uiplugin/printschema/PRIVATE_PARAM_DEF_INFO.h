// The description of one parameter definition of the PrintCapabilities.
#pragma once

#include <windows.h>

#include "common/ownership/OwnedBstr.h"

struct PRIVATE_PARAM_DEF_INFO {
  OwnedBstr bstrName;
  DWORD dwFlag = 0;           // callers hand over only records whose flag is 1
  DWORD dwDisplayNameId = 0;  // string id whose decimal text is the display name; 0 for none
  DWORD dwAux = 0;
  LONG iDataKind = 0;  // 0 text, 1 integer, 2 decimal
  OwnedBstr bstrDefaultValue;
  double dMin = 0;  // minimum length of a text, minimum value otherwise
  double dMax = 0;
  double dMultiple = 0;  // step of the value; 0 or less for none
  OwnedBstr bstrUnitType;

  PRIVATE_PARAM_DEF_INFO() = default;
  PRIVATE_PARAM_DEF_INFO(PRIVATE_PARAM_DEF_INFO&&) = default;
  PRIVATE_PARAM_DEF_INFO& operator=(PRIVATE_PARAM_DEF_INFO&&) = default;
  // Copies the texts; a failed copy throws an exception carrying E_OUTOFMEMORY.
  PRIVATE_PARAM_DEF_INFO(const PRIVATE_PARAM_DEF_INFO& other);
};
