// The whole road of the printing preferences: choices set with "ocelctl options", the devmode the
// plug-in writes from them, the rendering plug-in's job record built from that devmode, and the
// job-language header that record produces in a printed job.
#include <gtest/gtest.h>
#include <printoem.h>
#include <windows.h>
#include <winddiui.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "RenderRecordTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/ownership/PrinterHandle.h"
#include "common/featureids/FeatureIds.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/TOemPdev.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

// The greyscale adjustments the printer is sent while none is asked for: the tone levels at a
// quarter, half and three quarters, no colour cast.
constexpr char kDefaultGrayAdjustments[] =
    "@PJL SET GRAYHIGHLIGHTLEVEL = 25\r\n@PJL SET GRAYHIGHLIGHTX = 0\r\n"
    "@PJL SET GRAYHIGHLIGHTY = 0\r\n@PJL SET GRAYMIDTONELEVEL = 50\r\n@PJL SET GRAYMIDTONEX = 0\r\n"
    "@PJL SET GRAYMIDTONEY = 0\r\n@PJL SET GRAYSHADOWLEVEL = 75\r\n@PJL SET GRAYSHADOWX = 0\r\n"
    "@PJL SET GRAYSHADOWY = 0\r\n";

// What the rendering plug-in's record holds of one choice set, and the header lines it gives.
struct Expected {
  DWORD paperWidthMicrons;
  DWORD paperHeightMicrons;
  std::u16string mediaType;  // the media type's reported number, as text
  DWORD printQuality;        // the print-quality value of the print mode
  BOOL maxDetail;
  DWORD colorMode;                  // the colour option: 1 colour, 3 greyscale, 4 black and white
  const char* paperLengthAndWidth;  // decipoints
  const char* mediaId;
  const char* maxDetailSwitch;
  const char* renderMode;
  // The print mode's resolution and its passes, as the print-mode table gives them.
  int resolution;
  const char* extraPassesSwitch;
  int lightness = 0;  // the lightness of the chosen mode, sent while the advanced adjustments are on
};

struct Case {
  const char* name;
  std::vector<std::string> choices;  // "--set" values
  Expected expected;
  std::vector<std::pair<DWORD, LONG>> numbers = {};  // values typed (feature, value), stored after the choices
};

// The Letter paper's length and width in decipoints.
constexpr char kLetterPaper[] = "@PJL SET PAPERLENGTH = 7922\r\n@PJL SET PAPERWIDTH = 6122\r\n";

// The job's privacy level when it is printed only, the model's default.
constexpr char kPrintedOnly[] = "@PJL SET PRIVACYLEVEL = DELETE\r\n";

