/*
 * Drives the vector writer with a fake job and checks the exact command text it records, plus the
 * positions, sizes and pens it keeps. Take() hands over what has been written since the last
 * Take(), so an empty string proves that a call sent nothing. State remembered from earlier calls
 * decides what is sent, which makes the order of calls within a test part of what is tested.
 * Init() puts that state back to its starting values without output, and is called again wherever
 * a test changes the job's size, rotation or resolution.
 */
#include "commonrenderextn/qxgl/CQXGL2Context.h"

#include <gtest/gtest.h>

#include <string>

#include "LanguageTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

using langtest::Visible;

using VectorWriter = langtest::RecordingWriter<CQXGL2Context>;

// The job is declared before the writer, so it is destroyed after it; Init() is given the job's
// address.
class QXGL2ContextTest : public ::testing::Test {
 protected:
  void SetUp() override { EXPECT_TRUE(writer.Init(&job)); }

  langtest::FakeJob job;
  VectorWriter writer;
};

// IP and SC together map 300 user units to 1016 plotter units, with a negative y so that y runs
// down the page. The second SetPageSize() repeats PS, RO and IR but leaves out the SC;IP pair and
// the SC range.
TEST_F(QXGL2ContextTest, ThePlotHeaderOfALetterPageAt300Dpi) {
  writer.BeginPlot();
  writer.SetPageSize();
  EXPECT_EQ("BP5,1INWU0NP256PS11179,8639RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300", writer.Take());
  // Everything but the relative scaling points is remembered.
  writer.SetPageSize();
  EXPECT_EQ("PS11179,8639RO90IR0,100", writer.Take());
}

// At 300 dpi, 6000 pixels are 6000 x 1016 / 300 = 20320 plotter units and 3000 are 10160; the
// expected sizes are 3 units larger. Rotation 3 turns 180 into 90 and exchanges cx and cy.
TEST_F(QXGL2ContextTest, APageWiderThanLongIsRotated180AndATurnedPageSwapsItsSides) {
  job.printableWidth = 6000;
  job.printableHeight = 3000;
  // The changed sides take effect only through a new Init(), since SetUp() has already run it with
  // the job's default size.
  EXPECT_TRUE(writer.Init(&job));
  EXPECT_EQ(180, writer.PlotRotation());
  EXPECT_EQ(20323, writer.PlotterSize().cx);
  job.rotation = 3;
  EXPECT_TRUE(writer.Init(&job));
  EXPECT_EQ(90, writer.PlotRotation());
  EXPECT_EQ(10163, writer.PlotterSize().cx);
  EXPECT_EQ(20323, writer.PlotterSize().cy);
}

// The FR distance, 11179, equals the first PS value of the letter page, so the frame moves on by
// one page length. BP, IN and PS are absent because the plot has already been opened.
TEST_F(QXGL2ContextTest, ContinuationHeaderAdvancesTheFrame) {
  writer.ContinuePlot();
  EXPECT_EQ("WU0NP256FR11179RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300", writer.Take());
}

