// The painting of the grey-balance dialog: the before and after preview pictures (the after one
// through the owning feature's engine) and the three colour pads, each a ring, a colour disc
// darkened to its zone's grey level and a knob, with the colour under the knob in a swatch below.
// Every picture is a bitmap of the resource library.
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include <array>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/colouradjust/GrayBalanceTransform.h"
#include "uiplugin/colouradjust/IGrayBalanceDialogState.h"

class CZoruConfigWorker;

class GrayBalancePainter {
 public:
  // Pseudo-features whose paint requests come here.
  static constexpr DWORD FeatureAfterPreview = kFeatureAfterPicture;
  static constexpr DWORD FeatureBeforePreview = kFeatureBeforePicture;
  static constexpr int ControlBeforePreview = 1549;
  static constexpr int ControlAfterPreview = 1550;
  static constexpr WORD BitmapKnob = 1720;
  static constexpr WORD BitmapDisc = 1721;
  static constexpr WORD BitmapRing = 1722;

  // One pad: the features of its point, the pseudo-features of its paint and knob requests, and
  // the dialog controls of its ring, disc, knob and swatch.
  struct Pad {
    DWORD featureX;
    DWORD featureY;
    DWORD padFeature;
    DWORD knobFeature;
    int outer;
    int disc;
    int knob;
    int swatch;
  };
  static constexpr std::array<Pad, 3> Pads = {
      {{kFeatureHighlightColorX, kFeatureHighlightColorY, kFeatureHighlightDisc, kFeatureHighlightKnob, 1709, 1723,
        1710, 1711},
       {kFeatureMidtoneColorX, kFeatureMidtoneColorY, kFeatureMidtoneDisc, kFeatureMidtoneKnob, 1713, 1712, 1714, 1715},
       {kFeatureShadowColorX, kFeatureShadowColorY, kFeatureShadowDisc, kFeatureShadowKnob, 1717, 1716, 1718, 1719}}};

  // The worker may be null (no pictures are drawn then).
  GrayBalancePainter(CZoruConfigWorker* worker, IGrayBalanceDialogState& state);

  // A paint request of one of the dialog's pictures; the window's parent is the dialog. 0, the
  // status of the preview's feature-information query, or ZORU_FAILURE for a preview request
  // without a window or paint.
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window);

  // One bitmap drawn at the place of a dialog control, through the engine when adjusted.
  void VDrawColorPreviewBmp(HWND dialog, HDC dc, WORD bitmapId, int controlId, POINT offset, bool adjusted, DWORD rop);
  void DrawPreview24(HDC dc, WORD bitmapId, int controlId, POINT offset, bool adjusted, DWORD rop);
  // Composes and paints pad p for its zone level, and its swatch.
  void DrawPad(int pad, int level);
  // Lays black over the rectangle (moved by the offset) with a constant alpha.
  static void DarkenRect(HDC dc, const RECT& rect, POINT offset, BYTE alpha);
  // The unadjusted bitmap at the control's origin, where the picture is drawn over it.
  void DrawBackgroundBitmap(HWND window, HDC dc, WORD bitmapId);
  // For a disc control: the engine set to the lightness of that disc's zone level (level - 50),
  // grey balance off; false for any other control.
  bool SetupZonePreview(int controlId, GrayBalanceTransform& transform) const;

  HWND Dialog() const { return m_hDialog; }

 private:
  HMODULE ResourceModule() const;
  // The engine a control's picture is adjusted through: a disc's own, or the feature's.
  const GrayBalanceTransform& TransformFor(int controlId, GrayBalanceTransform& temporary) const;

  CZoruConfigWorker* m_pConfigWorker;
  IGrayBalanceDialogState& m_state;
  HWND m_hDialog = nullptr;
};
