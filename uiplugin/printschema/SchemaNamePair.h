// One entry of a PrintSchema description that a feature hands to a PrintCapabilities page handler:
// a feature or option name with its display name.
#pragma once

#include <windows.h>

#include "common/ownership/OwnedBstr.h"

struct SchemaNamePair {
  OwnedBstr Name;
  DWORD Present = 0;   // 1: the entry takes part
  DWORD StringId = 0;  // 0: none
  OwnedBstr DisplayName;
  DWORD Filled = 0;  // set to 1 by the fillers
  DWORD IdentityOption = 0;
};

// Frees both names.
void FreeSchemaNamePair(SchemaNamePair& pair);
