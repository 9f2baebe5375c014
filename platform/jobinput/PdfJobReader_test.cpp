#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "JobInputTestSupport.h"
#include "standin/GdiEngine.h"
#include "standin/PrintDocument.h"

using jobinputtest::ReadJob;
using standin::PageRecord;
using standin::PrintDocument;

namespace {

template <typename T>
std::vector<T> RecordsOf(const standin::Page& page) {
  std::vector<T> found;
  for (const PageRecord& record : page.records) {
    if (const auto* r = std::get_if<T>(&record.drawing)) found.push_back(*r);
  }
  return found;
}

// A page drawing form 1, each form drawing the next twice, the last filling a square: 2^levels squares.
std::string DoublingFormsPdf(int levels) {
  std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                                   "/Resources << /XObject << /X 5 0 R >> >> >>",
                                   "<< /Length 5 >>\nstream\n/X Do\nendstream"};
  for (int level = 0; level <= levels; ++level) {
    const std::string content = level < levels ? "/X Do /X Do" : "0 0 10 10 re f";
    const std::string next =
        level < levels ? "/Resources << /XObject << /X " + std::to_string(6 + level) + " 0 R >> >> " : "";
    objects.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] " + next + "/Length " +
                      std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  return jobinputtest::AssemblePdf(objects);
}

// A page filled with pattern 1, each pattern's tile filled with the next, the last tile a square;
// steps in points.
std::string NestedPatternsPdf(const std::vector<double>& steps) {
  std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                                   "/Resources << /Pattern << /P 5 0 R >> >> >>",
                                   "<< /Length 35 >>\nstream\n/Pattern cs /P scn 0 0 100 100 re f\nendstream"};
  for (size_t level = 0; level < steps.size(); ++level) {
    const bool last = level + 1 == steps.size();
    const std::string content = last ? "0 0 1 1 re f" : "/Pattern cs /P scn 0 0 100 100 re f";
    const std::string step = std::to_string(steps[level]);
    const std::string next = last ? "" : "/P " + std::to_string(6 + level) + " 0 R";
    objects.push_back("<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 " + step + " " + step +
                      "] /XStep " + step + " /YStep " + step + " /Resources << /Pattern << " + next +
                      " >> >> /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  return jobinputtest::AssemblePdf(objects);
}

// Paths of all the page's clips together.
size_t ClipPaths(const standin::Page& page) {
  size_t paths = 0;
  for (const standin::ClipState& clip : page.clips) paths += clip.path.path.Empty() ? 0 : 1;
  return paths;
}

TEST(PdfJobReaderTest, RecordsPathsClipsPicturesAndTextOnAPageWithYDownwards) {
  const std::string content =
      "0 0 1 rg 10 10 20 30 re f\n"
      "q 0 0 50 50 re W n 1 0 0 RG 2 w 1 J [3 1] 0 d 0 0 m 10 0 l S Q\n"
      "q 20 0 0 10 5 5 cm BI /W 2 /H 1 /CS /RGB /BPC 8 /F /AHx ID FF000000FF00> EI Q\n"
      "BT /F1 12 Tf 10 20 Td (Hi) Tj ET\n";
  std::string error;
  auto document = ReadJob(jobinputtest::OnePagePdf(100, 100, content), error);
  ASSERT_NE(document, nullptr) << error;
  ASSERT_EQ(document->PageCount(), 1u);
  const standin::Page& page = document->PageAt(0);
  EXPECT_DOUBLE_EQ(page.width, 100);
  EXPECT_DOUBLE_EQ(page.height, 100);

  const auto fills = RecordsOf<standin::FillRecord>(page);
  ASSERT_EQ(fills.size(), 1u);
  standin::PagePath rect;
  rect.MoveTo({10, 90});
  rect.LineTo({30, 90});
  rect.LineTo({30, 60});
  rect.LineTo({10, 60});
  rect.LineTo({10, 90});
  rect.Close();
  EXPECT_EQ(fills[0], (standin::FillRecord{rect, standin::FillRule::Winding, {0, 0, 255}}));

  const auto strokes = RecordsOf<standin::StrokeRecord>(page);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].color, (standin::PageColor{255, 0, 0}));
  EXPECT_EQ(strokes[0].style, (standin::StrokeStyle{2, standin::LineCap::Round, standin::LineJoin::Miter, 10, {3, 1}}));
  ASSERT_EQ(page.clips.size(), 1u);
  EXPECT_EQ(page.records[1].clip, 0);
  EXPECT_EQ(page.records[2].clip, -1);  // restored

  const auto pictures = RecordsOf<standin::ImageRecord>(page);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].placement, (standin::PageMatrix{20, 0, 0, 10, 5, 85}));
  EXPECT_EQ(pictures[0].image->rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0}));

  const auto texts = RecordsOf<standin::TextRecord>(page);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "H");
  EXPECT_EQ(texts[1].text, "i");
  EXPECT_DOUBLE_EQ(texts[0].size, 12);
  EXPECT_DOUBLE_EQ(texts[0].origin.x, 10);
  EXPECT_DOUBLE_EQ(texts[0].origin.y, 80);
  EXPECT_NEAR(texts[1].origin.x, 10 + 0.722 * 12, 1e-9);  // after the width of H
}

