// Writes the colour-map file shipped with the sample model: map 1 an RGB identity grid with a
// neutral table, map 2 the same grid stored low byte first, map 3 a CMYK grid.
#include <cstdio>
#include <vector>

#include "engine/color/mapgen/ColorMapImage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  using namespace colormapimage;
  Block rgb = IdentityBlock(3, true);
  rgb.neutral = IdentityNeutral();
  Block rgbLittleEndian = IdentityBlock(3, false);
  rgbLittleEndian.neutral = IdentityNeutral();
  const std::vector<BYTE> bytes = BuildFile({rgb, rgbLittleEndian, IdentityBlock(4, true)}, 32);

  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