// The job-language header up to the language entry: the print mode's resolution, the paper, the
// margins at the standard layout, the media type, the paper source, the print-mode switches, the
// render mode, the colour space (the device's: the driver manages colour), the lightness, the colour
// balances (none), the grey balance, the gloss enhancer (off), the mirror image (off), the cutter
// (kept off), the output destination (the basket), hold for attended printing (off) and automatic
// rotation (off: the model offers it, the default does not ask for it), then the document's
// settings: how the printer keeps the job.
std::string ExpectedHeader(const Expected& expected, const std::string& jobStorage = kPrintedOnly) {
  // The 5 mm margins in whole device pixels, in decipoints.
  const std::string margin = expected.resolution == 300 ? "428" : "426";
  return "@PJL JOB\r\n@PJL SET RESOLUTION = " + std::to_string(expected.resolution) + "\r\n" +
         expected.paperLengthAndWidth + "@PJL SET TOPMARGIN = " + margin + "\r\n@PJL SET LEFTMARGIN = " + margin +
         "\r\n@PJL SET RIGHTMARGIN = " + margin + "\r\n@PJL SET BOTTOMMARGIN = " + margin +
         "\r\n@PJL SET MARGINLAYOUT = STANDARD\r\n@PJL SET MEDIAID = \"" + expected.mediaId +
         "\"\r\n@PJL SET MEDIASOURCE = AUTO\r\n@PJL SET MAXDETAIL = " + expected.maxDetailSwitch +
         "\r\n@PJL SET EXTRAPASSES = " + expected.extraPassesSwitch +
         "\r\n@PJL SET ECONOMODE = OFF\r\n@PJL SET UNIDIRECTIONAL = OFF\r\n"
         "@PJL SET RENDERMODE = " +
         expected.renderMode +
         "\r\n@PJL SET COLORSPACE = DEVICE\r\n@PJL SET LIGHTNESS = " + std::to_string(expected.lightness) +
         "\r\n@PJL SET REDBRIGHTNESS = 0\r\n@PJL SET GREENBRIGHTNESS = 0\r\n@PJL SET BLUEBRIGHTNESS = 0\r\n" +
         kDefaultGrayAdjustments +
         "@PJL SET GLOSSENHANCER = OFF\r\n@PJL SET MIRROR = OFF\r\n@PJL SET CUTTER = OFF\r\n"
         "@PJL SET MEDIADESTINATION = BIN\r\n@PJL SET ATTENDEDMODE = OFF\r\n@PJL SET AUTOROTATE = OFF\r\n"
         "@PJL SET PREVIEW = CONTINUE\r\n" +
         jobStorage + "@PJL SET GLVERSION = 2.3\r\n";
}

class PreferencesReachTheJobTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }

  // The record the rendering plug-in builds at the PDEV's set-up from the devmode a print of the
  // stored preferences takes.
  static _TOemPdev RecordOfTheJobDevmode() {
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    EXPECT_EQ(OptionsVerb::JobDevmode("LX44", {}, devmode, notKept), "");
    EXPECT_TRUE(notKept.empty());
    EXPECT_TRUE(IsPrivateDevmodeValid(reinterpret_cast<DEVMODEW*>(devmode.data())));
    return rendertest::RenderRecordOf(u"LX44", devmode);
  }

  // The byte stream of a small job printed with the settings, without its common header.
  std::string PrintedStream(const std::vector<std::string>& settings = {},
                            const char* page = "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n") {
    const std::string job = Root() + "/hello.txt";
    std::ofstream(job, std::ios::binary) << page;
    const std::string output = Root() + "/hello.prn";
    std::vector<std::string> args = {job, "--printer", "LX44", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome printed = RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return streamread::WithoutCommonHeader(jobinputtest::ReadFile(output));
  }

  // The job devmode of the stored preferences with the choices (all kept) and the texts.
  static std::vector<BYTE> JobDevmode(const std::vector<std::pair<DWORD, std::string>>& choices,
                                      const JobTexts* texts = nullptr) {
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    const std::string problem = OptionsVerb::JobDevmode("LX44", choices, devmode, notKept, 0, nullptr, texts);
    EXPECT_TRUE(problem.empty() && notKept.empty()) << problem;
    return devmode;
  }

  // A small job printed with the devmode as an application prints it (through a device context of
  // the printer), and the byte stream it gave; whether the job printed.
  bool PrintedByAnApplication(const std::vector<BYTE>& devmode, std::string& stream) {
    const std::string job = Root() + "/hello.txt";
    std::ofstream(job, std::ios::binary) << "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n";
    std::string error;
    const std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(u"LX44", error);
    const std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::Open(job, error, {});
    EXPECT_TRUE(host && document) << error;
    if (!host || !document) return false;
    standin::PrintDocumentPages pages(*document);
    standin::RenderJobOptions options;
    const std::string output = Root() + "/hello.prn";
    std::filesystem::remove(output);
    options.outputFile = standin::WindowsPath(output);
    standin::RenderJobResult result;
    const bool printed = host->Print(devmode, pages, options, result) != FALSE;
    stream = jobinputtest::ReadFile(output);
    return printed;
  }

  // The devmode DocumentPropertiesW gives back for it (DM_IN_BUFFER | DM_OUT_BUFFER), as an
  // application has the driver merge its changes before it prints; empty when it gives none.
  static std::vector<BYTE> MergedByTheDriver(const std::vector<BYTE>& devmode) {
    HANDLE opened = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &opened, nullptr)) return {};
    const PrinterHandle printer(opened);
    std::vector<BYTE> in = devmode;
    std::vector<BYTE> merged(devmode.size());
    const LONG answer = DocumentPropertiesW(nullptr, printer.get(), const_cast<LPWSTR>(u"LX44"),
                                            reinterpret_cast<DEVMODEW*>(merged.data()),
                                            reinterpret_cast<DEVMODEW*>(in.data()), DM_IN_BUFFER | DM_OUT_BUFFER);
    return answer == IDOK ? merged : std::vector<BYTE>();
  }

  std::string PrintedHeader(const std::vector<std::string>& settings = {}) {
    const std::string stream = PrintedStream(settings);
    const size_t start = stream.find("@PJL JOB");
    const size_t end = stream.find("@PJL ENTER LANGUAGE");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    return start == std::string::npos || end == std::string::npos ? "" : stream.substr(start, end - start);
  }
};

