/*
 * Runs the copies and collate features together on one worker, because much of their behaviour
 * lies in the escapes between them. The fixture builds the feature layout and registers both
 * objects with the controller, so that an escape sent by one reaches the other. A table of
 * printing applications checks control states and message boxes; further tests check the picture,
 * the enabling of collation, the device capabilities and the copy count's mapping. Process path,
 * file versions, strings and dialogs are shared between tests, so they are put back or cleared
 * around each one.
 */
#include "uiplugin/features/CCollateFeature.h"

#include <gtest/gtest.h>
#include <printoem.h>
#include <winuser.h>

#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "standin/FileVersions.h"
#include "standin/ModalDialogs.h"
#include "standin/Process.h"
#include "uiplugin/features/CCopiesFeature.h"
#include "WorkerTestSupport.h"

namespace {

// Put back after each test, since the path set by Print outlives the fixture.
constexpr char16_t kDefaultImage[] = u"C:\\Windows\\System32\\ocelhost.exe";
// The numeric control states as the snapshot returns them, compared directly in the tables below.
constexpr DWORD kShown = 3;
constexpr DWORD kHidden = 0;
constexpr DWORD kDisabled = 2;

// The copies and collate features of the sample model's layout: copies 1 to 999, collation off or
// on, the page order, the picture and the two controls about the application (hidden at first).
class CopiesCollateTest : public workertest::WorkerTest {
 protected:
  // Features are added before the objects are initialised on the worker, and the objects are
  // registered so that escapes find them by id.
  void SetUp() override {
    WorkerTest::SetUp();
    // The boxes take their captions and formats from this library; without it the texts would come
    // back empty.
    ASSERT_NE(CStringLocalize::Init(u"QXSTRINGS.DLL"), nullptr);
    AddRangedFeature(4235, 4235, 1, 999);
    AddFeature(4236, 4236, 1, {1, 2});
    AddFeature(4226, 4226, 1, {1, 2});
    // The picture and both application controls belong to class 4236, the collate feature, which
    // is why that object may set their states.
    for (DWORD feature : {4238u, 6393u, 6394u}) AddFeature(feature, 4236, 1, {1});
    // Hidden at the start, so a shown control after Open is the work of OnUserOpen.
    for (DWORD control : {6393u, 6394u}) EXPECT_EQ(controller.snapshot.SetAssociatedControlState(control, kHidden), 0u);
    EXPECT_EQ(copies.FeatureInit(worker.get(), 4235, nullptr), 0u);
    EXPECT_EQ(collate.FeatureInit(worker.get(), 4236, nullptr), 0u);
    controller.objects[4235] = &copies;
    controller.objects[4236] = &collate;
    controller.objects[4226] = &pageOrder;
    EXPECT_EQ(pageOrder.FeatureInit(worker.get(), 4226, nullptr), 0u);
    // Boxes left over from an earlier test would upset the counts of shown and pending dialogs.
    standin::ClearScreen();
    standin::ClearModalDialogs();
  }
  void TearDown() override {
    standin::SetProcessImagePath(kDefaultImage);
    standin::ClearFileVersions();
    CStringLocalize::Release();
  }
  // The application that prints, from its executable's path and file version.
  static void Print(const std::u16string& name, const std::u16string& version) {
    // The version is registered under the very path the process reports; with two different paths
    // the application would have no version to find.
    const std::u16string path = u"C:\\Program Files\\Vendor\\" + name + u".exe";
    standin::SetProcessImagePath(path);
    standin::SetFileVersion(path, version);
  }
  // Copies first: its open sends the escape that the collate feature's open then decides on.
  void Open() {
    ASSERT_EQ(copies.OnUserOpen(nullptr), 0u);
    ASSERT_EQ(collate.OnUserOpen(nullptr), 0u);
  }
  DWORD Control(DWORD featureId) { return controller.snapshot.GetAssociatedCurrentControlState(featureId); }
  // Writes the option under the owning class and past the constraints, so a test can set up any
  // combination directly.
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(controller.owners[featureId], &featureId, &optionId),
              0u);
  }
  DWORD Picture() {
    _ZORU_OPTION option{};
    EXPECT_EQ(worker->GetOptionInfo(4238, 1, &option), 0u);
    return option.dwBitmapID;
  }

  CCopiesFeature copies;
  CCollateFeature collate;
  CZoruFeature pageOrder;
};