TEST(PdfJobReaderTest, GlyphsOfAFontInTheFileAreFilledOutlines) {
  const std::string pdf =
      jobinputtest::OnePagePdf(100, 100, "BT /F2 50 Tf 10 50 Td (A) Tj ET\n", standin::DefaultFontFile());
  std::string error;
  auto document = ReadJob(pdf, error);
  ASSERT_NE(document, nullptr) << error;
  const auto fills = RecordsOf<standin::FillRecord>(document->PageAt(0));
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_TRUE(RecordsOf<standin::TextRecord>(document->PageAt(0)).empty());
  const auto& points = fills[0].path.points;
  ASSERT_GT(points.size(), 6u);
  const auto [left, right] =
      std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; });
  const auto [top, bottom] =
      std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; });
  // A capital on the baseline at y = 50 (y downwards), about 36 points high and wide.
  EXPECT_GE(left->x, 9.9);
  EXPECT_LE(right->x, 10 + 40);
  EXPECT_NEAR(bottom->y, 50, 0.5);
  EXPECT_NEAR(top->y, 50 - 36.5, 2);
}

// Each render mode of a glyph, inside a square clip and followed by a green fill: filled red,
// stroked blue with the graphics state's pen as a path is stroked, both, neither; the clip modes
// clip what follows the text object to the glyph's outline within the clip in force, until the
// graphics state is restored. A font the file does not carry is stroked and clipped by its
// substitute's outlines and, when only filled, still drawn as text.
TEST(PdfJobReaderTest, TextIsFilledStrokedAndClippedAsItsRenderModeSays) {
  const standin::StrokeStyle pen{2, standin::LineCap::Round, standin::LineJoin::Round, 10, {3, 1}};
  constexpr standin::PageColor kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};
  for (const char* font : {"F2", "F1"}) {
    for (int mode = 0; mode < 8; ++mode) {
      const std::string where = std::string(font) + " mode " + std::to_string(mode);
      const std::string content = "q 0 0 80 80 re W n 1 0 0 rg 0 0 1 RG 2 w 1 J 1 j [3 1] 0 d BT /" +
                                  std::string(font) + " 50 Tf " + std::to_string(mode) +
                                  " Tr 10 50 Td (A) Tj ET 0 1 0 rg 0 0 100 100 re f Q 0 1 0 rg 0 0 5 5 re f\n";
      std::string error;
      auto document = ReadJob(jobinputtest::OnePagePdf(100, 100, content, standin::DefaultFontFile()), error);
      ASSERT_NE(document, nullptr) << error;
      const standin::Page& page = document->PageAt(0);
      const bool fills = mode % 4 == 0 || mode % 4 == 2, strokes = mode % 4 == 1 || mode % 4 == 2, clips = mode >= 4;
      const bool asText = fills && !strokes && std::string(font) == "F1";
      // The glyph's records, then the green fill over the page, then the square after the restore.
      ASSERT_EQ(page.records.size(), (fills ? 1u : 0u) + (strokes ? 1u : 0u) + 2u) << where;
      const standin::PagePath* glyph = nullptr;
      size_t next = 0;
      if (fills && asText) {
        const auto* text = std::get_if<standin::TextRecord>(&page.records[next++].drawing);
        ASSERT_NE(text, nullptr) << where;
        EXPECT_EQ(text->color, kRed) << where;
      } else if (fills) {
        const auto* fill = std::get_if<standin::FillRecord>(&page.records[next++].drawing);
        ASSERT_NE(fill, nullptr) << where;
        EXPECT_EQ(fill->color, kRed) << where;
        glyph = &fill->path;
      }
      if (strokes) {
        const auto* stroke = std::get_if<standin::StrokeRecord>(&page.records[next++].drawing);
        ASSERT_NE(stroke, nullptr) << where;
        EXPECT_EQ(stroke->color, kBlue) << where;
        EXPECT_EQ(stroke->style, pen) << where;
        if (glyph != nullptr) {
          EXPECT_EQ(stroke->path, *glyph) << where << ": the stroke follows the fill's outline";
        }
        glyph = &stroke->path;
      }
      for (size_t i = 0; i < next; ++i) EXPECT_EQ(page.records[i].clip, 0) << where;
      const standin::PageRecord& green = page.records[next];
      EXPECT_EQ(std::get<standin::FillRecord>(green.drawing).color, kGreen) << where;
      EXPECT_EQ(page.records[next + 1].clip, -1) << where << ": the square after the restore";
      ASSERT_EQ(page.clips.size(), clips ? 2u : 1u) << where;
      if (!clips) {
        EXPECT_EQ(green.clip, 0) << where;
        continue;
      }
      EXPECT_EQ(green.clip, 1) << where;
      EXPECT_EQ(page.clips[1].parent, 0) << where << ": within the square clip";
      const standin::PagePath& outline = page.clips[1].path.path;
      EXPECT_EQ(page.clips[1].path.rule, standin::FillRule::Winding) << where;
      ASSERT_GT(outline.points.size(), 6u) << where;
      if (glyph != nullptr) {
        EXPECT_EQ(outline, *glyph) << where << ": the clip is the drawn outline";
      }
      // A capital A from x = 10 on the baseline at y = 50 (y downwards), about 36 points high.
      const auto [top, bottom] =
          std::minmax_element(outline.points.begin(), outline.points.end(), [](auto& a, auto& b) { return a.y < b.y; });
      EXPECT_NEAR(bottom->y, 50, 0.5) << where;
      EXPECT_NEAR(top->y, 50 - 36.5, 2) << where;
    }
  }
}

