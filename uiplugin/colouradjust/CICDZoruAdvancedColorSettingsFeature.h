// The advanced colour settings pop-up (class 4166): seven colour sliders whose values travel as
// ordinary selections, and a preview control (pseudo-feature 6025) showing the resource library's
// preview bitmap run through the colour-adjustment engine, so the user sees the printed result.
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/colouradjust/THTSliders.h"
#include "uiplugin/features/CZoruFeature.h"

class CICDZoruAdvancedColorSettingsFeature : public CZoruFeature {
 public:
  static constexpr DWORD ClassAdvancedColorSettings = 4166;
  static constexpr DWORD FeatureBrightness = kFeatureLightness;
  static constexpr DWORD FeatureSaturation = 4167;
  static constexpr DWORD FeatureWhitePoint = 4168;
  static constexpr DWORD FeatureBlack = 4172;
  // The balances, which the object holds negated: a slider moved towards red takes cyan away.
  static constexpr DWORD FeatureCyan = kFeatureCyanRed;
  static constexpr DWORD FeatureMagenta = kFeatureMagentaGreen;
  static constexpr DWORD FeatureYellow = kFeatureYellowBlue;
  static constexpr DWORD FeatureSlidersReset = 4264;
  static constexpr DWORD FeatureSlidersPreview = 6025;

  // The seven slider values as the object holds them (cyan, magenta, yellow negated).
  struct SliderValues {
    int brightness;
    int saturation;
    int whitePoint;
    int cyan;
    int magenta;
    int yellow;
    int black;
    bool operator==(const SliderValues& other) const = default;
  };

  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;

  // Rebuilds the engine from the stored values and, with a window, asks it to repaint.
  void UpdateSliders(HWND window);
  // Paints the adjusted bitmap centred in the window's client area.
  void DrawColorPreviewBmp(HWND window, WORD bitmapId);
  void DrawColorPreview24(HDC dc, POINT centre, WORD bitmapId);
  // The unadjusted bitmap under the place the adjusted one is drawn, so the control shows the
  // picture while the adjusted one is being prepared.
  void DrawBackgroundBitmap(HWND window, HDC dc, WORD bitmapId);

  const SliderValues& Values() const { return m_values; }
  const THTSliders& Engine() const { return m_sliders; }
  HWND PreviewWindow() const { return m_hPreviewWnd; }

 private:
  HMODULE ResourceModule() const;
  // The value a selection gives the slider of the feature; false for a feature without one here.
  bool StoreSlider(DWORD featureId, DWORD option);

  THTSliders m_sliders;
  HWND m_hPreviewWnd = nullptr;
  SliderValues m_values = {};
};
