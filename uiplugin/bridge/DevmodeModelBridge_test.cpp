#include "uiplugin/bridge/DevmodeModelBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using Road = DevmodeModelBridge::Road;

// A devmode of the public part, the core driver's part and the plug-in's block, the block without
// settings (the model keeps its defaults).
class BridgedDevmode {
 public:
  static constexpr size_t kCorePart = 64;
  BridgedDevmode() : m_bytes(sizeof(DEVMODEW) + kCorePart + sizeof(_TPrivateDm), 0) {
    Devmode()->dmSize = sizeof(DEVMODEW);
    Devmode()->dmDriverExtra = static_cast<WORD>(kCorePart + sizeof(_TPrivateDm));
    Devmode()->dmPaperSize = 1;
    InitializeEmptyPrivateDm(Block());
  }
  DEVMODEW* Devmode() { return reinterpret_cast<DEVMODEW*>(m_bytes.data()); }
  _TPrivateDm* Block() { return reinterpret_cast<_TPrivateDm*>(m_bytes.data() + sizeof(DEVMODEW) + kCorePart); }

 private:
  std::vector<BYTE> m_bytes;
};

class DevmodeModelBridgeTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    // The block holds no settings yet: the model keeps its defaults.
    ASSERT_TRUE(bridge.Build(printer, CZoruConfigController::ModeConversions));
    _TPrivateDm* found = nullptr;
    ASSERT_TRUE(FindPrivateDevmode(devmode.Devmode(), &found));
    ASSERT_EQ(found, devmode.Block());
  }
  void Select(DWORD featureId, DWORD optionId) {
    // An option that is current already keeps its selection.
    static_cast<void>(bridge.Snapshot()->SetUserSelectedOption(&featureId, &optionId));
    ASSERT_EQ(bridge.Current(featureId), optionId) << featureId;
  }

  DevmodeModelBridge bridge;
  BridgedDevmode devmode;
};

TEST_F(DevmodeModelBridgeTest, StoreWritesTheBlockThePublicFieldsAndTheirMirror) {
  // Paper option, paper id (A2 a built-in form, Arch D the printer's own form, added with the
  // printer after the built-in forms, which end at 66),
  // size in tenths of a millimetre; then orientation, resolution, colour option and dmColor.
  const struct {
    Road road;
    DWORD paper;
    SHORT paperId;
    SHORT width;
    SHORT length;
    DWORD orientation;
    DWORD dpi;
    DWORD colour;
    SHORT dmColor;
  } cases[] = {
      {Road::Ticket, 18, 66, 4200, 5940, 2, 1200, 3, 1}, {Road::Document, 18, 66, 4200, 5940, 1, 300, 1, 2},
      {Road::Ticket, 12, 71, 6096, 9144, 1, 600, 4, 1},  {Road::Document, 12, 71, 6096, 9144, 2, 1200, 1, 2},
      {Road::Document, 1, 1, 2159, 2794, 2, 600, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.paper) + (c.road == Road::Ticket ? " ticket" : " document"));
    Select(TARNU_FEATURE_PAPERSIZE, c.paper);
    Select(TARNU_FEATURE_ORIENTATION, c.orientation);
    Select(4123, c.dpi);
    Select(4136, c.colour);
    ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), c.road));
    const DEVMODEW& publicPart = *devmode.Devmode();
    const _TPrivateDm& block = *devmode.Block();
    EXPECT_EQ(publicPart.dmPaperSize, c.paperId);
    EXPECT_EQ(publicPart.dmPaperWidth, c.width);
    EXPECT_EQ(publicPart.dmPaperLength, c.length);
    EXPECT_EQ(publicPart.dmOrientation, static_cast<SHORT>(c.orientation));
    EXPECT_EQ(publicPart.dmPrintQuality, static_cast<SHORT>(c.dpi));
    EXPECT_EQ(publicPart.dmYResolution, static_cast<SHORT>(c.dpi));
    EXPECT_EQ(publicPart.dmColor, c.dmColor);
    EXPECT_EQ(publicPart.dmCopies, 1);
    const DWORD fields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION | DM_PRINTQUALITY |
                         DM_YRESOLUTION | DM_COLOR | DM_COPIES | DM_COLLATE;
    EXPECT_EQ(publicPart.dmFields & fields, fields);
    EXPECT_EQ(block.lPublicPaperSize, c.paperId);
    EXPECT_EQ(block.lPublicOrientation, static_cast<LONG>(c.orientation));
    EXPECT_EQ(block.lPublicPrintQuality, static_cast<LONG>(c.dpi));
    EXPECT_EQ(block.lPublicCopies, 1);
    EXPECT_TRUE(IsPrivateDmChecksumValid(&block));
    EXPECT_NE(block.cbPayload, 0u);
    // A model built anew from the block holds the same choices.
    DevmodeModelBridge again;
    ASSERT_TRUE(again.Build(printer, CZoruConfigController::ModeConversions));
    ASSERT_TRUE(again.Load(devmode.Devmode(), devmode.Block(), 0));
    for (const auto& [featureId, optionId] :
         {std::pair{TARNU_FEATURE_PAPERSIZE, c.paper}, {TARNU_FEATURE_ORIENTATION, c.orientation}, {4123u, c.dpi}}) {
      DWORD current = 0;
      DWORD userValue = 0;
      ASSERT_EQ(again.Snapshot()->GetCurrentSelectedOption(featureId, &current, &userValue), 0u);
      EXPECT_EQ(current, optionId) << featureId;
    }
  }
}

