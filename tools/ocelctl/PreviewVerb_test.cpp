#include "tools/ocelctl/PreviewVerb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "standin/PngPicture.h"
#include "standin/SystemRoot.h"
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
    const std::string path = standin::SystemRoot() + "/" + name;
    std::vector<std::string> args = {"LX44"};
    for (const std::string& choice : choices) {
      args.push_back("--set");
      args.push_back(choice);
    }
    args.push_back("--png");
    args.push_back(path);
    const Outcome outcome = RunVerb<PreviewVerb>(args);
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "concept preview of LX44 written to " + path + "\n");
    std::string error;
    auto picture = PngPicture::Read(path, error);
    EXPECT_TRUE(picture.has_value()) << error;
    return picture.value_or(PngPicture(1, 1));
  }
};

// The page is drawn on the size scale (Letter, 8.5 x 11 inches, is 50 x 52 pixels; ANSI C, 17 x 22
// inches, 60 x 66), landscape lays it on its side, and a quarter turn turns it; the sample printer's
// roll is drawn, and the page is cut at the roll's edge (41 pixels of its width show).
TEST_F(PreviewVerbTest, ThePageFollowsThePaperTheOrientationAndTheRotation) {
  const struct {
    std::vector<std::string> choices;
    int height;
  } rows[] = {
      {{}, 53},
      {{"Orientation=Landscape"}, 50},
      {{"Paper size=ANSI C"}, 65},
      {{"Rotation=90 degrees"}, 50},
  };
  int row = 0;
  for (const auto& entry : rows) {
    const PngPicture picture = Drawn(entry.choices, "preview-" + std::to_string(row++) + ".png");
    ASSERT_EQ(picture.Width(), PreviewVerb::PictureSide);
    ASSERT_EQ(picture.Height(), PreviewVerb::PictureSide);
    const Box page = PageBox(picture);
    EXPECT_EQ(page.height, entry.height) << row;
    EXPECT_LE(page.width, 41) << row;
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
