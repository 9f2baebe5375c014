/*
 * Checks the size texts of the paper and of the printed page: the strings, the selected unit and
 * the size passed on to the delivery feature. The fixture registers the features with their
 * options and puts one Neighbour under three class ids, so the escapes sent to those classes land
 * in one place. A test first selects options and then refreshes an object, because the texts
 * follow the selections as they stand at the refresh. Stored lengths are micrometres: 210000 shows
 * as 210.00 mm.
 */
#include "uiplugin/pagelayout/CZoruDimensionText.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/CZoruPDODimension.h"
#include "uiplugin/pagelayout/CZoruPaperDimension.h"

namespace {

// The paper size's sizes, and the delivery feature's and loaded rolls' escapes received.
class Neighbour : public CZoruFeature {
 public:
  // Records each escape before answering it. Escape 10 reads a paper option from in and writes
  // width, then height, to out; 59 carries a size, which is kept in reported; other ids just
  // answer 0. A paper absent from sizes fails, so a test makes a size unreadable by erasing its
  // entry.
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void* in, void* out) override {
    received.emplace_back(requester, escapeId);
    if (escapeId == 59) reported = {static_cast<const LONG*>(in)[0], static_cast<const LONG*>(in)[1]};
    if (escapeId != 10) return 0;
    const auto size = sizes.find(*static_cast<const DWORD*>(in));
    if (size == sizes.end()) return ZORU_FAILURE;
    static_cast<LONG*>(out)[0] = size->second.first;
    static_cast<LONG*>(out)[1] = size->second.second;
    return 0;
  }
  std::map<DWORD, std::pair<LONG, LONG>> sizes;
  std::pair<LONG, LONG> reported{};
  std::vector<std::pair<DWORD, DWORD>> received;
};

class DimensionTextTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    AddFeature(4114, 4233, 3, {1, 3, 17});
    AddFeature(4117, 4117, 257, {257, 258, 259});
    AddFeature(4118, 4118, 1, {1, 2});
    AddFeature(4120, 4120, 1, {1, 2, 3});
    AddFeature(4121, 4120, 3, {1, 3, 17});
    AddFeature(4131, 4120, 100, {100}, 1);
    AddFeature(4311, 4284, 1, {1, 2, 3, 4, 6});
    AddFeature(4211, 4261, 1, {1, 2});
    AddFeature(4327, 4261, 1, {1, 2});
    AddFeature(4326, 4275, 1, {1, 2});
    AddFeature(4229, 4264, 1, {1, 2});
    AddFeature(6381, 4269, 1, {1});
    // The keys are options of 4114, and 3 is the one selected at the start, so 210000 by 297000 is
    // the paper wherever a test selects no other.
    neighbour.sizes = {{1, {215900, 279400}}, {3, {210000, 297000}}, {17, {297000, 420000}}};
    for (const DWORD classId : {4233u, 4264u, 4269u}) controller.objects[classId] = &neighbour;
    Serve(paper, 4261);
    Serve(page, 4275);
    controller.objects[4275] = &page;
  }
  Neighbour neighbour;
  CZoruPaperDimension paper;
  CZoruPDODimension page;
};

TEST_F(DimensionTextTest, SizesInInchesAndMillimetres) {
  const struct {
    LONG width;
    LONG height;
    DWORD orientation;
    std::u16string inches;
    std::u16string millimetres;
  } rows[] = {
      {210000, 297000, 1, u"8.27 x 11.69 inches", u"210.00 x 297.00 mm"},
      {210000, 297000, 2, u"11.69 x 8.27 inches", u"297.00 x 210.00 mm"},
      {914400, 1219200, 1, u"36.00 x 48.00 inches", u"914.40 x 1219.20 mm"},
  };
  for (const auto& row : rows) {
    // The fourth argument is the number of micrometres in one unit: 210000 / 25400 = 8.2677, shown
    // as 8.27, and 210000 / 1000 = 210.00. Orientation 2 swaps the two sides.
    EXPECT_EQ(CZoruDimensionText::SizeText(row.width, row.height, 25400, row.orientation, u"inches"), row.inches);
    EXPECT_EQ(CZoruDimensionText::SizeText(row.width, row.height, 1000, row.orientation, u"mm"), row.millimetres);
  }
}

