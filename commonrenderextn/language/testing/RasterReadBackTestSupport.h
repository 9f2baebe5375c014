// Test support: reads the raster rows back out of an RTL or PCL3GUI byte stream, the way the
// printer would, so that tests compare pictures rather than compressed bytes. It understands the
// row methods 0, 1, 2, 3 and 10 of RTL and the methods 10 and 12 of PCL3GUI (chosen by the
// configure-raster-data block), planes announced by "V", and skips every other command and any
// vector text between them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace langtest {

struct RasterBlock {
  LONG sourceWidth = 0;                 // pixels, from ESC*r...S or ESC*r...s
  std::vector<std::vector<BYTE>> rows;  // planes of a row concatenated; 24-bit rows as R G B
};

struct ReadBack {
  std::vector<RasterBlock> blocks;  // one per ESC*r...A
  std::vector<std::string> faults;  // what could not be read (empty when the stream is sound)
};

ReadBack ReadRaster(const std::string& stream);

}  // namespace langtest
