/*
 * Runs the media-type feature against an in-memory model and a test printer, and checks what it
 * leaves behind. The fixture fills the controller's snapshot, puts a worker on top of it and
 * registers the object under test beside neighbours that only record escapes. Tests then change
 * selections directly in the snapshot, call the notification or callback by hand, and read back
 * options, states, tree-view nodes and recorded escapes. Behaviour that depends on open pages
 * needs OnUserOpen first, and registry data has to be written before the call that reads it.
 */
#include "uiplugin/media/CMediaTypeFeature.h"

#include <gtest/gtest.h>
#include <printoem.h>
#include <winspool.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "common/strings/CStringLocalize.h"
#include "DriverTestSupport.h"
#include "WorkerTestSupport.h"

namespace {

constexpr DWORD kMedia = 4116;
constexpr DWORD kGroup = 4159;
constexpr DWORD kSource = 4117;
const auto kReplaced = static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);

// A neighbour feature object that records the escapes it is sent.
class EscapeRecorder : public CZoruFeature {
 public:
  // The input is read as an int, and a null one is recorded as -1, so an escape sent without a
  // value can be told from one carrying 0.
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void* in, void*) override {
    received.push_back({requester, escapeId, in != nullptr ? *static_cast<const int*>(in) : -1});
    return ZORU_SUCCESS;
  }
  struct Escape {
    DWORD requester;
    DWORD escape;
    int value;
    // Needed by EXPECT_EQ, which compares single escapes and whole vectors of them.
    bool operator==(const Escape& other) const {
      return requester == other.requester && escape == other.escape && value == other.value;
    }
  };
  std::vector<Escape> received;
};

// The media type with its product-data flag chosen by the test.
class MediaType : public CMediaTypeFeature {
 public:
  // 0 stands for no product-data conflict, 1 selects the roll text and 2 the sheet text in
  // GetCustomConflictList.
  int GetProductDataFlag() override { return flag; }
  int flag = 0;
};

