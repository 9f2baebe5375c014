/*
 * Adds feature id 4371 beside the names the included FeatureIds.h gives.
 */
#pragma once
#include "common/featureids/FeatureIds.h"
constexpr DWORD kFeatureStampPreview = 4371;
