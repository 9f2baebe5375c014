// The base of the two read-only dimension texts (paper, and page as printed): sizes in inches
// (option 1) and millimetres (option 2) of their text features, the current option being the unit
// in use; a click on the text switches the unit of both twins.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "uiplugin/features/CZoruFeature.h"

class CZoruDimensionText : public CZoruFeature {
 public:
  static constexpr DWORD OptionInches = 1;
  static constexpr DWORD OptionMillimetres = 2;
  static constexpr LONG MicrometresPerInch = 25400;
  static constexpr LONG MicrometresPerMillimetre = 1000;
  // The labels' string ids: inches unit, millimetres unit, first prefix, second prefix, margins word.
  static constexpr DWORD LabelStrings[] = {3333, 3334, 4977, 5936, 6042};
  enum Label { UnitInches, UnitMillimetres, FirstPrefix, SecondPrefix, MarginsWord, LabelCount };

  CZoruDimensionText();

  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;
  // Settings loaded into a model already built: the texts are built again from them.
  [[nodiscard]] DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) override;

  // Rebuilds the texts from the current selections.
  [[nodiscard]] virtual DWORD Refresh() = 0;
  // A size as the text shows it: "8.27 x 11.69 inches" (width and height exchanged in landscape).
  static std::u16string SizeText(LONG width, LONG height, LONG perUnit, DWORD orientation, const std::u16string& unit);

  LONG Width() const { return m_nWidth; }
  LONG Height() const { return m_nHeight; }
  DWORD Orientation() const { return m_nOrientation; }
  DWORD RotationCode() const { return m_nRotationCode; }

 protected:
  // The text feature the user clicks, its twin features changed with it, and the twin told after.
  virtual DWORD TextFeature() const = 0;
  virtual std::vector<DWORD> UnitFeatures() const = 0;
  [[nodiscard]] virtual DWORD TellTwin() = 0;
  // The escape through which the twin asks for a refresh, and the twin's text feature.
  virtual DWORD RefreshEscape() const = 0;
  virtual DWORD TwinTextFeature() const = 0;
  virtual HWND* WindowOf(DWORD featureId) = 0;
  virtual std::vector<HWND> Windows() const = 0;

  // Switches the unit of the own features; ZORU_FAILURE when the unit cannot be read.
  [[nodiscard]] DWORD ToggleUnit();
  // Selects the unit in use again for the own features, so that all show it.
  [[nodiscard]] DWORD ReselectUnit();
  // Orientation of the paper as the text shows it; false when it cannot be read.
  bool ReadOrientation();
  int ProductType();
  // A text into option 1 (inches) or 2 (millimetres) of a text feature.
  [[nodiscard]] DWORD PutText(DWORD featureId, DWORD optionId, const std::u16string& text);
  // The inches and then the millimetre texts of the features, each built by the builder from the
  // unit size text and its unit.
  using TextBuilder = std::function<std::vector<std::pair<DWORD, std::u16string>>(const std::u16string& size)>;
  [[nodiscard]] DWORD PutTexts(const TextBuilder& build);
  // 1 portrait, 2 landscape, after a turn of 90 or 270 degrees.
  DWORD TurnedOrientation() const;
  std::u16string PrefixedText(const std::u16string& prefix, const std::u16string& size, bool marginsAdded) const;
  bool TargetIsOversize(DWORD featureId);

  DWORD m_nOrientation;
  DWORD m_nRotationCode;
  DWORD m_nAutoRotate;
  LONG m_nWidth;
  LONG m_nHeight;
  std::u16string m_labels[LabelCount];
  int m_nProductType;
};
