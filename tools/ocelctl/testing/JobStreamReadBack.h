// Test support, included only by the tool's tests: a printer's byte stream read back the way the
// printer takes it, so that tests ask what the job says rather than which bytes the encoders chose.
// It follows the stream's contexts: the zero padding before the job, the job language (the
// universal exit "ESC%-12345X", then "@PJL" lines up to "@PJL ENTER LANGUAGE"), and the printer
// language that follows: QX-GL/2 (two-letter mnemonics with numbers; "PE" with its encoded
// numbers up to ";"), entered with ESC"%1B", RTL entered with ESC"%1A", and PCL3GUI. Escape
// sequences are read by their structure (ESC, the parameterised character, the group character,
// values each ended by a parameter character, an upper-case one ending the sequence); the data of
// a "W" parameter (and of "V" in the row group "*b") is skipped by its byte count.
//
// Pages end with the QX-GL/2 page commands "PG" (a replot "RP<n>" after it prints the page n
// times more) and with the PCL3GUI form feed. The raster rows themselves are read by the raster
// read-back on the bytes of each page.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VectorDrawing.h"

namespace langtest {
struct RasterBlock;
}

namespace streamread {

// Where a raster block starts: the raster cursor (device pixels), when the stream has placed it.
// The printer keeps one cursor: ESC"*p<x>x<y>Y" moves it (each value absolute or, signed,
// relative), the end of a block moves it down past the block (its destination height when scaled,
// else its rows), and ESC"%1A" puts it where the QX-GL/2 pen stands (ESC"%1B" the pen where it
// stands).
struct RasterStart {
  std::optional<POINTL> cursor;
  // A block scaled by the printer (ESC"*r3A"): its size on the page in device pixels, from the
  // last destination sent (ESC"*t<w>h<h>V", decipoints), and its source rows (ESC"*r<h>T"; none
  // when only its width was sent). Each source pixel covers its share of the destination.
  std::optional<SIZE> destination;
  std::optional<long> sourceRows;
};

struct PageReadBack {
  std::string bytes;               // from the page's first byte to its end command
  std::optional<long> plotLength;  // QX-GL/2 "PS<length>,<width>", plotter units (1/1016 inch)
  std::optional<long> plotWidth;
  std::optional<long> plotRotation;          // "RO<n>"
  long replots = 0;                          // "RP<n>" after the page's end
  std::optional<long> unitsPerInch;          // ESC"&u<n>D"
  std::optional<long> configuredResolution;  // the PCL3GUI configure-raster-data block's (ESC"*g12W")
  std::vector<long> rasterWidths;            // ESC"*r<n>S" and ESC"*r<n>s"
  std::vector<RasterStart> rasterStarts;     // each ESC"*r<n>A"
  long vectorDrawings = 0;                   // QX-GL/2 "PE", "EP", "FP", "PD", "RR" commands
  std::vector<VectorDrawing> drawings;       // what the vectors draw (QxglPlotter.h), offsets in bytes
};

struct JobStreamReadBack {
  size_t padding = 0;       // zero bytes before the job
  bool resetFirst = false;  // ESC"E" before the job
  bool jobStarted = false;  // "@PJL JOB"
  bool jobEnded = false;    // "@PJL EOJ" as the stream's last line
  // Every "@PJL SET NAME = VALUE" in the order sent, quotes kept.
  std::multimap<std::string, std::string> settings;
  std::vector<std::string> languages;  // each "@PJL ENTER LANGUAGE"
  std::vector<PageReadBack> pages;     // every page ended in the stream
  std::vector<std::string> faults;     // what a printer could not have read
  // QX-GL/2 the driver never writes, though a printer may read it: an encoded polyline's flag other
  // than "<", "=", "9" and ":"; a pen width or miter limit in other than hundredths (two decimals);
  // a Bezier curve's number with decimals.
  std::vector<std::string> unwrittenForms;

  // The value of the job-language setting (the first one sent), if any.
  std::optional<std::string> Setting(const std::string& name) const;
  // The value of the job's accounting attribute NAME ("@PJL SET JOBATTR = \"NAME=VALUE\""), if sent.
  std::optional<std::string> JobAttribute(const std::string& name) const;
  // How many sheets the stream prints: the pages, each with its replots, times the job's COPIES.
  long Sheets() const;
};

JobStreamReadBack ReadJobStream(const std::string& stream);

// The stream with what differs between two runs of the same job masked: the values of the
// accounting block's time stamp (JobAcct4) and fresh job id (JobAcct5), each character a "#", so
// that two runs compare byte for byte and the sizes stay.
std::string WithJobIdentityMasked(std::string stream);

// The stream without the job's common header, for tests of the job settings that follow it: the
// text encoding, comment, accounting and job and user name lines after "@PJL JOB".
std::string WithoutCommonHeader(const std::string& stream);

// Where each colour other than white lands on the page: the colour (0xRRGGBB, only the bits of
// the mask) and the smallest rectangle of device pixels holding it. The pixels are the raster
// read-back's colours, indexed rows looked up in the palette in force; a block is placed at the
// cursor sent before it, else below the block before it.
// What the read-back could not read goes to faults.
std::map<DWORD, RECTL> ReadPageInk(const PageReadBack& page, DWORD colourBits, std::vector<std::string>& faults);

// What a raster pixel (0xRRGGBB, only the bits of the mask) lays on a white page under its block's
// logical operation: its own colour, the block's foreground colour where the source is white
// (0xE2) or black (0xB8), the foreground alone (0xF0), or nothing (white sources, and 0xAA, which
// keeps the page).
std::optional<DWORD> LaidColour(const langtest::RasterBlock& block, DWORD source, DWORD colourBits);

// Every pixel of the page's raster blocks that lays ink on a white page (LaidColour), in device
// pixels placed as ReadPageInk places them: lay(x, y, colour). What the read-back could not read
// goes to faults.
void LayPageRaster(const PageReadBack& page, DWORD colourBits, std::vector<std::string>& faults,
                   const std::function<void(LONG x, LONG y, DWORD colour)>& lay);

// The page as the printer lays it on the surface at dpi device pixels an inch: the vector drawings
// and the raster blocks in the order sent, the raster placed as LayPageRaster places it, the white
// of a source copied opaquely covering what lies under it, pixels outside the surface left out.
void LayPage(const PageReadBack& page, long dpi, DWORD colourBits, std::vector<std::string>& faults,
             const PageSurface& surface);

// Where each colour other than white lands on the page as LayPage lays it (vectors and raster) on
// a white page of the given pixels: the colour and the smallest rectangle holding it.
std::map<DWORD, RECTL> LaidPageInk(const PageReadBack& page, long dpi, SIZE pixels, DWORD colourBits,
                                   std::vector<std::string>& faults);

// The page as LayPage lays it on a white page of the given pixels: row after row, each pixel's colour
// with the bits of the mask only.
std::vector<DWORD> LaidPagePixels(const PageReadBack& page, long dpi, SIZE pixels, DWORD colourBits,
                                  std::vector<std::string>& faults);

}  // namespace streamread