TEST_F(DevmodeModelBridgeTest, ADocumentThatNamesItsOwnPaperSizeKeepsIt) {
  Select(TARNU_FEATURE_PAPERSIZE, 3);
  devmode.Devmode()->dmPaperSize = 256;
  devmode.Devmode()->dmPaperWidth = 1000;
  devmode.Devmode()->dmPaperLength = 2000;
  ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), Road::Document));
  EXPECT_EQ(devmode.Devmode()->dmPaperSize, 256);
  EXPECT_EQ(devmode.Devmode()->dmPaperWidth, 1000);
  EXPECT_EQ(devmode.Devmode()->dmPaperLength, 2000);
  EXPECT_EQ(devmode.Block()->lPublicPaperSize, 256);
  // On the ticket road the model's paper is written.
  ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), Road::Ticket));
  EXPECT_EQ(devmode.Devmode()->dmPaperSize, 9);
  // So it is on the preferences' road: a user-defined size there is the one the driver wrote for a
  // custom form, and a standard paper chosen afterwards replaces it, size and all.
  devmode.Devmode()->dmPaperSize = 256;
  devmode.Devmode()->dmPaperLength = 30000;
  ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), Road::Preferences));
  EXPECT_EQ(devmode.Devmode()->dmPaperSize, 9);
  EXPECT_EQ(devmode.Devmode()->dmPaperLength, 2970);
  EXPECT_EQ(devmode.Block()->lPublicPaperSize, 9);
}

TEST_F(DevmodeModelBridgeTest, ALongPaperIsReportedSmallToAColourCalibratingApplicationOnTheTicketRoadOnly) {
  Select(TARNU_FEATURE_PAPERSIZE, 25);  // B0 (ISO), 1414 mm long
  // The application reports colour calibration.
  const DWORD fromApplication = 4325;
  const DWORD on = 2;
  ASSERT_EQ(bridge.Snapshot()->SetCurrentSelectedOptionWithoutConstraints(&fromApplication, &on, 0, 0, 0, 1, 0), 0u);
  ASSERT_TRUE(bridge.ReportsColourCalibration());
  ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), Road::Ticket));
  EXPECT_EQ(devmode.Devmode()->dmPaperWidth, 10000);
  EXPECT_EQ(devmode.Devmode()->dmPaperLength, 14140);
  Select(TARNU_FEATURE_PAPERSIZE, 20);  // A0 is no longer than 3276.7 mm either: both sides kept
  ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), Road::Ticket));
  EXPECT_EQ(devmode.Devmode()->dmPaperLength, 11890);
}

TEST_F(DevmodeModelBridgeTest, EachRoadTellsTheCoreDriverItsOwnFeatures) {
  std::vector<std::string> told;
  DevmodeModelBridge owners(bridge.Controller(), nullptr, nullptr,
                            [&](const DEVMODEW*, DWORD, LPCSTR feature, LPCSTR) { told.push_back(feature); });
  const struct {
    Road road;
    std::vector<std::string> told;
  } cases[] = {
      {Road::Ticket, {"%PageOrder", "Orientation", "Resolution", "ColorMode"}},
      {Road::Document, {}},
      {Road::Preferences, {"ColorMode"}},
  };
  for (const auto& c : cases) {
    told.clear();
    owners.WritePublicFields(devmode.Devmode(), devmode.Block(), c.road);
    EXPECT_EQ(told, c.told) << static_cast<int>(c.road);
  }
}

