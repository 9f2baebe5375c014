// PNG through libpng's reader. Its errors long-jump back to the step that started them (reading the
// header, reading the rows), which hold no object with a destructor; a damaged file is a message.
// The samples are taken as the file stores them, as viewers show them: a file of 16 bits is
// reduced to 8 by rounding, not read as linear light, and only a gamma the file declares is turned
// into the common one of the screen.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "JobInputTexts.h"
#include "PictureDecoder.h"

namespace {

std::uint32_t BigEndian(std::string_view bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Pixels per metre of the pHYs chunk, when it comes before the image data.
void ReadDensity(std::string_view bytes, DecodedPicture& picture) {
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = BigEndian(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (type == "IDAT" || length > bytes.size() - at - 12) return;
    if (type == "pHYs" && length == 9 && bytes[at + 16] == 1) {
      picture.dpiX = BigEndian(bytes, at + 8) * 0.0254;
      picture.dpiY = BigEndian(bytes, at + 12) * 0.0254;
      return;
    }
    at += 12 + length;
  }
}

// The file's bytes as libpng reads them, and the message of the error that stopped it.
struct Source {
  std::string_view bytes;
  size_t at = 0;
  char message[128] = {};
};

void ReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->bytes.size() - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "%s", message);
  png_longjmp(png, 1);
}

// A damaged ancillary chunk is left out, as viewers do.
void Ignore(png_structp, png_const_charp) {}

struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  explicit Reader(Source& source) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, &Fail, &Ignore);
    if (png != nullptr) info = png_create_info_struct(png);
    if (info != nullptr) png_set_read_fn(png, &source, &ReadBytes);
  }
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
};

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  bool alpha = false;
};

// The header, and the rows asked as 8-bit RGB, with alpha when the file has any transparency.
bool ReadHeader(Reader& reader, Header& header) {
  if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
  png_read_info(reader.png, reader.info);
  header.width = png_get_image_width(reader.png, reader.info);
  header.height = png_get_image_height(reader.png, reader.info);
  png_set_expand(reader.png);
  png_set_scale_16(reader.png);
  png_set_gray_to_rgb(reader.png);
  // A gamma the file declares is turned into the screen's common one; a file that declares none is
  // taken as having it already.
  double fileGamma = 0;
  if (png_get_gAMA(reader.png, reader.info, &fileGamma) != 0 && fileGamma > 0) {
    png_set_gamma(reader.png, PNG_DEFAULT_sRGB, fileGamma);
  }
  png_set_interlace_handling(reader.png);
  png_read_update_info(reader.png, reader.info);
  header.rowBytes = png_get_rowbytes(reader.png, reader.info);
  header.alpha = png_get_channels(reader.png, reader.info) == 4;
  return true;
}

bool ReadRows(Reader& reader, png_bytepp rows) {
  if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
  png_read_image(reader.png, rows);
  png_read_end(reader.png, nullptr);
  return true;
}

}  // namespace

bool PictureDecoder::DecodePng(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture,
                               std::string& error) {
  Source source;
  source.bytes = bytes;
  Reader reader(source);
  if (reader.info == nullptr) {
    error = JobInputTexts::Text(JobInputText::PngNoMemory);
    return false;
  }
  Header header;
  if (!ReadHeader(reader, header)) {
    error = JobInputTexts::Text(JobInputText::DamagedPng, {source.message});
    return false;
  }
  if (!budget.Admit(header.width, header.height, error)) return false;
  const size_t channels = header.alpha ? 4 : 3;
  if (header.rowBytes != header.width * channels) {
    error = JobInputTexts::Text(JobInputText::PngRowsNot8Bit);
    return false;
  }
  const size_t pixels = static_cast<size_t>(header.width) * header.height;
  std::vector<std::uint8_t> buffer(pixels * channels);
  std::vector<png_bytep> rows(header.height);
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = buffer.data() + row * header.rowBytes;
  if (!ReadRows(reader, rows.data())) {
    error = JobInputTexts::Text(JobInputText::DamagedPng, {source.message});
    return false;
  }
  auto image = std::make_shared<standin::PageImage>();
  image->width = static_cast<std::int32_t>(header.width);
  image->height = static_cast<std::int32_t>(header.height);
  if (header.alpha) {
    image->rgb.resize(pixels * 3);
    image->alpha.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
      image->rgb[i * 3] = buffer[i * 4];
      image->rgb[i * 3 + 1] = buffer[i * 4 + 1];
      image->rgb[i * 3 + 2] = buffer[i * 4 + 2];
      image->alpha[i] = buffer[i * 4 + 3];
    }
  } else {
    image->rgb = std::move(buffer);
  }
  picture.image = std::move(image);
  ReadDensity(bytes, picture);
  return true;
}
