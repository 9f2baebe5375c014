/*
 * Keeps the UI's picture of the loaded media and the selected paper source, and merges it with the
 * engine's decision into one output record. The setters only store state; GetAutoRotateOutput
 * first copies the engine's result and then overrides parts of it for a sheet or for the automatic
 * source, so the engine has to be evaluated before it is called.
 */
#include "uiplugin/autorotate/CAutoRotateUI.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

CAutoRotateUI::CAutoRotateUI() = default;

DWORD CAutoRotateUI::SetWidthTable(const std::map<DWORD, DWORD>& rollWidths) {
  if (rollWidths.empty()) return 0;
  m_engine.SetRollWidthTable(rollWidths);
  return 1;
}

void CAutoRotateUI::SetSelectedSource(LONG optionId, DWORD inputKind) {
  m_bSheetSelected = IsSheetInput(inputKind) ? 1 : 0;
  m_lSelectedSourceId = optionId;
  m_dwSelectedSourceKind = inputKind;
}

void CAutoRotateUI::SetLoadedSheet(const _TMediaInfo& sheet) {
  CopyMediaInfo(&m_loadedSheet, &sheet);
  m_bSheetLoaded = 1;
}

void CAutoRotateUI::ForgetLoadedMedia() {
  m_engine.ClearRollInfo();
  m_bSheetLoaded = 0;
  m_loadedSheet.dwLoaded = 0;
  m_loadedSheet.lWidth = CAutoRotateOutputInfo::UnknownLength;
  m_loadedSheet.lLength = CAutoRotateOutputInfo::UnknownLength;
  // SetRollNotLoaded only ever clears this flag, so it has to be set again here before the media
  // are read anew.
  m_bAllRollsLoaded = 1;
}

DWORD CAutoRotateUI::GetAutoRotateOutput(CAutoRotateOutputInfo* output, CZoruConfigWorker* worker) {
  if (output == nullptr) return ZORU_FAILURE;
  output->m_nRotate = m_engine.Rotate() ? 1 : 0;
  output->m_nRotationApplies = m_engine.RotationApplies() ? 1 : 0;
  output->m_lWidth = m_engine.OutputWidth();
  const LPCWSTR name = m_engine.OutputSourceName();
  size_t length = 0;
  // Stops one short of the buffer size to leave room for the terminator; a longer name is cut.
  while (length + 1 < CAutoRotate::PaperSourceChars && name[length] != u'\0') {
    output->m_wszSourceName[length] = name[length];
    ++length;
  }
  output->m_wszSourceName[length] = u'\0';
  const bool automatic = m_lSelectedSourceId == m_lAutomaticSourceId;
  // The sheet decides when it is selected, or when the source is automatic, a sheet is loaded and
  // no roll was reported unloaded.
  if (m_bSheetSelected != 0 || (m_bSheetLoaded != 0 && m_bAllRollsLoaded != 0 && automatic)) {
    // On a sheet the page is drawn as the sheet holds it, never turned.
    const bool measured = m_dwSelectedSourceKind != 2;
    output->m_lWidth = measured ? m_loadedSheet.lWidth : CAutoRotateOutputInfo::UnknownLength;
    output->m_lLength = measured ? m_loadedSheet.lLength : CAutoRotateOutputInfo::UnknownLength;
    output->m_nRotate = 0;
    output->m_dwInputKind = m_loadedSheet.dwInputKind;
  } else {
    DWORD rotation = 0;
    if (automatic && worker != nullptr && worker->GetCurrentSelectedOption(FeatureRotation, &rotation, nullptr) == 0 &&
        rotation == RotationBySource) {
      // On the automatic source this replaces the engine's own rotation: landscape turns, anything
      // else does not.
      output->m_nRotate = m_nOrientationCode == CAutoRotate::OrientationLandscape ? 1 : 0;
    }
    output->m_lLength = 0;
    output->m_dwInputKind = CAutoRotateOutputInfo::InputKindRoll;
  }
  // The record is filled in either case; the status only tells whether the engine had to decide
  // without some input.
  return m_engine.AreAllInputItemsSet() ? 0 : CAutoRotate::DecidedWithMissingInput;
}