TEST_F(DimensionTextTest, ThePaperTextsFollowOrientationRotationAndSource) {
  const struct {
    DWORD orientation;
    DWORD rotation;
    DWORD source;
    std::u16string inches;
  } rows[] = {
      {1, 1, 257, u"8.27 x 11.69 inches"}, {2, 1, 257, u"11.69 x 8.27 inches"},
      {1, 3, 257, u"11.69 x 8.27 inches"},  // turned by 90 degrees
      {1, 4, 257, u"8.27 x 11.69 inches"}, {2, 6, 257, u"8.27 x 11.69 inches"},
      {2, 1, 259, u"8.27 x 11.69 inches"},  // the tray is always portrait
  };
  // Landscape and a quarter turn each swap the sides, so orientation 2 with rotation 6 ends
  // upright again. The resize mode 4120 stays at 1 throughout, the mode in which the paper's text
  // takes the rotation into account.
  for (const auto& row : rows) {
    Select(4118, row.orientation);
    Select(4311, row.rotation);
    Select(4117, row.source);
    EXPECT_EQ(paper.CreateOptionPost(), 0u);
    EXPECT_EQ(DisplayName(4211, 1), row.inches) << row.orientation << " " << row.rotation;
    // Without a resize prefix the text is the size alone, no leading space.
    EXPECT_EQ(DisplayName(4327, 1), row.inches);
  }
  EXPECT_EQ(DisplayName(4211, 2), u"210.00 x 297.00 mm");
}

TEST_F(DimensionTextTest, ClickingTheTextSwitchesTheUnitOfAllThree) {
  ASSERT_EQ(paper.CreateOptionPost(), 0u);
  ASSERT_EQ(page.CreateOptionPost(), 0u);
  // Each unit feature has two options, 1 for inches and 2 for millimetres, so a click on either
  // object's text toggles. The second click, on the page, must bring the paper's two features back
  // to 1 as well.
  EXPECT_EQ(paper.OnNotify(4211), 0u);
  EXPECT_EQ(Current(4211), 2u);
  EXPECT_EQ(Current(4327), 2u);
  EXPECT_EQ(Current(4326), 2u);
  EXPECT_EQ(page.OnNotify(4326), 0u);
  EXPECT_EQ(Current(4211), 1u);
  EXPECT_EQ(Current(4327), 1u);
  EXPECT_EQ(Current(4326), 1u);
  EXPECT_EQ(paper.FeatureEscape(4271, 77, nullptr, nullptr), ZORU_FAILURE);
}

TEST_F(DimensionTextTest, ThePrintedPageFollowsTheResizeMode) {
  const struct {
    DWORD mode;
    DWORD scale;
    std::u16string millimetres;
    std::pair<LONG, LONG> reported;
  } rows[] = {
      {1, 100, u"210.00 x 297.00 mm", {210000, 297000}},
      {2, 100, u"297.00 x 420.00 mm", {297000, 420000}},
      {3, 50, u"105.00 x 148.50 mm", {105000, 148500}},
  };
  // Target paper 17 must show up only in mode 2; modes 1 and 3 go on from paper 3. At 50 percent
  // 297000 becomes 148500, and the delivery feature gets the scaled size.
  Select(4121, 17);
  for (const auto& row : rows) {
    Select(4120, row.mode);
    Select(4131, row.scale);
    EXPECT_EQ(page.CreateOptionPost(), 0u);
    EXPECT_EQ(DisplayName(4326, 2), row.millimetres) << row.mode;
    EXPECT_EQ(neighbour.reported, row.reported) << row.mode;
  }
}

// A paper whose size cannot be read again keeps the page's last size: each refresh scales the paper
// as last read, not the page it printed as before.
TEST_F(DimensionTextTest, APercentageScalesThePaperOnceWhenItsSizeCannotBeReadAgain) {
  Select(4120, 3);
  Select(4131, 50);
  ASSERT_EQ(page.CreateOptionPost(), 0u);
  // From here on escape 10 fails for the selected paper, yet the refresh succeeds because mode 3
  // does not insist on an answer. Scaling the earlier result instead of the size read would give
  // 52500 on the first pass.
  neighbour.sizes.erase(3);
  for (int refresh = 0; refresh < 3; ++refresh) {
    EXPECT_EQ(page.CreateOptionPost(), 0u);
    EXPECT_EQ(DisplayName(4326, 2), u"105.00 x 148.50 mm") << refresh;
    EXPECT_EQ(neighbour.reported, (std::pair<LONG, LONG>{105000, 148500})) << refresh;
  }
}

TEST_F(DimensionTextTest, AutoRotationTurnsThePageAndTheWindowsAreRepainted) {
  CAutoRotateOutputInfo on;
  on.m_nRotate = 1;
  // The escape alone rebuilds the text, with no CreateOptionPost before it. The sides swap
  // although orientation and rotation are still at their defaults.
  EXPECT_EQ(page.FeatureEscape(6432, 49, &on, nullptr), 0u);
  EXPECT_EQ(DisplayName(4326, 1), u"11.69 x 8.27 inches");
  EXPECT_EQ(page.OnNotifyFeatureChanged(4326, 7), ZORU_FAILURE);  // no window yet
  EXPECT_EQ(page.DrawPreview(4326, nullptr, 0), ZORU_FAILURE);
  // 4326 belongs to the page; the paper has no window slot for it, so even a handle that is not
  // null is refused.
  EXPECT_EQ(paper.DrawPreview(4326, reinterpret_cast<HWND>(1), 0), ZORU_FAILURE);
}

}  // namespace
