/*
 * Runs the borderless switch and the borderless layout class against a small model that SetUp
 * builds anew for each test. The tests select options or send escapes and notifications, then read
 * the result back through Current, the written ticket or the calls a LayoutRecorder collected. The
 * recorder stands in for the class that owns the layout mode, so a redraw request shows up as an
 * entry in its list. The second fixture gives that mode to the plain document class, where the
 * list has to stay empty.
 */
#include "uiplugin/pagelayout/CPageBoderlessFeature.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/CZoruBorderless.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"

namespace {

using layouttest::FeatureOption;

// The margins-and-layout class: records the escapes it receives.
class LayoutRecorder : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void*, void*) override {
    received.emplace_back(requester, escapeId);
    return 0;
  }
  std::vector<std::pair<DWORD, DWORD>> received;
};

class BorderlessTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    AddFeature(4119, 4119, 1, {1, 2});
    AddFeature(4271, 4258, 1, {1, 2});
    AddFeature(4272, 4259, 1, {1, 2});
    NameFeature(4272, u"ns0000:", u"BorderlessEnlargement");
    NameOption(4272, 1, u"ns0000:", u"Automatic");
    NameOption(4272, 2, u"ns0000:", u"Manual");
    Serve(borderless, 4119);
    Serve(page, 4259);
    EXPECT_EQ(page.AddFeatureID(4272), 0u);
    controller.objects[4258] = &layoutClass;
  }
  CZoruBorderless borderless;
  CPageBoderlessFeature page;
  LayoutRecorder layoutClass;
};

TEST_F(BorderlessTest, ThePaperSizeSelectsAndShowsBorderlessPrinting) {
  DWORD on = 2;
  EXPECT_EQ(borderless.FeatureEscape(4114, 17, &on, nullptr), 0u);
  EXPECT_EQ(Current(4119), 2u);
  DWORD greyed = 2;
  EXPECT_EQ(borderless.FeatureEscape(4114, 18, &greyed, nullptr), 0u);
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(4119), 2u);
  DWORD off = 1;
  // The switch acts on none of these ids: each is answered 0, and the 1 in off does not replace
  // the selected 2.
  for (const DWORD escape : {43u, 10u, 99u}) EXPECT_EQ(borderless.FeatureEscape(4114, escape, &off, nullptr), 0u);
  EXPECT_EQ(Current(4119), 2u);
}

TEST_F(BorderlessTest, OnlyTheBorderlessLayoutReachesThePrintTicket) {
  for (const DWORD mode : {1u, 2u}) {
    Select(4271, mode);
    // Manual here differs from Automatic in the ticket loaded below, so the value left behind
    // tells whether the conversion ran.
    Select(4272, 2);
    ASSERT_TRUE(Load(u"PrintTicket"));
    EXPECT_EQ(page.OnDevmodeToPrintTicketConversion(document.get()), 0u);
    const std::u16string written = FeatureOption(u"ns0000:BorderlessEnlargement", u"ns0000:Manual");
    EXPECT_EQ(Holds(written), mode == 2) << mode;
    ASSERT_TRUE(Load(u"PrintTicket", FeatureOption(u"ns0000:BorderlessEnlargement", u"ns0000:Automatic")));
    EXPECT_EQ(page.OnPrintTicketToDevmodeConversion(document.get()), 0u);
    // In mode 2 the ticket's Automatic replaces 2 with 1; in mode 1 the call still answers 0 and
    // the 2 stays.
    EXPECT_EQ(Current(4272), mode == 2 ? 1u : 2u) << mode;
  }
}

TEST_F(BorderlessTest, EscapesAndRedrawsOfTheBorderlessLayout) {
  DWORD option = 2;
  DWORD target = 4272;
  EXPECT_EQ(page.FeatureEscape(4114, 43, &option, &target), 0u);
  EXPECT_EQ(Current(4272), 2u);
  EXPECT_EQ(page.FeatureEscape(4114, 10, &option, &target), 0u);
  EXPECT_EQ(page.OnNotifyFeatureChanged(4272, 3), ZORU_FAILURE);
  EXPECT_EQ(page.OnNotifyFeatureChanged(4119, 7), ZORU_FAILURE);
  // Bits 3 on the right feature and bits 7 on the wrong one have sent nothing, so the single entry
  // below comes from the matching call.
  EXPECT_EQ(layoutClass.received.size(), 0u);
  EXPECT_EQ(page.OnNotifyFeatureChanged(4272, 7), 0u);
  ASSERT_EQ(layoutClass.received.size(), 1u);
  EXPECT_EQ(layoutClass.received.front(), (std::pair<DWORD, DWORD>{4272, 52}));
}

// A layout mode the plain document class serves (the base feature, which draws no previews) is not
// asked to redraw: the answer is the base's, and nothing is logged as an error.
class BorderlessOnAPlainLayoutTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    AddFeature(4271, layout::PlainDocumentClass, 1, {1, 2});
    AddFeature(4272, 4259, 1, {1, 2});
    Serve(page, 4259);
    EXPECT_EQ(page.AddFeatureID(4272), 0u);
    controller.objects[layout::PlainDocumentClass] = &plainClass;
  }
  CPageBoderlessFeature page;
  LayoutRecorder plainClass;
};

TEST_F(BorderlessOnAPlainLayoutTest, APlainLayoutModeIsNotAskedToRedraw) {
  EXPECT_EQ(page.OnNotifyFeatureChanged(4272, 7), ZORU_FAILURE);
  EXPECT_TRUE(plainClass.received.empty());
}

}  // namespace