// The outlines of all the glyphs a text object shows in a clip mode make one clip at its end, the
// modes of its strings mixed; a glyph without an outline (a space) shown in a clip mode clips all.
TEST(PdfJobReaderTest, TheClipOfATextObjectIsAllItsGlyphsInAClipMode) {
  struct Case {
    const char* text;
    size_t figures;  // closed figures of the clip
  } cases[] = {
      {"7 Tr (AV) Tj", 3},
      {"7 Tr (A) Tj 0 Tr (V) Tj 5 Tr (A) Tj", 4},
      {"7 Tr ( ) Tj", 0},
  };
  for (const Case& c : cases) {
    const std::string content = std::string("BT /F2 50 Tf 10 50 Td ") + c.text + " ET 0 0 100 100 re f\n";
    std::string error;
    auto document = ReadJob(jobinputtest::OnePagePdf(100, 100, content, standin::DefaultFontFile()), error);
    ASSERT_NE(document, nullptr) << error;
    const standin::Page& page = document->PageAt(0);
    ASSERT_EQ(page.clips.size(), 1u) << c.text;
    EXPECT_EQ(page.records.back().clip, 0) << c.text;
    const std::vector<standin::PathVerb>& verbs = page.clips[0].path.path.verbs;
    EXPECT_EQ(static_cast<size_t>(std::count(verbs.begin(), verbs.end(), standin::PathVerb::Close)), c.figures)
        << c.text;
  }
}

TEST(PdfJobReaderTest, PlaysOntoTheSurface) {
  std::string error;
  auto document = ReadJob(jobinputtest::OnePagePdf(20, 10, "1 1 1 rg 0 0 20 10 re f 1 0 0 rg 2 2 4 4 re f\n"), error);
  ASSERT_NE(document, nullptr) << error;
  gditest::TestSurface surface(BMF_24BPP, 20, 10);
  ASSERT_TRUE(document->PlayPage(0, standin::PlayTarget{surface.Get(), nullptr, 72, 72}, error)) << error;
  const auto rows = surface.Rows({{0xFFFFFF, '.'}, {0xFF0000, 'R'}});
  // PDF's y = 2 to 6 upwards is rows 4 to 7 downwards.
  EXPECT_EQ(rows[3], "....................");
  EXPECT_EQ(rows[4], "..RRRR..............");
  EXPECT_EQ(rows[7], "..RRRR..............");
  EXPECT_EQ(rows[8], "....................");
}