TEST_F(QXGL2ContextTest, StatefulCommandsAreSentOnlyWhenTheValueChanges) {
  // The two texts are the output of the first call and of the same call repeated. An empty first
  // text means that the value was refused or already held after Init(); RO, AC, PM and RF are sent
  // again even when unchanged.
  const struct {
    const char* name;
    void (*call)(CQXGL2Context&);
    const char* first;
    const char* second;
  } cases[] = {
      {"scale", [](CQXGL2Context& c) { c.SetScale(600, 600); }, "SC0,600,0,600", ""},
      {"scale off", [](CQXGL2Context& c) { c.SetScale(0, 600); }, "SC", ""},
      {"negative scale", [](CQXGL2Context& c) { c.SetScale(-1, 600); }, "", ""},
      {"transparency as initialised", [](CQXGL2Context& c) { c.SetTransparency(1); }, "", ""},
      {"opaque", [](CQXGL2Context& c) { c.SetTransparency(0); }, "TR0", ""},
      {"solid fill as initialised", [](CQXGL2Context& c) { c.SetFillType(1, 0); }, "", ""},
      {"pattern fill", [](CQXGL2Context& c) { c.SetFillType(22, 33); }, "FT22,33;", ""},
      {"screened vectors", [](CQXGL2Context& c) { c.SetScreenedVectors(2, 1); }, "SV2,1;", ""},
      {"miter limit as initialised", [](CQXGL2Context& c) { c.SetMiterLimit(5000); }, "", ""},
      {"miter limit", [](CQXGL2Context& c) { c.SetMiterLimit(12400); }, "LA3,12.40", ""},
      {"miter limit back to 5",
       [](CQXGL2Context& c) {
         // Two changes in one call: the limit, given in thousandths, goes to 12.40 and back to
         // 5.00. Both are sent, and sent again on the repeat, because each differs from the value
         // just before it.
         c.SetMiterLimit(12400);
         c.SetMiterLimit(5000);
       },
       "LA3,12.40LA3,5.00", "LA3,12.40LA3,5.00"},
      {"negative miter limit", [](CQXGL2Context& c) { c.SetMiterLimit(-1); }, "", ""},
      {"join", [](CQXGL2Context& c) { c.SetLineJoin(4); }, "LA2,4", ""},
      {"join out of range", [](CQXGL2Context& c) { c.SetLineJoin(7); }, "", ""},
      {"cap", [](CQXGL2Context& c) { c.SetLineCap(4); }, "LA1,4", ""},
      {"cap out of range", [](CQXGL2Context& c) { c.SetLineCap(5); }, "", ""},
      {"rotation", [](CQXGL2Context& c) { c.SetRotation(270); }, "RO270", "RO270"},
      {"odd rotation", [](CQXGL2Context& c) { c.SetRotation(45); }, "", ""},
      {"anchor",
       [](CQXGL2Context& c) {
         c.SetAnchorCorner(POINTL{5, 7});
       },
       "AC5,7", "AC5,7"},
      {"polygon mode", [](CQXGL2Context& c) { c.SetPolygonMode(0); }, "PM0", "PM0"},
      {"raster fill", [](CQXGL2Context& c) { c.DefineRasterFill(1, 16, 16); }, "RF1,16,16", "RF1,16,16"},
      {"raster fill too large", [](CQXGL2Context& c) { c.DefineRasterFill(1, 129, 16); }, "", ""},
      {"raster fill id too large", [](CQXGL2Context& c) { c.DefineRasterFill(9, 16, 16); }, "", ""},
  };
  for (const auto& c : cases) {
    // A fresh Init() keeps one case's remembered values from hiding the output of the next.
    EXPECT_TRUE(writer.Init(&job));
    c.call(writer);
    EXPECT_EQ(c.first, writer.Take()) << c.name;
    c.call(writer);
    EXPECT_EQ(c.second, writer.Take()) << c.name << " again";
  }
}

// Right and bottom are exclusive, so 2550 x 3300 ends at 2549,3299. With placement 1 the window is
// written with its full 2550,3300, and SetPixelPlacement() itself resends it. Placement 2 is
// refused and leaves the window alone.
TEST_F(QXGL2ContextTest, TheInputWindowLeavesOutTheLastPixelAndIsResentAfterAPlacementChange) {
  writer.SetInputWindow(RECTL{0, 0, 2550, 3300});
  EXPECT_EQ("IW0,0,2549,3299", writer.Take());
  writer.SetInputWindow(RECTL{0, 0, 2550, 3300});
  EXPECT_EQ("", writer.Take());
  writer.SetPixelPlacement(1);
  EXPECT_EQ("PP1IW0,0,2550,3300", writer.Take());
  writer.SetPixelPlacement(2);
  EXPECT_EQ("", writer.Take());
}

