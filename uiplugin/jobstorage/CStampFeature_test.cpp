/*
 * Checks the stamp feature object of class 4287 against a sample worker. Options are chosen in the
 * snapshot, then a method of the feature is called and its effect read back: the bitmap of picture
 * 4371, the entries of font list 4369 or the state of option 1 of 4361. The expected fonts come
 * from the machine's own enumeration, so the font test needs a screen with at least one TrueType
 * font besides Courier New.
 */
#include "uiplugin/jobstorage/CStampFeature.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WorkerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

// The full names of the screen's TrueType fonts, read straight from the font enumeration.
int CALLBACK CollectFullName(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM names) {
  // Drops only the fonts that are not TrueType; Courier New and the names with @ are filtered
  // later, where the expected list is built.
  if ((type & TRUETYPE_FONTTYPE) != 0) {
    reinterpret_cast<std::set<std::u16string>*>(names)->insert(
        reinterpret_cast<const ENUMLOGFONTEXW*>(font)->elfFullName);
  }
  return 1;
}

std::set<std::u16string> ScreenTrueTypeFullNames() {
  std::set<std::u16string> names;
  HDC screen = GetDC(nullptr);
  // A zeroed LOGFONTW asks for ANSI_CHARSET, which is 0, and for no particular face. The feature
  // makes the same request, so both see the same fonts.
  LOGFONTW all{};
  EnumFontFamiliesExW(screen, &all, CollectFullName, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, screen);
  return names;
}

// The stamp features: on/off, text, position, overlay and outline, the font list (the data file's
// option 1) and the position picture.
class StampTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4118, 4118, 1, {1, 2});
    AddFeature(4361, 4287, 1, {1, 2});
    AddFeature(4362, 4287, 1, {1, 2, 3});
    AddFeature(4363, 4287, 1, {1, 2, 3});
    AddFeature(4367, 4287, 1, {1, 2});
    AddFeature(4370, 4287, 1, {1, 2});
    AddFeature(4369, 4287, 1, {1});
    AddFeature(4371, 4287, 1, {1});
    EXPECT_EQ(stamp.FeatureInit(worker.get(), 4287, nullptr), 0u);
    controller.objects[4287] = &stamp;
  }
  void Choose(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(
        worker->SetCurrentSelectedOptionWithoutConstraints(controller.owners.at(featureId), &featureId, &optionId), 0u);
  }
  DWORD Picture() {
    _ZORU_OPTION record{};
    EXPECT_EQ(worker->GetOptionInfo(4371, 1, &record), 0u);
    return record.dwBitmapID;
  }
  std::u16string FontName(DWORD optionId) {
    _ZORU_OPTION record{};
    EXPECT_EQ(worker->GetOptionInfo(4369, optionId, &record), 0u);
    return record.wchDisplayName;
  }
  CStampFeature stamp;
};

TEST_F(StampTest, ThePictureFollowsPositionTextAndOrientation) {
  const struct {
    DWORD position;
    DWORD text;
    DWORD orientation;
    DWORD bitmap;
  } rows[] = {{1, 1, 1, 1835}, {1, 1, 2, 1829}, {1, 2, 1, 1832}, {1, 2, 2, 1826}, {2, 1, 1, 1834}, {2, 1, 2, 1828},
              {2, 2, 1, 1831}, {2, 2, 2, 1825}, {3, 1, 1, 1836}, {3, 1, 2, 1830}, {3, 2, 1, 1833}, {3, 2, 2, 1827}};
  for (const auto& row : rows) {
    EXPECT_EQ(CStampFeature::StampPicture(row.position, row.text, row.orientation), row.bitmap);
    // Emptied for each row, so that the entry for 4371 counted below comes from this row's update.
    controller.snapshot.GetJournal()->clear();
    Choose(4363, row.position);
    Choose(4362, row.text);
    Choose(4118, row.orientation);
    // One notification is enough for three choices, since the update reads all three options
    // again. Row {2, 1, 2} gives index 4 + 0 + 1 = 5 and so bitmap 1828.
    EXPECT_EQ(stamp.OnNotifyFeatureChanged(4363, 7), 0u);
    EXPECT_EQ(Picture(), row.bitmap) << row.position << row.text << row.orientation;
    EXPECT_EQ(controller.snapshot.GetJournal()->count(4371), 1u);
  }
  // The orientation's feature asks for the picture by escape.
  Choose(4118, 1);
  // The loop ended on position 3 and text 2; with orientation 1 the index is 8 + 2 + 0 = 10,
  // bitmap 1833.
  EXPECT_EQ(worker->FeatureEscape(4118, 4371, escape::ESCAPE_UPDATE_STAMP_PICTURE, nullptr, nullptr), 0u);
  EXPECT_EQ(Picture(), 1833u);
}