// Media types 1-11 of the sample model's groups, the support option 254 and 78 and 81, which
// leave the group alone; the media group; a paper source whose choice makes media unavailable.
class MediaTypeTest : public drivertest::DriverPackageTest {
 protected:
  // The order matters: the controller gets the printer service before the worker is built on it,
  // and the worker exists before SetCategory reads records through it. The features are in the
  // snapshot before the object under test is initialised.
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"M1");
    handle = Open(u"M1");
    service = std::make_unique<CPrinterService>(handle);
    ASSERT_EQ(service->CreateGUID(), 0u);
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    // The order of the ids is their position in the model, and the device-capabilities test
    // expects exactly its reverse.
    AddFeature(kMedia, kMedia, 1, {1, 2, 3, 6, 7, 8, 11, 78, 81, 254});
    // Media 6 and 7 share category 3, so a category action has two candidates. 78 and 81 have
    // categories 1 and 6, so a group wrongly following them would show.
    for (auto [option, category] :
         std::map<DWORD, DWORD>{{1, 1}, {2, 1}, {3, 2}, {6, 3}, {7, 3}, {8, 4}, {11, 9}, {78, 1}, {81, 6}, {254, 0}}) {
      SetCategory(kMedia, option, category);
    }
    AddFeature(kGroup, kMedia, 1, {1, 2, 3, 4, 6, 9});
    // Each group option gets its own id as category, so a medium of category 3 leads to group
    // option 3.
    for (DWORD group : {1u, 2u, 3u, 4u, 6u, 9u}) SetCategory(kGroup, group, group);
    AddFeature(kSource, kSource, 257, {257, 258, 400});
    EXPECT_EQ(media.FeatureInit(worker.get(), kMedia, nullptr), 0u);
    EXPECT_EQ(media.AddFeatureID(kGroup), 0u);
    controller.objects[kMedia] = &media;
    // Each neighbour gets its own recorder. Map elements do not move when others are added, so the
    // stored pointers stay valid.
    for (DWORD neighbour : {4275u, 6002u, 4123u}) {
      AddFeature(neighbour, neighbour, 1, {1});
      controller.objects[neighbour] = &recorders[neighbour];
    }
  }
  // The basic record goes in first, then the pages' record and the options. An ASSERT that fails
  // here leaves this helper, not the calling test.
  void AddFeature(DWORD featureId, DWORD classId, DWORD defaultOption, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      const std::string name = "Medium " + std::to_string(option);
      ASSERT_EQ(controller.snapshot.AddOption(featureId, option,
                                              snapshottest::OptionRecord(featureId, {name.begin(), name.end()}), 1),
                0u);
    }
    controller.owners[featureId] = classId;
  }
  // Reads the whole record and writes it back, so the name and the other fields survive the change
  // of category.
  void SetCategory(DWORD featureId, DWORD optionId, DWORD category) {
    _ZORU_OPTION option{};
    ASSERT_EQ(worker->GetOptionInfo(featureId, optionId, &option), 0u);
    option.dwCategory = category;
    ASSERT_EQ(controller.snapshot.SetOptionInfo(featureId, optionId, &option), 0u);
  }
  // Writes to the snapshot directly, past the feature object; a test that wants the reaction calls
  // OnNotify itself.
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(controller.snapshot.SetCurrentSelectedOption(&featureId, &optionId, 2, 0, 0, 1, 0), 0u);
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    EXPECT_EQ(worker->GetCurrentSelectedOption(featureId, &option, nullptr), 0u);
    return option;
  }
  DWORD State(DWORD featureId, DWORD optionId) {
    DWORD state = 0;
    EXPECT_EQ(controller.snapshot.GetOptionStateFromOptionID(featureId, optionId, &state), 0u);
    return state;
  }
  _ZORU_OPTION Option(DWORD optionId) {
    _ZORU_OPTION option{};
    EXPECT_EQ(worker->GetOptionInfo(kMedia, optionId, &option), 0u);
    return option;
  }
  // One custom medium in the printer's paper list; a null value is left out.
  void AddCustomMedium(const std::u16string& subkey, std::map<std::u16string, std::u16string> values) {
    const std::u16string key = u"PaperList\\" + subkey;
    for (const auto& [name, text] : values) {
      // The size is in bytes and includes the terminator: "guid" is stored as 10 bytes.
      ASSERT_EQ(SetPrinterDataExW(handle, key.c_str(), name.c_str(), REG_SZ,
                                  reinterpret_cast<BYTE*>(const_cast<char16_t*>(text.c_str())),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
                static_cast<DWORD>(ERROR_SUCCESS));
    }
  }
  // Probes five fixed ids, two category nodes and three leaves. The result follows the order of
  // this list, not that of the tree, and nodes with other ids go unnoticed.
  std::vector<DWORD> TreeViewIds() {
    DWORD featureId = kMedia;
    _FEATURE_INFO* info = nullptr;
    EXPECT_EQ(worker->GetFeatureInfo(&featureId, &info), 0u);
    std::vector<DWORD> ids;
    for (DWORD optionId : {19100u, 19101u, 10000u, 10001u, 10002u}) {
      if (info->treeViewOptions.Find(optionId) != nullptr) ids.push_back(optionId);
    }
    return ids;
  }
  // Refers to the model's own record. The node must exist, because the result of Find is
  // dereferenced unchecked; tests compare TreeViewIds first.
  const _TREEVIEW_FEATURE_INFO& TreeView(DWORD optionId) {
    DWORD featureId = kMedia;
    _FEATURE_INFO* info = nullptr;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(worker->GetFeatureInfo(&featureId, &info));
    return *info->treeViewOptions.Find(optionId)->record;
  }

  HANDLE handle = nullptr;
  std::unique_ptr<CPrinterService> service;
  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  // Declared after the worker and so destroyed before it, since the feature keeps a pointer to the
  // worker.
  MediaType media;
  std::map<DWORD, EscapeRecorder> recorders;
  DEVMODEW devmodeForSaving{};  // an open with a devmode saves the recently-used list
};

