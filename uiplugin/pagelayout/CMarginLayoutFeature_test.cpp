#include "uiplugin/pagelayout/CMarginLayoutFeature.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

using layouttest::FeatureOption;

// The dimension texts: record the escapes they receive.
class TextRecorder : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void*, void*) override {
    received.emplace_back(requester, escapeId);
    return 0;
  }
  std::vector<std::pair<DWORD, DWORD>> received;
};

class MarginLayoutTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    AddFeature(4271, 4258, 1, {1, 2});
    AddFeature(4273, 4258, 1, {1, 2, 3});
    AddFeature(4132, 4258, 1, {1});
    AddFeature(4211, 4261, 1, {1, 2});
    AddFeature(4326, 4275, 1, {1, 2});
    NameFeature(4273, u"ns0000:", u"MarginLayout");
    NameOption(4273, 1, u"ns0000:", u"Standard");
    NameOption(4273, 3, u"ns0000:", u"ClipContents");
    Serve(margins, 4258);
    margins.AddFeatureID(4273);
    controller.objects[4261] = &texts;
    controller.objects[4275] = &texts;
  }
  CMarginLayoutFeature margins;
  TextRecorder texts;
};

TEST_F(MarginLayoutTest, OnlyTheLayoutWithMarginsReachesThePrintTicket) {
  for (const DWORD mode : {1u, 2u}) {
    Select(4271, mode);
    Select(4273, 3);
    ASSERT_TRUE(Load(u"PrintTicket"));
    EXPECT_EQ(margins.OnDevmodeToPrintTicketConversion(document.get()), 0u);
    EXPECT_EQ(Holds(FeatureOption(u"ns0000:MarginLayout", u"ns0000:ClipContents")), mode == 1) << mode;
    ASSERT_TRUE(Load(u"PrintTicket", FeatureOption(u"ns0000:MarginLayout", u"ns0000:Standard")));
    EXPECT_EQ(margins.OnPrintTicketToDevmodeConversion(document.get()), 0u);
    EXPECT_EQ(Current(4273), mode == 1 ? 1u : 3u) << mode;
  }
  EXPECT_EQ(margins.OnDevmodeToPrintTicketConversion(nullptr), ZORU_FAILURE);
  EXPECT_EQ(margins.PaperSymbolWidth(), 93u);
}

TEST_F(MarginLayoutTest, AConstraintsMessageGoesIntoTheMessageFeature) {
  EXPECT_EQ(margins.ConstraintCallBack(4273, "0", nullptr, nullptr), ZORU_FAILURE);
  EXPECT_TRUE(texts.received.empty());
  EXPECT_EQ(margins.ConstraintCallBack(4273, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(texts.received, (std::vector<std::pair<DWORD, DWORD>>{{4271, 20}, {4271, 42}}));
  EXPECT_EQ(margins.ConstraintCallBack(4273, "5406", nullptr, nullptr), 0u);
  _ZORU_OPTION record{};
  ASSERT_EQ(worker->GetOptionInfo(4132, 1, &record), 0u);
  EXPECT_EQ(record.dwOptionState, 2u);
  EXPECT_EQ(record.dwStringID, 0u);
  EXPECT_EQ(texts.received.size(), 4u);
}

TEST_F(MarginLayoutTest, EscapesAndRepaintsOfThePreviews) {
  ExpectEscapes(margins, 4272, {{43, 4273, 2, true}, {43, 4211, 2, false}});
  EXPECT_EQ(margins.FeatureEscape(4272, 10, nullptr, nullptr), 0u);
  EXPECT_EQ(margins.FeatureEscape(4272, 52, nullptr, nullptr), ZORU_FAILURE);  // no preview window yet
  EXPECT_EQ(margins.OnNotifyFeatureChanged(4273, 7), ZORU_FAILURE);
  EXPECT_EQ(margins.DrawPreview(6087, reinterpret_cast<HWND>(0x10), 0), ZORU_FAILURE);
  EXPECT_EQ(margins.DrawPreview(6087, reinterpret_cast<HWND>(0x10), 5), 0u);
  EXPECT_EQ(margins.OnNotifyFeatureChanged(4273, 7), 0u);
  EXPECT_EQ(margins.OnNotifyFeatureChanged(4273, 3), ZORU_FAILURE);
}

}  // namespace