TEST_F(PreferencesReachTheJobTest, ChosenPaperMediaQualityAndColourReachTheRecordAndTheHeader) {
  // Each set is stored on top of the one before.
  const Case cases[] = {
      {"defaults",
       {},
       {215900, 279400, u"0", 2, FALSE, 1, "@PJL SET PAPERLENGTH = 7922\r\n@PJL SET PAPERWIDTH = 6122\r\n", "0", "OFF",
        "COLOR", 600, "OFF"}},
      {"ANSI C, photo gloss, best, greyscale",
       {"Paper size=ANSI C", "Media type=Photo Gloss", "Print quality=Best", "Color=Grayscale"},
       {431800, 558800, u"6", 4, FALSE, 3, "@PJL SET PAPERLENGTH = 15841\r\n@PJL SET PAPERWIDTH = 12241\r\n", "6",
        "OFF", "GRAYSCALE", 1200, "ON"}},
      {"A4, photo gloss, maximum detail, colour",
       {"Paper size=A4", "Media type=Photo Gloss", "Print quality=Maximum detail", "Color=Color"},
       {210000, 297000, u"6", 5, TRUE, 1, "@PJL SET PAPERLENGTH = 8420\r\n@PJL SET PAPERWIDTH = 5954\r\n", "6", "ON",
        "COLOR", 1200, "OFF"}},
      {"letter, heavyweight coated, fast, colour",
       {"Paper size=Letter", "Media type=Heavyweight Coated Paper", "Print quality=Fast"},
       {215900, 279400, u"4", 1, FALSE, 1, "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n", "4", "OFF",
        "COLOR", 300, "OFF"}},
      {"letter, heavyweight coated, fast, black and white",
       {"Color=Black and white"},
       {215900, 279400, u"4", 1, FALSE, 4, "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n", "4", "OFF",
        "BLACKANDWHITE", 300, "OFF"}},
      // The lightness of each mode: the colour lightness in colour and in black and white, the
      // greyscale lightness in greyscale; neither is sent while the advanced adjustments are off.
      {"black and white, lightness 20, the advanced adjustments off",
       {},
       {215900, 279400, u"4", 1, FALSE, 4, "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n", "4", "OFF",
        "BLACKANDWHITE", 300, "OFF", 0},
       {{kFeatureLightness, 20}, {kFeatureGrayscaleLightness, -15}}},
      {"black and white, lightness 20, the advanced adjustments on",
       {"Advanced color adjustments=On"},
       {215900, 279400, u"4", 1, FALSE, 4, "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n", "4", "OFF",
        "BLACKANDWHITE", 300, "OFF", 20}},
      {"colour, lightness 20",
       {"Color=Color"},
       {215900, 279400, u"4", 1, FALSE, 1, "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n", "4", "OFF",
        "COLOR", 300, "OFF", 20}},
      {"greyscale, greyscale lightness -15",
       {"Color=Grayscale"},
       {215900, 279400, u"4", 1, FALSE, 3, "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n", "4", "OFF",
        "GRAYSCALE", 300, "OFF", -15}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (!test.choices.empty()) {
      std::vector<std::string> args = {"LX44"};
      for (const std::string& choice : test.choices) {
        args.push_back("--set");
        args.push_back(choice);
      }
      const Outcome set = RunVerb<OptionsVerb>(args);
      ASSERT_EQ(set.code, kExitOk) << set.err;
    }
    if (!test.numbers.empty()) {
      std::vector<BYTE> typed;
      std::vector<std::string> notKept;
      ASSERT_EQ(OptionsVerb::JobDevmode("LX44", {}, typed, notKept, 0, nullptr, nullptr, &test.numbers), "");
      ASSERT_TRUE(OptionsVerb::StorePreferences("LX44", typed));
    }
    const _TOemPdev record = RecordOfTheJobDevmode();
    EXPECT_EQ(record.m_dwPaperWidthMicrons, test.expected.paperWidthMicrons);
    EXPECT_EQ(record.m_dwPaperHeightMicrons, test.expected.paperHeightMicrons);
    EXPECT_EQ(std::u16string(record.m_wszMediaId), test.expected.mediaType);
    EXPECT_EQ(record.m_dwPrintQuality, test.expected.printQuality);
    EXPECT_EQ(record.m_bMaxDetail, test.expected.maxDetail);
    EXPECT_EQ(record.m_eColorMode, test.expected.colorMode);
    EXPECT_EQ(PrintedHeader(), ExpectedHeader(test.expected));
  }
}

// A job kept under a PIN: the document's settings say how the printer keeps the job, with the PIN
// as typed.
TEST_F(PreferencesReachTheJobTest, AJobKeptUnderAPinCarriesItsLevelAndPin) {
  const Expected defaults = {215900, 279400, u"0", 2, FALSE, 1, kLetterPaper, "0", "OFF", "COLOR", 600, "OFF"};
  EXPECT_EQ(PrintedHeader({"--store", "pin", "--pin", "4711"}),
            ExpectedHeader(defaults, "@PJL SET PRIVACYLEVEL = PIN\r\n@PJL SET PRIVACYPIN = 4711\r\n"));
}

// A job devmode asking to store the job under a PIN without one, handed to the core driver as an
// application would hand it (no tool to say so first): the driver refuses the job and nothing of
// it reaches the printer, least of all a weaker privacy level.
TEST_F(PreferencesReachTheJobTest, AJobToBeStoredUnderAPinWithoutOneIsRefusedByTheDriver) {
  std::string stream;
  EXPECT_FALSE(PrintedByAnApplication(JobDevmode({{kFeatureJobStorage, "Store with PIN"}}), stream));
  EXPECT_EQ(stream.find("PRIVACYLEVEL"), std::string::npos);
  EXPECT_EQ(stream.find("ENTER LANGUAGE"), std::string::npos);
}

// An application that changes the public media type of the user's devmode (his stored photo
// paper's, here made the plain paper's) prints on the medium it set: the driver merges the public
// settings into its own as the printer's device context is made. Everything else the devmode holds
// stays, the account id among it; a devmode printed as it was made prints the stored choices.
TEST_F(PreferencesReachTheJobTest, AnApplicationsPublicMediaTypeReachesTheJob) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Photo Gloss"}).code, kExitOk);
  const std::vector<BYTE> plain = JobDevmode({{kFeatureMediaType, "Plain Paper"}});
  JobTexts texts;
  texts.accountId = u"Bridge 7";
  std::vector<BYTE> devmode = JobDevmode({}, &texts);
  const auto printed = [this, &devmode](const char* medium) {
    SCOPED_TRACE(medium);
    std::string stream;
    ASSERT_TRUE(PrintedByAnApplication(devmode, stream));
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
    EXPECT_EQ(back.Setting("MEDIAID").value_or("none"), medium);
    EXPECT_EQ(back.JobAttribute("JobAcct8").value_or("none"), "Bridge 7");
  };
  printed("\"6\"");
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmMediaType = reinterpret_cast<const DEVMODEW*>(plain.data())->dmMediaType;
  publicPart->dmFields |= DM_MEDIATYPE;
  printed("\"0\"");
}