// Six entries, three of which qualify. Their ids run from 10000 without gaps, so a rejected entry
// uses none up. The category comes from the medium named by OriginalPaperId: 6 gives 3 and 11
// gives 9.
TEST_F(MediaTypeTest, CustomMediaOfTheTwoCategoriesAreAddedOthersAndThoseWithoutIdentifierAreNot) {
  AddCustomMedium(u"a", {{u"Name", u"Studio matte"},
                         {u"OriginalPaperId", u"6"},
                         {u"CategoryId", u"CUSTOM"},
                         {u"Id", u"0f8fad5b-d9cb-469f-a165-70867728950e"}});
  AddCustomMedium(u"b", {{u"Name", u"Other"}, {u"CategoryId", u"OTHER"}, {u"Id", u"guid-b"}});
  AddCustomMedium(u"c", {{u"Name", u"No identifier"}, {u"CategoryId", u"CUSTOM"}});
  // A missing name does not reject the medium; it is added with an empty one, unlike the missing
  // identifier of the entry above.
  AddCustomMedium(u"d", {{u"CategoryId", u"CUSTOM"}, {u"Id", u"guid-d"}});
  AddCustomMedium(u"e", {{u"Name", u"Backlit roll"},
                         {u"OriginalPaperId", u"11"},
                         {u"CategoryId", u"QX_EXTENDED_MEDIA"},
                         {u"Id", u"guid-e"}});
  AddCustomMedium(u"f", {{u"Name", u"Empty category"}, {u"CategoryId", u""}, {u"Id", u"guid-f"}});
  EXPECT_EQ(media.AddOptionsByFeature(nullptr), 0u);

  struct Row {
    DWORD optionId;
    std::u16string name;
    std::u16string id;
    DWORD category;
  };
  for (const Row& row : {Row{10000, u"Studio matte", u"0f8fad5b-d9cb-469f-a165-70867728950e", 3},
                         Row{10001, u"", u"guid-d", 1},  // the default media type's group
                         Row{10002, u"Backlit roll", u"guid-e", 9}}) {
    const _ZORU_OPTION option = Option(row.optionId);
    EXPECT_EQ(std::u16string(option.wchDisplayName), row.name) << row.optionId;
    EXPECT_EQ(std::u16string(option.wchOptionName), row.id) << row.optionId;
    EXPECT_EQ(option.dwCategory, row.category) << row.optionId;
    EXPECT_EQ(option.dwStringID, 0u);
    // State 3 is hidden: custom media start out of sight in the plain list.
    EXPECT_EQ(State(kMedia, row.optionId), 3u);
  }
  // The ten media of the fixture and the three added ones.
  EXPECT_EQ(worker->GetOptionCount(kMedia), 13u);
  // One node per category that has media, a leaf per medium under its category's group.
  EXPECT_EQ(TreeViewIds(), (std::vector<DWORD>{19100, 19101, 10000, 10001, 10002}));
  const _TREEVIEW_FEATURE_INFO& node = TreeView(19100);
  EXPECT_EQ(node.dwStringID, 1018u);
  EXPECT_EQ(node.dwGroupID, 100u);
  EXPECT_EQ(node.dwLevelID, 1u);
  EXPECT_EQ(node.dwLevelCode, 2u);
  // The second category's node has the next group number, which its leaf below shares.
  EXPECT_EQ(TreeView(19101).dwGroupID, 101u);
  const _TREEVIEW_FEATURE_INFO& leaf = TreeView(10000);
  EXPECT_EQ(std::u16string(leaf.wchDisplayName), u"Studio matte");
  // Leaves sit one level below their category's node, which has level 1.
  EXPECT_EQ(leaf.dwLevelID, 2u);
  EXPECT_EQ(leaf.dwLevelCode, 1u);
  EXPECT_EQ(leaf.dwGroupID, 100u);
  EXPECT_EQ(TreeView(10002).dwGroupID, 101u);
}

