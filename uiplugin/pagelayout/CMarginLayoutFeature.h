// Margins and layout (class 4258): the layout with margins (4271 option 1, its variants 4273) and
// the message feature 4132 whose text the constraints choose. Its PrintSchema conversions run only
// in the layout with margins; the borderless page layout converts otherwise. It draws the two
// previews of the margins pop-up: 6319, a picture of the chosen layout, and 6087, the page on the
// roll symbol with its margin bars and indicators (CMarginLayoutFeaturePreviews.cpp).
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include "uiplugin/features/CZoruFeatureWithConceptPreview.h"

class CMarginLayoutFeature : public CZoruFeatureWithConceptPreview {
 public:
  static constexpr DWORD LayoutPicture = 6319;
  static constexpr DWORD MarginPreview = 6087;
  static constexpr DWORD MessageChars = 512;

  CMarginLayoutFeature();

  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  // 43 selects without constraints on the class's behalf, 52 redraws both previews; every other
  // escape is answered with 0.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  // Puts the text of the string id ActionData1 into 4132, then has the dimension texts rebuilt.
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  DWORD PaperSymbolWidth() const { return m_nPaperSymbolWidth; }
  // The layout the previews last drew: 0, 1, 2 for the margin variants 1, 2, 3, 3 for borderless;
  // and the borderless enlargement (0 or 1).
  int LayoutKind() const { return m_nLayoutKind; }
  int Enlargement() const { return m_nEnlargement; }
  const RECT& PaperSymbol() const { return m_rcPaperSymbol; }

 private:
  [[nodiscard]] DWORD PutMessage(DWORD stringId);
  // The previews (CMarginLayoutFeaturePreviews.cpp).
  [[nodiscard]] DWORD ReadLayoutState();
  void DrawLayoutPicture(HDC dc, WORD bitmapId);
  [[nodiscard]] DWORD DrawMarginPreview(HWND window, WORD bitmapId);
  void ComposeMarginPreview(HWND window, HDC composed, WORD bitmapId);
  void DrawMarginIndicators(HDC dc);
  void DrawLayoutOnPaper(HDC dc, WORD bitmapId);
  void DrawMarginBars(HDC dc, int pictureHeight);
  void DrawTranslucentRect(HDC dc, const RECT& area);
  // GM_ADVANCED and the world transform T x R x X on the target: T moves the picture held by the
  // source context (its selected bitmap) so that its centre is at the client's far corner, R
  // turns it by the angle.
  void SetRotationTransform(double degrees, HDC source, HDC target, const XFORM& then);
  WORD PreviewBitmap(DWORD featureId);

  HWND m_hLayoutPictureWindow;
  HWND m_hMarginPreviewWindow;
  RECT m_rcPaperSymbol;
  LONG_PTR m_hPreviewInstance;
  DWORD m_nPaperSymbolWidth;
  RECT m_rcClient;
  HDC m_hDrawingDC;  // the context being drawn on, during a paint only
  int m_nLayoutKind;
  int m_nEnlargement;
};
