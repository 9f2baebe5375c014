/*
 * Drives a rotation object through the fixture's worker, which holds three features: the rotation,
 * the application's flags and the roll width. The tests set flag bits or select options through
 * the worker, call the open or notify handler themselves, then read the result back from the
 * worker's options, its control state or the recorded message boxes.
 */
#include "uiplugin/pagelayout/CZoruRotation.h"

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/ModalDialogs.h"

namespace {

using layouttest::kIconBits;

class RotationTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    standin::ClearModalDialogs();
    AddFeature(4311, 4284, 1, {1, 2, 3, 4, 6});
    AddFeature(4237, 4237, 1, {1});
    AddFeature(4314, 4314, 8, {1, 8});
    Serve(rotation, 4284);
  }
  // The printing application's flags (option 1 of 4237's category).
  void SetApplicationFlags(DWORD flags) {
    _ZORU_OPTION record{};
    // The whole record is read first so that writing it back changes the category alone.
    ASSERT_EQ(worker->GetOptionInfo(4237, 1, &record), 0u);
    record.dwCategory = flags;
    ASSERT_EQ(worker->SetOptionInfo(4237, 4237, 1, &record), 0u);
  }
  _ZORU_OPTION Option(DWORD optionId) {
    _ZORU_OPTION record{};
    EXPECT_EQ(worker->GetOptionInfo(4311, optionId, &record), 0u);
    return record;
  }
  CZoruRotation rotation;
};

TEST_F(RotationTest, AnApplicationThatForbidsRotationSeesTheTurningOptionsMarked) {
  // The unrestricted pass has to come first: OnUserOpen marks options but has no step that unmarks
  // them, so after 0x100 the icons would still read 127.
  for (const DWORD flags : {0x0u, 0x100u}) {
    SetApplicationFlags(flags);
    EXPECT_EQ(rotation.IsRotationRestrictedByApplication(), flags != 0);
    EXPECT_EQ(rotation.OnUserOpen(nullptr), 0u);
    for (const DWORD option : {3u, 4u, 6u}) {
      EXPECT_EQ(Option(option).dwIconID, flags != 0 ? 127u : 0u) << option;
      EXPECT_EQ(Option(option).dwOptionState, flags != 0 ? 4u : 2u) << option;
    }
    EXPECT_EQ(Option(2).dwIconID, 0u);
  }
  // This object never went through FeatureInit, so it has no worker.
  CZoruRotation lone;
  EXPECT_EQ(lone.OnUserOpen(nullptr), ZORU_FAILURE);
  EXPECT_EQ(lone.OnNotify(4311), ZORU_FAILURE);
}

TEST_F(RotationTest, ATurnTheApplicationForbidsIsRefusedWithAWarning) {
  const struct {
    DWORD flags;
    DWORD chosen;
    DWORD kept;
    size_t boxes;
  } rows[] = {{0x100, 3, 2, 1}, {0x100, 4, 2, 1}, {0x100, 6, 2, 1}, {0x100, 1, 1, 0}, {0x0, 3, 3, 0}, {0x0, 6, 6, 0}};
  for (const auto& row : rows) {
    standin::ClearScreen();
    if (row.boxes == 1) standin::ExpectMessageBox(IDOK);
    SetApplicationFlags(row.flags);
    // Selecting 2 first gives the row's choice a known predecessor: under 0x100, choice 3 is put
    // back to 2, while choice 1 is no turn and stays.
    Select(4311, 2);
    Select(4311, row.chosen);
    EXPECT_EQ(rotation.OnNotify(4311), 0u);
    EXPECT_EQ(Current(4311), row.kept) << row.chosen;
    const auto boxes = standin::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), row.boxes) << row.chosen;
    if (row.boxes == 1) {
      EXPECT_EQ(boxes.front().style & kIconBits, static_cast<UINT>(MB_ICONWARNING));
    }
  }
  EXPECT_EQ(rotation.OnNotify(4237), 0u);
}

TEST_F(RotationTest, TheRollWidthMayBeChosenForAutomaticRotationWithoutThePrintersList) {
  // No printer answers here: the media list is the data file's.
  const struct {
    DWORD rotation;
    DWORD state;
  } rows[] = {{2, 3}, {1, 2}, {3, 2}};
  for (const auto& row : rows) {
    Select(4311, row.rotation);
    EXPECT_EQ(rotation.OnNotify(4311), 0u);
    EXPECT_EQ(worker->GetAssociatedCurrentControlState(4314), row.state) << row.rotation;
  }
}

}  // namespace
