// The pixel engine of the advanced colour settings preview: seven slider values (brightness,
// saturation, white point, black and the cyan, magenta, yellow balance) turned into lookup curves
// and a white-point shift, applied to one RGB pixel at a time so that the dialog shows the image as
// the printed result would look. Pure arithmetic: no I/O, no logging, no allocation.
#pragma once

#include <cstdint>

class THTSliders {
 public:
  // The slider values of one update; cyan, magenta and yellow already negated by the owner.
  struct SliderValues {
    int8_t brightness;
    int8_t saturation;
    int8_t whitePoint;
    int8_t black;
    int8_t cyan;
    int8_t magenta;
    int8_t yellow;
  };

  THTSliders() = default;
  virtual ~THTSliders() = default;
  THTSliders(const THTSliders&) = delete;
  THTSliders& operator=(const THTSliders&) = delete;

  // Adjusts one pixel in place; unchanged while the engine is not enabled.
  virtual void AdjustColor(uint8_t* red, uint8_t* green, uint8_t* blue) const;

  // Rebuilds the curves and factors of every value that differs from the one they were last built
  // from; the engine is enabled only when every changed curve built.
  void Update(const SliderValues& values);

  // Fills a curve from a value in -50..+50 (0 the identity, +50 the lighten table, -50 the darken
  // table, values between blended with the identity); false, the curve untouched, for any other
  // value or no curve.
  static bool BuildCurve(int8_t value, uint8_t* curve);
  // The white X and Z factors of a white-point value, one table row per 12.5 steps; values outside
  // -50..+50 count as the nearest end.
  void SetWhitePoint(int8_t value);

  void AdjustSaturation(uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void AdjustColorBalance(uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void ShiftWhitePoint(uint8_t* red, uint8_t* green, uint8_t* blue) const;

  bool Enabled() const { return m_bEnabled; }
  double WhiteXFactor() const { return m_dWhiteX; }
  double WhiteZFactor() const { return m_dWhiteZ; }
  const SliderValues& LastValues() const { return m_last; }

  // The curve shaping tables, in 1/256 of an output level.
  static const uint32_t* LightenTable();
  static const uint32_t* DarkenTable();

 private:
  static constexpr int CurveSize = 256;

  uint8_t m_saturation[CurveSize] = {};
  uint8_t m_brightness[CurveSize] = {};
  uint8_t m_black[CurveSize] = {};
  uint8_t m_cyan[CurveSize] = {};
  uint8_t m_magenta[CurveSize] = {};
  uint8_t m_yellow[CurveSize] = {};
  double m_dWhiteX = 0.9502;
  double m_dWhiteZ = 1.0875;
  bool m_bEnabled = false;
  SliderValues m_last = {};
};
