/*
 * Runs the page resize against a small model of papers, targets and scales, with a stub answering
 * in place of the paper size. Tests select current options, call the feature's entry points and
 * read the outcome back from the worker, the selected options or the XML document. The stub's
 * tables and the model have to agree, because the feature takes option ids from the model and asks
 * the stub for their sizes and names. SetUp builds everything anew for each test, but inside a
 * test the steps build on the selections left by earlier ones.
 */
#include "uiplugin/pagelayout/CPageResizeFeature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

// The paper size's answers the page resize asks for: sizes, and options by PrintSchema name.
class PaperSizeStub : public CZoruFeature {
 public:
  // An unlisted option or unknown escape gives ZORU_FAILURE and leaves out untouched, so a test
  // can make the paper size fail by erasing an entry. The request is recorded before it is judged,
  // so refused ones are kept too.
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void* in, void* out) override {
    received.emplace_back(requester, escapeId);
    if (escapeId == 10) {
      const auto size = sizes.find(*static_cast<const DWORD*>(in));
      if (size == sizes.end()) return ZORU_FAILURE;
      static_cast<LONG*>(out)[0] = size->second.first;
      static_cast<LONG*>(out)[1] = size->second.second;
      return 0;
    }
    // The search runs from name to option: u"ISOA3" gives 17. The name must match in full and end
    // with a zero.
    if (escapeId == 19) {
      for (const auto& [option, name] : names) {
        if (name == static_cast<const char16_t*>(in)) {
          *static_cast<DWORD*>(out) = option;
          return 0;
        }
      }
      return ZORU_FAILURE;
    }
    if (escapeId == 30) {
      const auto name = names.find(*static_cast<const DWORD*>(in));
      if (name == names.end()) return ZORU_FAILURE;
      // copy writes the characters without a terminating zero, so the caller has to pass a zeroed
      // buffer with room for the name.
      name->second.copy(static_cast<char16_t*>(out), name->second.size());
      return 0;
    }
    return ZORU_FAILURE;
  }
  // Sizes are in thousandths of a millimetre, narrower side first: A4 is 210000 by 297000.
  std::map<DWORD, std::pair<LONG, LONG>> sizes;
  std::map<DWORD, std::u16string> names;
  std::vector<std::pair<DWORD, DWORD>> received;
};

class PageResizeTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // Letter, A4 and A3 standard, a custom form 500 and the support option of custom sizes.
    AddFeature(4114, 4233, 1, {1, 3, 17, 500, 99999});
    SetCategory(4114, 500, 2);
    SetCategory(4114, 99999, 8);
    AddFeature(4120, 4120, 1, {1, 2, 3});
    // Targets share the ids of the papers, so 17 is A3 in both lists and an id can be carried from
    // one to the other. The support option 99999 has no target.
    AddFeature(4121, 4120, 1, {1, 3, 17, 500});
    SetCategory(4121, 500, 2);
    AddFeature(4131, 4120, 100, {100}, 1);
    AddFeature(4322, 4121, 0, {0});
    AddFeature(4323, 4121, 0, {0});
    AddFeature(4328, 4276, 1, {1});
    NameFeature(4120, u"psk:", u"PageScaling");
    NameOption(4120, 1, u"psk:", u"None", 1);
    NameOption(4120, 2, u"psk:", u"FitApplicationMediaSizeToPageImageableSize");
    NameOption(4120, 3, u"psk:", u"CustomSquare");
    paper.sizes = {{1, {215900, 279400}}, {3, {210000, 297000}}, {17, {297000, 420000}}, {500, {600000, 900000}}};
    paper.names = {{1, u"NorthAmericaLetter"}, {3, u"ISOA4"}, {17, u"ISOA3"}, {500, u"CustomForm500"}};
    controller.objects[4233] = &paper;
    Serve(resize, 4120);
  }
  PaperSizeStub paper;
  CPageResizeFeature resize;
};