// An application's devmode of the public part alone (no settings of the driver's) prints with the
// driver's default settings under the public choices it made: its photo paper.
TEST_F(PreferencesReachTheJobTest, APublicOnlyDevmodeTakesTheDefaultsWithItsPublicChoices) {
  const std::vector<BYTE> photo = JobDevmode({{kFeatureMediaType, "Photo Gloss"}});
  std::vector<BYTE> devmode(photo.begin(), photo.begin() + sizeof(DEVMODEW));
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmDriverExtra = 0;
  publicPart->dmFields = DM_MEDIATYPE;
  std::string stream;
  ASSERT_TRUE(PrintedByAnApplication(devmode, stream));
  EXPECT_EQ(streamread::ReadJobStream(stream).Setting("MEDIAID").value_or("none"), "\"6\"");
}

// An application's choice in the public fields prints as the same choice made with the tool prints:
// the constraints between it and the devmode's other settings run and hold, those that choose for
// features the choice does not name included (plain paper's resolution, maximum detail and margins;
// the paper source backlit film does not take). Each pair in both orders where the public fields
// hold both; the tool refuses the tray on backlit film, and the job keeps the source it had.
TEST_F(PreferencesReachTheJobTest, AnApplicationsPublicChoicePrintsAsTheToolsChoicePrints) {
  const struct {
    const char* name;
    std::vector<std::string> stored;  // "--set" values
    const char* feature;
    DWORD featureId;
    const char* option;  // the application's choice
    // The choices of a devmode whose public field holds it.
    std::vector<std::pair<DWORD, std::string>> holding;
  } rows[] = {
      {"plain paper after photo gloss, maximum detail and borderless printing",
       {"Media type=Photo Gloss", "Print quality=Maximum detail", "Borderless printing=On"},
       "Media type",
       kFeatureMediaType,
       "Plain Paper",
       {{kFeatureMediaType, "Plain Paper"}}},
      {"the tray after backlit film",
       {"Media type=Backlit Display Film"},
       "Paper source",
       kFeaturePaperSource,
       "Tray",
       {{kFeatureMediaType, "Photo Gloss"}, {kFeaturePaperSource, "Tray"}}},
      {"backlit film after the tray",
       {"Media type=Photo Gloss", "Paper source=Tray"},
       "Media type",
       kFeatureMediaType,
       "Backlit Display Film",
       {{kFeatureMediaType, "Backlit Display Film"}}},
  };
  const auto header = [](const std::string& stream) {
    const size_t start = stream.find("@PJL JOB");
    const size_t end = stream.find("@PJL ENTER LANGUAGE");
    return start == std::string::npos || end == std::string::npos ? std::string() : stream.substr(start, end - start);
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = {"LX44",
                                     "--set",
                                     "Media type=Photo Gloss",
                                     "--set",
                                     "Borderless printing=Off",
                                     "--set",
                                     "Print quality=Normal",
                                     "--set",
                                     "Paper source=Automatically select"};
    for (const std::string& choice : row.stored) args.insert(args.end(), {"--set", choice});
    ASSERT_EQ(RunVerb<OptionsVerb>(args).code, kExitOk);
    std::vector<BYTE> devmode = JobDevmode({});
    const std::vector<BYTE> holding = JobDevmode(row.holding);
    ASSERT_FALSE(devmode.empty() || holding.empty());
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    const auto* holdingPart = reinterpret_cast<const DEVMODEW*>(holding.data());
    if (row.featureId == kFeaturePaperSource) {
      publicPart->dmDefaultSource = holdingPart->dmDefaultSource;
      publicPart->dmFields |= DM_DEFAULTSOURCE;
    } else {
      publicPart->dmMediaType = holdingPart->dmMediaType;
      publicPart->dmFields |= DM_MEDIATYPE;
    }
    // As printed, and merged by the driver first (DocumentPropertiesW with both buffers).
    std::string byTheApplication;
    ASSERT_TRUE(PrintedByAnApplication(devmode, byTheApplication));
    std::string mergedFirst;
    ASSERT_TRUE(PrintedByAnApplication(MergedByTheDriver(devmode), mergedFirst));
    static_cast<void>(RunVerb<OptionsVerb>({"LX44", "--set", std::string(row.feature) + "=" + row.option}));
    const std::string byTheTool = PrintedStream();
    EXPECT_NE(header(byTheTool), "");
    EXPECT_EQ(header(streamread::WithoutCommonHeader(byTheApplication)), header(byTheTool));
    EXPECT_EQ(header(streamread::WithoutCommonHeader(mergedFirst)), header(byTheTool));
  }
}

