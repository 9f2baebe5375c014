// The size of the page as printed as text (class 4275, feature 4326): the paper, the
// print-document-on target, or the paper scaled by the custom percentage. The size also goes to the
// delivery feature, whose warning depends on it.
#pragma once

#include "uiplugin/pagelayout/CZoruDimensionText.h"

class CZoruPDODimension : public CZoruDimensionText {
 public:
  CZoruPDODimension();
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
  [[nodiscard]] DWORD SetPDODimensions();

  HWND m_hWindow;
  // The page's size as last read, before the percentage: a size that cannot be read again is not
  // scaled a second time.
  LONG m_nReadWidth = 0;
  LONG m_nReadHeight = 0;
};
