// Font substitution (class 4279, the tree-view feature 6089): the screen's TrueType fonts, the
// printer's own fonts they may print as, and the current choices. The choices come from the core
// driver's table when the sheets are built and go back to it when the device settings are applied;
// the tree-view page reads the lists and hands over the user's choices.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/model/FontSubstitutionLists.h"

struct IPrintCoreHelper;

class CZoruFontSubstitution : public CZoruFeature {
 public:
  // Sub-feature escape modes.
  static constexpr DWORD ModeTrueTypeCount = 0;
  static constexpr DWORD ModeReadFromCoreDriver = 1;
  static constexpr DWORD ModeWriteToCoreDriver = 2;
  static constexpr DWORD ModeGetLists = 3;
  static constexpr DWORD ModeSetChoices = 4;
  // The text of device entry 0: no substitution.
  static constexpr DWORD NoSubstitutionString = 8403;

  // ZORU_FAILURE when the screen has no TrueType font: the object is not kept then.
  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD EscapeSubFeature(DWORD featureId, DWORD mode, void* in, void* out) override;
  // A press of the printer options' button tells where the fonts are substituted: on the device
  // settings tree, each TrueType font with the printer font it prints as.
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  static constexpr DWORD CaptionString = 9559;
  static constexpr DWORD WhereString = 9776;

  // The device list: entry 0, then the printer's own fonts that the screen does not have too.
  [[nodiscard]] DWORD DWFillUpOptionInfoMap();
  // The choices of the core driver's table.
  [[nodiscard]] DWORD DWInitCurrentSelectedOptions(IPrintCoreHelper* helper);
  // Writes the choices the tree-view page handed over, then empties them.
  [[nodiscard]] DWORD DWSaveCurrentSelectedOptions(IPrintCoreHelper* helper);
  [[nodiscard]] DWORD DWGetCurrentSelectedOptions(FontSubstitutionLists* lists);
  [[nodiscard]] DWORD DWSetCurrentSelectedOptions(const FontSubstitutionChoices* choices);

  const std::vector<std::u16string>& TrueTypeFonts() const { return m_trueTypeFonts; }
  const std::vector<std::u16string>& DeviceFonts() const { return m_deviceFonts; }
  const FontSubstitutionChoices& Choices() const { return m_choices; }
  bool Changed() const { return m_dwChanged != 0; }

 private:
  std::vector<std::u16string> m_trueTypeFonts;
  std::vector<std::u16string> m_deviceFonts;
  FontSubstitutionChoices m_choices;
  DWORD m_dwChanged = 0;
};