// An application's devmode whose block passes the checksum but holds settings of another settings
// version (a document kept from before an upgrade) prints as a devmode of the public part alone: the
// printer's default devmode, which is the user's printing preferences, under its public choices.
TEST_F(PreferencesReachTheJobTest, ADevmodeWhoseBlockCannotBeReadTakesTheDefaultsWithItsPublicChoices) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Photo Gloss"}).code, kExitOk);
  for (const bool publicMediaType : {false, true}) {
    SCOPED_TRACE(publicMediaType ? "the public media type set" : "the public fields as the block's");
    std::vector<BYTE> devmode = JobDevmode({{kFeatureMediaType, "Plain Paper"}});
    ASSERT_FALSE(devmode.empty());
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    _TPrivateDm* block = PrivateDmOfDevmode(publicPart);
    ASSERT_NE(block, nullptr);
    block->tPayload.dwVocabularyVersion += 1;
    StorePrivateDmChecksum(block);
    if (publicMediaType) {
      publicPart->dmFields |= DM_MEDIATYPE;
    } else {
      publicPart->dmFields &= ~static_cast<DWORD>(DM_MEDIATYPE);
    }
    std::string stream;
    ASSERT_TRUE(PrintedByAnApplication(devmode, stream));
    EXPECT_EQ(streamread::ReadJobStream(stream).Setting("MEDIAID").value_or("none"),
              publicMediaType ? "\"0\"" : "\"6\"");
  }
}

