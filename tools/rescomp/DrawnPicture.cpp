#include "tools/rescomp/DrawnPicture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/rescomp/ByteWriter.h"

namespace rescomp {

namespace {

constexpr int kSamples = 4;
constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x1E64C8;
constexpr uint32_t kGreen = 0x2EA043;
constexpr uint32_t kDarkGrey = 0x33373B;
constexpr uint32_t kGrey = 0x6E7378;
constexpr uint32_t kLightGrey = 0xC8CACC;

DrawnPicture::Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

DrawnPicture::Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) { return ((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry) <= 1; };
}

DrawnPicture::Shape Rect(double left, double top, double right, double bottom) {
  return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

// A stroke of width w along the segment from (x0, y0) to (x1, y1), with round ends.
DrawnPicture::Shape Stroke(double x0, double y0, double x1, double y1, double w) {
  return [=](double x, double y) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= w * w / 4;
  };
}

// A drop of ink: a round belly at (cx, cy) with its tip straight above.
DrawnPicture::Shape Drop(double cx, double cy, double r) {
  const double tip = cy - 2.2 * r;
  return [=](double x, double y) {
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) return true;
    if (y < tip || y > cy) return false;
    return std::abs(x - cx) <= r * (y - tip) / (cy - tip);
  };
}

uint8_t Channel(uint32_t rgb, int shift) { return static_cast<uint8_t>(rgb >> shift); }

// The colour a fraction t (0 to 1) of the way from one colour to another.
uint32_t Between(uint32_t from, uint32_t to, double t) {
  uint32_t mixed = 0;
  for (int shift : {16, 8, 0}) {
    const double value = Channel(from, shift) + (Channel(to, shift) - Channel(from, shift)) * std::clamp(t, 0.0, 1.0);
    mixed |= static_cast<uint32_t>(std::lround(value)) << shift;
  }
  return mixed;
}

uint32_t Blend(uint32_t under, uint32_t over, int covered) {
  uint32_t mixed = 0;
  for (int shift : {16, 8, 0}) {
    const int value = (Channel(under, shift) * (kSamples * kSamples - covered) + Channel(over, shift) * covered +
                       kSamples * kSamples / 2) /
                      (kSamples * kSamples);
    mixed |= static_cast<uint32_t>(value) << shift;
  }
  return mixed;
}

// The hue of a direction on the colour disc (degrees, counter-clockwise from the right), so that
// each point shows the cast the grey balance gives it: red at 40, yellow at 90, green at 140, cyan
// at 220, blue at 270 and magenta at 320 degrees, evenly between.
double HueOf(double angle) {
  constexpr double kAngles[] = {40, 90, 140, 220, 270, 320, 400};
  while (angle < 40) angle += 360;
  for (int i = 0; i + 1 < 7; ++i) {
    if (angle <= kAngles[i + 1]) return 60 * (i + (angle - kAngles[i]) / (kAngles[i + 1] - kAngles[i]));
  }
  return 0;
}

// A colour of the hue (0 to 360) and saturation (0 to 1) at full value.
uint32_t HueColour(double hue, double saturation) {
  const double sector = std::fmod(hue, 360) / 60;
  const double fraction = sector - std::floor(sector);
  const double rising = 1 - saturation * (1 - fraction), falling = 1 - saturation * fraction, low = 1 - saturation;
  const double channels[6][3] = {{1, rising, low},  {falling, 1, low}, {low, 1, rising},
                                 {low, falling, 1}, {rising, low, 1},  {1, low, falling}};
  const double* rgb = channels[std::clamp(static_cast<int>(sector), 0, 5)];
  const auto level = [](double value) { return static_cast<uint32_t>(std::lround(value * 255)); };
  return (level(rgb[0]) << 16) | (level(rgb[1]) << 8) | level(rgb[2]);
}

}  // namespace

