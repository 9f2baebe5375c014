// The orientation a camera records in a JPEG's EXIF block (APP1), and the picture turned and
// mirrored upright by it, as viewers show it. The block is outside input: every offset in it is
// checked against its length.
#pragma once

#include <string_view>

#include "PictureDecoder.h"

class ExifOrientation {
 public:
  // The orientation tag (1 to 8) of an APP1 marker's data ("Exif\0\0" and a TIFF header); 1, as
  // stored, when it has none or is not an EXIF block.
  static int Read(std::string_view app1);
  // The picture as orientation says it is shown: 2 to 8 mirror it, turn it, or both (5 to 8 swap
  // its width and height, and its densities); 1 and anything else leave it as it is.
  static void Upright(int orientation, DecodedPicture& picture);
};