// The page order chosen reaches the record. Uncollated copies reset it to the last page first as
// the copies are set, before the settings named: a page order named with them stands, and one copy
// resets nothing.
TEST_F(PreferencesReachTheJobTest, ThePageOrderChosenStandsUnlessUncollatedCopiesResetIt) {
  const struct {
    const char* order;  // null: none named
    const char* collate;
    long long copies;
    BOOL lastPageFirst;
  } rows[] = {{"FrontToBack", "Off", 1, FALSE},
              {"BackToFront", "Off", 1, TRUE},
              {nullptr, "Off", 3, TRUE},
              {"FrontToBack", "Off", 3, FALSE},
              {"FrontToBack", "On", 3, FALSE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.order != nullptr ? row.order : "no order") + ", collate " + row.collate + ", " +
                 std::to_string(row.copies));
    std::vector<std::pair<DWORD, std::string>> choices = {{kFeatureCollate, row.collate}};
    if (row.order != nullptr) choices.emplace_back(kFeaturePageOrder, row.order);
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    ASSERT_EQ(OptionsVerb::JobDevmode("LX44", choices, devmode, notKept, row.copies), "");
    EXPECT_EQ(notKept, std::vector<std::string>());
    EXPECT_EQ(rendertest::RenderRecordOf(u"LX44", devmode).m_bReversePrintingOrder, row.lastPageFirst);
  }
}