const std::map<std::string, DrawnPicture::Drawing>& DrawnPicture::Drawings() {
  static const std::map<std::string, Drawing> drawings = {{"support", {&DrawnPicture::Support, kFace}},
                                                          {"supplies", {&DrawnPicture::Supplies, kFace}},
                                                          {"status", {&DrawnPicture::Status, kFace}},
                                                          {"media", {&DrawnPicture::Media, kFace}},
                                                          {"calibration", {&DrawnPicture::Calibration, kFace}},
                                                          {"colourdisc", {&DrawnPicture::ColourDisc, kWhite}},
                                                          {"ring", {&DrawnPicture::Ring, kWhite}},
                                                          {"knob", {&DrawnPicture::Knob, kWhite}},
                                                          {"photograph", {&DrawnPicture::Photograph, kWhite}},
                                                          {"logo", {&DrawnPicture::Logo, kWhite}}};
  return drawings;
}

bool DrawnPicture::Known(const std::string& name) { return Drawings().count(name) == 1; }

DrawnPicture::DrawnPicture(int width, int height, const std::string& name)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, kFace) {
  const auto drawing = Drawings().find(name);
  if (drawing == Drawings().end()) return;
  std::fill(m_pixels.begin(), m_pixels.end(), drawing->second.ground);
  (this->*drawing->second.draw)();
}

void DrawnPicture::Paint(const Shape& inside, uint32_t rgb) {
  Paint(inside, [rgb](double, double) { return rgb; });
}

void DrawnPicture::Paint(const Shape& inside, const Shading& colourAt) {
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = (x + (sx + 0.5) / kSamples) / m_width;
          const double v = (y + (sy + 0.5) / kSamples) / m_height;
          if (inside(u, v)) ++covered;
        }
      }
      uint32_t& pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
      if (covered > 0) pixel = Blend(pixel, colourAt((x + 0.5) / m_width, (y + 0.5) / m_height), covered);
    }
  }
}

// A question mark on a blue disc.
void DrawnPicture::Support() {
  Paint(Circle(0.5, 0.5, 0.46), kBlue);
  // The hook: a ring open at the bottom left, then the stem down from its lower right.
  Paint(
      [](double x, double y) {
        const double dx = x - 0.5, dy = y - 0.36;
        const double distance = std::sqrt(dx * dx + dy * dy);
        const double angle = std::atan2(-dy, dx) * 180 / kPi;
        return distance >= 0.09 && distance <= 0.17 && (angle >= -40 || angle <= -160);
      },
      kWhite);
  Paint(Stroke(0.58, 0.46, 0.5, 0.52, 0.08), kWhite);
  Paint(Rect(0.46, 0.5, 0.54, 0.62), kWhite);
  Paint(Circle(0.5, 0.74, 0.055), kWhite);
}

// Drops of cyan, magenta and yellow ink.
void DrawnPicture::Supplies() {
  const struct {
    double x;
    uint32_t rgb;
  } drops[] = {{0.2, 0x00A0E0}, {0.5, 0xE0007A}, {0.8, 0xF0C800}};
  for (const auto& drop : drops) {
    Paint(Drop(drop.x, 0.68, 0.16), kDarkGrey);
    Paint(Drop(drop.x, 0.68, 0.13), drop.rgb);
  }
}

// A printer with a sheet in it and its light on, and a green tick: all is well.
void DrawnPicture::Status() {
  Paint(Rect(0.26, 0.1, 0.74, 0.44), kGrey);
  Paint(Rect(0.29, 0.13, 0.71, 0.44), kWhite);
  Paint(Rect(0.06, 0.38, 0.94, 0.76), kGrey);
  Paint(Rect(0.18, 0.6, 0.66, 0.66), kDarkGrey);
  Paint(Circle(0.82, 0.48, 0.05), 0x4CD964);
  Paint(Circle(0.76, 0.76, 0.2), kGreen);
  Paint(Stroke(0.66, 0.76, 0.73, 0.84, 0.07), kWhite);
  Paint(Stroke(0.73, 0.84, 0.86, 0.68, 0.07), kWhite);
}

