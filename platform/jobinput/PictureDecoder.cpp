/*
 * Picks the decoder from a picture's leading bytes; bytes of neither kind end with a message and
 * leave the budget and the picture untouched.
 */
#include "PictureDecoder.h"

#include "JobInputTexts.h"

bool PictureDecoder::IsPng(std::string_view bytes) {
  // Fewer than 8 bytes give a shorter view, which compares unequal.
  return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

bool PictureDecoder::IsJpeg(std::string_view bytes) { return bytes.substr(0, 3) == "\xFF\xD8\xFF"; }

bool PictureDecoder::Decode(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture,
                            std::string& error) {
  if (IsPng(bytes)) return DecodePng(bytes, budget, picture, error);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, budget, picture, error);
  error = JobInputTexts::Text(JobInputText::NotAPicture);
  return false;
}
