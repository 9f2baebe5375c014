// Feature ids the code uses that the sample product data does not name (FeatureIds.h, generated,
// names the rest): features of other models the importers and the plug-in know, and features of
// the sample data that carry no text. Kept by hand; an id named here must not be named there too
// (the same name twice does not compile).
#pragma once

#include "common/featureids/FeatureIds.h"