TEST_F(StampTest, OptionsOutsideTheTableKeepThePicture) {
  Choose(4363, 1);
  Choose(4362, 1);
  Choose(4118, 1);
  ASSERT_EQ(stamp.UpdateStampPicture(), 0u);
  Choose(4362, 3);
  EXPECT_EQ(stamp.UpdateStampPicture(), ZORU_FAILURE);
  // The notification succeeds although the picture update fails, since OnNotifyFeatureChanged
  // drops the update's status.
  EXPECT_EQ(stamp.OnNotifyFeatureChanged(4362, 7), 0u);
  EXPECT_EQ(Picture(), 1835u);
  for (const DWORD bad : {0u, 4u}) EXPECT_EQ(CStampFeature::StampPicture(bad, 1, 1), 0u);
  EXPECT_EQ(CStampFeature::StampPicture(1, 1, 3), 0u);
  // A user's change (kind 1) is the presentation's to draw.
  Choose(4362, 2);
  EXPECT_EQ(stamp.OnNotifyFeatureChanged(4362, 1), 0u);
  EXPECT_EQ(Picture(), 1835u);
}

TEST_F(StampTest, TheFontListIsTheScreensTrueTypeFontsInNameOrderAfterTheDefaultFont) {
  const std::set<std::u16string> screen = ScreenTrueTypeFullNames();
  std::vector<std::u16string> expected = {u"Courier New"};
  for (const std::u16string& name : screen) {
    if (name != u"Courier New" && name.front() != u'@') expected.push_back(name);
  }
  ASSERT_GT(expected.size(), 1u);
  // Two openings in one process number the fonts alike.
  for (int opening = 0; opening < 2; ++opening) {
    // Back to the lone default font, as at a first opening; the fonts of the round before would
    // otherwise still be in the list.
    ASSERT_EQ(controller.snapshot.RemoveOptions(4369), 0u);
    ASSERT_EQ(controller.snapshot.AddOption(4369, 1, snapshottest::OptionRecord(4369, u"Courier New"), 1), 0u);
    ASSERT_EQ(stamp.AddOptionsByFeature(nullptr), 0u);
    ASSERT_EQ(stamp.OnUserOpen(nullptr), 0u);
    const std::vector<DWORD> ids = OptionIds(4369);
    ASSERT_EQ(ids.size(), expected.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      // With three fonts found, AddOptionsByFeature adds ids 4, 3 and 2, each at the front, and
      // OnUserOpen puts option 1 before them, so the ids run from 1 to 4 down the list.
      EXPECT_EQ(ids[i], i + 1) << i;
      EXPECT_EQ(FontName(ids[i]), expected[i]) << i;
    }
    EXPECT_EQ(std::count(expected.begin(), expected.end(), u"Courier New"), 1);
  }
}

class StampWithoutFontListTest : public workertest::WorkerTest {};

TEST_F(StampWithoutFontListTest, NoFontIsEnumerated) {
  AddFeature(4361, 4287, 1, {1, 2});
  CStampFeature stamp;
  EXPECT_EQ(stamp.FeatureInit(worker.get(), 4287, nullptr), 0u);
  EXPECT_EQ(stamp.AddOptionsByFeature(nullptr), 0u);
  EXPECT_FALSE(controller.snapshot.IsFeaturePresent(4369));
}

TEST_F(StampTest, TheStampOptionIsDisabledWhenNeitherOverlayNorOutlineIsOn) {
  const struct {
    DWORD overlay;
    DWORD outline;
    DWORD state;
  } rows[] = {{1, 1, 5}, {2, 1, 2}, {1, 2, 2}};
  for (const auto& row : rows) {
    // OnUserOpen disables the option but does not enable it again, so the state 5 of the first row
    // would carry over into the next ones.
    ASSERT_EQ(worker->SetOptionState(4287, 4361, 1, 2), 0u);
    Choose(4367, row.overlay);
    Choose(4370, row.outline);
    EXPECT_EQ(stamp.OnUserOpen(nullptr), 0u);
    EXPECT_EQ(State(4361, 1), row.state) << row.overlay << row.outline;
  }
}

TEST_F(StampTest, EscapesSelectWithoutConstraintsOrRedrawTheRest) {
  ExpectEscapes(stamp, 4118, {{escape::ESCAPE_SELECT_OPTION, 4363, 3, true}});
  DWORD option = 2;
  // With a null out argument nothing is selected, yet the escape still succeeds; an escape id the
  // feature does not know fails.
  EXPECT_EQ(stamp.FeatureEscape(4118, escape::ESCAPE_SELECT_OPTION, &option, nullptr), 0u);
  EXPECT_EQ(stamp.FeatureEscape(4118, 99, nullptr, nullptr), ZORU_FAILURE);
  CStampFeature lone;
  EXPECT_EQ(lone.FeatureEscape(4118, escape::ESCAPE_SELECT_OPTION, &option, nullptr), 0u);
  EXPECT_EQ(lone.UpdateStampPicture(), ZORU_FAILURE);
}

}  // namespace
