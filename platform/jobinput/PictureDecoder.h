// Pictures of a job (PNG and JPEG, told apart by their first bytes) decoded into page pictures,
// with their declared density. The budget is checked before any pixel memory is taken; damaged or
// truncated data is an error, never a partly grey picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "PictureBudget.h"
#include "standin/PageModel.h"

struct DecodedPicture {
  std::shared_ptr<standin::PageImage> image;
  double dpiX = 0;  // 0: the file declares no density
  double dpiY = 0;
};

class PictureDecoder {
 public:
  static bool IsPng(std::string_view bytes);
  static bool IsJpeg(std::string_view bytes);
  // Either kind; false with a message for anything else or a damaged picture.
  static bool Decode(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture, std::string& error);
  static bool DecodePng(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture, std::string& error);
  static bool DecodeJpeg(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture, std::string& error);
};
