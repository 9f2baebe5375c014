// Turns a class id of the capability table into a new feature-class object. A class id without a
// class of its own gets the data-driven base feature, which serves features that the data file
// describes completely.
#pragma once

#include <windows.h>

#include "uiplugin/model/IZoruFeature.h"

class CZoruFeatureFactory {
 public:
  CZoruFeatureFactory() = default;
  virtual ~CZoruFeatureFactory() = default;

  // The new object (owned by the caller), null when it cannot be allocated; *generic is 1 when
  // the base feature was made, else 0.
  IZoruFeature* CreateFeature(DWORD classId, int* generic);
};
