/*
 * Builds small PNG, JPEG and PDF files in memory, and reads and writes whole files, so that tests
 * can feed the job reader input whose every property they chose. Both PNG encoders end in one
 * writer that takes 16-bit samples, whatever the depth. The PDF builder writes numbered object
 * bodies and leaves their offsets to a separate assembler. Encoded bytes travel as std::string,
 * which may hold zero bytes, and can go straight to the job reader or to a file.
 */
#include "JobInputTestSupport.h"

#include <png.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace jobinputtest {

namespace {

// A profile of the header and an empty tag table: a display's RGB profile as libpng checks one.
std::vector<png_byte> RgbProfile() {
  // 128 bytes of header and a four-byte tag count, which stays zero.
  std::vector<png_byte> profile(132, 0);
  // Profile numbers are big-endian: put(0, 132) writes 00 00 00 84.
  const auto put = [&profile](size_t at, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
      profile[at + static_cast<size_t>(byte)] = static_cast<png_byte>(value >> (24 - 8 * byte));
  };
  const auto text = [&profile](size_t at, const char* four) {
    for (int byte = 0; byte < 4; ++byte) profile[at + static_cast<size_t>(byte)] = static_cast<png_byte>(four[byte]);
  };
  // The size field must equal the length handed to png_set_iCCP, or libpng rejects the profile.
  put(0, static_cast<std::uint32_t>(profile.size()));
  put(8, 0x02100000);  // version 2.1
  text(12, "mntr");
  text(16, "RGB ");
  text(20, "XYZ ");
  text(36, "acsp");
  // The D50 illuminant.
  put(68, 0x0000F6D6);
  // These are fixed-point numbers with 16 fraction bits: 0x00010000 is 1.0, and 0x0000F6D6 is
  // 63190 / 65536, about 0.9642.
  put(72, 0x00010000);
  put(76, 0x0000D32D);
  return profile;
}

// An EXIF block (APP1) of a little-endian TIFF header whose first directory holds the orientation.
std::string ExifBlock(int orientation) {
  // The length is given because the literal holds zero bytes; without it the string would end
  // after "Exif".
  std::string block("Exif\0\0II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
  block += static_cast<char>(orientation);
  // Three zeros fill up the four-byte value field after the orientation's low byte, and four more
  // say that no further directory follows.
  block += std::string(7, '\0');
  return block;
}

// A PNG of the depth, what it says of its colours and its density (0: none).
std::string WritePng(int width, int height, int depth, const std::vector<std::uint16_t>& rgb,
                     const std::vector<std::uint16_t>& alpha, PngColours colours, double dpi) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands over its output in pieces, and each is appended to the string behind the io
  // pointer. That string must stay in place until png_write_end.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  const bool withAlpha = !alpha.empty();
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const std::vector<png_byte> profile = RgbProfile();
  // At most one of the three colour chunks is written; PngColours::Unsaid matches none, which
  // leaves the file silent about its colours. They have to be set before png_write_info, which
  // writes them out.
  if (colours == PngColours::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  if (colours == PngColours::Profile) {
    png_set_iCCP(png, info, "display", PNG_COMPRESSION_TYPE_BASE, profile.data(),
                 static_cast<png_uint_32>(profile.size()));
  }
  if (colours == PngColours::Linear) png_set_gAMA_fixed(png, info, PNG_FP_1);
  if (dpi > 0) {
    // PNG stores whole pixels per metre, so a density comes back slightly rounded: 300 dpi is
    // 11811.02 and is stored as 11811, which reads as 299.9995 dpi.
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  const size_t channels = withAlpha ? 4 : 3, sampleBytes = depth == 16 ? 2 : 1;
  std::vector<png_byte> row(static_cast<size_t>(width) * channels * sampleBytes);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      for (size_t channel = 0; channel < channels; ++channel) {
        const std::uint16_t sample = channel < 3 ? rgb[at * 3 + channel] : alpha[at];
        // Samples are interleaved by pixel. In a 16-bit RGBA row, green of pixel 2 starts at byte
        // (2 * 4 + 1) * 2 = 18.
        png_byte* to = row.data() + (static_cast<size_t>(x) * channels + channel) * sampleBytes;
        if (depth == 16) {
          // PNG wants the high byte first, whatever the machine's order: 0x1234 is written as 12
          // 34.
          to[0] = static_cast<png_byte>(sample >> 8);
          to[1] = static_cast<png_byte>(sample & 0xFF);
        } else {
          to[0] = static_cast<png_byte>(sample);
        }
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

// Samples are widened in type only, not scaled: 255 stays 255 and is written as one byte at depth
// 8.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb,
                      const std::vector<std::uint8_t>& alpha, double dpi) {
  return WritePng(width, height, 8, std::vector<std::uint16_t>(rgb.begin(), rgb.end()),
                  std::vector<std::uint16_t>(alpha.begin(), alpha.end()), PngColours::Unsaid, dpi);
}

// The samples must already be in the range of the depth, 0 to 255 for 8 and 0 to 65535 for 16. The
// density of 0 leaves out the pHYs chunk.
std::string EncodePngOfDepth(int width, int height, int depth, const std::vector<std::uint16_t>& rgb,
                             const std::vector<std::uint16_t>& alpha, PngColours colours) {
  return WritePng(width, height, depth, rgb, alpha, colours, 0);
}

std::string EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int dpi, int exifOrientation) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal libjpeg error, so there is no failure to
  // return.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and may replace it as it grows; the pointer and size are final
  // only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, which must be set before, and they reset the density,
  // which must be set after.
  jpeg_set_defaults(&info);
  // Even at 95 the coding is lossy, so decoded pixels can differ a little from those given.
  jpeg_set_quality(&info, 95, TRUE);
  if (dpi > 0) {
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(dpi);
    info.Y_density = static_cast<UINT16>(dpi);
  }
  jpeg_start_compress(&info, TRUE);
  if (exifOrientation > 0) {
    const std::string block = ExifBlock(exifOrientation);
    // A marker can only be written between jpeg_start_compress and the first scanline.
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(block.data()),
                      static_cast<unsigned int>(block.size()));
  }
  while (info.next_scanline < info.image_height) {
    // The cast only satisfies the libjpeg signature; the compressor reads the row and doesn't
    // change it.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  // The buffer belongs to the caller and jpeg_destroy_compress doesn't release it, hence the copy
  // first and the free here.
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> Plain(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {red, green, blue});
  return rgb;
}

// The temporary stream closes at the end of the statement, so the file can be read back at once.
// Binary mode keeps line ends as they are.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const std::string& path) {
  // In one read of the file's size: a printed stream can be near a gigabyte, slow to read a
  // character at a time into a growing string.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  // A file that can't be read gives the same empty string as an empty file.
  if (error || !in) return std::string();
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Cuts the string to what was really read, should the file have become shorter since its size
  // was taken.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// The body at index i becomes object i + 1, and the trailer names object 1 as the root, so the
// catalog must come first.
std::string AssemblePdf(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended: the first lies at byte 9, right after the header line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    // A cross-reference entry must be exactly 20 bytes, which is why a space stands before the
    // line feed: 10 digits, space, 5 digits, space, n, space, line feed.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string OnePagePdf(double width, double height, const std::string& content, const std::string& trueTypeFile) {
  // std::to_string writes plain decimals such as 612.000000; PDF numbers may not have an exponent.
  auto number = [](double v) { return std::to_string(v); };
  std::string fonts = "/F1 5 0 R";
  if (!trueTypeFile.empty()) fonts += " /F2 6 0 R";
  // The order fixes the object numbers that the references use: page 3, content 4, Helvetica 5.
  std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(width) + " " + number(height) +
          "] /Contents 4 0 R /Resources << /Font << " + fonts + " >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
  // These become objects 6, 7 and 8 (font, descriptor, font file), as /F2 and the references
  // between them expect.
  if (!trueTypeFile.empty()) {
    const std::string font = ReadFile(trueTypeFile);
    objects.push_back(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Embedded /FirstChar 32 /LastChar 126 "
        "/Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>");
    objects.push_back(
        "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [0 -200 1000 900] "
        "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >>");
    objects.push_back("<< /Length " + std::to_string(font.size()) + " >>\nstream\n" + font + "\nendstream");
  }
  return AssemblePdf(objects);
}

// With no base folder, a job in the text form can't name picture files. The result is null, with
// the message in error, when the bytes are refused.
std::unique_ptr<standin::PrintDocument> ReadJob(const std::string& bytes, std::string& error,
                                                const standin::OpenOptions& options) {
  return standin::PrintDocument::FromBytes(bytes, "", error, options);
}

}  // namespace jobinputtest
