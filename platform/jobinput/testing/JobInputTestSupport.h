// Test support for job input: small pictures encoded as PNG and JPEG files, written by the test
// itself, so that fixtures stay in the test that uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "standin/PrintDocument.h"

namespace jobinputtest {

// rgb: rows top to bottom, R, G, B per pixel; alpha (optional) one byte per pixel.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb,
                      const std::vector<std::uint8_t>& alpha = {}, double dpi = 0);
// exifOrientation: the orientation an EXIF block records (1 to 8); 0 writes no EXIF block.
std::string EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int dpi = 0,
                       int exifOrientation = 0);
// What a PNG says of its colours: nothing, an sRGB chunk, an embedded RGB profile (iCCP), or a
// gamma of 1.0 (linear light).
enum class PngColours { Unsaid, Srgb, Profile, Linear };
// A PNG of 8 or 16 bits a sample: rgb three samples a pixel, alpha (optional) one, each within the
// depth's range.
std::string EncodePngOfDepth(int width, int height, int depth, const std::vector<std::uint16_t>& rgb,
                             const std::vector<std::uint16_t>& alpha = {}, PngColours colours = PngColours::Unsaid);
// A picture of one colour.
std::vector<std::uint8_t> Plain(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A PDF of the given objects (object 1 first), with its cross-reference table and trailer.
std::string AssemblePdf(const std::vector<std::string>& objects);
// A one-page PDF of a content stream, with the font /F1 (Helvetica, not in the file) and, when
// trueTypeFile names one, /F2 carrying that TrueType font.
std::string OnePagePdf(double width, double height, const std::string& content, const std::string& trueTypeFile = "");

// A job read from its bytes (it may name no picture files), or null with a message in error.
std::unique_ptr<standin::PrintDocument> ReadJob(const std::string& bytes, std::string& error,
                                                const standin::OpenOptions& options = {});

}  // namespace jobinputtest