// The axes change places: plotter x comes from pixel y, and plotter y runs backwards along pixel
// x. Absolute gives 20 + 50 = 70 and 1000 - 10 - 100 = 890. In a relative step the origin and
// width cancel out: 80 - 50 = 30 and 100 - 90 = 10.
TEST_F(QXGL2ContextTest, ATurnedPageMeasuresAcrossFromTheRightEdge) {
  job.rotation = 3;
  job.printableWidth = 1000;
  EXPECT_TRUE(writer.Init(&job));
  writer.SetOrigin(POINTL{10, 20});
  const POINTL absolute = writer.ToPlotterUnits(POINTL{100, 50}, FALSE);
  EXPECT_EQ(70, absolute.x);   // origin y + y
  EXPECT_EQ(890, absolute.y);  // printable width - origin x - x
  writer.position = {100, 50};
  const POINTL relative = writer.ToPlotterUnits(POINTL{90, 80}, TRUE);
  EXPECT_EQ(30, relative.x);
  EXPECT_EQ(10, relative.y);
}

// In the encoded bytes, '<' lifts the pen and '=' marks an absolute pair. A single byte from 0xBF
// up is decoded by subtracting 191 and halving: 0xE5 is 38, so 19, and 0xC1 0xD1 is the relative
// step (1, 9). The line cap command has to close the polyline with ';' first.
TEST_F(QXGL2ContextTest, MovesAndPointsGoIntoOneEncodedPolyline) {
  writer.MoveTo(POINTL{0, 0});
  // 20 pixels across: the end point is pulled one pixel back along the dominant axis.
  writer.PolyLineTo(POINTL{20, 0});
  // Changing the mode writes nothing by itself; it shows in the next pair, which carries no '='.
  writer.SetRelative(TRUE);
  writer.PolyLineTo(POINTL{20, 10});
  writer.SetLineCap(1);
  EXPECT_EQ(Visible("PE<=\xBF\xBF=\xE5\xBF\xC1\xD1;LA1,1"), Visible(writer.Take()));
  // From (19, 0) to (20, 10) only y is pulled back.
  EXPECT_EQ(20, writer.position.x);
  EXPECT_EQ(9, writer.position.y);
}

// Sizes leave out the last pixel, so a 10 x 10 rectangle is written as 9,9. An odd number after
// subtracting 191 is negative: 0xFC is 61, which stands for -30. Absolute mode must be back
// afterwards, or later coordinates would be read as steps.
TEST_F(QXGL2ContextTest, RectanglesRunInRectangleModeRelativeAfterTheFirst) {
  const RECTL rects[] = {{10, 20, 20, 30}, {30, 20, 40, 25}, {0, 50, 5, 51}};
  writer.FillRects(rects, 3);
  // (10,20) 9x9 absolute; (30,20) 9x4 relative to (10,20); the one-pixel-high rectangle becomes a
  // pen-up move by (-30, 30) and a line 4 pixels long, still relative.
  const std::string expected = std::string("PE9=\xD3\xE7\xD1\xD1") + "\xE7\xBF\xD1\xC7" + "<\xFC\xFB" + "\xC7\xBF";
  EXPECT_EQ(Visible(expected), Visible(writer.Take()));
  EXPECT_FALSE(writer.IsRelative());
}

// The corner is relative and inclusive: 110 - 10 - 1 = 99 and 60 - 10 - 1 = 49.
TEST_F(QXGL2ContextTest, AFilledRectangleIsAMoveAndARelativeCorner) {
  writer.FillRect(RECTL{10, 10, 110, 60});
  EXPECT_EQ(Visible("PE<=\xD3\xD3;RR99,49"), Visible(writer.Take()));
}