// A roll of paper with a sheet unrolled from it.
void DrawnPicture::Media() {
  Paint(Rect(0.1, 0.45, 0.64, 0.92), kGrey);
  Paint(Rect(0.13, 0.45, 0.61, 0.89), kWhite);
  Paint(Rect(0.1, 0.16, 0.78, 0.5), kGrey);
  Paint(Rect(0.1, 0.19, 0.78, 0.47), 0xE6E7E8);
  Paint(Ellipse(0.1, 0.33, 0.07, 0.17), kGrey);
  Paint(Ellipse(0.1, 0.33, 0.05, 0.14), 0xE6E7E8);
  Paint(Ellipse(0.78, 0.33, 0.1, 0.17), kGrey);
  Paint(Ellipse(0.78, 0.33, 0.08, 0.14), kLightGrey);
  Paint(Circle(0.78, 0.33, 0.035), kDarkGrey);
}

// A colour chart: the inks, the primaries of light and three greys in patches.
void DrawnPicture::Calibration() {
  const uint32_t patches[3][3] = {
      {0x00A0E0, 0xE0007A, 0xF0C800}, {0xE02020, 0x20A040, 0x2040D0}, {kWhite, 0x8C8C8C, 0x101010}};
  Paint(Rect(0.06, 0.06, 0.94, 0.94), kDarkGrey);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double left = 0.09 + column * 0.28, top = 0.09 + row * 0.28;
      Paint(Rect(left, top, left + 0.26, top + 0.26), patches[row][column]);
    }
  }
}

// A disc of every cast the grey balance can give: white at the centre, the full colour of its
// direction at the rim.
void DrawnPicture::ColourDisc() {
  Paint(Circle(0.5, 0.5, 0.5), [](double x, double y) {
    const double dx = x - 0.5, dy = 0.5 - y;
    const double saturation = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 0.5);
    return HueColour(HueOf(std::atan2(dy, dx) * 180 / kPi), saturation);
  });
}

// The frame of a pad: a grey rim with a light inner edge around the disc's place.
void DrawnPicture::Ring() {
  Paint(Circle(0.5, 0.5, 0.5), kGrey);
  Paint(Circle(0.5, 0.5, 0.485), kLightGrey);
  Paint(Circle(0.5, 0.5, 0.47), kWhite);
}

// The knob: a dark ring on white, which the pad lays over its disc.
void DrawnPicture::Knob() {
  Paint(Circle(0.5, 0.5, 0.48), 0x000000);
  Paint(Circle(0.5, 0.5, 0.26), kWhite);
}

// A landscape photograph with light, middle and dark tones and strong colours, so that a preview
// shows what an adjustment does to each: a blue sky lightening towards the horizon with the sun
// and a cloud, blue-grey mountains, a green meadow with a house under a red roof, a lake, and a
// dark tree in the foreground on the left.
void DrawnPicture::Photograph() {
  Paint(Rect(0, 0, 1, 1), [](double, double y) { return Between(0x3C78C8, 0xCFE4F4, y / 0.6); });
  Paint(Circle(0.8, 0.2, 0.14), 0xFFF4C0);
  Paint(Circle(0.8, 0.2, 0.09), 0xFFD23C);
  const Shape cloud = [](double x, double y) {
    return Ellipse(0.3, 0.2, 0.13, 0.06)(x, y) || Circle(0.25, 0.16, 0.06)(x, y) || Circle(0.34, 0.14, 0.07)(x, y);
  };
  Paint(cloud, 0xF4F7FA);
  // The mountains' ridge: peaks at a fifth and three fifths across.
  const auto ridge = [](double x) {
    return 0.58 - 0.26 * std::max(0.0, 1 - std::abs(x - 0.2) / 0.3) - 0.2 * std::max(0.0, 1 - std::abs(x - 0.6) / 0.28);
  };
  Paint([ridge](double x, double y) { return y >= ridge(x); },
        [](double, double y) { return Between(0x8C9CB4, 0x5E6E88, (y - 0.3) / 0.3); });
  Paint([](double x, double y) { return y >= 0.6 - 0.04 * std::sin(x * 2 * kPi); },
        [](double, double y) { return Between(0x6AAE48, 0x2E6A24, (y - 0.56) / 0.44); });
  Paint(Ellipse(0.72, 0.86, 0.22, 0.06), 0x3A7CC0);
  // The house: a light wall with a door and a window, a red roof above.
  Paint(Rect(0.5, 0.6, 0.66, 0.72), 0xEDE4D2);
  Paint([](double x, double y) { return y >= 0.5 && y <= 0.6 && std::abs(x - 0.58) <= 0.1 * (y - 0.5) / 0.1; },
        0xB4281E);
  Paint(Rect(0.535, 0.65, 0.565, 0.72), 0x5A3A1E);
  Paint(Rect(0.6, 0.635, 0.635, 0.67), 0x3A5C7A);
  // The tree: a dark crown on a brown trunk.
  Paint(Rect(0.155, 0.6, 0.195, 0.92), 0x4A2E16);
  Paint(Ellipse(0.175, 0.52, 0.11, 0.2), 0x1C4420);
}

