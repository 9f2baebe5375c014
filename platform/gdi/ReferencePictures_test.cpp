/*
 * The tests drive ReferencePictures::Check through its three outcomes: no reference, a match and a
 * difference. Check returns an empty string for success and otherwise a message that is compared
 * word for word. An environment variable decides whether it writes the reference or compares with
 * it, so each test switches that variable around its calls, and the fixture saves and restores the
 * value the run began with.
 */
#include "ReferencePictures.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "FreshSystemRootTest.h"

namespace {

class ReferencePicturesTest : public standin::testing::FreshSystemRootTest {
 protected:
  // The tests set the update variable themselves; a run that asks for an update keeps it after them.
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    const char* value = std::getenv(ReferencePictures::kUpdateVariable);
    if (value != nullptr) m_update = value;
    // The value is copied first because unsetenv may invalidate the pointer from getenv. Left set,
    // the variable would make Check write references where a test expects a comparison.
    unsetenv(ReferencePictures::kUpdateVariable);
  }
  void TearDown() override {
    if (m_update) {
      setenv(ReferencePictures::kUpdateVariable, m_update->c_str(), 1);
    } else {
      unsetenv(ReferencePictures::kUpdateVariable);
    }
    FreshSystemRootTest::TearDown();
  }
  std::string References() const { return Root() + "/references"; }
  std::string Output() const { return Root() + "/output"; }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

 private:
  // Empty when the variable was not set at all, which TearDown must tell apart from a variable set
  // to an empty string.
  std::optional<std::string> m_update;
};

TEST_F(ReferencePicturesTest, AMissingReferenceFailsAndKeepsThePicture) {
  const ReferencePictures references(References(), Output());
  EXPECT_EQ("no reference picture: cannot open " + References() + "/page.png; the picture is " + Output() +
                "/page-actual.png; OCEL_UPDATE_PICTURES=1 writes the references",
            references.Check("page", PngPicture(2, 2)));
  EXPECT_TRUE(Exists(Output() + "/page-actual.png"));
}

TEST_F(ReferencePicturesTest, UpdateWritesTheReferenceThatThenMatches) {
  const ReferencePictures references(References(), Output());
  setenv(ReferencePictures::kUpdateVariable, "1", 1);
  EXPECT_EQ("", references.Check("page", PngPicture(2, 2, 0x123456)));
  // With the variable gone, the next Check has to compare with the file just written.
  unsetenv(ReferencePictures::kUpdateVariable);
  EXPECT_EQ("", references.Check("page", PngPicture(2, 2, 0x123456)));
  // A picture that matches leaves nothing behind, not even the output directory.
  EXPECT_FALSE(Exists(Output()));
}

TEST_F(ReferencePicturesTest, ADifferenceKeepsThePictureAndTheDifference) {
  const ReferencePictures references(References(), Output());
  setenv(ReferencePictures::kUpdateVariable, "1", 1);
  ASSERT_EQ("", references.Check("page", PngPicture(2, 2)));
  unsetenv(ReferencePictures::kUpdateVariable);
  PngPicture changed(2, 2);
  // One pixel of the four changes, the last one, which gives the message its count and its place
  // 1,1.
  changed.SetPixel(1, 1, 0);
  EXPECT_EQ("the picture differs from " + References() + "/page.png: 1 of 4 pixels changed (at most 0 may), the " +
                "first at 1,1; the picture is " + Output() + "/page-actual.png, its difference " + Output() +
                "/page-difference.png",
            references.Check("page", changed));
  std::string error;
  const std::optional<PngPicture> difference = PngPicture::Read(Output() + "/page-difference.png", error);
  ASSERT_TRUE(difference) << error;
  // The difference picture marks a changed pixel in pure red.
  EXPECT_EQ(0xFF0000u, difference->Pixel(1, 1));
}

}  // namespace
