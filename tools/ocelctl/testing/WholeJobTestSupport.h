// Test support, included only by the tool's tests: a fresh system root with an LX44 added as the
// tool adds it, whose jobs the core driver's render host plays through the real rendering plug-in
// from the job devmode the tool makes; the printer language and the print mode chosen through the
// private devmode's settings that the rendering plug-in reads.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"

namespace wholejob {

// What a job asks of the plug-in: its language (the private devmode's language setting, a
// SettingsPdlType), and object mode (drawn on the device's surface) or banded raster mode.
struct JobKind {
  LONG language;
  bool objectMode;
  const char* name;
};

// The bytes every job ends with: the printer reset, then the job language's end of job.
inline const std::string kEndOfJob =
    "\x1b"
    "E\x1b%-12345X@PJL EOJ\r\n";

class WholeJobTest : public standin::testing::FreshSystemRootTest {
 protected:
  static constexpr char16_t kPrinter[] = u"LX44";
  // The port the printer is added on; a test that sets another does so before SetUp.
  std::string port = "FILE:";

  void SetUp() override;
  void TearDown() override;

  // The job devmode the tool makes from the printer's preferences (the driver's defaults).
  std::vector<BYTE> JobDevmode() const;
  // The job devmode with the language and print mode of the kind.
  std::vector<BYTE> Devmode(const JobKind& kind) const;

  // A job in the text form, as the application hands it over.
  static std::unique_ptr<standin::PrintDocument> TextJob(const std::string& text);

  // Plays the job; the spooler job's bytes, empty (with a test failure) when it failed.
  std::string Print(const std::vector<BYTE>& devmode, standin::RenderPageSource& pages,
                    const standin::RenderJobOptions& options, standin::RenderJobResult& result);
  std::string Print(const JobKind& kind, const std::string& textJob);

  std::unique_ptr<standin::RenderHost> host;
};

// The devmode with one setting changed through the private devmode's settings (the block written
// anew, its checksum with it).
std::vector<BYTE> WithEnumSetting(std::vector<BYTE> devmode, DWORD key, LONG value);

}  // namespace wholejob

namespace wholejob {

// Where each colour other than white lands on a page read back from the printer's raster: the
// colour (0xRRGGBB) and the smallest rectangle of device pixels holding it.
using InkAreas = std::map<DWORD, RECTL>;

// Reads the raster blocks of one page of an RTL or PCL3GUI stream back, each placed at the cursor
// position sent before it (ESC*p<x>x<y>Y) or else below the block before it, and tells where the
// ink is; faults of the read-back are test failures. Colours are told with the bits of the mask
// only (PCL3GUI's compression keeps seven bits of blue).
InkAreas ReadInkAreas(const std::string& pageStream, DWORD colourBits = 0xFFFFFF);

// The areas one a line, "#RRGGBB at left,top-right,bottom", for comparisons that show the whole.
std::string Describe(const InkAreas& ink);

}  // namespace wholejob
