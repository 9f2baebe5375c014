// The advanced greyscale feature (class 4260): the logic of the colour balance pop-up for greyscale
// printing. The user sets a lightness (4285), the three grey-zone levels (4286 highlight, 4287
// midtone, 4288 shadow, kept 6 apart in order) and for each zone a colour point by dragging a knob
// on a circular pad (4291/4292, 4289/4290, 4293/4294; -50..50); in single balance (4203 option 2)
// the highlight and shadow points follow the midtone's. The values reach the printer as ordinary
// selections; the feature keeps its engine loaded for the previews, which its painter draws.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/colouradjust/GrayBalancePainter.h"
#include "uiplugin/colouradjust/GrayBalanceTransform.h"
#include "uiplugin/colouradjust/IGrayBalanceDialogState.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruAdvancedGrayscaleFeature : public CZoruFeature, public IGrayBalanceDialogState {
 public:
  static constexpr DWORD FeatureLightness = kFeatureGrayscaleLightness;
  static constexpr DWORD FeatureHighlight = kFeatureHighlights;
  static constexpr DWORD FeatureMidtone = kFeatureMidtones;
  static constexpr DWORD FeatureShadow = kFeatureShadows;
  static constexpr DWORD FeatureBalanceMode = kFeatureOneColorBalanceForAllTones;
  static constexpr DWORD FeatureGrayscaleReset = kFeatureResetGrayscaleAdjustments;
  static constexpr DWORD SingleBalanceOption = 2;
  // The QuickSet feature, told of every change as a change of the highlight point.
  static constexpr DWORD FeatureQuickSet = kFeatureQuickSets;
  static constexpr int NoPad = 3;

  CZoruAdvancedGrayscaleFeature();
  ~CZoruAdvancedGrayscaleFeature() override;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  // 43 selects an option and re-syncs the pad of a point feature; the answer is ZORU_FAILURE.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  // Mouse messages on a pad (6420, 6424, 6428): data is the cursor's screen point.
  [[nodiscard]] DWORD OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  // IGrayBalanceDialogState.
  const GrayBalanceTransform& Transform() const override { return m_transform; }
  int ZoneLevel(int pad) const override { return m_zones[static_cast<size_t>(pad)].value; }
  bool SingleBalance() const override { return m_bSingleBalance; }
  void UpdateTransform(HWND window) override;
  void PlaceKnob(int pad, bool hidden) override;

  // The point (X, Y) on the pad's circle of radius 50 with the kept coordinate (limited to
  // -50..50) and the other one recomputed with its sign; a point at 0 of the kept coordinate stays.
  static POINT ProjectToPadCircle(POINT point, bool keepX);

  int Lightness() const { return m_nLightness; }
  POINT PadPoint(int pad) const {
    return POINT{m_pads[static_cast<size_t>(pad)].x, m_pads[static_cast<size_t>(pad)].y};
  }
  int DraggedPad() const { return m_nDraggedPad; }

 private:
  struct Zone {
    int value;
    int lower;
    int upper;
    DWORD featureId;
  };
  struct PadPointRecord {
    int x;
    int y;
  };
  enum class Coordinate { X, Y };

  bool Read(DWORD featureId, int* value);
  [[nodiscard]] DWORD Select(DWORD featureId, int value, bool fromPad = false);
  void RefreshPads();
  void EnforceZoneOrder(int zone);
  [[nodiscard]] DWORD ApplyBalanceMode();
  void SyncPadCoordinate(int pad, Coordinate coordinate);
  bool TrackPadPoint(int pad, UINT message, POINT point);
  void SetPadPoint(int pad, int x, int y);
  void ClipCursorToPad(int pad);
  void EndDrag();
  void Reset();
  [[nodiscard]] DWORD TellQuickSet();
  HWND DialogItem(int controlId) const;
  // The pad of a point feature and which of its coordinates it holds; false for any other feature.
  static bool PadOfPoint(DWORD featureId, int* pad, Coordinate* coordinate);
  bool KnobHidden(int pad) const { return pad != 1 && m_bSingleBalance; }

  HWND m_hDialog;
  RECT m_rcSavedClip;
  int m_nDraggedPad;
  bool m_bSingleBalance;
  bool m_bOpened;
  GrayBalanceTransform m_transform;
  std::array<Zone, 3> m_zones;
  int m_nLightness;
  std::array<PadPointRecord, 3> m_pads;
  std::unique_ptr<GrayBalancePainter> m_painter;  // made with the worker
};
