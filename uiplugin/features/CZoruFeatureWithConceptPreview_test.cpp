/*
 * Tests that RotateConceptPreview copies a picture from one drawing context to another upright or
 * turned by 180 degrees, depending on the UI category of feature 6002. The fixture marks the
 * picture's top row so that its orientation can be read from two pixels, and changes the category
 * in the worker's own record between calls. A separate test without the fixture covers a feature
 * that has no worker.
 */
#include "uiplugin/features/CZoruFeatureWithConceptPreview.h"

#include <gtest/gtest.h>

#include <memory>

#include "PreviewPicture.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/ownership/GdiObjects.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"

namespace {

using previewtest::Picture;
using previewtest::White;

// A COLORREF holds red in its lowest byte, so 0x0000FF is pure red and 0x00FF00 pure green.
constexpr COLORREF kCorner = 0x0000FF;
constexpr COLORREF kEdge = 0x00FF00;
// A picture that is not square, away from the surface's origin.
constexpr RECT kPicture = {3, 2, 13, 8};

class ConceptPreviewBaseTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(6002, 4131, 1, {1});
    EXPECT_EQ(feature.FeatureInit(worker.get(), 4131, nullptr), 0u);
    DrawPicture();
  }
  // Its top-left pixel red, the rest of its top row green, the rest of it grey (the half turn
  // flips the off-screen picture in place).
  void DrawPicture() {
    const auto [l, t, r, b] = kPicture;
    GdiObject<HBRUSH> grey(CreateSolidBrush(0x808080));
    GdiObject<HBRUSH> green(CreateSolidBrush(kEdge));
    GdiObject<HBRUSH> red(CreateSolidBrush(kCorner));
    const RECT all = kPicture, top = {l, t, r, t + 1}, corner = {l, t, l + 1, t + 1};
    // The order matters, as each fill paints over the one before. FillRect leaves out the right
    // and bottom edges, so the top row covers x 3 to 12 at y 2.
    FillRect(offscreen.Dc(), &all, grey.get());
    FillRect(offscreen.Dc(), &top, green.get());
    FillRect(offscreen.Dc(), &corner, red.get());
  }
  void SetCategory(DWORD category) {
    const DWORD featureId = 6002;
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(worker->GetFeatureInfo(&featureId, &info), 0u);
    // Written through the worker's pointer, so the next RotateConceptPreview call reads the new
    // category.
    info->pUIInfo->dwCategoryID = category;
  }

  CZoruFeatureWithConceptPreview feature;
  Picture offscreen{16, 12};
  Picture window{16, 12};
};

TEST_F(ConceptPreviewBaseTest, CategoryOneTurnsThePictureByHalfATurnWithinItsRectangle) {
  const auto [l, t, r, b] = kPicture;
  const struct {
    DWORD category;
    POINT corner;    // where the picture's top-left pixel lands
    POINT edgeFrom;  // and the other end of its top row
  } rows[] = {{1, {r - 1, b - 1}, {l, b - 1}}, {0, {l, t}, {r - 1, t}}, {2, {l, t}, {r - 1, t}}};
  for (const auto& row : rows) {
    SetCategory(row.category);
    // The turned row runs first and leaves the off-screen picture flipped, so each row needs a
    // fresh one.
    DrawPicture();
    Picture shown(16, 12);
    feature.RotateConceptPreview(offscreen.Dc(), shown.Dc(), kPicture);
    shown.Write("concept-preview-base-" + std::to_string(row.category) + ".png");
    EXPECT_EQ(shown.At(row.corner.x, row.corner.y), kCorner) << row.category;
    EXPECT_EQ(shown.At(row.edgeFrom.x, row.edgeFrom.y), kEdge) << row.category;
    // The red corner takes one of the ten pixels in the top row: 13 - 3 - 1 = 9 stay green.
    EXPECT_EQ(shown.CountOf(kEdge, 0, 0, 16, 12), r - l - 1) << row.category;
    // Nothing outside the rectangle.
    EXPECT_EQ(shown.CountNotWhite(), (r - l) * (b - t)) << row.category;
    EXPECT_EQ(shown.CountNotWhite(l, t, r, b), (r - l) * (b - t)) << row.category;
  }
}

TEST_F(ConceptPreviewBaseTest, AnOffscreenWorldTransformIsResetFirst) {
  SetCategory(0);
  const XFORM shifted = {1, 0, 0, 1, 5, 5};
  // World transforms other than the identity need the advanced graphics mode. If the shift by 5
  // stayed, the copy would read its corner from (8, 7), which is grey.
  SetGraphicsMode(offscreen.Dc(), GM_ADVANCED);
  SetWorldTransform(offscreen.Dc(), &shifted);
  feature.RotateConceptPreview(offscreen.Dc(), window.Dc(), kPicture);
  XFORM now{};
  ASSERT_TRUE(GetWorldTransform(offscreen.Dc(), &now));
  EXPECT_EQ(now.eDx, 0.0f);
  EXPECT_EQ(window.At(kPicture.left, kPicture.top), kCorner);
}

TEST(ConceptPreviewBaseWithoutWorkerTest, NothingIsCopiedAndTheMissingWorkerIsLogged) {
  CZoruFeatureWithConceptPreview feature;
  Picture offscreen(16, 12);
  Picture window(16, 12);
  // Black, so that a stray copy would show up as pixels that are not white.
  PatBlt(offscreen.Dc(), 0, 0, 16, 12, BLACKNESS);
  zlogtest::TakeProcessLog();
  feature.RotateConceptPreview(offscreen.Dc(), window.Dc(), kPicture);
  EXPECT_EQ(window.CountNotWhite(), 0);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, u"m_pConfigWorker is NULL");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
