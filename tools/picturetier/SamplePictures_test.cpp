// The picture tier: each sample job printed through the whole road (the job devmode the tool
// makes, the core driver's render host, the rendering plug-in) for a few chosen settings, the
// printer's stream read back to a picture of each page as the printer lays its raster on white
// paper, and the picture compared with its reference in testdata/pictures (see ReferencePictures.h
// for what a difference leaves behind and how the references are written anew).
//
// A page is pictured at the lowest resolution the printer has and made smaller by a whole factor
// until its longer side is at most kLongestSide pixels, so that the references stay small. Object
// mode's vectors are drawn as the test-side plotter draws them (QxglPlotter.h): solid lines with
// the ends their caps give them, fills in the pen's colour.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "JobStreamReadBack.h"
#include "standin/PngPicture.h"
#include "ReferencePictures.h"
#include "WholeJobTestSupport.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr int kLongestSide = 320;
constexpr int kDpi = 300;
constexpr double kDecipointsPerInch = 720;
constexpr double kPointsPerMicrometre = 72 / 25400.0;
// The colour feature: colour, greyscale or black and white.
constexpr DWORD kColorFeature = 4136;

struct Sample {
  const char* name;
  const char* file;  // in the sample jobs' folder
  const char* paper;
  bool landscape;
  // Whether its banded pages are printed too: the floor plan's roll page is 10800 x 14400 pixels
  // at 300 dpi, whose banded raster takes over a minute and a gigabyte to read back.
  bool banded;
};

struct Setting {
  const char* name;
  wholejob::JobKind kind;
  const char* color;
};

constexpr Sample kSamples[] = {
    {"text-page", "text-page.txt", "A4", false, true},
    {"poster", "poster.png", "A4", true, true},
    {"cad-roll", "cad-roll.pdf", "Arch E", false, false},
};

constexpr Setting kSettings[] = {
    {"qxgl2-object-color", {kPdlQxGl2, true, "QX-GL/2 object"}, "Color"},
    {"qxgl2-banded-color", {kPdlQxGl2, false, "QX-GL/2 banded"}, "Color"},
    {"qxgl2-banded-grey", {kPdlQxGl2, false, "QX-GL/2 banded"}, "Grayscale"},
    {"pcl3gui-color", {kPdlPcl3Gui, false, "PCL3GUI"}, "Color"},
    {"pcl3gui-grey", {kPdlPcl3Gui, false, "PCL3GUI"}, "Grayscale"},
};

struct Case {
  const Sample* sample;
  const Setting* setting;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Sample& sample : kSamples) {
    for (const Setting& setting : kSettings) {
      if (sample.banded || setting.kind.objectMode) cases.push_back({&sample, &setting});
    }
  }
  return cases;
}

std::string CaseName(const Case& c) { return std::string(c.sample->name) + "-" + c.setting->name; }

void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

long HeaderNumber(const streamread::JobStreamReadBack& back, const char* name) {
  return std::strtol(back.Setting(name).value_or("0").c_str(), nullptr, 10);
}

// The page's printable area as the job header announces it (the paper less its margins), in
// device pixels, grown to hold every raster pixel the read-back places, with the page's vectors
// and raster laid on it in the order sent.
std::optional<PngPicture> PagePicture(const streamread::JobStreamReadBack& back, const streamread::PageReadBack& page,
                                      std::vector<std::string>& faults) {
  const long dpi = HeaderNumber(back, "RESOLUTION");
  auto pixels = [dpi](long decipoints) {
    return static_cast<LONG>(std::lround(decipoints * dpi / kDecipointsPerInch));
  };
  LONG width =
      pixels(HeaderNumber(back, "PAPERWIDTH") - HeaderNumber(back, "LEFTMARGIN") - HeaderNumber(back, "RIGHTMARGIN"));
  LONG height =
      pixels(HeaderNumber(back, "PAPERLENGTH") - HeaderNumber(back, "TOPMARGIN") - HeaderNumber(back, "BOTTOMMARGIN"));
  if (dpi <= 0 || width <= 0 || height <= 0) {
    faults.push_back("the job header announces no printable area");
    return std::nullopt;
  }
  bool placed = true;
  std::vector<std::string> ignored;  // the laying below reports them
  streamread::LayPageRaster(page, 0xFFFFFF, ignored, [&](LONG x, LONG y, DWORD) {
    placed = placed && x >= 0 && y >= 0;
    width = std::max(width, x + 1);
    height = std::max(height, y + 1);
  });
  if (!placed) faults.push_back("raster placed left of or above the page");
  PngPicture picture(width, height);
  streamread::PageSurface surface;
  surface.width = width;
  surface.height = height;
  surface.pixel = [&picture](LONG x, LONG y) { return static_cast<DWORD>(picture.Pixel(x, y)); };
  surface.lay = [&picture](LONG x, LONG y, DWORD colour) { picture.SetPixel(x, y, colour); };
  streamread::LayPage(page, dpi, 0xFFFFFF, faults, surface);
  return picture;
}