TEST_F(DevmodeModelBridgeTest, AChoiceIsTheUsersSelectionWithItsConstraintsRun) {
  const DWORD landscape = 2;
  const DevmodeModelBridge::Choice choice = bridge.Choose(TARNU_FEATURE_ORIENTATION, landscape);
  EXPECT_EQ(choice.selection, 0u);
  EXPECT_FALSE(choice.conflicts);
  EXPECT_EQ(bridge.Current(TARNU_FEATURE_ORIENTATION), landscape);
  // The option the feature holds already is no new selection.
  EXPECT_NE(bridge.Choose(TARNU_FEATURE_ORIENTATION, landscape).selection, 0u);
  EXPECT_EQ(bridge.Current(TARNU_FEATURE_ORIENTATION), landscape);
}

TEST_F(DevmodeModelBridgeTest, ChosenCopiesReachTheBlockThePublicFieldsAndTheirMirror) {
  constexpr DWORD kCopies = 4235;
  ASSERT_TRUE(bridge.ChooseCopies(5));
  // A count the model does not make changes nothing.
  for (const DWORD refused : {0u, 1000u}) EXPECT_FALSE(bridge.ChooseCopies(refused)) << refused;
  ASSERT_TRUE(bridge.Store(devmode.Devmode(), devmode.Block(), Road::Ticket));
  EXPECT_EQ(devmode.Devmode()->dmCopies, 5);
  EXPECT_EQ(devmode.Block()->lPublicCopies, 5);
  DevmodeModelBridge again;
  ASSERT_TRUE(again.Build(printer, CZoruConfigController::ModeConversions));
  ASSERT_TRUE(again.Load(devmode.Devmode(), devmode.Block(), 0));
  DWORD current = 0;
  DWORD userValue = 0;
  ASSERT_EQ(again.Snapshot()->GetCurrentSelectedOption(kCopies, &current, &userValue), 0u);
  EXPECT_EQ(current, 5u);
}

TEST_F(DevmodeModelBridgeTest, AFailedBlockLeavesThePublicFieldsAlone) {
  DevmodeModelBridge unbuilt;
  BridgedDevmode other;
  const std::vector<BYTE> before(reinterpret_cast<BYTE*>(other.Devmode()),
                                 reinterpret_cast<BYTE*>(other.Devmode()) + sizeof(DEVMODEW));
  EXPECT_FALSE(unbuilt.Store(other.Devmode(), other.Block(), Road::Ticket));
  EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<BYTE*>(other.Devmode()),
                              reinterpret_cast<BYTE*>(other.Devmode()) + sizeof(DEVMODEW)),
            before);
}

}  // namespace

// Apply in the sheets writes only the features the sheets show enabled; an orientation the block
// keeps out of the public part stays the devmode's on every road.
TEST_F(DevmodeModelBridgeTest, ApplyWritesTheFeaturesShownEnabledAndNoOrientationKeptOut) {
  Select(TARNU_FEATURE_PAPERSIZE, 18);  // A2, paper id 66
  Select(TARNU_FEATURE_ORIENTATION, 2);
  Select(4123, 1200);
  IZoruSnapShot* snapshot = bridge.Snapshot();
  const struct {
    DWORD paperState;
    DWORD orientationState;
    bool orientationKeptOut;
    SHORT paperId;
    SHORT orientation;
  } rows[] = {
      {ControlState::ShownEnabled, ControlState::ShownEnabled, false, 66, 2},
      {ControlState::ShownDisabled, ControlState::ShownEnabled, false, 1, 2},
      {ControlState::ShownEnabled, ControlState::ShownDisabled, false, 66, 1},
      {ControlState::ShownEnabled, ControlState::ShownEnabled, true, 66, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.paperState) + " " + std::to_string(row.orientationState) +
                 (row.orientationKeptOut ? " kept out" : ""));
    BridgedDevmode fresh;
    if (row.orientationKeptOut) fresh.Block()->dwFlags |= PRIVATEDM_FLAG_ORIENTATION_KEPT_OUT;
    fresh.Devmode()->dmOrientation = 1;
    ASSERT_EQ(snapshot->SetAssociatedControlState(TARNU_FEATURE_PAPERSIZE, row.paperState), 0u);
    ASSERT_EQ(snapshot->SetAssociatedControlState(TARNU_FEATURE_ORIENTATION, row.orientationState), 0u);
    bridge.WritePublicFields(fresh.Devmode(), fresh.Block(), Road::Apply);
    EXPECT_EQ(fresh.Devmode()->dmPaperSize, row.paperId);
    EXPECT_EQ(fresh.Devmode()->dmOrientation, row.orientation);
    if (!row.orientationKeptOut) continue;
    // The ticket road, which writes every feature whatever its state, leaves it too.
    bridge.WritePublicFields(fresh.Devmode(), fresh.Block(), Road::Ticket);
    EXPECT_EQ(fresh.Devmode()->dmOrientation, 1);
    EXPECT_EQ(fresh.Devmode()->dmPaperSize, 66);
  }
}