// A preview picture as its bitmap file holds it: its size and where its ink lies (the bounding box
// of the pixels that are not white, rows top down).
struct PreviewPicture {
  LONG width = 0;
  LONG height = 0;
  RECTL ink{INT32_MAX, INT32_MAX, -1, -1};
};

PreviewPicture ReadPreviewPicture(const std::filesystem::path& file) {
  const std::string bytes = jobinputtest::ReadFile(file);
  PreviewPicture picture;
  const auto field = [&](size_t offset) {
    int32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  };
  const size_t start = static_cast<size_t>(field(10));
  picture.width = field(18);
  const LONG height = field(22);
  picture.height = std::abs(height);
  const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) / 4 * 4;
  for (LONG row = 0; row < picture.height; ++row) {
    const LONG top = height < 0 ? row : picture.height - 1 - row;
    for (LONG x = 0; x < picture.width; ++x) {
      const size_t at = start + static_cast<size_t>(row) * stride + static_cast<size_t>(x) * 3;
      if (at + 3 > bytes.size() || bytes.compare(at, 3, "\xFF\xFF\xFF") == 0) continue;
      picture.ink = {std::min(picture.ink.left, x), std::min(picture.ink.top, top), std::max(picture.ink.right, x),
                     std::max(picture.ink.bottom, top)};
    }
  }
  return picture;
}