// Feature 4163 is the switch. Without it the four targets stay as they are; with it the three
// standard ones gain twins, 4 + 3 = 7.
TEST_F(PageResizeTest, OversizeTwinsComeOnlyWithTheOversizeSwitch) {
  EXPECT_EQ(resize.AddOptionsByFeature(nullptr), 0u);
  EXPECT_FALSE(resize.OversizeEnabled());
  EXPECT_EQ(worker->GetOptionCount(4121), 4u);
  AddFeature(4163, 4121, 1, {1, 2});
  EXPECT_EQ(resize.AddOptionsByFeature(nullptr), 0u);
  EXPECT_TRUE(resize.OversizeEnabled());
  // The custom form (category 2) gets no twin.
  EXPECT_EQ(worker->GetOptionCount(4121), 7u);
  for (const DWORD option : {1u, 3u, 17u}) {
    _ZORU_OPTION twin{};
    // A twin's id is the standard id with OversizeBit set: 3 becomes 0x2003.
    ASSERT_EQ(worker->GetOptionInfo(4121, option | 0x2000, &twin), 0u) << option;
    EXPECT_EQ(twin.dwCategory, 4u);
    EXPECT_EQ(twin.dwStringID, 0u);
    EXPECT_EQ(std::u16string(twin.wchVocabNameSpace), u"ns0000:");
    EXPECT_EQ(std::u16string(twin.wchVocabMap), u"QX_OVERSIZE_");
    EXPECT_EQ(std::u16string(twin.wchDisplayName), u"Oversize: Option " + layouttest::Number(option));
    EXPECT_EQ(std::u16string(twin.wchOptionName), u"Oversize: Option " + layouttest::Number(option));
  }
}

// The sheets opening and settings loaded on any road mark the targets alike: only those of the
// paper's kind are offered.
TEST_F(PageResizeTest, OnlyTargetsOfThePapersKindAreOffered) {
  AddFeature(4163, 4121, 1, {1, 2});
  ASSERT_EQ(resize.AddOptionsByFeature(nullptr), 0u);
  // The paper size has the twin too.
  ASSERT_EQ(controller.snapshot.AddOption(4114, 3 | 0x2000, snapshottest::OptionRecord(4114, u"A4 twin"), 1), 0u);
  SetCategory(4114, 3 | 0x2000, 4);
  const struct {
    DWORD paper;
    DWORD mode;
    DWORD standardState;
    // State 2 is offered and 3 is hidden. The support option 99999 counts as oversize here, like
    // the twin of A4, so both rows expect mode 1.
    DWORD twinState;
  } rows[] = {{1, 2, 2, 3}, {3 | 0x2000, 1, 3, 2}, {99999, 1, 3, 2}};
  const std::function<DWORD()> roads[] = {[&] { return resize.OnUserOpen(nullptr); },
                                          [&] {
                                            DWORD feature = 4120;
                                            return resize.OnSnapshotUpdateFromDevmode(&feature);
                                          }};
  // The second road starts with mode 1 left by the last row of the first, so its first row passes
  // only if the marks are really made again.
  for (const auto& road : roads) {
    for (const auto& row : rows) {
      Select(4114, row.paper);
      EXPECT_EQ(road(), 0u);
      EXPECT_EQ(resize.TargetMarkingMode(), row.mode);
      EXPECT_EQ(State(4121, 3), row.standardState);
      EXPECT_EQ(State(4121, 3 | 0x2000), row.twinState);
    }
  }
  // Escapes 39 and 40 set the marking whatever the paper is: 99999 is still selected, yet 40
  // brings the standard targets back.
  EXPECT_EQ(resize.FeatureEscape(4114, 39, nullptr, nullptr), 0u);
  EXPECT_EQ(State(4121, 3), 3u);
  EXPECT_EQ(State(4121, 3 | 0x2000), 2u);
  EXPECT_EQ(State(4121, 500), 3u);
  EXPECT_EQ(resize.FeatureEscape(4114, 40, nullptr, nullptr), 0u);
  EXPECT_EQ(State(4121, 3), 2u);
  EXPECT_EQ(State(4121, 3 | 0x2000), 3u);
}

