// The concept preview (class 4131): the schematic picture of the preview control 6002 on the
// printing-preferences pages. A white page with a fixed motif (text lines, a letter E, a bar
// graph), with the chosen margins, mirror, rotation and alignment, set on the medium at the
// control's right edge (a roll symbol or the loaded sheet), with red dashed lines where the page
// overflows the medium, a cutter mark and a washed-out zone outside the medium. Every paint reads
// the selections afresh and draws the picture from scratch off screen; the auto-rotate and
// media-type features push the loaded medium and the roll's tint through escapes.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeatureWithConceptPreview.h"

class CZoruConceptPreview : public CZoruFeatureWithConceptPreview {
 public:
  // Escapes it answers.
  // The paper-size feature's escape that reports a paper's size in micrometres.

  CZoruConceptPreview();
  ~CZoruConceptPreview() override;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  // Paints the picture into the control (the window given, else the last one).
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  // A click on the picture tells what it shows and where the printed pages are seen first.
  [[nodiscard]] DWORD OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) override;
  static constexpr DWORD PreviewCaptionString = 9557;
  static constexpr DWORD PreviewNoticeString = 9777;

  // What a paint worked from, for the tests.
  double ScaleMin() const { return m_dScaleMin; }
  double ScaleMax() const { return m_dScaleMax; }
  double RollWidth() const { return m_dRollWidth; }
  double MediaLength() const { return m_dMediaLength; }
  int MediaColumnWidth() const { return m_nMediaColumnWidth; }
  const RECT& PaperRect() const { return m_rcPaper; }
  const RECT& MediaRect() const { return m_rcMedia; }
  int Rotation() const { return m_nRotation; }
  bool OverflowLeft() const { return m_bOverflowLeft != 0; }
  bool OverflowRight() const { return m_bOverflowRight != 0; }
  bool TooLong() const { return m_bTooLong != 0; }
  bool RollSymbol() const { return m_bRollSymbol != 0; }
  // A length in inches on the size scale, in pixels.
  int Px(double inches) const;

 private:
  // Settings (CZoruConceptPreview.cpp).
  void VLoadScaleFromProductData();
  void VReadSettings();
  void VSetOrientationValue();
  void VSetPDL();
  void VSetScalingFactor();
  void VSetRotationAndRollWidthData();
  void VSetRemoveTopBottom();
  void VSetCutterValue();
  void VSetAlignmentValue();
  void VSetPaperSourceValue();
  void VSetMarginLayoutOptions();
  void VCalculatePaperMargin();
  void VReadPaperSize();
  void VSwapForOrientation(double& a, double& b) const;
  bool BIsRollInRange();
  bool DIsBIDIAvailable();
  void AutoRotateState(const void* in);
  // The current option of a feature; false (a log line under `method` without a worker).
  bool Current(DWORD featureId, DWORD* option, LPCWSTR method, DWORD* userValue = nullptr);
  int ColourMode(LPCWSTR method, bool fullStop);
  bool Turned() const { return m_nRotation == 3 || m_nRotation == 6; }

  // Drawing (CZoruConceptPreviewDrawing.cpp).
  void VDrawConceptPreview();
  void VDrawTextLines();
  void VDrawPolygonE();
  void VDrawBarGraph();
  void VFadeRect(HDC target, const RECT& area);
  void VDrawRollSymbol();
  void VDrawLoadedSheet();
  void VClearMediaColumn();
  void VCheckAndDrawMirror();
  void VApplyRotation();
  void VPlacePageOnMedia();
  void VFadeOutsideMedia();
  void VDrawOverflowEdge(int side);
  void VDrawLengthLimit();
  void VDrawDashedRedLine(int fromX, int fromY, int toX, int toY);
  // Copies a window-sized picture, first filled with the window's background and then drawn by
  // `draw`, into the window picture; whether the copy succeeded.
  template <typename Draw>
  bool DrawMediaColumn(int copyWidth, int copyHeight, Draw draw);
  // Gives the control's context back.
  void ReleaseDrawingContexts();

  int m_bTintedRoll;
  double m_dScaleMin;
  double m_dScaleMax;
  double m_dMaxRollWidth;
  double m_dRollWidth;
  int m_nMediaColumnWidth;
  RECT m_rcMedia;
  double m_dLongSheet;
  RECT m_rcPage;
  int m_nPaperWidth;
  int m_nPaperLength;
  int m_nMediaTop;
  double m_dPageWidth;
  double m_dPageLength;
  int m_nRotation;
  int m_nPaperSource;
  int m_nAlignment;
  int m_nScale;
  int m_bOverflowLeft;
  int m_bOverflowRight;
  int m_bTooLong;
  int m_bRemoveTopBottom;
  int m_bCutter;
  int m_bRollSymbol;
  int m_bMarginsLayout;
  int m_nMarginsOption;
  int m_nProductType;
  double m_dMediaLength;
  int m_bAutoRotated;
  HWND m_hPreviewWnd;
  int m_nOrientation;
  RECT m_rcWindow;
  RECT m_rcPaper;
  HDC m_hPageDC;    // owned by the paint that draws
  HDC m_hMemDC;     // owned by the paint that draws
  HDC m_hWindowDC;  // the control's, from DrawPreview to the end of the paint
  int m_nInset;
};