// One printing application: the control states it leads to, and the box the shown control brings
// up when the user clicks it (none when neither control is shown).
struct ApplicationRow {
  const char16_t* name;
  const char16_t* version;
  // Disabled only in the rows where the application makes its own copies.
  DWORD copiesControl;
  bool appMakesCopies;
  DWORD info;     // 6393
  DWORD collate;  // 4236 and the picture 4238
  DWORD warning;  // 6394
  // Null in the row that shows neither control and so expects no box.
  const char16_t* caption;
  const char16_t* text;
  UINT style;
};

// The rows cover each way through the two opens. EXCEL 12 and Illustrator 6.0 make their own
// copies; WINWORD 12.0 and notepad do not, yet get the information control. WINWORD 14 shows
// neither control, and the last three in the table's order after it that warn include an
// application by its own name and the dllhost wording. Illustrator 6.0 against 7.0 and WINWORD
// 12.0 against 14 show that the major version decides. File names in small letters appear in
// capitals in the texts.
const ApplicationRow kApplications[] = {
    {u"EXCEL", u"12.0.4518.1014", kDisabled, true, kShown, kHidden, kHidden, u"Printing preferences",
     u"Copies are made by EXCEL.", MB_OK | MB_ICONINFORMATION},
    {u"Illustrator", u"6.0", kDisabled, true, kShown, kHidden, kHidden, u"Printing preferences",
     u"Copies are made by ILLUSTRATOR.", MB_OK | MB_ICONINFORMATION},
    {u"Illustrator", u"7.0", kShown, false, kHidden, kShown, kShown, u"Copies",
     u"ILLUSTRATOR 7.0 may print copies itself; set copies in ILLUSTRATOR.", MB_OK | MB_ICONWARNING},
    {u"WINWORD", u"14.0.7015.1000", kShown, false, kHidden, kShown, kHidden, nullptr, nullptr, 0},
    {u"WINWORD", u"12.0", kShown, false, kShown, kHidden, kHidden, u"Printing preferences",
     u"Copies are made by the driver for WINWORD.", MB_OK | MB_ICONINFORMATION},
    {u"notepad", u"6.1.7600.16385", kShown, false, kShown, kHidden, kHidden, u"Printing preferences",
     u"Copies are made by the driver for NOTEPAD.", MB_OK | MB_ICONINFORMATION},
    {u"PLOTVIEW", u"3.1", kShown, false, kHidden, kShown, kShown, u"Copies",
     u"PLOTVIEW 3.1 may print copies itself; set copies in PLOTVIEW.", MB_OK | MB_ICONWARNING},
    {u"dllhost", u"10.0", kShown, false, kHidden, kShown, kShown, u"Copies",
     u"Set the number of copies in the application.", MB_OK | MB_ICONWARNING},
};

class ApplicationTest : public CopiesCollateTest, public ::testing::WithParamInterface<ApplicationRow> {};

