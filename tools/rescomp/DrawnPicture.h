// Pictures a person must recognise, drawn at build time from a few shapes: the printer services'
// links (support, supplies, status, media, calibration), painted on the dialog's face colour, the
// parts of the grey balance pads (colourdisc, ring, knob), painted on white, which the pads'
// drawing combines with AND, and the photograph the previews show adjusted and laid out on the
// page (photograph), which fills its picture, and the driver's logo the About dialog shows (logo), on
// white. Each is drawn in coordinates of its own size (0 to 1 across and
// down), its edges smoothed by sampling each pixel 4 x 4 times, and encoded as a packed 24-bit
// device-independent bitmap (BITMAPINFOHEADER, rows bottom-up, each padded to 32 bits).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rescomp {

class DrawnPicture {
 public:
  static constexpr uint32_t kFace = 0xF0F0F0;
  // Whether a point (0 to 1 across and down) lies inside a shape.
  using Shape = std::function<bool(double x, double y)>;
  // The colour of a point (0 to 1 across and down).
  using Shading = std::function<uint32_t(double x, double y)>;

  // Whether a picture of that name can be drawn.
  static bool Known(const std::string& name);
  // An unknown name leaves the picture the face colour alone.
  DrawnPicture(int width, int height, const std::string& name);

  // Whether the picture can be encoded at that depth: 24 bits per pixel in colour, 8 in grey.
  static bool DrawnDepth(int bitsPerPixel) { return bitsPerPixel == 24 || bitsPerPixel == 8; }
  // The packed DIB of a bitmap resource at a drawn depth: in colour at 24 bits per pixel; at 8 in
  // grey, each pixel's index into a table of the 256 greys, darkest first, being its colour's grey.
  std::vector<uint8_t> Bitmap(int bitsPerPixel) const;
  // A colour's grey: its luma, 0.299 red + 0.587 green + 0.114 blue, rounded half up.
  static uint8_t Grey(uint32_t rgb);
  // 0xRRGGBB of the pixel x from the left, y from the top.
  uint32_t Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

 private:
  // A picture's drawing and the ground it is drawn on.
  struct Drawing {
    void (DrawnPicture::*draw)();
    uint32_t ground;
  };
  static const std::map<std::string, Drawing>& Drawings();

  void Paint(const Shape& inside, uint32_t rgb);
  // The shape in the colour of each pixel's centre.
  void Paint(const Shape& inside, const Shading& colourAt);
  void Support();
  void Supplies();
  void Status();
  void Media();
  void Calibration();
  void ColourDisc();
  void Ring();
  void Knob();
  void Photograph();
  void Logo();

  int m_width;
  int m_height;
  std::vector<uint32_t> m_pixels;
};

}  // namespace rescomp
