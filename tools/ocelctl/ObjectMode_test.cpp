// Object mode as the user chooses it: the print-mode feature of the sample model, listed and
// stored by "ocelctl options", offered in PrintCapabilities and PrintTickets, and read by the
// rendering plug-in; pages printed in it read back from the printer's stream.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JobInputTestSupport.h"
#include "SpoolerTestSupport.h"
#include "WholeJobTestSupport.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "standin/PrintDocumentPages.h"
#include "tools/ocelctl/CapabilitiesVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

constexpr DWORD kPrintMode = 4223;
// The rendering plug-in's print-mode setting: 1 object mode, any other value banded raster.
constexpr LONG kObjectMode = 1;
constexpr LONG kBandedRaster = 2;

// The first whole device pixel at 600 dpi from a length in points, less the printable area's
// offset by which object mode places its rasters.
LONG Device(double points) { return static_cast<LONG>(std::ceil(points * 600 / 72)) - 355; }

class ObjectModeTest : public wholejob::WholeJobTest {
 protected:
  // A printer on the port FILE: sends every job in the default print mode.
  ObjectModeTest() { port = "LPT1:"; }

  // The job devmode a print of the stored preferences takes, with the given choices on top.
  static std::vector<BYTE> JobDevmodeWith(const std::vector<std::pair<DWORD, std::string>>& choices) {
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    EXPECT_EQ("", OptionsVerb::JobDevmode("LX44", choices, devmode, notKept));
    EXPECT_TRUE(notKept.empty());
    return devmode;
  }

  // The print-mode setting of the devmode's private block, as the rendering plug-in reads it.
  static LONG PrintModeSetting(const std::vector<BYTE>& devmode) {
    const _TPrivateDm* block = PrivateDmOfDevmode(reinterpret_cast<const DEVMODEW*>(devmode.data()));
    if (block == nullptr) {
      ADD_FAILURE() << "the devmode carries no private block";
      return 0;
    }
    const auto copy = std::make_unique<_TPrivateDm>(*block);
    auto* importer = new CZoruPrivateDevmodeSettingsImporter();  // owned by the manager
    TSettingsImporterList importers = {importer};
    CTarnuSettingsManager manager;
    LONG value = 0;
    EXPECT_TRUE(manager.Init(&manager, &importers, nullptr) && importer->InitFromPrivateDm(copy.get()) &&
                manager.Import() && manager.GetEnum(EKeyEnum_LfSendJobAsBitmap, &value));
    return value;
  }

  // Whether a one-page job printed with the devmode went through the object device.
  bool PrintsInObjectMode(const std::vector<BYTE>& devmode) {
    std::unique_ptr<standin::PrintDocument> document = TextJob("page 612 792\nfill #000000 rect 72 72 72 72\n");
    if (!document) return false;
    standin::PrintDocumentPages pages(*document);
    standin::RenderJobResult result;
    Print(devmode, pages, {}, result);
    return result.objectMode;
  }

  // On the preferences' paper, or on the paper named.
  std::string PrintFile(const std::string& file, const std::string& mode, const std::string& paper = "") {
    const std::string output = Root() + "/" + mode + ".prn";
    std::vector<std::string> args = {file, "--printer", "LX44", "--mode", mode, "--output", output};
    if (!paper.empty()) args.insert(args.end(), {"--paper", paper});
    const Outcome printed = RunVerb<PrintVerb>(args);
    EXPECT_EQ(kExitOk, printed.code) << printed.err;
    return jobinputtest::ReadFile(output);
  }
};

TEST_F(ObjectModeTest, ThePrintModeIsListedStoredAndReadByTheRenderingPlugIn) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(kExitOk, listed.code) << listed.err;
  EXPECT_TRUE(Has(listed.out, "Print mode\n  * Banded raster\n    Vector with raster\n")) << listed.out;
  EXPECT_EQ(kBandedRaster, PrintModeSetting(JobDevmodeWith({})));
  EXPECT_FALSE(PrintsInObjectMode(JobDevmodeWith({})));

  const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", "print mode=vector"});
  ASSERT_EQ(kExitOk, set.code) << set.err;
  EXPECT_EQ("Print mode: Vector with raster\nprinting preferences of LX44 stored\n", set.out);
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "Print mode\n    Banded raster\n  * Vector with raster\n"));
  EXPECT_EQ(kObjectMode, PrintModeSetting(JobDevmodeWith({})));
  EXPECT_TRUE(PrintsInObjectMode(JobDevmodeWith({})));
  // A job's own choice goes over the preferences.
  EXPECT_EQ(kBandedRaster, PrintModeSetting(JobDevmodeWith({{kPrintMode, "raster"}})));
  EXPECT_FALSE(PrintsInObjectMode(JobDevmodeWith({{kPrintMode, "Banded raster"}})));

  // On the port FILE: the mode is the default whatever the preferences say, and is not offered.
  HANDLE handle = nullptr;
  ASSERT_TRUE(spooler_test::OpenWithAccess(kPrinter, PRINTER_ALL_ACCESS, &handle));
  spooler_test::MoveToPort(handle, u"FILE:");
  ClosePrinter(handle);
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out,
                  "Print mode\n  * Banded raster (unavailable)\n    Vector with raster (unavailable)\n"));
  EXPECT_EQ(kBandedRaster, PrintModeSetting(JobDevmodeWith({})));
  const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", "print mode=vector"});
  EXPECT_EQ(kExitFailure, refused.code);
  EXPECT_TRUE(Has(refused.err, "Print mode: Vector with raster was refused: it is not available on the port FILE:"))
      << refused.err;
}

