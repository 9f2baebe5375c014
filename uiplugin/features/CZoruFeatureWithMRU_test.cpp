/*
 * Runs the recent-options base class against a test printer's registry key and a fake controller's
 * snapshot, with one paper size feature and one media type feature. A test seeds the registry
 * value, the default list or the option states, calls one step of the class, and compares the
 * resulting list, stored bytes, states or option order. In the states checked here 2 is listed, 3
 * is hidden and 4 is yellow. Both feature objects share one worker and one snapshot, so their
 * options are told apart by feature id alone.
 */
#include "uiplugin/features/CZoruFeatureWithMRU.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "DriverTestSupport.h"
#include "WorkerTestSupport.h"

namespace {

constexpr DWORD kPaper = 4114;
constexpr DWORD kMedia = 4116;

class MRUTest : public drivertest::DriverPackageTest {
 protected:
  // The order matters: the service needs the open printer handle, the controller gets the service
  // before the worker is built on it, and the feature objects are bound to the worker last.
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"P1");
    handle = Open(u"P1");
    service = std::make_unique<CPrinterService>(handle);
    ASSERT_EQ(service->CreateGUID(), 0u);  // the printer's per-user key, as its first use makes it
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    // Twelve ordinary options are more than the eight a list may hold, so trimming shows. 99999 is
    // the support option, which the tests expect to be neither moved nor hidden.
    AddFeature(kPaper, 4233, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99999});
    // Here 254 is the support option and 1 is plain paper. With seven options in all, a list of
    // eight has to contain repeats.
    AddFeature(kMedia, 4116, 2, {1, 2, 3, 4, 5, 6, 254});
    EXPECT_EQ(paper.FeatureInit(worker.get(), 4233, nullptr), 0u);
    EXPECT_EQ(media.FeatureInit(worker.get(), 4116, nullptr), 0u);
  }
  void AddFeature(DWORD featureId, DWORD classId, DWORD defaultOption, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller.snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"x"), 1), 0u);
    }
    controller.owners[featureId] = classId;
  }
  // Writes the entries as raw 16-bit words, so ten entries make a value of 20 bytes, longer than
  // the 16 the class saves itself.
  void Store(LPCWSTR value, const std::vector<WORD>& entries) {
    ASSERT_TRUE(CRegistry::WriteIntoRegistry(handle, 1, CZoruFeatureWithMRU::KeyName, value,
                                             reinterpret_cast<const BYTE*>(entries.data()),
                                             static_cast<DWORD>(entries.size() * sizeof(WORD)), REG_BINARY));
  }
  // Copies the bytes out before releasing the block the registry helper handed over. A value that
  // cannot be read comes back as an empty vector.
  std::vector<BYTE> Stored(LPCWSTR value) {
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CRegistry::GetDataFromRegistry(handle, CZoruFeatureWithMRU::KeyName, value, &data, &size)) return {};
    std::vector<BYTE> bytes(data, data + size);
    LocalFree(data);
    return bytes;
  }
  DWORD State(DWORD featureId, DWORD optionId) {
    DWORD state = 0;
    EXPECT_EQ(controller.snapshot.GetOptionStateFromOptionID(featureId, optionId, &state), 0u);
    return state;
  }
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(controller.snapshot.SetCurrentSelectedOption(&featureId, &optionId, 2, 0, 0, 1, 0), 0u);
  }
  // Asks by position instead of by id, so the result is the snapshot's own order, first to last.
  std::vector<DWORD> Order(DWORD featureId) {
    std::vector<DWORD> ids;
    for (DWORD position = 0; position < controller.snapshot.GetOptionCount(featureId); ++position) {
      DWORD id = 0;
      EXPECT_EQ(controller.snapshot.GetOptionInfo(position, featureId, &id, nullptr, nullptr, nullptr, nullptr), 0u);
      ids.push_back(id);
    }
    return ids;
  }

  // The base with its lists reachable.
  class Feature : public CZoruFeatureWithMRU {
   public:
    using CZoruFeatureWithMRU::m_bSkipMRUSave;
    using CZoruFeatureWithMRU::m_DefaultMRUList;
  };

  // Runs against the order of SetUp: worker and service are gone before the handle the service was
  // built on is closed.
  void TearDown() override {
    worker.reset();
    service.reset();
    ClosePrinter(handle);
    DriverPackageTest::TearDown();
  }

  HANDLE handle = nullptr;
  std::unique_ptr<CPrinterService> service;
  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  Feature paper;
  Feature media;
};

