// The paper size as text (class 4261): feature 4211 the size, feature 4327 the same with a prefix
// naming the resize mode and the margins word where margins are added to the paper.
#pragma once

#include "uiplugin/pagelayout/CZoruDimensionText.h"

class CZoruPaperDimension : public CZoruDimensionText {
 public:
  CZoruPaperDimension();
  [[nodiscard]] DWORD Refresh() override;
  bool AreMarginsAdded();

 protected:
  DWORD TextFeature() const override;
  std::vector<DWORD> UnitFeatures() const override;
  [[nodiscard]] DWORD TellTwin() override;
  DWORD RefreshEscape() const override;
  DWORD TwinTextFeature() const override;
  HWND* WindowOf(DWORD featureId) override;
  std::vector<HWND> Windows() const override;

 private:
  [[nodiscard]] DWORD SetPaperDimensions();

  HWND m_hShownWindow;
  HWND m_hSizeWindow;
};
