#include "tools/ocelctl/PreviewVerb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FreshSystemRootTest.h"
#include "standin/PngPicture.h"
#include "standin/SystemRoot.h"
#include "ReferencePictures.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

// Where the page lies in a picture: the box of its black outline.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

Box PageBox(const PngPicture& picture) {
  int left = picture.Width(), top = picture.Height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
}

class PreviewVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }
  // The picture drawn for the choices, read back.
  PngPicture Drawn(const std::vector<std::string>& choices, const std::string& name) {
    std::vector<std::string> settings;
    for (const std::string& choice : choices) {
      settings.push_back("--set");
      settings.push_back(choice);
    }
    return DrawnWith(settings, name);
  }
  // The picture drawn for the settings named as print names them, read back.
  PngPicture DrawnWith(const std::vector<std::string>& settings, const std::string& name) {
    const std::string path = standin::SystemRoot() + "/" + name;
    std::vector<std::string> args = {"LX44"};
    args.insert(args.end(), settings.begin(), settings.end());
    args.push_back("--png");
    args.push_back(path);
    const Outcome outcome = RunVerb<PreviewVerb>(args);
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    // Lines of what the constraints changed may come before it.
    const std::string written = "concept preview of LX44 written to " + path + "\n";
    EXPECT_TRUE(outcome.out.size() >= written.size() &&
                outcome.out.compare(outcome.out.size() - written.size(), written.size(), written) == 0)
        << outcome.out;
    std::string error;
    auto picture = PngPicture::Read(path, error);
    EXPECT_TRUE(picture.has_value()) << error;
    return picture.value_or(PngPicture(1, 1));
  }
};

// The page is drawn on the size scale (Letter, 8.5 x 11 inches, is 50 x 52 pixels; ANSI C, 17 x 22
// inches, 60 x 66), landscape lays it on its side, and a quarter turn turns it. The printer reports
// no rolls: the page is laid out on the printer's widest roll, 44 inches, and shows whole.
TEST_F(PreviewVerbTest, ThePageFollowsThePaperTheOrientationAndTheRotation) {
  const struct {
    std::vector<std::string> choices;
    int height;
    int width;
  } rows[] = {
      {{}, 53, 50},
      {{"Orientation=Landscape"}, 50, 53},
      {{"Paper size=ANSI C"}, 65, 59},
      {{"Rotation=90 degrees"}, 50, 53},
  };
  int row = 0;
  for (const auto& entry : rows) {
    const PngPicture picture = Drawn(entry.choices, "preview-" + std::to_string(row++) + ".png");
    ASSERT_EQ(picture.Width(), PreviewVerb::PictureSide);
    ASSERT_EQ(picture.Height(), PreviewVerb::PictureSide);
    const Box page = PageBox(picture);
    EXPECT_EQ(page.height, entry.height) << row;
    EXPECT_EQ(page.width, entry.width) << row;
    EXPECT_LE(page.top, 1) << row;  // turned by the data file: the page's foot at the top
  }
}

// A mirrored page shows its motif from the other side: the same box, other pixels.
TEST_F(PreviewVerbTest, AMirroredPageKeepsItsBoxAndTurnsItsMotif) {
  const PngPicture plain = Drawn({}, "preview-plain.png");
  const PngPicture mirrored = Drawn({"Mirror image=On"}, "preview-mirrored.png");
  const Box box = PageBox(plain);
  const Box mirroredBox = PageBox(mirrored);
  EXPECT_EQ(mirroredBox.left, box.left);
  EXPECT_EQ(mirroredBox.width, box.width);
  EXPECT_EQ(mirroredBox.height, box.height);
  int different = 0;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) different += plain.Pixel(x, y) != mirrored.Pixel(x, y);
  }
  EXPECT_GT(different, 50);
}

// The person's "Remove top and bottom blank areas" reaches the picture: the page is shaved.
TEST_F(PreviewVerbTest, RemovingTheBlankAreasShowsInThePicture) {
  const PngPicture kept = Drawn({"Remove top and bottom blank areas=Off"}, "preview-blank-kept.png");
  const PngPicture removed = Drawn({"Remove top and bottom blank areas=On"}, "preview-blank-removed.png");
  int different = 0;
  for (int y = 0; y < kept.Height(); ++y) {
    for (int x = 0; x < kept.Width(); ++x) different += kept.Pixel(x, y) != removed.Pixel(x, y);
  }
  EXPECT_GT(different, 0);
}

int CountOf(const PngPicture& picture, std::uint32_t colour) {
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) count += picture.Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// The first pixel of a colour, row by row.
std::pair<int, int> FirstOf(const PngPicture& picture, std::uint32_t colour) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) == colour) return {x, y};
    }
  }
  return {-1, -1};
}