TEST_F(PageResizeTest, EveryModeGoesIntoThePrintTicketAndComesBack) {
  const struct {
    DWORD mode;
    DWORD target;
    DWORD scale;
    std::u16string option;
  } rows[] = {
      {1, 1, 100, u"psk:None"},
      {2, 17, 100, u"psk:FitApplicationMediaSizeToPageImageableSize"},
      {3, 1, 150, u"psk:CustomSquare"},
  };
  for (const auto& row : rows) {
    Select(4120, row.mode);
    Select(4121, row.target);
    Select(4131, row.scale);
    // Each row gets an empty ticket, so the options of the row before cannot satisfy the checks.
    ASSERT_TRUE(Load(u"PrintTicket"));
    EXPECT_EQ(resize.OnDevmodeToPrintTicketConversion(document.get()), 0u);
    EXPECT_TRUE(Holds(u"<psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"" + row.option + u"\"")) << row.mode;
    if (row.mode == 2) {
      // The target travels by paper name, not by id: 17 is written as ISOA3 and is looked up by
      // that name on the way back.
      EXPECT_TRUE(Holds(u"name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">ISOA3</psf:Value>"));
    }
    if (row.mode == 3) {
      EXPECT_TRUE(Holds(u"<psf:ParameterInit name=\"psk:PageScalingScale\"><psf:Value xsi:type=\"xsd:integer\">150"));
    }
    // The mode is moved away before the ticket is read, so a conversion that changed nothing would
    // leave the wrong mode and fail below.
    Select(4120, row.mode == 1 ? 3 : 1);
    Select(4121, 3);
    Select(4131, 100);
    EXPECT_EQ(resize.OnPrintTicketToDevmodeConversion(document.get()), 0u);
    EXPECT_EQ(Current(4120), row.mode);
    EXPECT_EQ(Current(4131), row.scale);
    if (row.mode == 2) {
      EXPECT_EQ(Current(4121), 17u);
    }
  }
  // A ticket without PageScaling is refused, and changes nothing.
  ASSERT_TRUE(Load(u"PrintTicket"));
  // E_FAIL is a negative HRESULT, so it is cast to compare with the DWORD returned.
  EXPECT_EQ(resize.OnPrintTicketToDevmodeConversion(document.get()), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(resize.OnPrintTicketToDevmodeConversion(nullptr), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(resize.OnDevmodeToPrintTicketConversion(nullptr), static_cast<DWORD>(E_FAIL));
}

TEST_F(PageResizeTest, CapabilitiesDescribeTheModesAndTheScale) {
  ASSERT_TRUE(Load(u"PrintCapabilities"));
  EXPECT_EQ(resize.OnCompletePrintCapabilities(nullptr, document.get()), 0u);
  EXPECT_EQ(resize.SchemaOptionCount(), 3u);
  // Only option 1 was named with the identity flag in SetUp, so it carries IdentityOption while
  // the second option is an empty element.
  EXPECT_TRUE(Holds(u"<psf:Option name=\"psk:None\"><psf:Property name=\"psf:IdentityOption\">"));
  EXPECT_TRUE(Holds(u"</psf:Option><psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/>"));
  EXPECT_TRUE(
      Holds(u"<psf:Option name=\"psk:CustomSquare\"><psf:ScoredProperty name=\"psk:Scale\">"
            u"<psf:ParameterRef name=\"psk:PageScalingScale\"/>"));
  // The scale of CustomSquare only refers to this parameter by name, so the definition has to be
  // in the same document.
  EXPECT_TRUE(Holds(u"<psf:ParameterDef name=\"psk:PageScalingScale\">"));
  EXPECT_TRUE(Holds(u">percent<"));
  // A fourth named option is left out of the three-option description.
  ASSERT_EQ(controller.snapshot.AddOption(4120, 4, snapshottest::OptionRecord(4120, u"Option 4"), 1), 0u);
  NameOption(4120, 4, u"psk:", u"Extra");
  ASSERT_TRUE(Load(u"PrintCapabilities"));
  EXPECT_EQ(resize.OnCompletePrintCapabilities(nullptr, document.get()), 0u);
  EXPECT_EQ(resize.SchemaOptionCount(), 3u);
}

TEST_F(PageResizeTest, EscapesOfThePaperSize) {
  LONG area[6] = {7, 100, 215900, 279400, 12, 13};
  // At actual size there is nothing to scale: the escape fails and the caller's values stay.
  EXPECT_EQ(resize.FeatureEscape(4114, 31, nullptr, area), ZORU_FAILURE);
  EXPECT_EQ(area[0], 7);
  Select(4120, 3);
  Select(4131, 50);
  EXPECT_EQ(resize.FeatureEscape(4114, 31, nullptr, area), 0u);
  // The first two values become the mode and the percentage; the other four are scaled by 50 / 100
  // and lose their fraction, so 215900 gives 107950 and 13 gives 6.
  const LONG halved[6] = {3, 50, 107950, 139700, 6, 6};
  EXPECT_EQ(std::memcmp(area, halved, sizeof(area)), 0);
  DWORD target = 0;
  Select(4114, 3);
  Select(4121, 17);
  // Escape 32 gives the paper really printed on. Mode 3 is still selected, so that is paper 3 and
  // not target 17; only mode 2 makes it the target.
  EXPECT_EQ(resize.FeatureEscape(4114, 32, nullptr, &target), 0u);
  EXPECT_EQ(target, 3u);
  Select(4120, 2);
  EXPECT_EQ(resize.FeatureEscape(4114, 32, nullptr, &target), 0u);
  EXPECT_EQ(target, 17u);
  for (const DWORD escape : {11u, 12u, 22u})
    EXPECT_EQ(resize.FeatureEscape(4114, escape, nullptr, nullptr), ZORU_FAILURE);
  for (const DWORD escape : {31u, 32u}) EXPECT_EQ(resize.FeatureEscape(4114, escape, nullptr, nullptr), ZORU_FAILURE);
  EXPECT_EQ(resize.FeatureEscape(4114, 77, &target, &target), ZORU_FAILURE);
  ExpectEscapes(resize, 4114, {{43, 4121, 3, true}, {43, 4114, 1, false}});
}

TEST_F(PageResizeTest, CustomPapersBecomeTargetsAndLeaveAgain) {
  // Category 6 makes form 500 an oversize custom form, which is why its target ends up hidden
  // below.
  SetCategory(4114, 500, 6);
  TargetPaperRecord record{0, u"My banner", 600000, 900000, 0, 0, 0, 0, 501};
  EXPECT_EQ(resize.FeatureEscape(4233, 11, &record, nullptr), 0u);
  EXPECT_EQ(DisplayName(4121, 501), u"My banner");
  // The custom paper size's own map: a form saved for borderless printing is no target.
  escape::CustomFormMap list;
  list[500] = customforms::NewForm(u"Oversize form", u"test", __LINE__);
  list[502] = customforms::NewForm(u"Borderless", u"test", __LINE__);
  list[502]->dwBorderlessFlag = 1;
  // Target 500 exists from SetUp, so the form takes over its entry and gives it the new name.
  EXPECT_EQ(resize.FeatureEscape(4233, 22, &list, nullptr), 0u);
  EXPECT_EQ(DisplayName(4121, 500), u"Oversize form");
  EXPECT_EQ(State(4121, 500), 3u);  // an oversize custom form is hidden
  // It starts at 1 so that a query that wrote nothing would not pass for an absent option.
  DWORD present = 1;
  EXPECT_EQ(worker->IsOptionPresentInFeature(4121, 502, &present), 0u);
  EXPECT_EQ(present, 0u);
  escape::CustomFormMap empty;
  // An empty map is answered as a failure, not as a list with nothing to add.
  EXPECT_EQ(resize.FeatureEscape(4233, 22, &empty, nullptr), ZORU_FAILURE);
  DWORD removed = 501;
  EXPECT_EQ(resize.FeatureEscape(4233, 12, &removed, nullptr), 0u);
  EXPECT_EQ(worker->IsOptionPresentInFeature(4121, 501, &present), 0u);
  EXPECT_EQ(present, 0u);
}

TEST_F(PageResizeTest, ACustomTargetsSizeIsKeptInTheDataFeatures) {
  Select(4121, 500);
  EXPECT_EQ(resize.SetPDODimensionDummyFeature(), 0u);
  // The data features start with option 0 only; the width and height are kept as decimal text in
  // the display name of option 1.
  EXPECT_EQ(DisplayName(4322, 1), u"600000");
  EXPECT_EQ(DisplayName(4323, 1), u"900000");
  Select(4121, 3);
  // A standard target does not clear the data features: the size of the last custom target stays.
  EXPECT_EQ(resize.OnNotify(4121), 0u);
  EXPECT_EQ(DisplayName(4322, 1), u"600000");
  // A custom target whose size the paper size cannot give (ZORU_FAILURE is positive) is a failure,
  // and no "0" is written for it.
  paper.sizes.erase(500);
  Select(4121, 500);
  EXPECT_EQ(resize.SetPDODimensionDummyFeature(), ZORU_FAILURE);
  EXPECT_EQ(DisplayName(4322, 1), u"600000");
}

TEST_F(PageResizeTest, TheTargetFollowsThePaper) {
  // Actual size: the target follows the paper.
  Select(4114, 17);
  EXPECT_EQ(resize.ConstraintCallBack(4120, "4114", nullptr, nullptr), 0u);
  EXPECT_EQ(Current(4121), 17u);
  // On another paper the target stays; changing the paper to the target at full scale ends resizing.
  Select(4120, 2);
  Select(4121, 3);
  Select(4114, 1);
  EXPECT_EQ(resize.ConstraintCallBack(4120, "4114", nullptr, nullptr), 0u);
  EXPECT_EQ(Current(4121), 3u);
  EXPECT_EQ(Current(4120), 2u);
  // Paper and target are now both 3 and the scale is 100, so mode 2 would change nothing and gives
  // way to actual size.
  Select(4114, 3);
  // The selection it makes is looked at below.
  static_cast<void>(resize.ConstraintCallBack(4120, "4114", nullptr, nullptr));
  EXPECT_EQ(Current(4120), 1u);
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(4121), 2u);
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(4131), 2u);
  // The custom size leaves the target alone.
  Select(4121, 17);
  // The mode is actual size again, where the target would follow, but 99999 has no target to
  // follow to.
  Select(4114, 99999);
  EXPECT_EQ(resize.ConstraintCallBack(4120, "4114", nullptr, nullptr), 0u);
  EXPECT_EQ(Current(4121), 17u);
}

TEST_F(PageResizeTest, ATargetThatIsNoPaperIsAlignedWithThePaper) {
  Select(4114, 17);
  EXPECT_EQ(resize.CreateOptionPost(), 0u);
  // Being a paper is enough: the target stays Letter although the paper is A3 and the mode is
  // actual size.
  EXPECT_EQ(Current(4121), 1u);  // the target is a paper: kept
  // Option 777 is put among the targets only; 4114 has no such paper.
  ASSERT_EQ(controller.snapshot.AddOption(4121, 777, snapshottest::OptionRecord(4121, u"Gone"), 1), 0u);
  Select(4121, 777);
  EXPECT_EQ(resize.CreateOptionPost(), 0u);
  EXPECT_EQ(Current(4121), 17u);
}

}  // namespace
