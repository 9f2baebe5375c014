// The logo button: a click asks the owner of feature 6501 (escape 24) on behalf of the logo 6003.
#pragma once

#include "uiplugin/features/CZoruFeature.h"

class CZoruQxLogo : public CZoruFeature {
 public:
  static constexpr DWORD FeatureLogo = 6003;
  static constexpr DWORD FeatureLogoTarget = 6501;

  [[nodiscard]] DWORD OnControlClicked(DWORD featureId) override;
};