// The job settings print takes choose what the picture shows, read back from it: the page's
// height (Letter is 53 pixels with its margins, ANSI C 65, A0 93), the blue of the letter E in
// colour, the cutter's mark (bitmap 215's pink) and the margins: the E 4 pixels inside the page's
// corner, 1 borderless (which the sample model allows on photo media).
TEST_F(PreviewVerbTest, PrintsJobSettingsChooseThePicture) {
  constexpr std::uint32_t kBlue = 0x0000FF;
  constexpr std::uint32_t kCutterMark = 0xEAD1DC;
  constexpr int kAny = -1;
  const struct {
    std::vector<std::string> settings;
    int height;
    bool colour;
    bool cutterMark;
    int letterInset;
  } rows[] = {
      {{}, 53, true, false, 4},
      {{"--orientation", "Landscape"}, 50, true, false, 4},
      {{"--paper", "ANSI C"}, 65, true, false, 4},
      {{"--rotate", "90"}, 50, true, false, kAny},
      {{"--scale", "50"}, 46, true, false, 4},
      {{"--fit-to", "A0"}, 93, true, false, 4},
      {{"--color", "Grayscale"}, 53, false, false, kAny},
      {{"--cutter", "on"}, kAny, true, true, 4},
      {{"--media", "Photo Gloss", "--borderless"}, 53, true, false, 1},
  };
  int row = 0;
  for (const auto& entry : rows) {
    const PngPicture picture = DrawnWith(entry.settings, "preview-settings-" + std::to_string(row++) + ".png");
    const Box page = PageBox(picture);
    if (entry.height != kAny) {
      EXPECT_EQ(page.height, entry.height) << row;
    }
    EXPECT_EQ(CountOf(picture, kBlue) > 0, entry.colour) << row;
    EXPECT_EQ(CountOf(picture, kCutterMark) > 0, entry.cutterMark) << row;
    if (entry.letterInset != kAny) {
      const auto [x, y] = FirstOf(picture, kBlue);
      EXPECT_EQ(x - page.left, entry.letterInset) << row;
      EXPECT_EQ(y - page.top, entry.letterInset) << row;
    }
  }
}

// Automatic rotation on the roll the printer reports, a 24-inch roll on a USB printer: the roll is
// drawn at its width; A1 fits it upright, and turned when it is landscape (841 mm would not); A0
// fits it neither way, and the overflow line shows. A2 is turned by automatic rotation (594 mm fit
// across) and not with a rotation of 0, so the two pictures differ.
TEST_F(PreviewVerbTest, AutomaticRotationOnTheLoadedRollAsItsGoldenPictures) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 USB", "--port", "USB001"}).code, kExitOk);
  const Outcome set = RunVerb<MediaVerb>({"set", "LX44 USB", "--input", "kind=roll,index=1,width=24in,id=1"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  const ReferencePictures goldens(OCEL_GOLDEN_PICTURES, OCEL_PICTURES_FOLDER);
  auto drawn = [&](const std::string& paper, const std::string& orientation, const std::string& rotation) {
    const std::string path = standin::SystemRoot() + "/auto.png";
    const Outcome outcome = RunVerb<PreviewVerb>(
        {"LX44 USB", "--paper", paper, "--orientation", orientation, "--rotate", rotation, "--png", path});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    std::string error;
    auto picture = PngPicture::Read(path, error);
    EXPECT_TRUE(picture.has_value()) << error;
    return picture.value_or(PngPicture(1, 1));
  };
  const struct {
    const char* paper;
    const char* orientation;
    const char* golden;
  } rows[] = {
      {"A1", "Portrait", "preview-auto-rotate-a1-portrait-24in"},
      {"A1", "Landscape", "preview-auto-rotate-a1-landscape-24in"},
      {"A0", "Portrait", "preview-auto-rotate-a0-portrait-24in"},
      {"A0", "Landscape", "preview-auto-rotate-a0-landscape-24in"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.golden);
    const std::string difference = goldens.Check(row.golden, drawn(row.paper, row.orientation, "auto"));
    EXPECT_TRUE(difference.empty()) << difference;
  }
  const PngPicture turned = drawn("A2", "Portrait", "auto");
  const PngPicture upright = drawn("A2", "Portrait", "0");
  int different = 0;
  for (int y = 0; y < turned.Height(); ++y) {
    for (int x = 0; x < turned.Width(); ++x) different += turned.Pixel(x, y) != upright.Pixel(x, y);
  }
  EXPECT_GT(different, 50);
}

TEST_F(PreviewVerbTest, PrintsSettingsAreCheckedAsPrintChecksThem) {
  const std::string file = standin::SystemRoot() + "/x.png";
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } rows[] = {
      {{"--rotate", "45"}, "bad value \"45\" for --rotate: expected auto, 0, 90, 180 or 270"},
      {{"--scale", "50", "--fit-to", "A0"}, "--scale and --fit-to exclude each other"},
      {{"--scale", "half"}, "expected a percentage"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"LX44", "--png", file};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome outcome = RunVerb<PreviewVerb>(args);
    EXPECT_EQ(outcome.code, kExitUsage) << row.problem;
    EXPECT_TRUE(Has(outcome.err, row.problem)) << outcome.err;
  }
}

TEST_F(PreviewVerbTest, TheFileIsRequiredAndNamesAreChecked) {
  const Outcome noFile = RunVerb<PreviewVerb>({"LX44"});
  EXPECT_EQ(noFile.code, kExitUsage);
  EXPECT_TRUE(Has(noFile.err, "--png FILE is required")) << noFile.err;
  const Outcome unknown =
      RunVerb<PreviewVerb>({"LX44", "--set", "Colour depth=deep", "--png", standin::SystemRoot() + "/x.png"});
  EXPECT_EQ(unknown.code, kExitFailure);
  EXPECT_TRUE(Has(unknown.err, "unknown feature \"Colour depth\"")) << unknown.err;
  const Outcome noPrinter = RunVerb<PreviewVerb>({"LX99", "--png", standin::SystemRoot() + "/x.png"});
  EXPECT_EQ(noPrinter.code, kExitFailure);
}

}  // namespace
