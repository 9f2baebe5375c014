// The pixel engine of the grey-balance preview: a lightness gamma on each channel and a colour
// cast for three grey zones (highlight, midtone, shadow), each set by a point on a colour disc of
// radius 50 whose angle is the hue of the cast and whose distance is its strength in output
// levels. It imitates what the printer does with these settings of a greyscale job. Pure
// arithmetic: no I/O, no logging.
#pragma once

#include <array>
#include <cstdint>

class GrayBalanceTransform {
 public:
  // The zone block: level, X and Y of the highlight, midtone and shadow zones.
  using ZoneBlock = std::array<int32_t, 9>;
  using LightnessInputs = std::array<int32_t, 4>;
  static constexpr ZoneBlock DefaultZones = {25, 0, 0, 50, 0, 0, 75, 0, 0};

  GrayBalanceTransform() { Init(); }

  // Back to the initial state: no lightness, default zones, factors 1.0, both adjustments off.
  void Init();
  // Clamps the four values to -50..50 (written back); factor c = scale[v_c + 50] x scale[v_0 + 50]
  // for red, green, blue (c = 1, 2, 3). Lightness is active when any factor differs from 1.
  void SetLightness(LightnessInputs& values);
  // Clamps the levels to 0..100 and orders them (midtone not above shadow, highlight not above
  // midtone), clamps the points to the disc's square; all points at the centre switch the grey
  // balance off and keep the earlier offsets and thresholds. Written back.
  void SetZones(ZoneBlock& zones);
  // The adjusted pixel; outputs are not written when neither adjustment is active, so callers set
  // them to the input first.
  void AdjustColor(uint32_t red, uint32_t green, uint32_t blue, int32_t* outRed, int32_t* outGreen,
                   int32_t* outBlue) const;

  void ApplyLightness(uint32_t red, uint32_t green, uint32_t blue, int32_t* outRed, int32_t* outGreen,
                      int32_t* outBlue) const;
  void ApplyGrayBalance(int32_t red, int32_t green, int32_t blue, int32_t* outRed, int32_t* outGreen,
                        int32_t* outBlue) const;

  // The zone point at grey k, on the line from the start point at grey lo to the end point at
  // grey hi, as a radius and an angle in degrees 0..360.
  struct PolarPoint {
    float radius;
    float angle;
  };
  static PolarPoint InterpolateZoneOffset(int32_t grey, int32_t lo, int32_t hi, float startX, float startY, float endX,
                                          float endY);
  // The red, green and blue offsets of a cast of the given angle and strength: shared between the
  // two hue directions either side of the angle.
  static std::array<float, 3> SplitCast(float angle, float strength);

  bool LightnessActive() const { return m_bLightnessActive; }
  bool GrayBalanceActive() const { return m_bGrayBalanceActive; }
  const std::array<float, 3>& ChannelFactors() const { return m_factors; }
  const std::array<int32_t, 3>& Thresholds() const { return m_thresholds; }
  const std::array<float, 101>& ScaleTable() const { return m_scale; }

 private:
  void InitGrayBalanceTable();

  LightnessInputs m_lightness{};
  ZoneBlock m_zones{};
  int32_t m_nLightnessUpper = 0;
  int32_t m_nLightnessLower = 0;
  std::array<float, 101> m_scale{};
  int32_t m_nOffsetUpper = 0;
  int32_t m_nOffsetLower = 0;
  bool m_bGrayBalanceActive = false;
  bool m_bLightnessActive = false;
  std::array<float, 3> m_factors{};
  std::array<int32_t, 3> m_thresholds{};
  std::array<int32_t, 6> m_offsets{};
};
