// Test support: reads the raster rows back out of an RTL or PCL3GUI byte stream, the way the
// printer would, so that tests compare pictures rather than compressed bytes. It understands the
// row methods 0, 1, 2, 3 and 10 of RTL and the methods 10 and 12 of PCL3GUI (chosen by the
// configure-raster-data block), planes announced by "V", and skips every other command and any
// vector text between them. Like the printer it keeps the RTL image-data configuration in force
// (the configuration block, simple colour, palette entries, and the palette stack of push and pop)
// and reads every row by it: a row whose length does not fit the configuration, planes that do
// not add up to it, or a pop without a push are faults.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace langtest {

// The RTL image-data configuration: how many planes a row has and how many bits a pixel. A
// stream read from its middle is taken to be in the configuration every page of the object
// device starts with: direct by pixel, 24 bits.
struct ImageData {
  LONG mode = 3;  // 0 indexed by plane, 1 indexed by pixel, 2 direct by plane, 3 direct by pixel,
                  // -4 simple KCMY, 4 one plane of one bit (simple colour 1)
  LONG planes = 1;
  LONG bits = 24;  // bits a pixel in each plane
};

struct RasterBlock {
  LONG sourceWidth = 0;                     // pixels, from ESC*r...S or ESC*r...s
  size_t start = 0;                         // offset of its ESC*r...A in the stream
  ImageData imageData;                      // the configuration its rows were read by
  LONG logicalOperation = 252;              // the ROP3 sent last (ESC*l...O, or MC1,... in vectors)
  DWORD foreground = 0;                     // the colour selected as foreground (ESC*v...S), 0xRRGGBB
  bool sourceTransparent = true;            // ESC*v0N (the printer's default), not ESC*v1N
  DWORD transparentColour = 0xFFFFFF;       // ESC*v...a...b...cP, 0xRRGGBB
  size_t rowCount = 0;                      // rows read, kept or not
  std::vector<std::vector<BYTE>> rows;      // planes of a row concatenated; 24-bit rows as R G B
  std::vector<std::vector<DWORD>> colours;  // each pixel as 0xRRGGBB, palettes looked up
};

struct ReadBack {
  std::vector<RasterBlock> blocks;  // one per ESC*r...A
  std::vector<std::string> faults;  // what could not be read (empty when the stream is sound)
};

// Every row kept in its block, in both forms.
ReadBack ReadRaster(const std::string& stream);

// Each row's colours handed over as the row is read, with the blocks read so far (the row is of the
// last, and its index in it), and no row kept: a whole page's rows run to gigabytes when kept.
using RowVisitor =
    std::function<void(const std::vector<RasterBlock>& blocks, size_t row, const std::vector<DWORD>& colours)>;
ReadBack ReadRaster(const std::string& stream, const RowVisitor& visit);

}  // namespace langtest
