// Reading dialog templates: both forms field by field from hand-written bytes, refusing every
// cut-short template, and the test builder's templates read back.
#include "DialogTemplate.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <string>
#include <vector>

#include "DialogTemplateBuilder.h"

namespace {

std::vector<BYTE> FromHex(const std::string& hex) {
  std::vector<BYTE> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Version 1, signature FFFF, help id 0x11, WS_EX_CONTEXTHELP, popup with caption, system menu,
// modal frame and font; one item; at (1, 2) 100 x 50, no menu, the dialog class, title "Hi",
// 8 points weight 400 not italic charset 1 "MS Shell Dlg"; the item (DWORD-aligned): help id 0,
// no extended style, child visible tab stop, at (7, 8) 50 x 14, id 1001, class ordinal 0x80,
// text "OK", no creation data.
const std::string kExtended =
    "0100ffff1100000000040000c000c88001000100020064003200000000004800690000000800900100014d00530020005300680065006c00"
    "6c00200044006c00670000000000000000000000000001500700080032000e00e9030000ffff80004f004b0000000000";
// Popup with font, no extended style, one item, at (3, 4) 60 x 30, title "C", 9 points "Tahoma";
// the item: child visible, at (1, 2) 3 x 4, id 5, class ordinal 0x82, text ordinal 101, creation
// data of 4 bytes counting its size word: AB CD.
const std::string kClassic =
    "40000080000000000100030004003c001e00000000004300000009005400610068006f006d00610000000000000000500000000001000200"
    "030004000500ffff8200ffff65000400abcd";

TEST(DialogTemplate, TheExtendedFormIsReadFieldByField) {
  const auto bytes = FromHex(kExtended);
  ASSERT_EQ(bytes.size(), 104u);
  auto parsed = user::DialogTemplate::Parse(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->extended);
  EXPECT_EQ(parsed->helpId, 0x11u);
  EXPECT_EQ(parsed->exStyle, static_cast<DWORD>(WS_EX_CONTEXTHELP));
  EXPECT_EQ(parsed->style, 0x80C800C0u);
  EXPECT_EQ(parsed->x, 1);
  EXPECT_EQ(parsed->y, 2);
  EXPECT_EQ(parsed->cx, 100);
  EXPECT_EQ(parsed->cy, 50);
  EXPECT_TRUE(parsed->menu.IsEmpty());
  EXPECT_TRUE(parsed->windowClass.IsEmpty());
  EXPECT_EQ(parsed->title, u"Hi");
  EXPECT_TRUE(parsed->hasFont);
  EXPECT_EQ(parsed->pointSize, 8);
  EXPECT_EQ(parsed->weight, 400);
  EXPECT_EQ(parsed->italic, 0);
  EXPECT_EQ(parsed->charset, 1);
  EXPECT_EQ(parsed->face, u"MS Shell Dlg");
  ASSERT_EQ(parsed->items.size(), 1u);
  const user::DialogItemTemplate& item = parsed->items[0];
  EXPECT_EQ(item.style, 0x50010000u);
  EXPECT_EQ(item.x, 7);
  EXPECT_EQ(item.y, 8);
  EXPECT_EQ(item.cx, 50);
  EXPECT_EQ(item.cy, 14);
  EXPECT_EQ(item.id, 1001u);
  EXPECT_EQ(item.windowClass.ordinal, 0x80);
  EXPECT_EQ(item.text.name, u"OK");
  EXPECT_TRUE(item.creationData.empty());
}

TEST(DialogTemplate, TheClassicFormIsReadFieldByField) {
  const auto bytes = FromHex(kClassic);
  auto parsed = user::DialogTemplate::Parse(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->extended);
  EXPECT_EQ(parsed->style, 0x80000040u);
  EXPECT_EQ(parsed->x, 3);
  EXPECT_EQ(parsed->cy, 30);
  EXPECT_EQ(parsed->title, u"C");
  EXPECT_EQ(parsed->pointSize, 9);
  EXPECT_EQ(parsed->face, u"Tahoma");
  ASSERT_EQ(parsed->items.size(), 1u);
  const user::DialogItemTemplate& item = parsed->items[0];
  EXPECT_EQ(item.id, 5u);
  EXPECT_EQ(item.windowClass.ordinal, 0x82);
  EXPECT_EQ(item.text.ordinal, 101);
  // Handed to the control with its size word (the bytes that follow).
  EXPECT_EQ(item.creationData, (std::vector<BYTE>{0x02, 0x00, 0xAB, 0xCD}));
}

TEST(DialogTemplate, EveryCutShortTemplateIsRefused) {
  for (const std::string& hex : {kExtended, kClassic}) {
    const auto bytes = FromHex(hex);
    for (size_t size = 0; size < bytes.size(); ++size) {
      EXPECT_FALSE(user::DialogTemplate::Parse(bytes.data(), size)) << size;
    }
  }
  EXPECT_FALSE(user::DialogTemplate::Parse(nullptr, 10));
}

TEST(DialogTemplate, TheTestBuilderWritesBothFormsAsDescribed) {
  usertest::DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 1, 2, 100, 50, u"Hi");
  builder.ExStyle(WS_EX_CONTEXTHELP)
      .Font(u"MS Shell Dlg", 8)
      .Control(1001, usertest::kButtonOrdinal, u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 8, 50, 14);
  auto extended = builder.Extended();
  // The same template as the hand-written one but for its help id.
  auto expected = FromHex(kExtended);
  expected[4] = 0;
  EXPECT_EQ(extended, expected);
  auto classic = builder.Classic();
  auto parsed = user::DialogTemplate::Parse(classic.data(), classic.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->face, u"MS Shell Dlg");
  EXPECT_EQ(parsed->items.at(0).id, 1001u);
  EXPECT_EQ(parsed->items.at(0).text.name, u"OK");
}

}  // namespace
