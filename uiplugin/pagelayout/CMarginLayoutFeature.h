// Margins and layout (class 4258): the layout with margins (4271 option 1, its variants 4273) and
// the message feature 4132 whose text the constraints choose. Its PrintSchema conversions run only
// in the layout with margins; the borderless page layout converts otherwise. The two previews of
// the margins pop-up (6319, 6087) keep their windows here; their drawing comes with the previews.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CMarginLayoutFeature : public CZoruFeature {
 public:
  static constexpr DWORD LayoutPicture = 6319;
  static constexpr DWORD MarginPreview = 6087;
  static constexpr DWORD MessageChars = 512;

  CMarginLayoutFeature();

  DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  // 43 selects without constraints on the class's behalf, 52 redraws both previews; every other
  // escape is answered with 0.
  DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  // Puts the text of the string id ActionData1 into 4132, then has the dimension texts rebuilt.
  DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2, LPCSTR actionData3) override;

  DWORD PaperSymbolWidth() const { return m_nPaperSymbolWidth; }

 private:
  DWORD PutMessage(DWORD stringId);

  HWND m_hLayoutPictureWindow;
  HWND m_hMarginPreviewWindow;
  LONG_PTR m_hPreviewInstance;
  DWORD m_nPaperSymbolWidth;
};