TEST_F(ObjectModeTest, ThePrintModeIsOfferedInPrintCapabilitiesAndTravelsInPrintTickets) {
  const Outcome capabilities = RunVerb<CapabilitiesVerb>({"LX44"});
  ASSERT_EQ(kExitOk, capabilities.code) << capabilities.err;
  EXPECT_TRUE(Has(capabilities.out,
                  "<psf:Feature name=\"ns0000:JobQXPrintMode\"><psf:Property name=\"psk:DisplayName\">"
                  "<psf:Value xsi:type=\"xsd:string\">Print mode</psf:Value></psf:Property>"))
      << capabilities.out;
  EXPECT_TRUE(Has(capabilities.out,
                  "<psf:Option name=\"ns0000:Vector\"><psf:Property name=\"psk:DisplayName\"><psf:Value "
                  "xsi:type=\"xsd:string\">Vector with raster</psf:Value></psf:Property></psf:Option><psf:Option "
                  "name=\"ns0000:Raster\"><psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">"
                  "Banded raster</psf:Value></psf:Property></psf:Option></psf:Feature>"));

  const Outcome ticket = RunVerb<TicketVerb>({"LX44"});
  ASSERT_EQ(kExitOk, ticket.code) << ticket.err;
  const std::string raster = "<psf:Feature name=\"ns0000:JobQXPrintMode\"><psf:Option name=\"ns0000:Raster\"/>";
  const std::string vector = "<psf:Feature name=\"ns0000:JobQXPrintMode\"><psf:Option name=\"ns0000:Vector\"/>";
  ASSERT_TRUE(Has(ticket.out, raster)) << ticket.out;
  // The ticket with the other mode, read back into the preferences.
  std::string changed = ticket.out;
  changed.replace(changed.find(raster), raster.size(), vector);
  const std::string file = Root() + "/vector.xml";
  jobinputtest::WriteFile(file, changed);
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", file});
  ASSERT_EQ(kExitOk, read.code) << read.err;
  EXPECT_TRUE(Has(RunVerb<TicketVerb>({"LX44"}).out, vector));
  EXPECT_EQ(kObjectMode, PrintModeSetting(JobDevmodeWith({})));
}

TEST_F(ObjectModeTest, PrintTakesTheModeFromTheCommandLine) {
  const std::string job = Root() + "/square.txt";
  jobinputtest::WriteFile(job, "page 612 792\nfill #000000 rect 72 72 72 72\n");
  // Object mode sends the document phase with the copies and draws the square as a vector fill.
  const std::string vector = PrintFile(job, "vector");
  EXPECT_TRUE(Has(vector, "@PJL SET COPIES = 1\r\n")) << "vector";
  EXPECT_TRUE(Has(vector, "FP0")) << "vector";
  const std::string raster = PrintFile(job, "raster");
  EXPECT_FALSE(Has(raster, "@PJL SET COPIES")) << "raster";
  EXPECT_FALSE(Has(raster, "FP0")) << "raster";
  const Outcome wrong = RunVerb<PrintVerb>({job, "--printer", "LX44", "--mode", "bitmap"});
  EXPECT_EQ(kExitFailure, wrong.code);
  EXPECT_EQ(
      "ocelctl print: unknown option \"bitmap\" of Print mode; the options are \"Banded raster\" or "
      "\"Vector with raster\"\n",
      wrong.err);
}

// The share of a QX-GL/2 stream's bytes sent in the vector language and in the raster language.
struct LanguageShares {
  size_t vector = 0;
  size_t raster = 0;
};