TEST_F(MRUTest, ReadingKeepsTheValidOptionsOfTheFirstEightEntries) {
  // The first eight entries are 5, 77, 0, 2, 0xFFFF, 9, 1 and 3. Dropping 77, 0 and 0xFFFF, which
  // are no options, leaves 5, 2, 9, 1, 3. The entries 4 and 6 are valid but stand in ninth and
  // tenth place. The 42 shows that old content is replaced.
  Store(CZoruFeatureWithMRU::PaperSizeValue, {5, 77, 0, 2, 0xFFFF, 9, 1, 3, 4, 6});
  std::list<DWORD> list{42};
  EXPECT_EQ(paper.RetrieveMRUListFromRegistry(kPaper, CZoruFeatureWithMRU::KeyName, CZoruFeatureWithMRU::PaperSizeValue,
                                              list),
            1u);
  EXPECT_EQ(list, (std::list<DWORD>{5, 2, 9, 1, 3}));
  EXPECT_EQ(paper.RetrieveMRUListFromRegistry(kPaper, CZoruFeatureWithMRU::KeyName, nullptr, list), 0u);
  EXPECT_EQ(paper.RetrieveMRUListFromRegistry(kMedia, CZoruFeatureWithMRU::KeyName, CZoruFeatureWithMRU::MediaTypeValue,
                                              list),
            0u);
  EXPECT_TRUE(list.empty());
}

