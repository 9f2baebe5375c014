// The media loaded in the printer (class 4269): the list 6381, read through the host-I/O wrapper,
// with its label 6380; one line tells why when the printer cannot be asked.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruCurrLoadedRollInfo : public CZoruFeature {
 public:
  static constexpr DWORD ListFeature = 6381;
  static constexpr DWORD LabelControl = kFeatureLoadedRolls;
  // Messages of a list the printer did not give: its list is the data file's, or bidi is off.
  static constexpr DWORD MessageNotFromPrinter = 8427;
  static constexpr DWORD MessageBidiOff = 8432;

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  // 36 (the unit of the dimension texts changed) lists the media again; every other is refused.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;

  [[nodiscard]] DWORD DisplayCurrLoadedRollInfoFromPrinter();

 private:
  [[nodiscard]] DWORD AddLine(DWORD optionId, const std::u16string& text, DWORD stringId, DWORD iconId);
  void ShowList(DWORD state);
};
