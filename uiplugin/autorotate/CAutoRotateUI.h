// The UI side of auto-rotate: owns the engine, remembers the sheet medium loaded in the printer and
// which input is selected, and turns the engine's decision into the record the previews draw.
#pragma once

#include <windows.h>

#include <map>

#include "common/autorotate/CAutoRotate.h"
#include "common/featureids/FeatureIds.h"
#include "common/media/MediaInfo.h"
#include "uiplugin/model/CAutoRotateOutputInfo.h"

class CZoruConfigWorker;

class CAutoRotateUI {
 public:
  // The rotation option that turns a landscape page on the automatic input.
  static constexpr DWORD RotationBySource = 5;
  static constexpr DWORD FeatureRotation = kFeatureRotation;

  CAutoRotateUI();
  virtual ~CAutoRotateUI() = default;
  CAutoRotateUI(const CAutoRotateUI&) = delete;
  CAutoRotateUI& operator=(const CAutoRotateUI&) = delete;

  // The standard roll widths from a map option -> width, in key order; 0 (the table kept) for an
  // empty map, else 1.
  DWORD SetWidthTable(const std::map<DWORD, DWORD>& rollWidths);
  // Fills the record from the engine's last decision and the selected input; 0 when every input of
  // the engine was supplied, else 3.
  [[nodiscard]] DWORD GetAutoRotateOutput(CAutoRotateOutputInfo* output, CZoruConfigWorker* worker);

  // A sheet input is the selected paper source.
  static bool IsSheetInput(DWORD inputKind) { return inputKind == 1 || inputKind == 2; }
  void SetSelectedSource(LONG optionId, DWORD inputKind);
  // The medium of a sheet input the printer reports loaded.
  void SetLoadedSheet(const _TMediaInfo& sheet);
  // Forgets the rolls and the loaded sheet, as before the printer was first asked.
  void ForgetLoadedMedia();

  CAutoRotate& Engine() { return m_engine; }
  const _TMediaInfo& LoadedSheet() const { return m_loadedSheet; }
  bool IsSheetSelected() const { return m_bSheetSelected != 0; }
  bool IsSheetLoaded() const { return m_bSheetLoaded != 0; }
  bool AreAllRollsLoaded() const { return m_bAllRollsLoaded != 0; }
  void SetRollNotLoaded() { m_bAllRollsLoaded = 0; }
  void SetAutomaticSourceId(LONG optionId) { m_lAutomaticSourceId = optionId; }
  LONG AutomaticSourceId() const { return m_lAutomaticSourceId; }
  LONG SelectedSourceId() const { return m_lSelectedSourceId; }
  void SetOrientationCode(int code) { m_nOrientationCode = code; }
  int OrientationCode() const { return m_nOrientationCode; }

 private:
  int m_bSheetSelected = 0;
  _TMediaInfo m_loadedSheet = {};
  int m_bAllRollsLoaded = 1;
  int m_bSheetLoaded = 0;
  LONG m_lAutomaticSourceId = -1;
  LONG m_lSelectedSourceId = -1;
  int m_nOrientationCode = CAutoRotate::OrientationPortrait;
  DWORD m_dwSelectedSourceKind = 0;
  CAutoRotate m_engine;
};