// Checks the states right after opening, then sends the notification a click on the shown control
// would cause and compares the box.
TEST_P(ApplicationTest, SetsTheControlsAndTheShownControlBringsUpItsMessage) {
  const ApplicationRow& row = GetParam();
  Print(row.name, row.version);
  Open();
  EXPECT_EQ(Control(4235), row.copiesControl);
  EXPECT_EQ(collate.AppHandlesCopies(), row.appMakesCopies);
  EXPECT_EQ(Control(6393), row.info);
  EXPECT_EQ(Control(4236), row.collate);
  EXPECT_EQ(Control(4238), row.collate);
  EXPECT_EQ(Control(6394), row.warning);

  // Id 4236 is neither 6393 nor 6394, so both box methods return at once.
  EXPECT_EQ(collate.OnNotify(4236), 0u);  // the feature itself brings up no box
  if (row.caption != nullptr) {
    // The answer has to be queued before the notification, because the box comes up and is closed
    // inside OnNotify.
    standin::ExpectMessageBox(IDOK);
    EXPECT_EQ(collate.OnNotify(row.info == kShown ? 6393 : 6394), 0u);
  }
  const auto shown = standin::ShownMessageBoxes();
  // The count is asserted before shown[0] is read, so a missing box ends the test instead of
  // reading past the end.
  ASSERT_EQ(shown.size(), row.caption != nullptr ? 1u : 0u);
  if (row.caption != nullptr) {
    EXPECT_EQ(shown[0].caption, row.caption);
    EXPECT_EQ(shown[0].text, row.text);
    EXPECT_EQ(shown[0].style, row.style);
    EXPECT_TRUE(shown[0].expected);
  }
  EXPECT_TRUE(standin::ModalFaults().empty());
  // A queued answer still waiting would mean that the expected box never came up.
  EXPECT_EQ(standin::PendingDialogs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ApplicationTest, ::testing::ValuesIn(kApplications));

// Checks the table lookup on its own first, then the same choice through the worker, where the
// bitmap must land in the picture's option.
TEST_F(CopiesCollateTest, ThePictureFollowsCopiesPageOrderAndCollation) {
  struct Row {
    DWORD copies, pageOrder, collate, bitmap;
  };
  // Copies 0, 1, 2, 3 and 999 reach all four columns. For {3, 2, 1} the row is 1 and the column 3,
  // bitmap 283; {999, 1, 1} is capped to column 3 of row 0, bitmap 287.
  const Row rows[] = {{1, 1, 1, 281}, {5, 2, 2, 280}, {0, 1, 1, 0},   {2, 1, 2, 284},
                      {3, 2, 1, 283}, {2, 1, 1, 286}, {1, 2, 2, 278}, {999, 1, 1, 287}};
  for (const Row& row : rows) {
    EXPECT_EQ(CCollateFeature::CollatePicture(row.copies, row.pageOrder, row.collate), row.bitmap)
        << row.copies << " " << row.pageOrder << " " << row.collate;
    // Zero lies outside the feature's range of 1 to 999, so it can be tried on the lookup only.
    if (row.copies == 0) continue;
    // Emptied for each row, so the entry found below stems from this row's update.
    controller.snapshot.GetJournal()->clear();
    Select(4235, row.copies);
    Select(4226, row.pageOrder);
    Select(4236, row.collate);
    EXPECT_EQ(collate.UpdateCollatePicture(), 0u);
    EXPECT_EQ(Picture(), row.bitmap);
    EXPECT_EQ(controller.snapshot.GetJournal()->count(4238), 1u);
  }
  // A hidden picture is left as it is.
  EXPECT_EQ(controller.snapshot.SetAssociatedControlState(4238, kHidden), 0u);
  // Two copies with the last row's page order and collation would give 286, so an unchanged 287
  // proves that the update was skipped.
  Select(4235, 2);
  EXPECT_EQ(collate.UpdateCollatePicture(), 0u);
  EXPECT_EQ(Picture(), 287u);  // still the last row's
}

// Drives the copies feature and looks at the collate control, so the escape between the two is
// tested as well.
TEST_F(CopiesCollateTest, CollationIsOfferedForMoreThanOneCopyThroughTheCopiesEscapes) {
  for (const auto& [count, state] : {std::pair{2u, kShown}, {1u, kDisabled}, {7u, kShown}}) {
    // The escape takes the option id as its input and the feature id through the output pointer.
    DWORD feature = 4235;
    DWORD option = count;
    EXPECT_EQ(copies.FeatureEscape(4235, escape::ESCAPE_SELECT_OPTION, &option, &feature), 0u);
    EXPECT_EQ(Control(4236), state) << count;
  }
  Select(4235, 3);
  // Disabled by hand although three copies are selected, so the notification has to bring the
  // enabled state back.
  EXPECT_EQ(controller.snapshot.SetAssociatedControlState(4236, kDisabled), 0u);
  EXPECT_EQ(copies.OnNotify(4235), 0u);
  EXPECT_EQ(Control(4236), kShown);
  // Hidden collate controls stay hidden.
  EXPECT_EQ(controller.snapshot.SetAssociatedControlState(4236, kHidden), 0u);
  EXPECT_EQ(collate.UpdateCollateControlState(), ZORU_FAILURE);
  EXPECT_EQ(Control(4236), kHidden);

  struct Escape {
    DWORD id;
    DWORD status;
  };
  // With the collate control hidden all three answer failure, yet the flag checked after the loop
  // is set: a failure status does not mean that the escape had no effect.
  for (const Escape& escape : {Escape{60, ZORU_FAILURE}, {62, ZORU_FAILURE}, {10, ZORU_FAILURE}}) {
    EXPECT_EQ(collate.FeatureEscape(4235, escape.id, nullptr, nullptr), escape.status) << escape.id;
  }
  EXPECT_TRUE(collate.AppHandlesCopies());
  // The copies feature accepts the select option escape only.
  EXPECT_EQ(copies.FeatureEscape(4235, 10, nullptr, nullptr), ZORU_FAILURE);
}

// The values 77 and 5 are put in before each call; finding them again shows that a refused
// capability wrote nothing.
TEST_F(CopiesCollateTest, DeviceCapabilitiesAnswerTheMostCopiesAndCollation) {
  struct Row {
    IZoruFeature* feature;
    WORD capability;
    DWORD status;
    DWORD result;
    int handled;
  };
  const Row rows[] = {
      {&copies, DC_COPIES, static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT), 999, 1},
      {&collate, DC_COLLATE, static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT), 1, 1},
      {&copies, DC_COLLATE, static_cast<DWORD>(E_FAIL), 77, 5},
      {&collate, DC_BINS, static_cast<DWORD>(E_FAIL), 77, 5},
  };
  for (const Row& row : rows) {
    DWORD result = 77;
    int handled = 5;
    EXPECT_EQ(row.feature->OnDeviceCapabilities(nullptr, nullptr, row.capability, nullptr, nullptr, nullptr, 0, &result,
                                                &handled),
              row.status)
        << row.capability;
    EXPECT_EQ(result, row.result) << row.capability;
    EXPECT_EQ(handled, row.handled) << row.capability;
  }
  // Without a worker neither answers.
  CCopiesFeature lone;
  DWORD result = 0;
  int handled = 0;
  EXPECT_EQ(lone.OnDeviceCapabilities(nullptr, nullptr, DC_COPIES, nullptr, nullptr, nullptr, 0, &result, &handled),
            static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(handled, 0);
}

// The first direction is overridden by the copies feature, the way back is inherited; the test
// holds the two to the same mapping, 5 to 5.
TEST_F(CopiesCollateTest, TheCopyCountIsReportedAsItIs) {
  for (DWORD count : {1u, 5u, 999u}) {
    LONG index = 0;
    EXPECT_EQ(copies.GetReportedIndexFromOptionId(4235, count, &index), 0u);
    EXPECT_EQ(index, static_cast<LONG>(count));
    DWORD option = 0;
    EXPECT_EQ(copies.GetOptionIdFromReportedIndex(4235, static_cast<LONG>(count), &option), 0u);
    EXPECT_EQ(option, count);
  }
}

}  // namespace