TEST(PdfJobReaderTest, DamagedTruncatedAndHostileFilesEndWithAClearError) {
  const std::string good = jobinputtest::OnePagePdf(100, 100, "0 0 1 rg 10 10 20 30 re f\n");
  const std::string hugeImage = jobinputtest::OnePagePdf(
      100, 100, "q 100 0 0 100 0 0 cm BI /W 60000 /H 60000 /CS /RGB /BPC 8 ID \x01\x02\x03 EI Q\n");
  standin::OpenOptions onePage;
  onePage.maxPages = 0;
  const struct {
    std::string pdf;
    standin::OpenOptions options;
    const char* error;
  } cases[] = {
      {good.substr(0, good.size() / 2), {}, "truncated PDF: the file ends before its end-of-file marker"},
      {"%PDF-1.4\ngarbage\n%%EOF\n", {}, "damaged PDF: it cannot be read"},
      {hugeImage, {}, "PDF page 1: picture of 60000 x 60000 pixels is larger than the limit"},
      {good, onePage, "PDF of 1 pages, more than the limit of 0"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ReadJob(c.pdf, error, c.options), nullptr) << c.error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// A page takes the size its MediaBox gives, its own or the nearest one up its page tree; a page
// whose box is 0 x 0, or that names none, is refused by its number rather than printed on a size
// the file does not give.
TEST(PdfJobReaderTest, APageOfNoSizeIsRefusedByItsNumber) {
  const auto pdf = [](const std::string& pagesBox, const std::vector<std::string>& pageBoxes) {
    std::string kids;
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    for (const std::string& box : pageBoxes) {
      kids += std::to_string(objects.size() + 1) + " 0 R ";
      objects.push_back("<< /Type /Page /Parent 2 0 R " + box + " >>");
    }
    objects[1] =
        "<< /Type /Pages " + pagesBox + " /Kids [" + kids + "] /Count " + std::to_string(pageBoxes.size()) + " >>";
    return jobinputtest::AssemblePdf(objects);
  };
  const struct {
    std::string pdf;
    const char* error;  // empty: read, each page of the size below
    double width, height;
  } cases[] = {
      {pdf("", {"/MediaBox [0 0 100 50]", "/MediaBox [0 0 0 0]"}), "PDF page 2: it has no size (its MediaBox is 0 x 0)",
       0, 0},
      {pdf("", {""}), "PDF page 1: it has no size (it names no MediaBox)", 0, 0},
      {pdf("/MediaBox [0 0 0 0]", {""}), "PDF page 1: it has no size (its MediaBox is 0 x 0)", 0, 0},
      {pdf("/MediaBox [0 0 300 150]", {""}), "", 300, 150},
      {pdf("/MediaBox [0 0 300 150]", {"/MediaBox [0 0 0 0]"}), "", 300, 150},
      {pdf("", {"/MediaBox [10 20 110 70]"}), "", 100, 50},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto document = ReadJob(c.pdf, error);
    if (*c.error != 0) {
      EXPECT_EQ(document, nullptr) << c.error;
      EXPECT_EQ(error, c.error);
      continue;
    }
    ASSERT_NE(document, nullptr) << error;
    for (size_t page = 0; page < document->PageCount(); ++page) {
      EXPECT_DOUBLE_EQ(document->PageAt(page).width, c.width);
      EXPECT_DOUBLE_EQ(document->PageAt(page).height, c.height);
    }
  }
}

// Each form is clipped to its box: a clip that names its parent instead of copying the clips it
// is drawn in, so 2^12 squares drawn 13 forms deep keep one path per clip.
TEST(PdfJobReaderTest, FormsDrawnInFormsKeepOneClipPathEach) {
  std::string error;
  auto document = ReadJob(DoublingFormsPdf(12), error);
  ASSERT_NE(document, nullptr) << error;
  const standin::Page& page = document->PageAt(0);
  EXPECT_EQ(RecordsOf<standin::FillRecord>(page).size(), 4096u);
  EXPECT_EQ(page.clips.size(), 8191u);
  EXPECT_EQ(ClipPaths(page), page.clips.size());
  EXPECT_EQ(page.clips[1].parent, 0);
}

TEST(PdfJobReaderTest, FormsAndTilesCountAgainstThePagesCallsAsTheyAreMade) {
  standin::OpenOptions options;
  options.maxRecordsPerPage = 1000;
  const struct {
    std::string pdf;
    const char* error;
  } cases[] = {
      {DoublingFormsPdf(12), "PDF page 1: more drawing calls on the page than the limit of 1000"},
      // 102 x 102 tiles (the page and a tile beyond each edge), refused before the first is made.
      {NestedPatternsPdf({1}),
       "PDF page 1: a pattern of 10404 tiles: more drawing calls on the page than the limit "
       "of 1000"},
      // 12 x 12 tiles of 12 x 12 tiles: each pattern alone fits, not the whole.
      {NestedPatternsPdf({10, 1}),
       "PDF page 1: a pattern of 144 tiles: more drawing calls on the page than the "
       "limit of 1000"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ReadJob(c.pdf, error, options), nullptr) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(PdfJobReaderTest, NestedPatternsPaintEachTileWithOneClipPath) {
  std::string error;
  auto document = ReadJob(NestedPatternsPdf({50, 25, 5}), error);
  ASSERT_NE(document, nullptr) << error;
  const standin::Page& page = document->PageAt(0);
  // At least 2 x 2 tiles of 2 x 2 tiles of 5 x 5 squares (poppler adds a tile beyond each edge).
  EXPECT_GE(RecordsOf<standin::FillRecord>(page).size(), 400u);
  EXPECT_EQ(ClipPaths(page), page.clips.size());
  gditest::TestSurface surface(BMF_24BPP, 100, 100);
  ASSERT_TRUE(document->PlayPage(0, standin::PlayTarget{surface.Get(), nullptr, 72, 72}, error)) << error;
}

// A page of 100 x 100 points: a blue square, then what each case draws in red with half its alpha,
// over part of it; /GS1 sets the fill's alpha, /GS2 the stroke's, /GS3 a soft mask of mid grey (half
// the alpha), and the form /X is a transparency group filling a red square.
std::string TransparentPdf(const std::string& content) {
  const std::string group = "1 0 0 rg 30 30 40 40 re f";
  const std::string mask = "0.5 g 0 0 100 100 re f";
  return jobinputtest::AssemblePdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ExtGState << /GS1 "
       "<< /ca 0.5 >> /GS2 << /CA 0.5 >> /GS3 << /SMask << /S /Luminosity /G 6 0 R >> >> >> /XObject << /X 5 0 R "
       ">> >> >>",
       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
       "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >> /Length " +
           std::to_string(group.size()) + " >>\nstream\n" + group + "\nendstream",
       "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >> "
       "/Length " +
           std::to_string(mask.size()) + " >>\nstream\n" + mask + "\nendstream"});
}

// A fill, a stroke or a transparency group laid with a constant alpha, or a fill under a soft mask,
// is flattened as a viewer draws it: the part of the page it covers becomes one opaque picture over
// the page's drawing, the last record and under no clip, with the red blended over the blue and over
// the white paper. A soft mask's own drawing is no drawing of the page.
TEST(PdfJobReaderTest, APartDrawnWithTransparencyIsLaidOverThePageBlended) {
  struct Case {
    const char* name;
    std::string content;
    standin::PagePoint overBlue, overPaper;  // points on the page, y downwards
  };
  const Case cases[] = {
      {"fill alpha", "0 0 1 rg 10 10 40 40 re f /GS1 gs 1 0 0 rg 30 30 40 40 re f", {40, 60}, {60, 40}},
      {"stroke alpha", "0 0 1 rg 10 10 40 40 re f /GS2 gs 1 0 0 RG 10 w 30 50 m 70 50 l S", {40, 52}, {60, 52}},
      {"group alpha", "0 0 1 rg 10 10 40 40 re f /GS1 gs /X Do", {40, 60}, {60, 40}},
      {"soft mask", "0 0 1 rg 10 10 40 40 re f /GS3 gs 1 0 0 rg 30 30 40 40 re f", {40, 60}, {60, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto document = ReadJob(TransparentPdf(c.content), error);
    ASSERT_NE(document, nullptr) << error;
    const standin::Page& page = document->PageAt(0);
    for (const standin::FillRecord& fill : RecordsOf<standin::FillRecord>(page)) {
      EXPECT_TRUE(fill.color == (standin::PageColor{0, 0, 255}) || fill.color == (standin::PageColor{255, 0, 0}));
    }
    ASSERT_FALSE(page.records.empty());
    EXPECT_EQ(page.records.back().clip, -1);
    const auto* flattened = std::get_if<standin::ImageRecord>(&page.records.back().drawing);
    ASSERT_NE(flattened, nullptr);
    const standin::PageImage& picture = *flattened->image;
    const standin::PageMatrix& at = flattened->placement;
    EXPECT_TRUE(picture.alpha.empty());
    // 300 dpi.
    EXPECT_NEAR(at.a / picture.width, 72.0 / 300, 1e-9);
    EXPECT_NEAR(at.d / picture.height, 72.0 / 300, 1e-9);
    const auto colour = [&](standin::PagePoint p) {
      const auto x = static_cast<size_t>((p.x - at.e) / at.a * picture.width);
      const auto y = static_cast<size_t>((p.y - at.f) / at.d * picture.height);
      const std::uint8_t* rgb = &picture.rgb[(y * static_cast<size_t>(picture.width) + x) * 3];
      return std::vector<int>{rgb[0], rgb[1], rgb[2]};
    };
    const std::vector<int> purple = colour(c.overBlue), pink = colour(c.overPaper);
    EXPECT_NEAR(purple[0], 128, 1);
    EXPECT_EQ(purple[1], 0);
    EXPECT_NEAR(purple[2], 127, 1);
    EXPECT_EQ(pink[0], 255);
    EXPECT_NEAR(pink[1], 127, 1);
    EXPECT_NEAR(pink[2], 127, 1);
  }
  // Opaque drawing is not flattened.
  std::string error;
  auto opaque = ReadJob(TransparentPdf("0 0 1 rg 10 10 40 40 re f 1 0 0 rg 30 30 40 40 re f"), error);
  ASSERT_NE(opaque, nullptr) << error;
  EXPECT_TRUE(RecordsOf<standin::ImageRecord>(opaque->PageAt(0)).empty());
}

}  // namespace

// Pages are recorded again as they are asked for, in any order and as often: each is the page a
// file of it alone gives, its text in a font the file carries drawn from the face read once.
TEST(PdfJobReaderTest, PagesAskedForInAnyOrderAreThePagesOnTheirOwn) {
  const std::string font = jobinputtest::ReadFile(standin::DefaultFontFile());
  const std::vector<std::string> contents{"1 0 0 rg 10 10 30 20 re f", "BT /F2 12 Tf 5 50 Td (Second) Tj ET",
                                          "0 0 1 RG 4 w 0 0 m 100 80 l S BT /F2 20 Tf 5 20 Td (Third) Tj ET"};
  std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
  for (size_t page = 0; page < contents.size(); ++page) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + page) + " 100] /Contents " +
                      std::to_string(6 + page) + " 0 R /Resources << /Font << /F2 9 0 R >> >> >>");
  }
  for (const std::string& content : contents) {
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  objects.push_back(
      "<< /Type /Font /Subtype /TrueType /BaseFont /Embedded /FirstChar 32 /LastChar 126 "
      "/Encoding /WinAnsiEncoding /FontDescriptor 10 0 R >>");
  objects.push_back(
      "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [0 -200 1000 900] "
      "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 11 0 R >>");
  objects.push_back("<< /Length " + std::to_string(font.size()) + " >>\nstream\n" + font + "\nendstream");
  std::string error;
  const auto document = ReadJob(jobinputtest::AssemblePdf(objects), error);
  ASSERT_NE(document, nullptr) << error;
  ASSERT_EQ(document->PageCount(), 3u);
  for (const ULONG index : {2u, 0u, 1u, 1u, 2u, 0u}) {
    SCOPED_TRACE(index);
    const auto alone =
        ReadJob(jobinputtest::OnePagePdf(100 + index, 100, contents[index], standin::DefaultFontFile()), error);
    ASSERT_NE(alone, nullptr) << error;
    const standin::Page& page = document->PageAt(index);
    EXPECT_FALSE(page.records.empty());
    EXPECT_EQ(page, alone->PageAt(0));
    EXPECT_EQ(document->PageSizeMicrometres(index).cx, std::lround((100 + index) * 25400.0 / 72.0));
  }
}
