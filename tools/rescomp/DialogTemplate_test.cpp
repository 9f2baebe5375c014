#include "tools/rescomp/DialogTemplate.h"

#include <gtest/gtest.h>

namespace rescomp {
namespace {

TEST(DialogTemplateTest, BuildsTheExtendedLayoutByteForByte) {
  DialogTemplate dialog;
  dialog.style = 0x80C800C0;
  dialog.exStyle = 0x400;
  dialog.helpId = 7;
  dialog.cx = 100;
  dialog.cy = 50;
  dialog.title = u"Hi";
  dialog.typeface = u"F";
  DialogControl button;
  button.id = 1001;
  button.classAtom = 0x80;
  button.style = 0x5001000B;
  button.placed = true;
  button.x = 1, button.y = 2, button.cx = 3, button.cy = 4;
  DialogControl tree;
  tree.id = 0x10002;
  tree.className = u"T";
  tree.text = u"x";
  tree.helpId = 9;
  tree.exStyle = 0x200;
  tree.style = 0x50000000;
  tree.placed = true;
  dialog.controls = {button, tree};
  const std::vector<uint8_t> expected = {
      0x01, 0x00, 0xFF, 0xFF,                          // dlgVer, signature
      0x07, 0x00, 0x00, 0x00,                          // helpID
      0x00, 0x04, 0x00, 0x00,                          // exStyle
      0xC0, 0x00, 0xC8, 0x80,                          // style
      0x02, 0x00,                                      // cDlgItems
      0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x32, 0x00,  // x, y, cx, cy
      0x00, 0x00, 0x00, 0x00,                          // no menu, dialog class
      'H', 0x00, 'i', 0x00, 0x00, 0x00,                // title
      0x08, 0x00, 0x90, 0x01, 0x00, 0x01,              // 8 points, weight 400, not italic, charset 1
      'F', 0x00, 0x00, 0x00,                           // typeface
      0x00, 0x00,                                      // to a DWORD boundary
      // first control at offset 48
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x01, 0x50,  // helpID, exStyle, style
      0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,                          // x, y, cx, cy
      0xE9, 0x03, 0x00, 0x00,                                                  // id 1001
      0xFF, 0xFF, 0x80, 0x00,                                                  // class atom
      0x00, 0x00,                                                              // no text
      0x00, 0x00,                                                              // no creation data
      // second control at offset 80
      0x09, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00,                    //
      0x02, 0x00, 0x01, 0x00,  // id 0x10002
      'T', 0x00, 0x00, 0x00,   // class name
      'x', 0x00, 0x00, 0x00,   // text
      0x00, 0x00};
  EXPECT_EQ(DialogTemplateBuilder::Build(dialog), expected);
}

TEST(DialogTemplateTest, WithoutTheFontStyleTheFontFieldsAreLeftOut) {
  DialogTemplate dialog;
  dialog.style = 0x80C80000;
  dialog.typeface = u"Unused";
  const std::vector<uint8_t> bytes = DialogTemplateBuilder::Build(dialog);
  EXPECT_EQ(bytes.size(), 32u);  // header, no menu, class or title
}

TEST(DialogTemplateTest, GridKeepsControlsInsideAndApartAndLeavesPlacedOnesAlone) {
  struct Case {
    int16_t cx, cy;
    size_t controls;
    int16_t placedHeight;  // of the control placed by hand at the top
  } cases[] = {{401, 354, 66, 0}, {490, 353, 64, 0},   {226, 178, 3, 0},  {269, 103, 4, 0}, {40, 30, 1, 0},
               {20, 20, 30, 0},   {401, 354, 66, 200}, {269, 103, 4, 60}, {40, 30, 3, 40}};
  for (const Case& c : cases) {
    DialogTemplate dialog;
    dialog.cx = c.cx;
    dialog.cy = c.cy;
    dialog.controls.resize(c.controls);
    dialog.controls[0].placed = true;
    dialog.controls[0].x = 0;
    dialog.controls[0].cx = c.cx;
    dialog.controls[0].cy = c.placedHeight;
    DialogTemplateBuilder::LayOutGrid(dialog);
    EXPECT_EQ(dialog.controls[0].x, 0);
    EXPECT_EQ(dialog.controls[0].cy, c.placedHeight);
    // Apart from the control placed by hand too when it leaves room below it (not the last case's).
    const size_t first = c.placedHeight + 7 < c.cy ? 0 : 1;
    for (size_t i = 1; i < dialog.controls.size(); ++i) {
      const DialogControl& a = dialog.controls[i];
      SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << " control " << i);
      EXPECT_TRUE(a.placed);
      EXPECT_GE(a.x, 0);
      EXPECT_GE(a.y, 0);
      EXPECT_GT(a.cx, 0);
      EXPECT_GT(a.cy, 0);
      if (c.cx >= 40) {
        EXPECT_LE(a.x + a.cx, c.cx);
        EXPECT_LE(a.y + a.cy, c.cy);
      }
      for (size_t j = first; j < dialog.controls.size(); ++j) {
        if (j == i || (j > 0 && j < i)) continue;
        const DialogControl& b = dialog.controls[j];
        EXPECT_TRUE(a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y) << j;
      }
    }
  }
}

}  // namespace
}  // namespace rescomp
