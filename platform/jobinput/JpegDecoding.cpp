// JPEG through libjpeg. Its errors long-jump back here; its warnings (premature end of data, corrupt
// markers) are errors too, so that a damaged file is refused rather than printed half grey.
#include <csetjmp>
#include <cstdio>
#include <cstdint>

#include <jpeglib.h>

#include "ExifOrientation.h"
#include "JobInputTexts.h"
#include "PictureDecoder.h"

namespace {

constexpr int kExifMarker = JPEG_APP0 + 1;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void Emit(j_common_ptr info, int level) {
  if (level < 0) Fail(info);  // a warning: the data is damaged
}

void Silent(j_common_ptr) {}

struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  int orientation = 1;  // the EXIF block's, read while its marker is kept
  Decompressor() {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &Fail;
    errors.base.emit_message = &Emit;
    errors.base.output_message = &Silent;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

// Adobe CMYK is stored inverted: a byte is 255 minus the ink.
void CmykToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
    const unsigned k = cmyk[3];
    rgb[0] = static_cast<std::uint8_t>(cmyk[0] * k / 255);
    rgb[1] = static_cast<std::uint8_t>(cmyk[1] * k / 255);
    rgb[2] = static_cast<std::uint8_t>(cmyk[2] * k / 255);
  }
}

}  // namespace

bool PictureDecoder::DecodeJpeg(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture,
                                std::string& error) {
  Decompressor decompressor;
  auto image = std::make_shared<standin::PageImage>();
  std::vector<std::uint8_t> row;
  jpeg_decompress_struct& info = decompressor.info;
  if (setjmp(decompressor.errors.jump) != 0) {
    error = JobInputTexts::Text(JobInputText::DamagedJpeg, {decompressor.errors.message});
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  // The EXIF block, for the orientation the camera recorded.
  jpeg_save_markers(&info, kExifMarker, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  // Read now: finishing the decompression frees the saved markers.
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr && decompressor.orientation == 1;
       marker = marker->next) {
    if (marker->marker != kExifMarker) continue;
    decompressor.orientation =
        ExifOrientation::Read(std::string_view(reinterpret_cast<const char*>(marker->data), marker->data_length));
  }
  if (!budget.Admit(info.image_width, info.image_height, error)) return false;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t width = info.output_width, components = static_cast<size_t>(info.output_components);
  image->width = static_cast<std::int32_t>(info.output_width);
  image->height = static_cast<std::int32_t>(info.output_height);
  image->rgb.resize(width * info.output_height * 3);
  row.resize(width * components);
  while (info.output_scanline < info.output_height) {
    std::uint8_t* target = image->rgb.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    JSAMPROW rows[1] = {cmyk ? row.data() : target};
    jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) CmykToRgb(row.data(), target, width);
  }
  jpeg_finish_decompress(&info);
  if (info.density_unit == 1 || info.density_unit == 2) {
    const double perInch = info.density_unit == 1 ? 1.0 : 2.54;
    picture.dpiX = info.X_density * perInch;
    picture.dpiY = info.Y_density * perInch;
  }
  picture.image = std::move(image);
  ExifOrientation::Upright(decompressor.orientation, picture);
  return true;
}