class SamplePictureTest : public wholejob::WholeJobTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    WholeJobTest::SetUp();
    // The printing preferences the job devmode starts from: the printer's lowest resolution.
    const verbtest::Outcome set =
        verbtest::RunVerb<OptionsVerb>({"LX44", "--set", "Resolution=" + std::to_string(kDpi) + " dpi"});
    ASSERT_EQ(kExitOk, set.code) << set.err;
  }

  // The job devmode of the sample's paper and the setting's colour, language and print mode.
  static std::vector<BYTE> DevmodeOf(const Case& c) {
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    EXPECT_EQ("", OptionsVerb::JobDevmode("LX44",
                                          {{TARNU_FEATURE_PAPERSIZE, c.sample->paper},
                                           {TARNU_FEATURE_ORIENTATION, c.sample->landscape ? "Landscape" : "Portrait"},
                                           {kColorFeature, c.setting->color}},
                                          devmode, notKept));
    EXPECT_TRUE(notKept.empty()) << notKept.front();
    return wholejob::WithEnumSetting(wholejob::WithEnumSetting(devmode, EKeyEnum_SdPdlType, c.setting->kind.language),
                                     EKeyEnum_LfSendJobAsBitmap, c.setting->kind.objectMode ? 1 : 3);
  }
};

TEST_P(SamplePictureTest, PagesLookLikeTheirReferences) {
  const Case& c = GetParam();
  const std::vector<BYTE> devmode = DevmodeOf(c);
  // A picture job is fitted to the paper, as "ocelctl print" fits it.
  standin::OpenOptions open;
  const SIZEL paper = host->PaperMicrometres(devmode);
  open.pictureWidth = paper.cx * kPointsPerMicrometre;
  open.pictureHeight = paper.cy * kPointsPerMicrometre;
  std::string error;
  const std::unique_ptr<standin::PrintDocument> document =
      standin::PrintDocument::Open(std::string(OCEL_SAMPLE_JOBS_DIR) + "/" + c.sample->file, error, open);
  ASSERT_TRUE(document) << error;
  standin::PrintDocumentPages pages(*document);
  standin::RenderJobResult result;
  const std::string stream = Print(devmode, pages, {}, result);
  ASSERT_FALSE(stream.empty());
  ASSERT_EQ(c.setting->kind.objectMode, result.objectMode);

  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  for (const std::string& fault : back.faults) ADD_FAILURE() << "stream: " << fault;
  ASSERT_EQ(HeaderNumber(back, "RESOLUTION"), kDpi);
  ASSERT_EQ(back.pages.size(), document->PageCount());
  const ReferencePictures references(OCEL_REFERENCE_PICTURES, OCEL_PICTURE_OUTPUT);
  for (size_t p = 0; p < back.pages.size(); ++p) {
    std::vector<std::string> faults;
    const std::optional<PngPicture> page = PagePicture(back, back.pages[p], faults);
    for (const std::string& fault : faults) ADD_FAILURE() << "page " << p + 1 << ": " << fault;
    if (!page) continue;
    const int factor = (std::max(page->Width(), page->Height()) + kLongestSide - 1) / kLongestSide;
    const std::string name = CaseName(c) + (p == 0 ? "" : "-page" + std::to_string(p + 1));
    const std::string failure = references.Check(name, page->Reduced(factor));
    EXPECT_EQ("", failure) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePictureTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = CaseName(info.param);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