// Colours hold red in the low byte, so 0x0000FF is written as 255,0,0. The first new pen is 2,
// encoded as 4 + 191 = 0xC3 after ':'. Repeating the request finds that pen already current and
// sends nothing.
TEST_F(QXGL2ContextTest, APenIsDefinedOnceAndSelectedInsideThePolyline) {
  CQXGL2Palette& palette = writer.Palette();
  palette.SelectPen(0x0000FF, 0, CQXGL2Palette::kColor | CQXGL2Palette::kWidth);
  EXPECT_EQ(Visible("PC2,255,0,0PW0.13,2PE:\xC3"), Visible(writer.Take()));
  palette.SelectPen(0x0000FF, 0, CQXGL2Palette::kColor | CQXGL2Palette::kWidth);
  EXPECT_EQ("", writer.Take());
  // Leaving polygon mode 2 makes the palette select with an SP command instead of a ':' inside the
  // polyline; the PM0 text is thrown away.
  writer.SetPolygonMode(0);
  writer.Take();
  palette.SelectPen(0x00FF00, 50, CQXGL2Palette::kColor | CQXGL2Palette::kWidth);
  // 50 pixels at 300 dpi: (300 / 60 + 500 + 5) x 254 / 300 = 431 hundredths.
  EXPECT_EQ("PC3,0,255,0PW4.31,3SP3", writer.Take());
}

// For 46 pixels at 600 dpi the formula of the previous test holds: (10 + 460 + 5) x 254 / 600 =
// 201 hundredths. For 45 pixels at 300 dpi it would give 3.89, whereas 3.85 is expected.
TEST_F(QXGL2ContextTest, PenWidthsFollowTheTableOfTheResolution) {
  const struct {
    LONG resolution;
    LONG width;
    const char* text;
  } cases[] = {{300, 0, "PW0.13,5"},   {300, 45, "PW3.85,5"}, {600, 1, "PW0.08,5"},
               {1200, 45, "PW1.00,5"}, {720, 2, "PW0.13,5"},  {600, 46, "PW2.01,5"}};
  for (const auto& c : cases) {
    job.resolution = c.resolution;
    EXPECT_TRUE(writer.Init(&job));
    writer.SetPenWidth(5, c.width);
    EXPECT_EQ(c.text, writer.Take()) << c.resolution << " " << c.width;
  }
  // A pen number of 1000 and a negative width are both refused without output.
  writer.SetPenWidth(1000, 1);
  writer.SetPenWidth(5, -1);
  EXPECT_EQ("", writer.Take());
}

TEST_F(QXGL2ContextTest, PensAreRecycledFromTwoOnceAllAreInUse) {
  CQXGL2Palette& palette = writer.Palette();
  // 254 different colours fill pens 2 to 255 exactly, so the next unknown colour must take over a
  // pen.
  for (DWORD color = 0; color < 254; ++color) palette.SelectPen(static_cast<LONG>(color), 0, CQXGL2Palette::kColor);
  EXPECT_EQ(256, palette.PenCount());
  writer.Take();
  const LONG expectedPens[] = {2, 3, 4};
  for (LONG pen : expectedPens) {
    palette.SelectPen(static_cast<LONG>(1000 + pen), 0, CQXGL2Palette::kColor);
    EXPECT_EQ(1000 + pen, palette.PenColor(pen));
  }
  // These 251 new colours replace pens 5 to 255, which brings the turn back to pen 2 for the
  // colour 9999.
  for (DWORD color = 5; color < 256; ++color)
    palette.SelectPen(static_cast<LONG>(5000 + color), 0, CQXGL2Palette::kColor);
  palette.SelectPen(9999, 0, CQXGL2Palette::kColor);
  EXPECT_EQ(9999, palette.PenColor(2));
}