LanguageShares Shares(const std::string& stream) {
  LanguageShares shares;
  size_t* current = nullptr;
  size_t from = 0;
  for (size_t at = stream.find("\x1b%1"); at != std::string::npos; at = stream.find("\x1b%1", at + 1)) {
    if (current != nullptr) *current += at - from;
    const char language = at + 3 < stream.size() ? stream[at + 3] : 0;
    current = language == 'B' ? &shares.vector : language == 'A' ? &shares.raster : nullptr;
    from = at;
  }
  const size_t end = stream.find("\x1b%-12345X", from);
  if (current != nullptr && end != std::string::npos) *current += end - from;
  return shares;
}

// The CAD sample whole on the paper it is drawn for: its line work goes as vectors, its lettering
// and fills as pictures among them, and the stream is a fraction of the same drawing sent as the
// page's raster.
TEST_F(ObjectModeTest, TheCadSampleInVectorModeIsMostlyVectors) {
  const std::string sample = std::string(OCEL_SAMPLE_JOBS_DIR) + "/cad-roll.pdf";
  const std::string vector = PrintFile(sample, "vector", "Arch E");
  const LanguageShares shares = Shares(vector);
  EXPECT_GT(shares.vector, 2000u);
  const std::string raster = PrintFile(sample, "raster", "Arch E");
  EXPECT_GT(raster.size(), 2 * vector.size());
  EXPECT_GT(Shares(raster).raster, 10 * shares.vector);
}

// A page of all kinds in object mode: glyphs (1-bit rasters), a vector fill, a photograph and a
// pattern of two colours (24-bit rasters), and after more glyphs and vectors the photograph again.
// Every raster reads back whole, in its colours, where it was drawn; the fill is a vector.
TEST_F(ObjectModeTest, AMixedPageReadsBackWhereItWasDrawn) {
  // Pictures of w x h pixels, each pixel's R, G, B from its place.
  const auto picture = [](int w, int h, auto colourAt) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const DWORD colour = colourAt(x, y);
        rgb.insert(rgb.end(), {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
      }
    }
    return rgb;
  };
  const auto photo = picture(8, 8, [](int x, int) { return x < 4 ? 0xFF0000u : 0xFFFF00u; });
  const auto pattern = picture(4, 4, [](int x, int y) { return (x + y) % 2 ? 0x000000u : 0xFF00FFu; });
  jobinputtest::WriteFile(Root() + "/photo.png", jobinputtest::EncodePng(8, 8, photo));
  jobinputtest::WriteFile(Root() + "/pattern.png", jobinputtest::EncodePng(4, 4, pattern));
  const std::string job = Root() + "/mixed.txt";
  jobinputtest::WriteFile(job,
                          "page 612 792\n"
                          "text 72 100 24 #0000FF \"Ocel\"\n"
                          "fill #00FF00 rect 288 144 72 36\n"
                          "image photo.png 72 200 144 72\n"
                          "image pattern.png 300 300 72 72\n"
                          "text 72 420 24 #0000FF \"Ocel\"\n"
                          "stroke #00FF00 2 path M 300 420 L 400 420\n"
                          "image photo.png 72 450 144 72\n");
  const std::string stream = PrintFile(job, "vector");
  ASSERT_TRUE(Has(stream, "FP0")) << "the fill is a vector";
  // The photograph and the pattern go in method 10, which keeps seven bits of blue.
  constexpr DWORD kBits = 0xFFFFFE;
  const wholejob::InkAreas ink = wholejob::ReadInkAreas(stream, kBits);
  ASSERT_EQ(1u, ink.count(0x0000FF & kBits)) << wholejob::Describe(ink);
  // Both photographs, red on the left and yellow on the right; the pattern's two colours over all
  // of its square; the glyphs in the text's colour.
  EXPECT_EQ(wholejob::Describe(wholejob::InkAreas{
                {0x000000, {Device(300), Device(300), Device(372), Device(372)}},
                {0x0000FF & kBits, ink.at(0x0000FF & kBits)},
                {0xFF0000, {Device(72), Device(200), Device(144), Device(522)}},
                {0xFF00FF & kBits, {Device(300), Device(300), Device(372), Device(372)}},
                {0xFFFF00, {Device(144), Device(200), Device(216), Device(522)}},
            }),
            wholejob::Describe(ink));
  // The text's ink lies on its two lines: from the first line's ascent to the second's descent.
  const RECTL& text = ink.at(0x0000FF & kBits);
  EXPECT_GE(text.left, Device(72));
  EXPECT_LT(text.right, Device(72 + 4 * 24));
  EXPECT_GE(text.top, Device(100 - 24));
  EXPECT_LT(text.bottom, Device(420 + 12));
  EXPECT_GT(text.bottom, Device(420 - 12));
}

}  // namespace