// The driver's logo, on white (which the About dialog leaves transparent): a large-format printer
// on its stand on a blue disc, a print of the three inks coming out of it.
void DrawnPicture::Logo() {
  Paint(Circle(0.5, 0.5, 0.47), kBlue);
  Paint(Rect(0.2, 0.5, 0.24, 0.84), kLightGrey);
  Paint(Rect(0.76, 0.5, 0.8, 0.84), kLightGrey);
  Paint(Rect(0.16, 0.28, 0.84, 0.52), kWhite);
  Paint(Rect(0.22, 0.44, 0.78, 0.48), kDarkGrey);
  Paint(Circle(0.76, 0.36, 0.03), kGreen);
  Paint(Rect(0.27, 0.48, 0.73, 0.76), kWhite);
  const struct {
    double left;
    uint32_t rgb;
  } inks[] = {{0.3, 0x00A0E0}, {0.45, 0xE0007A}, {0.6, 0xF0C800}};
  for (const auto& ink : inks) Paint(Rect(ink.left, 0.55, ink.left + 0.1, 0.71), ink.rgb);
}

uint8_t DrawnPicture::Grey(uint32_t rgb) {
  // In thousandths, rounded half up; the weights add up to 1000, so white stays 255.
  return static_cast<uint8_t>((299 * Channel(rgb, 16) + 587 * Channel(rgb, 8) + 114 * Channel(rgb, 0) + 500) / 1000);
}

std::vector<uint8_t> DrawnPicture::Bitmap(int bitsPerPixel) const {
  const bool grey = bitsPerPixel == 8;
  const int depth = grey ? 8 : 24;
  const uint32_t rowBytes = static_cast<uint32_t>(((m_width * depth + 31) / 32) * 4);
  std::vector<uint8_t> bytes;
  ByteWriter out(bytes);
  // BITMAPINFOHEADER: size, width, height (positive: rows bottom-up), one plane, the depth, BI_RGB,
  // the image size, no resolution, every colour of the table used (none without one).
  for (uint32_t value : {40u, static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height)}) out.Dword(value);
  out.Word(1);
  out.Word(static_cast<uint16_t>(depth));
  for (uint32_t value : {0u, rowBytes * static_cast<uint32_t>(m_height), 0u, 0u, 0u, 0u}) out.Dword(value);
  // The colour table of the greys, darkest first, so that a pixel's index is its grey.
  for (int level = 0; grey && level < 256; ++level) {
    for (int channel = 0; channel < 3; ++channel) out.Byte(static_cast<uint8_t>(level));
    out.Byte(0);
  }
  for (int y = m_height - 1; y >= 0; --y) {
    uint32_t written = 0;
    for (int x = 0; x < m_width; ++x) {
      const uint32_t rgb = Pixel(x, y);
      if (grey) {
        out.Byte(Grey(rgb));
        written += 1;
        continue;
      }
      out.Byte(Channel(rgb, 0));
      out.Byte(Channel(rgb, 8));
      out.Byte(Channel(rgb, 16));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.Byte(0);
  }
  return bytes;
}

}  // namespace rescomp