// The log is emptied first so that the message can only come from this call. Only the width is
// flagged, so no PC command appears.
TEST_F(QXGL2ContextTest, ANegativeWidthIsLoggedAndTakenAsZero) {
  zlogtest::TakeProcessLog();
  writer.Palette().SelectPen(0, -4, CQXGL2Palette::kWidth);
  EXPECT_EQ(Visible("PW0.13,2PE:\xC3"), Visible(writer.Take()));
  bool logged = false;
  // The message is searched for among all records because SelectPen() also logs its entry.
  for (const auto& record : zlogtest::TakeProcessLog())
    logged |= record.message == u"Negative pen width in SelectPen() .";
  EXPECT_TRUE(logged);
}

// The definition (UL) and the selection (LT) are remembered separately: going back to the first
// pattern sends only LT5. With the gap first, a dash of length 0 opens the pattern, and at width 1
// the lengths stay 10 and 5: (15 + 1) x 2540 / 300 = 135, so 1.35 mm.
TEST_F(QXGL2ContextTest, AUserLineTypeIsDefinedOnce) {
  const LONG dashes[] = {10, 5};
  _TLineAttributes dashed{0, 0, 3, 5000, 4, 2, dashes};
  writer.SetLineStyle(dashed);
  // Dash 10 - 3 = 7, gap 5 + 3 + 1 = 9: 16 pixels; (16 + 1) x 2540 / 300 = 143 -> 1.43 mm.
  EXPECT_EQ("UL5,7,9LT5,1.43,1", writer.Take());
  writer.SetLineStyle(dashed);
  EXPECT_EQ("", writer.Take());
  _TLineAttributes gapFirst{0, 1, 1, 5000, 5, 2, dashes};
  writer.SetLineStyle(gapFirst);
  EXPECT_EQ("UL6,0,10,5LT6,1.35,1", writer.Take());
  writer.SetLineStyle(dashed);
  EXPECT_EQ("LT5,1.43,1", writer.Take());
  _TLineAttributes solid{0, 0, 1, 5000, 0, 0, nullptr};
  writer.SetLineStyle(solid);
  writer.SetLineStyle(solid);
  EXPECT_EQ("LT", writer.Take());
}

// RP carries the extra copies, so two copies give RP1. It is sent only with copies mode 2 and
// neither collating nor sleek mode. Suppression drops the page end unless lastRmbpPageInCopies is
// set, which also raises the first-page flag.
TEST_F(QXGL2ContextTest, PageEndsByEjectFlagsCopiesAndTheRmbpMode) {
  const struct {
    LONG copies;
    BOOL fullEject;
    BOOL suppress;
    bool lastRmbp;
    DWORD copiesMode;
    BOOL collate;
    BOOL sleek;
    const char* bytes;
  } cases[] = {
      {1, TRUE, FALSE, false, 0, 0, 0, "PG1;"},     {1, FALSE, FALSE, false, 0, 0, 0, "PG;"},
      {1, FALSE, TRUE, false, 0, 0, 0, ""},         {1, FALSE, TRUE, true, 0, 0, 0, "PG;"},
      {2, TRUE, FALSE, false, 2, 0, 0, "PG1;RP1;"}, {3, TRUE, FALSE, false, 2, 1, 0, "PG1;"},
      {3, TRUE, FALSE, false, 2, 0, 1, "PG1;"},     {3, TRUE, FALSE, false, 1, 0, 0, "PG1;"},
  };
  for (const auto& c : cases) {
    job.lastRmbpPageInCopies = c.lastRmbp;
    job.pdev->m_eCopiesMode = c.copiesMode;
    job.pdev->m_bCollate = c.collate;
    job.pdev->m_bSleekMode = c.sleek;
    // The job outlives the cases, so a flag raised by one of them would otherwise show up in the
    // next.
    job.pdev->m_dwFirstPageFlag = 0;
    writer.EndPage(c.copies, c.fullEject, c.suppress, &job);
    EXPECT_EQ(c.bytes, writer.Take()) << c.copies << c.fullEject << c.suppress << c.lastRmbp;
    EXPECT_EQ(c.lastRmbp ? 1u : 0u, job.pdev->m_dwFirstPageFlag);
  }
}

}  // namespace