// A job with the preview pass on is played twice, as the driver's print processor plays it: the
// capture pass leaves the preview's picture in the temporary folder and sends nothing, the printing
// pass prints the job as a job without the pass prints it. The picture is the page at the preview's
// resolution in both modes.
TEST_F(PreferencesReachTheJobTest, APreviewPassJobIsCapturedThenPrinted) {
  WCHAR temporary[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
  const std::filesystem::path pictures = standin::HostPath(temporary);
  constexpr char kSmallPage[] = "units mm\npage 80 60\nfill #1f4e79 rect 20 20 50 10\n";
  // A printer on FILE: refuses vector mode: this one has a port that takes it.
  ASSERT_EQ(RunVerb<PrinterVerb>({"remove", "LX44"}).code, kExitOk);
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
  std::vector<PreviewPicture> previews;
  for (const char* mode : {"raster", "vector"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Preview pass=Off"}).code, kExitOk);
    const std::string alone = streamread::WithJobIdentityMasked(PrintedStream({"--mode", mode}, kSmallPage));
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Preview pass=On"}).code, kExitOk);
    std::error_code ignored;
    std::filesystem::remove_all(pictures, ignored);
    std::filesystem::create_directories(pictures);
    const std::string withPreview = streamread::WithJobIdentityMasked(PrintedStream({"--mode", mode}, kSmallPage));
    EXPECT_FALSE(withPreview.empty());
    EXPECT_EQ(withPreview, alone);
    size_t captured = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
      if (entry.path().extension() != ".bmp") continue;
      ++captured;
      previews.push_back(ReadPreviewPicture(entry.path()));
    }
    EXPECT_EQ(captured, 1u);
  }
  ASSERT_EQ(previews.size(), 2u);
  const PreviewPicture& raster = previews[0];
  const PreviewPicture& vector = previews[1];
  // The fill, 50 x 10 mm, is some 189 x 38 pixels at 96 dpi.
  EXPECT_NEAR(raster.ink.right - raster.ink.left, 189, 2);
  EXPECT_NEAR(raster.ink.bottom - raster.ink.top, 38, 2);
  // Each within the pixels that rounding the margins and the stretched bands may move them (the
  // bands are scaled one by one, each rounded down).
  EXPECT_NEAR(vector.width, raster.width, 2);
  EXPECT_NEAR(vector.height, raster.height, 4);
  for (const auto& [side, rasterSide, vectorSide] : {std::tuple{"left", raster.ink.left, vector.ink.left},
                                                     {"top", raster.ink.top, vector.ink.top},
                                                     {"right", raster.ink.right, vector.ink.right},
                                                     {"bottom", raster.ink.bottom, vector.ink.bottom}}) {
    EXPECT_NEAR(vectorSide, rasterSide, 2) << side;
  }
}

// Every page of a banded job gets its preview picture with its ink, whatever rows its last band
// holds: Letter at 300 dpi ends each page with a band of a few rows, less than one preview row.
TEST_F(PreferencesReachTheJobTest, EveryPageOfABandedJobGetsItsPreviewPicture) {
  WCHAR temporary[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
  const std::filesystem::path pictures = standin::HostPath(temporary);
  constexpr char kThreePages[] =
      "page 612 792\nfill #ff0000 rect 72 72 72 72\n"
      "page 612 792\nfill #00ff00 rect 270 360 72 72\n"
      "page 612 792\nfill #0000ff rect 468 648 72 72\n";
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Preview pass=On"}).code, kExitOk);
  std::error_code ignored;
  std::filesystem::remove_all(pictures, ignored);
  std::filesystem::create_directories(pictures);
  EXPECT_FALSE(PrintedStream({"--mode", "raster", "--paper", "Letter", "--resolution", "300"}, kThreePages).empty());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
    if (entry.path().extension() != ".bmp") continue;
    names.push_back(entry.path().filename().string());
    const PreviewPicture picture = ReadPreviewPicture(entry.path());
    // An inch square at 96 dpi.
    EXPECT_NEAR(picture.ink.right - picture.ink.left, 96, 2) << names.back();
    EXPECT_NEAR(picture.ink.bottom - picture.ink.top, 96, 2) << names.back();
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u);
  for (size_t page = 0; page < names.size(); ++page) {
    EXPECT_EQ(names[page].substr(names[page].size() - 10), "-[p0" + std::to_string(page + 1) + "].bmp");
  }
}

// A page turned by a quarter, by the user or by the automatic rotation, with the preview pass on:
// the printing pass plays the job on the paper turned once, so the printer gets what a job without
// the pass gets, every page with its ink, in both modes.
TEST_F(PreferencesReachTheJobTest, APreviewPassJobIsPrintedTurnedAsWithoutThePass) {
  constexpr char kThreePages[] =
      "page 612 792\nfill #ff0000 rect 72 72 72 72\n"
      "page 612 792\nfill #00ff00 rect 270 360 72 72\n"
      "page 612 792\nfill #0000ff rect 468 648 72 72\n";
  ASSERT_EQ(RunVerb<PrinterVerb>({"remove", "LX44"}).code, kExitOk);
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
  for (const char* mode : {"raster", "vector"}) {
    for (const char* turn : {"90", "270", "auto"}) {
      SCOPED_TRACE(std::string(mode) + " --rotate " + turn);
      const std::vector<std::string> settings = {"--mode",       mode,  "--paper",  "Letter",
                                                 "--resolution", "300", "--rotate", turn};
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Preview pass=Off"}).code, kExitOk);
      const std::string alone = streamread::WithJobIdentityMasked(PrintedStream(settings, kThreePages));
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Preview pass=On"}).code, kExitOk);
      const std::string withPreview = streamread::WithJobIdentityMasked(PrintedStream(settings, kThreePages));
      // The paper as it lies turned: Letter's width along the paper (in decipoints, rounded from
      // the pixels at 300 dpi).
      EXPECT_NE(alone.find("@PJL SET PAPERLENGTH = 6123\r\n@PJL SET PAPERWIDTH = 7923\r\n"), std::string::npos);
      EXPECT_EQ(streamread::ReadJobStream(withPreview).pages.size(), 3u);
      EXPECT_TRUE(withPreview == alone);
    }
  }
}

}  // namespace
