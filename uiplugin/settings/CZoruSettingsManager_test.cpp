/*
 * Exercises the settings manager against a sample printer with real controllers and devmode
 * buffers. The round trips go from a snapshot through the store into a private block, then through
 * a second manager into a second controller's snapshot, so nothing can survive in shared memory by
 * accident. The other tests fix the feature range, the clamping of typed-in values, the detection
 * of changed public fields and the refusals. Each test starts with a freshly initialised manager
 * and its own controller.
 */
#include "uiplugin/settings/CZoruSettingsManager.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "SnapShotTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

using controllertest::SamplePrinterTest;

class SettingsManagerTest : public SamplePrinterTest {
 protected:
  // The base fixture goes first, because both the controller and the manager need its printer
  // handle.
  void SetUp() override {
    SamplePrinterTest::SetUp();
    controller = NewController();
    ASSERT_TRUE(manager.Init(printer));
  }
  void TearDown() override {
    // The controller was opened on the fixture's printer, so it goes before the fixture is torn
    // down.
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  std::unique_ptr<CZoruConfigController> NewController() {
    auto made = std::make_unique<CZoruConfigController>();
    EXPECT_EQ(made->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    return made;
  }
  // Selects without running constraints, so that one choice does not change another made before
  // it. The ids are taken by value because the call needs their addresses.
  static void Select(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId) {
    ASSERT_EQ(snapshot->SetCurrentSelectedOptionWithoutConstraints(&featureId, &optionId, 2, 0, 0, 1, 0), 0u);
  }
  // The first and last feature ids the settings keys carry (5998 and 5999).
  static void SetFeatureRange(IZoruSnapShot* snapshot, DWORD first, DWORD last) {
    // The option id is the feature id itself, which is how FeatureRange reads it back.
    ASSERT_EQ(snapshot->AddOption(5998, first, snapshottest::OptionRecord(5998, u"first"), 1), 0u);
    ASSERT_EQ(snapshot->AddOption(5999, last, snapshottest::OptionRecord(5999, u"last"), 1), 0u);
    Select(snapshot, 5998, first);
    Select(snapshot, 5999, last);
  }
  // A devmode of the full public size whose driver-extra area ends with a fresh block.
  static std::vector<BYTE> Devmode() {
    // The 64 extra bytes lie between the public part and the block, so the block does not start
    // right after the public part and has to be located from the sizes set below.
    std::vector<BYTE> bytes(PUBLIC_DEVMODE_SIZE + PRIVATEDM_SIZE + 64, 0);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSize = PUBLIC_DEVMODE_SIZE;
    devmode->dmDriverExtra = PRIVATEDM_SIZE + 64;
    // Both sizes are filled in before this call, as the block is found through the devmode.
    InitializeEmptyPrivateDm(PrivateDmOfDevmode(devmode));
    return bytes;
  }

  CZoruSettingsManager manager;
  std::unique_ptr<CZoruConfigController> controller;
};

TEST_F(SettingsManagerTest, SelectionsGoThroughKeysAndTheBlockAndComeBackUnchanged) {
  // Each pair is a feature id and the option chosen for it.
  const std::map<DWORD, DWORD> choices = {{4114, 5}, {4116, 6}, {4117, 258}, {4118, 2},   {4136, 1},
                                          {4205, 4}, {4226, 2}, {4229, 2},   {4235, 12},  {4131, 250},
                                          {4314, 3}, {4271, 2}, {4284, 2},   {4123, 1200}};
  IZoruSnapShot* snapshot = controller->GetSnapShot();
  for (auto [featureId, optionId] : choices) Select(snapshot, featureId, optionId);
  ASSERT_TRUE(manager.ImportFromSnapshot(snapshot, false));
  std::vector<BYTE> bytes = Devmode();
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  ASSERT_TRUE(manager.ExportToDevmode(PrivateDmOfDevmode(devmode)));
  EXPECT_TRUE(IsPrivateDevmodeValid(devmode));

  // A second plug-in object reads the block into a fresh model.
  CZoruSettingsManager reader;
  ASSERT_TRUE(reader.Init(printer));
  // Mode 0 is none of the three partial modes, so every key is read.
  ASSERT_TRUE(reader.ImportFromDevmode(PrivateDmOfDevmode(devmode), 0));
  std::unique_ptr<CZoruConfigController> second = NewController();
  ASSERT_TRUE(reader.ExportToSnapshot(second->GetSnapShot(), true));
  // Starts at 7 so that the 0 expected below must have been written by the query, showing that the
  // export cleared its mark.
  DWORD inProgress = 7;
  EXPECT_EQ(second->GetSnapShot()->GetExportInProgress(&inProgress), 0u);
  EXPECT_EQ(inProgress, 0u);
  // Compares every present feature, not just the chosen ones, so a key landing on the wrong
  // feature shows up too.
  for (DWORD featureId = 4113; featureId <= 4372; ++featureId) {
    if (!snapshot->IsFeaturePresent(featureId)) continue;
    EXPECT_EQ(Current(second->GetSnapShot(), featureId), Current(snapshot, featureId)) << featureId;
  }
  // The keys read back are the keys written.
  DWORD written = 0;
  DWORD read = 0;
  // These keys lie outside the feature options, so the comparison of selections above would not
  // notice a loss here.
  for (DWORD key : {316u, 320u, 321u, 329u, 330u, 365u}) {
    ASSERT_TRUE(manager.GetDword(key, &written)) << key;
    ASSERT_TRUE(reader.GetDword(key, &read)) << key;
    EXPECT_EQ(read, written) << key;
  }
}

TEST_F(SettingsManagerTest, TheFeatureRangeOf5998And5999DecidesTheDwordKeys) {
  IZoruSnapShot* snapshot = controller->GetSnapShot();
  SetFeatureRange(snapshot, 4114, 4118);
  ASSERT_TRUE(manager.ImportFromSnapshot(snapshot, false));
  DWORD value = 0;
  // Feature 4114 is the first of the range and so takes key 10; 4118 follows four keys later, at
  // 14.
  ASSERT_TRUE(manager.GetDword(10, &value));
  EXPECT_EQ(value, Current(snapshot, 4114));
  ASSERT_TRUE(manager.GetDword(14, &value));
  EXPECT_EQ(value, Current(snapshot, 4118));
  // Key 15 would be feature 4119, just past the range, and the import must leave it without a
  // value.
  EXPECT_FALSE(manager.GetDword(15, &value));
}

// The public mirrors (keys 301-309) come only from the keys of features within the range: the key
// a feature outside it would compute belongs to another setting or to none.
TEST_F(SettingsManagerTest, PublicMirrorsComeOnlyFromFeaturesOfTheRange) {
  IZoruSnapShot* snapshot = controller->GetSnapShot();
  SetFeatureRange(snapshot, 4119, 4140);
  // Orientation (4118) lies below the range, copies (4235) above it.
  ASSERT_TRUE(manager.SetDword(4118 - 4119 + 10, 2));
  // The two computed keys are 9 and 126. They are filled beforehand so that an import that skipped
  // the range check would find values there and create mirrors 301 and 309 from them.
  ASSERT_TRUE(manager.SetDword(4235 - 4119 + 10, 5));
  ASSERT_TRUE(manager.ImportFromSnapshot(snapshot, false));
  DWORD value = 0;
  EXPECT_FALSE(manager.GetDword(301, &value)) << value;
  EXPECT_FALSE(manager.GetDword(309, &value)) << value;
  ASSERT_TRUE(manager.GetDword(304, &value));  // resolution (4123) lies within
  LONG index = 0;
  ASSERT_EQ(controller->GetReportedIndexFromOptionId(4123, Current(snapshot, 4123), &index), 0u);
  EXPECT_EQ(value, static_cast<DWORD>(index));
}

TEST_F(SettingsManagerTest, UserInputFromADevmodeIsKeptWithinItsRange) {
  // Copies (4235) take 1 to 999 and the scale (4131) 25 to 1000; a block may say anything.
  ASSERT_TRUE(manager.SetDword(4235 - 4103, 50000));
  // No range is set here, so the default first feature 4113 applies: 4113 takes key 10, which
  // makes every key its feature id less 4103, for example 28 for the scale.
  ASSERT_TRUE(manager.SetDword(4131 - 4103, 3));
  // The store keeps the raw values; the clamping happens during this export.
  ASSERT_TRUE(manager.ExportToSnapshot(controller->GetSnapShot(), true));
  EXPECT_EQ(Current(controller->GetSnapShot(), 4235), 999u);
  EXPECT_EQ(Current(controller->GetSnapShot(), 4131), 25u);
}

TEST_F(SettingsManagerTest, EveryStringPseudoFeatureKeepsItsOwnTextThroughTheBlock) {
  IZoruSnapShot* snapshot = controller->GetSnapShot();
  // Puts the feature's own number into its text, so that two swapped texts cannot pass as equal.
  auto text = [](DWORD featureId) {
    const std::string number = std::to_string(featureId);
    return u"text " + std::u16string(number.begin(), number.end());
  };
  for (DWORD featureId = 5940; featureId <= 5950; ++featureId) {
    ASSERT_EQ(snapshot->AddOption(featureId, 1, snapshottest::OptionRecord(featureId, text(featureId)), 0), 0u);
  }
  ASSERT_TRUE(manager.ImportFromSnapshot(snapshot, false));
  std::vector<BYTE> bytes = Devmode();
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  ASSERT_TRUE(manager.ExportToDevmode(PrivateDmOfDevmode(devmode)));
  // The rendering plug-in finds the document name (5943) in key 27 and the PIN (5944) in key 28.
  const std::map<DWORD, DWORD> keys = {{20, 5940}, {21, 5941}, {22, 5942}, {23, 5947}, {24, 5948}, {25, 5949},
                                       {26, 5950}, {27, 5943}, {28, 5944}, {29, 5945}, {30, 5946}};
  // Checks the mapping itself. A round trip alone would also succeed with a wrong mapping, as long
  // as both directions used the same one.
  for (auto [key, featureId] : keys) {
    std::u16string* stored = nullptr;
    ASSERT_TRUE(manager.GetString(key, &stored)) << key;
    EXPECT_EQ(*stored, text(featureId)) << key;
    // GetString hands over a string that the caller has to give back.
    manager.FreeString(stored);
  }

  // Reopened from the block, each pseudo-feature shows its own text again.
  CZoruSettingsManager reader;
  ASSERT_TRUE(reader.Init(printer));
  ASSERT_TRUE(reader.ImportFromDevmode(PrivateDmOfDevmode(devmode), 0));
  std::unique_ptr<CZoruConfigController> second = NewController();
  // Exports as current selections this time, while the first round trip uses user selections.
  ASSERT_TRUE(reader.ExportToSnapshot(second->GetSnapShot(), false));
  for (DWORD featureId = 5940; featureId <= 5950; ++featureId) {
    EXPECT_EQ(DisplayName(second->GetSnapShot(), featureId, 1), text(featureId)) << featureId;
  }
}

TEST_F(SettingsManagerTest, PublicFieldsTheApplicationChangedAreListed) {
  ASSERT_TRUE(manager.ImportFromSnapshot(controller->GetSnapShot(), false));
  DEVMODEW devmode{};
  devmode.dmSize = PUBLIC_DEVMODE_SIZE;
  devmode.dmFields = DM_ORIENTATION | DM_MEDIATYPE | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_PAPERSIZE | DM_ICMINTENT |
                     DM_ICMMETHOD | DM_COLLATE | DM_COPIES;
  DWORD stored = 0;
  ASSERT_TRUE(manager.GetDword(305, &stored));
  devmode.dmPaperSize = 256;  // a user size never counts
  ASSERT_TRUE(manager.GetDword(309, &stored));
  EXPECT_EQ(stored, 1u);
  devmode.dmCopies = 3;
  devmode.dmOrientation = -1;  // negative values are not the application's
  std::list<DWORD> features;
  // Copies the stored mirrors into the public fields so that they count as unchanged. Index 4 is
  // left out because the paper size has to stay at 256. Collate is not set either: its 0 is
  // compared as 1.
  for (DWORD i = 0; i < 7; ++i) {
    DWORD value = 0;
    EXPECT_TRUE(manager.GetDword(301 + i, &value));
    if (i == 0) devmode.dmOrientation = static_cast<SHORT>(value);
    if (i == 1) devmode.dmMediaType = value;
    if (i == 2) devmode.dmDefaultSource = static_cast<SHORT>(value);
    if (i == 3) devmode.dmPrintQuality = static_cast<SHORT>(value);
    if (i == 5) devmode.dmICMIntent = value;
    if (i == 6) devmode.dmICMMethod = value;
  }
  EXPECT_TRUE(manager.PublicDevmodeFeaturesAltered(&devmode, &features));
  // Only copies remain, where 3 stands against the stored 1; the paper size differs by rule but is
  // ignored.
  EXPECT_EQ(features, std::list<DWORD>{4235});
}

// A field whose dmFields bit is clear is none of the application's choices, whatever it holds: the
// driver's sheets leave the colour-matching fields they do not show at 0.
TEST_F(SettingsManagerTest, APublicFieldWithoutItsBitIsNotAnApplicationsChange) {
  ASSERT_TRUE(manager.ImportFromSnapshot(controller->GetSnapShot(), false));
  DWORD copies = 0;
  ASSERT_TRUE(manager.GetDword(309, &copies));
  DEVMODEW devmode{};
  devmode.dmSize = PUBLIC_DEVMODE_SIZE;
  // Differs from the stored number of copies, yet dmFields is still 0, so the field must be read
  // as unset.
  devmode.dmCopies = static_cast<SHORT>(copies + 2);
  devmode.dmICMIntent = 0;
  devmode.dmICMMethod = 0;
  std::list<DWORD> features;
  EXPECT_FALSE(manager.PublicDevmodeFeaturesAltered(&devmode, &features));
  EXPECT_TRUE(features.empty());
  // Setting the bit alone turns the same value into a change, which shows that the bit and not the
  // number decided before.
  devmode.dmFields = DM_COPIES;
  EXPECT_TRUE(manager.PublicDevmodeFeaturesAltered(&devmode, &features));
  EXPECT_EQ(features, std::list<DWORD>{4235});
}

// Every refusal is a plain false. The manager is initialised here, so the null arguments
// themselves are what is refused, and the first key request comes before any block has been
// attached.
TEST_F(SettingsManagerTest, RefusedRequests) {
  TAnyKey key{5, 1};
  EXPECT_FALSE(manager.BRefreshKeyUsingPrivateDevmodeSettingsImporter(&key));
  EXPECT_FALSE(manager.BRefreshKeyUsingPrivateDevmodeSettingsImporter(nullptr));
  EXPECT_FALSE(manager.ImportFromSnapshot(nullptr, false));
  EXPECT_FALSE(manager.ExportToSnapshot(nullptr, false));
  EXPECT_FALSE(manager.ExportToDevmode(nullptr));
  EXPECT_FALSE(manager.ImportFromDevmode(nullptr, 0));
  // A separate object, so that the refused handle does not touch the fixture's manager.
  CZoruSettingsManager uninitialised;
  EXPECT_FALSE(uninitialised.Init(INVALID_HANDLE_VALUE));
}

}  // namespace