TEST_F(MRUTest, SavingWritesSixteenBytesUnlessSuppressedOrTooLong) {
  const std::list<DWORD> list{7, 3, 12};
  EXPECT_EQ(paper.SaveMRUToRegistry(kPaper, CZoruFeatureWithMRU::KeyName, CZoruFeatureWithMRU::PaperSizeValue, list),
            0u);
  // Two bytes an entry, low byte first, with zeros filling the five unused entries.
  EXPECT_EQ(Stored(CZoruFeatureWithMRU::PaperSizeValue),
            (std::vector<BYTE>{7, 0, 3, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Nine entries are one too many. The call still answers 0, so the refusal shows only in the
  // stored value.
  EXPECT_EQ(paper.SaveMRUToRegistry(kPaper, CZoruFeatureWithMRU::KeyName, CZoruFeatureWithMRU::PaperSizeValue,
                                    {1, 2, 3, 4, 5, 6, 7, 8, 9}),
            0u);
  paper.m_bSkipMRUSave = 1;
  EXPECT_EQ(paper.SaveMRUToRegistry(kPaper, CZoruFeatureWithMRU::KeyName, CZoruFeatureWithMRU::PaperSizeValue, {1}),
            0u);
  // Both skipped lists begin with 1, so a first byte of 7 proves that neither was written.
  EXPECT_EQ(Stored(CZoruFeatureWithMRU::PaperSizeValue)[0], 7);
}

TEST_F(MRUTest, AnEmptyListHoldsTheCurrentOptionAndPlainPaperForMediaType) {
  std::list<DWORD> list;
  EXPECT_EQ(paper.CheckMRUSanity(kPaper, list), 0u);
  // The current option is the default, 3; with no defaults remembered nothing follows it. Media
  // type also gets plain paper, 1, after its current option 2.
  EXPECT_EQ(list, (std::list<DWORD>{3}));
  list.clear();
  EXPECT_EQ(media.CheckMRUSanity(kMedia, list), 0u);
  EXPECT_EQ(list, (std::list<DWORD>{2, 1}));
}

// Filled from a long default list, the list takes the first eight defaults and hides none of the
// others.
TEST_F(MRUTest, AnEmptyListTakesAtMostEightDefaultsAndHidesNoOption) {
  paper.m_DefaultMRUList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::list<DWORD> list;
  EXPECT_EQ(paper.CheckMRUSanity(kPaper, list), 0u);
  // 3 leads as the current option and is not repeated when the defaults are walked, so 1, 2 and 4
  // to 8 fill the seven places left.
  EXPECT_EQ(list, (std::list<DWORD>{3, 1, 2, 4, 5, 6, 7, 8}));
  for (DWORD option = 1; option <= 12; ++option) EXPECT_NE(State(kPaper, option), 3u) << option;
}

TEST_F(MRUTest, AShortListIsToppedUpFromTheDefaultsSkippingYellowOptions) {
  paper.m_DefaultMRUList = {4, 5, 6, 7, 8};
  ASSERT_EQ(controller.snapshot.SetOptionState(kPaper, 5, 4, 0), 0u);
  ASSERT_EQ(controller.snapshot.SetOptionState(kPaper, 6, 3, 0), 0u);
  std::list<DWORD> list{9, 10};
  EXPECT_EQ(paper.CheckMRUSanity(kPaper, list), 0u);
  // The current option 3 goes in front of 9 and 10, then 4 and 6 are taken from the defaults. The
  // yellow 5 is passed over, and the list stops at five entries although 7 and 8 are left. The
  // hidden 6 becomes listed by joining.
  EXPECT_EQ(list, (std::list<DWORD>{3, 9, 10, 4, 6}));
  EXPECT_EQ(State(kPaper, 6), 2u);
  EXPECT_EQ(State(kPaper, 5), 4u);
}

TEST_F(MRUTest, ALongListKeepsTheCurrentOptionFirstAndHidesTheLeastRecent) {
  Select(kPaper, 12);
  std::list<DWORD> list{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(paper.CheckMRUSanity(kPaper, list), 0u);
  // Putting 12 in front makes nine entries, so the last one, 8, is dropped and hidden.
  EXPECT_EQ(list, (std::list<DWORD>{12, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(State(kPaper, 8), 3u);
  // An option chosen while hidden from the short list (on the settings tree) joins it listed.
  Select(kPaper, 11);
  ASSERT_EQ(controller.snapshot.SetOptionState(kPaper, 11, 3, 0), 0u);
  EXPECT_EQ(paper.CheckMRUSanity(kPaper, list), 0u);
  EXPECT_EQ(list.front(), 11u);
  EXPECT_EQ(State(kPaper, 11), 2u);
  // The support option and, for media type, plain paper are never dropped.
  Select(kMedia, 6);
  // Putting 6 in front makes nine entries, so one must go. It may be neither 254 nor 1, which each
  // occur once and must still be there afterwards.
  std::list<DWORD> mediaList{254, 2, 3, 4, 5, 1, 3, 2};
  EXPECT_EQ(media.CheckMRUSanity(kMedia, mediaList), 0u);
  EXPECT_EQ(mediaList.size(), 8u);
  EXPECT_EQ(mediaList.front(), 6u);
  EXPECT_EQ(std::count(mediaList.begin(), mediaList.end(), 254u), 1);
  EXPECT_EQ(std::count(mediaList.begin(), mediaList.end(), 1u), 1);
}

TEST_F(MRUTest, TheSnapshotListsTheRecentOptionsLastMostRecentAtTheEnd) {
  Select(kPaper, 7);
  ASSERT_EQ(controller.snapshot.SetOptionState(kPaper, 2, 4, 0), 0u);
  std::list<DWORD> list{2, 9};
  paper.m_DefaultMRUList = {1};
  EXPECT_EQ(paper.InitializeSnapshotFromMRUList(kPaper, list), 0u);
  EXPECT_EQ(list, (std::list<DWORD>{7, 2, 9, 1}));
  const std::vector<DWORD> order = Order(kPaper);
  // The list is 7, 2, 9, 1 with the most recent first; the tail of the snapshot is its mirror
  // image, 1, 9, 2, 7.
  EXPECT_EQ(std::vector<DWORD>(order.end() - 4, order.end()), (std::vector<DWORD>{1, 9, 2, 7}));
  for (DWORD option : {7u, 9u, 1u}) EXPECT_EQ(State(kPaper, option), 2u) << option;
  EXPECT_EQ(State(kPaper, 2), 4u);  // a yellow option stays yellow
  for (DWORD option : {3u, 4u, 5u, 6u, 8u, 10u, 11u, 12u}) EXPECT_EQ(State(kPaper, option), 3u) << option;
  EXPECT_EQ(State(kPaper, 99999), 2u);
}

TEST_F(MRUTest, MovingLeavesTheSupportOptionAndForeignOptionsAlone) {
  const std::vector<DWORD> before = Order(kPaper);
  // Both calls answer 0 without moving anything, so a caller cannot tell a skipped move from a
  // done one by the status.
  EXPECT_EQ(paper.MoveOption(kPaper, 99999, 0), 0u);
  EXPECT_EQ(paper.MoveOption(kPaper, 77, 0), 0u);
  EXPECT_EQ(Order(kPaper), before);
  EXPECT_EQ(paper.MoveOption(kPaper, 5, 0), 0u);
  EXPECT_EQ(Order(kPaper).front(), 5u);
}

TEST_F(MRUTest, TheDefaultListTakesTheFirstOptionUnlessHiddenOrTheSupportOption) {
  // Option 1 stands first and is remembered. After 4 is moved to the front and hidden, the second
  // call adds nothing, so the list stays at 1.
  EXPECT_EQ(paper.UpdateDefaultMRU(kPaper), 0u);
  ASSERT_EQ(paper.MoveOption(kPaper, 4, 0), 0u);
  ASSERT_EQ(controller.snapshot.SetOptionState(kPaper, 4, 3, 0), 0u);
  EXPECT_EQ(paper.UpdateDefaultMRU(kPaper), 0u);
  EXPECT_EQ(paper.m_DefaultMRUList, (std::list<DWORD>{1}));
  ASSERT_EQ(media.MoveOption(kMedia, 254, 0), 0u);  // never moved: 1 stays first
  EXPECT_EQ(media.UpdateDefaultMRU(kMedia), 0u);
  EXPECT_EQ(media.m_DefaultMRUList, (std::list<DWORD>{1}));
}

}  // namespace
