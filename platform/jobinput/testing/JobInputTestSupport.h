// Test support for job input: small pictures encoded as PNG and JPEG files, written by the test
// itself, so that fixtures stay in the test that uses them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jobinputtest {

// rgb: rows top to bottom, R, G, B per pixel; alpha (optional) one byte per pixel.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb,
                      const std::vector<std::uint8_t>& alpha = {}, double dpi = 0);
std::string EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int dpi = 0);
// A picture of one colour.
std::vector<std::uint8_t> Plain(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace jobinputtest