// The limit is tested from both sides: 64 characters do not fit with their terminator, 63 do. The
// first call, before the list exists, must leave the ten options alone.
TEST_F(MediaTypeTest, AValueTooLongForItsBufferSkipsTheMediumAndAPrinterWithoutPaperListAddsNothing) {
  EXPECT_EQ(media.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(worker->GetOptionCount(kMedia), 10u);
  AddCustomMedium(u"long",
                  {{u"CategoryId", u"CUSTOM"}, {u"Id", u"guid"}, {u"OriginalPaperId", std::u16string(64, u'1')}});
  AddCustomMedium(u"fits",
                  {{u"CategoryId", u"CUSTOM"}, {u"Id", u"guid"}, {u"OriginalPaperId", std::u16string(63, u'1')}});
  EXPECT_EQ(media.AddOptionsByFeature(nullptr), 0u);
  // One more than before, and it has id 10000, so the skipped medium took no number.
  EXPECT_EQ(worker->GetOptionCount(kMedia), 11u);
  EXPECT_EQ(Option(10000).dwCategory, 1u);  // a number too large for an option id: the default's group
}

// The rows run in sequence and each starts from the group the one before left. Medium 6 moves the
// group from 2 to 3, the three kept media leave it at 3 and send nothing, 11 moves it to 9 with
// the backlit value 1, and 1 moves it to 1 with the value 0.
TEST_F(MediaTypeTest, TheMediaGroupFollowsTheMediaTypeExceptForTheSupportAndTwoKeptMedia) {
  struct Row {
    DWORD medium;
    DWORD group;
    int backlit;  // the value escape 66 carries, -1 when none is sent
  };
  // Starts from a group the first row does not want, so that its change to 3 is seen.
  Select(kGroup, 2);
  for (const Row& row : {Row{6, 3, 0}, Row{254, 3, -1}, Row{78, 3, -1}, Row{81, 3, -1}, Row{11, 9, 1}, Row{1, 1, 0}}) {
    recorders[6002].received.clear();
    recorders[4123].received.clear();
    // Read before the notification, which may change it; the comparison below decides whether
    // escape 34 is expected.
    const DWORD groupBefore = Current(kGroup);
    Select(kMedia, row.medium);
    EXPECT_EQ(media.OnNotify(kMedia), 0u);
    EXPECT_EQ(Current(kGroup), row.group) << row.medium;
    // A medium of another group chosen outside the sheets gets the resolution of its print mode.
    const std::vector<EscapeRecorder::Escape> derived = row.group != groupBefore
                                                            ? std::vector<EscapeRecorder::Escape>{{kGroup, 34, -1}}
                                                            : std::vector<EscapeRecorder::Escape>{};
    EXPECT_EQ(recorders[4123].received, derived) << row.medium;
    const std::vector<EscapeRecorder::Escape> expected =
        row.backlit < 0 ? std::vector<EscapeRecorder::Escape>{}
                        : std::vector<EscapeRecorder::Escape>{{kMedia, 66, row.backlit}};
    EXPECT_EQ(recorders[6002].received, expected) << row.medium;
  }
  // The group's category reaches the print-quality display; a group change reaches the resolution.
  EXPECT_EQ(recorders[4275].received.back(), (EscapeRecorder::Escape{kMedia, 33, 1}));
  // Emptied so that the checks below see only what OnNotifyFeatureChanged sends.
  recorders[4123].received.clear();
  EXPECT_EQ(media.OnNotifyFeatureChanged(kGroup, 7), 0u);
  EXPECT_TRUE(recorders[4123].received.empty());  // not while a devmode is read
  // From here on the pages count as open, and the same call that was silent above sends its
  // escape.
  EXPECT_EQ(media.OnUserOpen(nullptr), 0u);
  EXPECT_EQ(media.OnNotifyFeatureChanged(kGroup, 7), 0u);
  EXPECT_EQ(recorders[4123].received.back(), (EscapeRecorder::Escape{kGroup, 34, -1}));
}

// The entry that opens the pages' full list (254) is no medium: applications are not offered it.
TEST_F(MediaTypeTest, MediaTypesAndNamesCountQueriesIncludedComeLastPositionFirstWithoutTheFullListEntry) {
  SetCategory(kMedia, 3, 2);
  _ZORU_OPTION option = Option(3);
  // Longer than the 63 characters a name slot can take.
  const std::u16string longName(70, u'n');
  longName.copy(option.wchDisplayName, longName.size());
  option.wchDisplayName[longName.size()] = 0;
  ASSERT_EQ(controller.snapshot.SetOptionInfo(kMedia, 3, &option), 0u);
  for (WORD capability : {WORD{DC_MEDIATYPES}, WORD{DC_MEDIATYPENAMES}}) {
    DWORD count = 0;
    int handled = 0;
    EXPECT_EQ(media.OnDeviceCapabilities(nullptr, nullptr, capability, nullptr, nullptr, nullptr, 0, &count, &handled),
              kReplaced);
    // Ten options less the full-list entry.
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(handled, 1);
  }
  // The filler is no id of the model, so a slot left unwritten would fail the comparison.
  std::vector<DWORD> ids(9, 0xFFFF);
  DWORD count = 0;
  int handled = 0;
  EXPECT_EQ(
      media.OnDeviceCapabilities(nullptr, nullptr, DC_MEDIATYPES, ids.data(), nullptr, nullptr, 0, &count, &handled),
      kReplaced);
  // The model's order reversed; 254 was registered last, came first and has been taken out.
  EXPECT_EQ(ids, (std::vector<DWORD>{81, 78, 11, 8, 7, 6, 3, 2, 1}));
  EXPECT_EQ(count, 9u);
  // Filled with a visible character, so a missing terminator would make the names read back too
  // long.
  std::vector<WCHAR> names(9 * 64, u'x');
  EXPECT_EQ(media.OnDeviceCapabilities(nullptr, nullptr, DC_MEDIATYPENAMES, names.data(), nullptr, nullptr, 0, &count,
                                       &handled),
            kReplaced);
  // Medium 1 is last, at index 8, so its name starts at character 512. Medium 3 is at index 6.
  EXPECT_EQ(std::u16string(names.data() + 8 * 64), u"Medium 1");
  EXPECT_EQ(std::u16string(names.data() + 6 * 64), std::u16string(63, u'n'));  // cut to 63 and a terminator

  // Another capability is logged and still answered as a replacement, the handled flag untouched.
  handled = 9;
  EXPECT_EQ(media.OnDeviceCapabilities(nullptr, nullptr, DC_PAPERS, nullptr, nullptr, nullptr, 0, &count, &handled),
            kReplaced);
  EXPECT_EQ(handled, 9);
  // Not initialised and so without a worker; the call is refused and the handled flag keeps its 9.
  CMediaTypeFeature lone;
  EXPECT_EQ(lone.OnDeviceCapabilities(nullptr, nullptr, DC_MEDIATYPES, nullptr, nullptr, nullptr, 0, &count, &handled),
            kReplaced);
  EXPECT_EQ(handled, 9);
}

TEST_F(MediaTypeTest, AMediumIsUnavailableWhileItsConditionsHoldAndAvailableWhenTold) {
  // The user's recent media are listed, the others only behind the more-media entry.
  const std::vector<WORD> recent = {1, 6, 7, 3};
  // Stored as raw WORDs, 8 bytes for four media, and written before OnUserOpen, which loads the
  // list.
  ASSERT_TRUE(CRegistry::WriteIntoRegistry(handle, 1, CZoruFeatureWithMRU::KeyName, CZoruFeatureWithMRU::MediaTypeValue,
                                           reinterpret_cast<const BYTE*>(recent.data()),
                                           static_cast<DWORD>(recent.size() * sizeof(WORD)), REG_BINARY));
  EXPECT_EQ(media.OnUserOpen(nullptr), 0u);
  // Medium 8 is not in the list and is hidden as soon as the pages open.
  EXPECT_EQ(State(kMedia, 8), 3u);
  Select(kSource, 258);
  // Photo gloss (6) is unavailable while the sheet input (258) is selected.
  EXPECT_EQ(media.ConstraintCallBack(6576, "5", "4116;6", "4117;258"), 0u);
  EXPECT_EQ(State(kMedia, 6), 4u);
  EXPECT_EQ(Option(6).dwIconID, 127u);
  EXPECT_EQ(media.AreConditionsMet(4116, 6), 1u);
  // The selected medium is never marked; a condition that does not hold marks nothing.
  EXPECT_EQ(media.ConstraintCallBack(6576, "5", "4116;1", "4117;258"), 0u);
  EXPECT_EQ(State(kMedia, 1), 2u);
  // Input 400 is not selected; the condition is recorded and the medium keeps its state.
  EXPECT_EQ(media.ConstraintCallBack(6576, "5", "4116;7", "4117;400"), 0u);
  EXPECT_EQ(State(kMedia, 7), 2u);
  // Back when told.
  EXPECT_EQ(media.ConstraintCallBack(6576, "18", "4116;6", nullptr), 0u);
  EXPECT_EQ(State(kMedia, 6), 2u);
  EXPECT_EQ(Option(6).dwIconID, 0u);
  // A media group's callback acts on every medium of its category whose conditions do not hold.
  EXPECT_EQ(media.ConstraintCallBack(kGroup, "3", "0", nullptr), 0u);
  EXPECT_EQ(State(kMedia, 6), 2u);  // its conditions hold
  EXPECT_EQ(State(kMedia, 7), 4u);
  EXPECT_EQ(media.ConstraintCallBack(kGroup, "3", "1", nullptr), 0u);
  EXPECT_EQ(State(kMedia, 7), 2u);
  // A medium that is not among the recent ones stays hidden, marked, and comes back hidden.
  EXPECT_EQ(media.ConstraintCallBack(6576, "5", "4116;8", "4117;258"), 0u);
  EXPECT_EQ(State(kMedia, 8), 3u);
  EXPECT_EQ(Option(8).dwIconID, 127u);
  EXPECT_EQ(media.ConstraintCallBack(6576, "18", "4116;8", nullptr), 0u);
  EXPECT_EQ(State(kMedia, 8), 3u);
  EXPECT_EQ(Option(8).dwIconID, 0u);
  // Any other code forgets every condition.
  EXPECT_EQ(media.ConstraintCallBack(6576, "7", "4116;6", nullptr), 0u);
  EXPECT_TRUE(media.UnavailableConditions().empty());
  CMediaTypeFeature lone;
  EXPECT_EQ(lone.ConstraintCallBack(6576, "5", "4116;6", "4117;258"), ZORU_FAILURE);
}

TEST_F(MediaTypeTest, TheConflictListNamesTheConditionsOfTheSelectedMedium) {
  // The dialog's heading and description are read from this string table; without it the texts
  // compared below would be empty.
  ASSERT_NE(CStringLocalize::Init(u"QXSTRINGS.DLL"), nullptr);
  ZoruConflictList conflicts;
  DWORD dialog = 0;
  WCHAR container[MAX_PATH] = {};
  EXPECT_EQ(media.GetCustomConflictList(kMedia, &conflicts, &dialog, container), 0u);  // the UI is not open
  EXPECT_EQ(media.OnUserOpen(nullptr), 0u);
  // The two text features must exist, without options, so that the worker has somewhere to add the
  // heading and the description.
  AddFeature(6557, 0, 1, {});
  AddFeature(6561, 0, 1, {});
  Select(kSource, 258);
  // Recorded while medium 7 is not yet selected. Selecting it afterwards makes it the conflicting
  // choice that the list reports.
  EXPECT_EQ(media.ConstraintCallBack(6576, "5", "4116;7", "4117;258"), 0u);
  Select(kMedia, 7);
  // Flag 1 puts the roll text into the heading, hence "Media type: Roll" below.
  media.flag = 1;
  EXPECT_EQ(media.GetCustomConflictList(kMedia, &conflicts, &dialog, container), 1u);
  // The list names the selection that causes the conflict, not the medium itself.
  EXPECT_EQ(conflicts, (ZoruConflictList{{kSource, 258}}));
  EXPECT_EQ(dialog, 930u);
  EXPECT_EQ(std::u16string(container), u"FeatureUnavailableWithDescription");
  _ZORU_OPTION heading{};
  ASSERT_EQ(worker->GetOptionInfo(6557, 1, &heading), 0u);
  EXPECT_EQ(std::u16string(heading.wchDisplayName), u"Media type: Roll");
  _ZORU_OPTION description{};
  ASSERT_EQ(worker->GetOptionInfo(6561, 1, &description), 0u);
  EXPECT_EQ(std::u16string(description.wchDisplayName), u"Not available");
  CStringLocalize::Release();
}

// Only with flag 0 are 4116 and 4159 reported as 4159. The group answers 1 although its id does
// not change, while the paper source is passed through with 0.
TEST_F(MediaTypeTest, ConflictsOfTheMediaTypeAreReportedUnderTheGroupUnlessTheCoreHandlesThem) {
  for (int flag : {0, 1, 2}) {
    media.flag = flag;
    for (DWORD feature : {kMedia, kGroup, kSource}) {
      DWORD id = feature;
      const bool remapped = flag == 0 && feature != kSource;
      EXPECT_EQ(media.RemapConflictFeatureID(&id), remapped ? 1u : 0u);
      EXPECT_EQ(id, remapped ? kGroup : feature);
    }
  }
}

TEST_F(MediaTypeTest, ThePickersChoiceBecomesTheMediaTypeAndTheRecentlyUsedListIsKeptPerUser) {
  EXPECT_EQ(media.OnUserOpen(&devmodeForSaving), 0u);
  // Option 0 is the picker's resting value, to which it must return after its choice has been
  // taken over.
  AddFeature(6419, 6419, 0, {0, 7, 900});
  Select(kMedia, 3);
  // Two selections in a row give the model a previous medium besides the current one.
  Select(kMedia, 2);  // the previous media type is 3
  DWORD picker = 6419;
  DWORD choice = 7;
  ASSERT_EQ(controller.snapshot.SetCurrentSelectedOption(&picker, &choice, 2, 1, 0, 1, 0), 0u);
  // The picker's confirmation copies choice 7 into the media type, takes the group along to
  // category 3 and resets the picker.
  EXPECT_EQ(media.OnNotify(6070), 0u);
  EXPECT_EQ(Current(kMedia), 7u);
  EXPECT_EQ(Current(kGroup), 3u);
  EXPECT_EQ(Current(6419), 0u);
  // "Return to the previous medium".
  EXPECT_EQ(media.OnNotify(6071), 0u);
  EXPECT_EQ(Current(kMedia), 2u);
  // The change notification puts the medium at the front of the recently-used list; the pages have
  // been open since the start of the test.
  EXPECT_EQ(media.OnNotifyFeatureChanged(kMedia, 7), 0u);
  EXPECT_EQ(media.MRUList().front(), 2u);
  EXPECT_EQ(media.OnApplySettings(), 0u);
  // A second object on the same worker shares no list with the first, so finding medium 2 at its
  // front shows that OnApplySettings stored the list and OnUserOpen loaded it.
  MediaType again;
  EXPECT_EQ(again.FeatureInit(worker.get(), kMedia, nullptr), 0u);
  EXPECT_EQ(again.OnUserOpen(&devmodeForSaving), 0u);
  EXPECT_EQ(again.MRUList().front(), 2u);
}

}  // namespace
