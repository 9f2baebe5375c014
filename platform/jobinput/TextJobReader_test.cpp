/*
 * Checks the text form of jobs by what comes out: the exact records of a page, the messages for
 * refused lines, and the limits on pages, drawing calls, clips and points. Jobs are given in
 * memory, through ReadJob or through PrintDocument::FromBytes where a test sets its own limits;
 * the font test writes a job file and opens it by path, so that there is a folder to look in.
 * Expected messages hold line numbers, so adding a line to a job text shifts them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "JobInputTestSupport.h"
#include "standin/PrintDocument.h"

using jobinputtest::ReadJob;
using standin::FillRule;
using standin::PageColor;
using standin::PagePath;
using standin::PageRecord;
using standin::PrintDocument;

namespace {

// The same expression as the reader's mm unit, so that a number times kMm gives the very same
// double as ParseLength and whole pages can be compared for equality.
constexpr double kMm = 72.0 / 25.4;

TEST(TextJobReaderTest, ReadsEachCallExactly) {
  // The default unit is mm, with 2pt, 12pt, 1in and 8.5in overriding it for one number each. The
  // job mixes both colour forms, nested clips, escaped quotes, a fill after unclip, a blank line
  // and a last line ending in CR LF.
  const std::string job =
      "# a comment\n"
      "units mm\n"
      "page 100 50\n"
      "fill #ff0000 rect 10 10 20 5\n"
      "stroke rgb(0,0,255) 2pt cap round join bevel miter 4 dash 2 1 path M 0 0 L 10 0 C 10 5 20 5 20 0 Z\n"
      "clip alternate rect 0 0 50 50\n"
      "clip path M 0 0 L 1in 0 L 0 1in Z\n"
      "text 5 40 12pt #102030 font /x/y.ttf \"Hi \\\"there\\\"\"\n"
      "unclip\n"
      "fill #00ff00 winding path M 1 1 L 2 2\n"
      "\n"
      "page 8.5in 11in\r\n";
  std::string error;
  auto document = ReadJob(job, error);
  ASSERT_NE(document, nullptr) << error;
  ASSERT_EQ(document->PageCount(), 2u);

  standin::Page first;
  first.width = 100 * kMm;
  first.height = 50 * kMm;
  PagePath red;
  red.Rectangle(10 * kMm, 10 * kMm, 20 * kMm, 5 * kMm);
  first.records.push_back(PageRecord{standin::FillRecord{red, FillRule::Alternate, PageColor{255, 0, 0}}, -1});
  PagePath curve;
  curve.MoveTo({0, 0});
  curve.LineTo({10 * kMm, 0});
  curve.BezierTo({10 * kMm, 5 * kMm}, {20 * kMm, 5 * kMm}, {20 * kMm, 0});
  curve.Close();
  // The width is 2 points since the job says 2pt, the miter limit 4 has no unit applied, and the
  // dashes are in mm.
  standin::StrokeStyle style{2, standin::LineCap::Round, standin::LineJoin::Bevel, 4, {2 * kMm, 1 * kMm}};
  first.records.push_back(PageRecord{standin::StrokeRecord{curve, style, PageColor{0, 0, 255}}, -1});
  PagePath square, triangle;
  square.Rectangle(0, 0, 50 * kMm, 50 * kMm);
  triangle.MoveTo({0, 0});
  triangle.LineTo({72, 0});
  triangle.LineTo({0, 72});
  triangle.Close();
  first.clips.push_back(standin::ClipState{{square, FillRule::Alternate}, -1});
  first.clips.push_back(standin::ClipState{{triangle, FillRule::Winding}, 0});
  first.records.push_back(PageRecord{
      standin::TextRecord{"Hi \"there\"", "/x/y.ttf", 12, {5 * kMm, 40 * kMm}, PageColor{0x10, 0x20, 0x30}}, 1});
  PagePath open;
  open.MoveTo({1 * kMm, 1 * kMm});
  open.LineTo({2 * kMm, 2 * kMm});
  first.records.push_back(PageRecord{standin::FillRecord{open, FillRule::Winding, PageColor{0, 255, 0}}, -1});
  EXPECT_EQ(document->PageAt(0), first);

  EXPECT_DOUBLE_EQ(document->PageAt(1).width, 612);
  EXPECT_DOUBLE_EQ(document->PageAt(1).height, 792);
  EXPECT_TRUE(document->PageAt(1).records.empty());
  EXPECT_EQ(document->PageSizeMicrometres(1).cx, 215900);
  EXPECT_EQ(document->PageSizePixels(0, 600, 600).cy, 1181);
}

TEST(TextJobReaderTest, RefusesBadLinesWithTheirNumber) {
  // "# nothing" is not empty, so it reaches the reader and fails for want of a page. 256 is beyond
  // a byte, nan is read as a number but is not finite, and 1e300 is finite but wider than the page
  // limit. In the dash case rect is no length, so the list ends empty.
  const struct {
    const char* job;
    const char* error;
  } cases[] = {
      {"", "the job is empty"},
      {"# nothing\n", "the job has no page"},
      {"fill #000000 rect 0 0 1 1\n", "line 1: 'fill' before the first page"},
      {"page 10 10\nfill red rect 0 0 1 1\n", "line 2: fill takes a colour"},
      {"page 10 10\nfill rgb(256,0,0) rect 0 0 1 1\n", "line 2: fill takes a colour"},
      {"page 10 10\nfill #000000 rect 0 0 1\n", "line 2: rect takes X Y WIDTH HEIGHT"},
      {"page 10 10\nfill #000000 circle 1\n", "line 2: expected a shape"},
      {"page 10 10\nfill #000000 path L 1 1\n", "line 2: a path begins with M x y"},
      {"page 10 10\nfill #000000 path M 1 1 Q 2 2\n", "line 2: unknown path element 'Q'"},
      {"page 10 10\nfill #000000 path M 1 1 C 2 2\n", "line 2: path element C takes 3 point(s)"},
      {"page 10 10\nstroke #000000 -1 rect 0 0 1 1\n", "line 2: stroke takes a colour and a width"},
      {"page 10 10\nstroke #000000 1 cap pointed rect 0 0 1 1\n", "line 2: cap takes butt, round or square"},
      {"page 10 10\nstroke #000000 1 dash rect 0 0 1 1\n", "line 2: dash takes at least one length"},
      {"page 0 10\n", "line 1: page takes a width and a height"},
      {"page 10 10furlong\n", "line 1: page takes a width and a height"},
      {"page 10 nan\n", "line 1: page takes a width and a height"},
      {"page 1e300 10\n", "line 1: page takes a width and a height"},
      {"units yards\n", "line 1: units takes pt, mm, cm or in"},
      {"page 10 10\ntext 1 1 12 #000000 \"open\n", "line 2: a quoted word has no closing quote"},
      {"page 10 10\ntext 1 1 12 #000000 bare\n", "line 2: text takes its string in quotes"},
      {"page 10 10\nfill #000000 rect 0 0 1 1 extra\n", "line 2: unexpected 'extra' at the end of the line"},
      {"page 10 10\nimage a.png 0 0 1 1\n", "line 2: image: a job read from memory may not name picture files"},
      {"page 10 10\ntext 1 1 12 #000000 font a.ttf \"A\"\n", "line 2: text: font takes a file (named by its full"},
      {"page 10 10\nscribble\n", "line 2: unknown call 'scribble'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ReadJob(c.job, error), nullptr) << c.job;
    // rfind from position 0 tests that the message starts with the expected text, so a case may
    // leave out its end.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.job << " gave: " << error;
  }
}

TEST(TextJobReaderTest, KeepsToThePageAndRecordLimits) {
  standin::OpenOptions options;
  options.maxPages = 2;
  options.maxRecordsPerPage = 2;
  std::string error;
  EXPECT_EQ(PrintDocument::FromBytes("page 1 1\npage 1 1\npage 1 1\n", "", error, options), nullptr);
  EXPECT_EQ(error, "line 3: more pages than the limit of 2");
  EXPECT_EQ(PrintDocument::FromBytes("page 9 9\nfill #000000 rect 0 0 1 1\nclip rect 0 0 1 1\nunclip\n"
                                     "fill #000000 rect 0 0 1 1\n",
                                     "", error, options),
            nullptr);
  EXPECT_EQ(error, "line 5: more drawing calls on the page than the limit of 2");
}

// Each nested clip holds its own path and names the clip it nests in: N levels keep N paths, not
// N * (N + 1) / 2 copies of them.
TEST(TextJobReaderTest, NestedClipsKeepOnePathEach) {
  standin::OpenOptions options;
  options.maxClipDepth = 5000;
  std::string job = "page 100 100\n";
  for (int i = 0; i < 5000; ++i) job += "clip rect 0 0 50 50\n";
  job += "fill #000000 rect 0 0 1 1\n";
  std::string error;
  auto document = PrintDocument::FromBytes(job, "", error, options);
  ASSERT_NE(document, nullptr) << error;
  const standin::Page& page = document->PageAt(0);
  ASSERT_EQ(page.clips.size(), 5000u);
  size_t points = 0;
  for (size_t i = 0; i < page.clips.size(); ++i) {
    points += page.clips[i].path.path.points.size();
    EXPECT_EQ(page.clips[i].parent, static_cast<int32_t>(i) - 1);
  }
  // A rectangle has 4 points, so 5000 clips hold 20000; with copies of the outer paths there would
  // be 12502500 paths.
  EXPECT_EQ(points, 4u * 5000u);
  EXPECT_EQ(page.records.back().clip, 4999);
}

TEST(TextJobReaderTest, KeepsToTheClipDepthAndPointLimits) {
  std::string job = "page 100 100\n";
  for (int i = 0; i < 256; ++i) job += "clip rect 0 0 50 50\n";
  std::string error;
  EXPECT_NE(ReadJob(job + "unclip\nclip rect 0 0 1 1\n", error), nullptr) << error;
  EXPECT_EQ(ReadJob(job + "clip rect 0 0 1 1\n", error), nullptr);
  EXPECT_EQ(error, "line 258: clips nested deeper than 256");

  standin::OpenOptions options;
  // The first job has 4 + 4 = 8 points on its first page and 4 on its second, which would pass the
  // limit if pages were added together. In the second job the clip uses 4 and leaves 5, and the
  // path has 6.
  options.maxPointsPerPage = 9;
  EXPECT_NE(PrintDocument::FromBytes("page 9 9\nclip rect 0 0 1 1\nfill #000000 rect 0 0 1 1\n"
                                     "page 9 9\nfill #000000 rect 0 0 1 1\n",
                                     "", error, options),
            nullptr)
      << error;
  EXPECT_EQ(
      PrintDocument::FromBytes("page 9 9\nclip rect 0 0 1 1\nfill #000000 path M 0 0 L 1 1 L 2 2 L 3 3 L 4 4 L 5 5\n",
                               "", error, options),
      nullptr);
  EXPECT_EQ(error, "line 3: more path points on the page than the limit of 9");
}

// Fonts, like pictures, are found in the job's folder, wherever the job is printed from.
TEST(TextJobReaderTest, FontsAreFoundInTheJobsFolder) {
  const std::string folder = ::testing::TempDir() + "font-job";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before Open
  // reads it. The test creates neither font: only the paths are compared.
  std::ofstream(folder + "/job.txt") << "page 100 100\ntext 1 50 12 #000000 font fonts/a.ttf \"A\"\n"
                                        "text 1 80 12 #000000 font /usr/b.ttf \"B\"\n";
  std::string error;
  auto document = PrintDocument::Open(folder + "/job.txt", error);
  ASSERT_NE(document, nullptr) << error;
  const auto& records = document->PageAt(0).records;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(std::get<standin::TextRecord>(records[0].drawing).fontFile, folder + "/fonts/a.ttf");
  EXPECT_EQ(std::get<standin::TextRecord>(records[1].drawing).fontFile, "/usr/b.ttf");
}

TEST(TextJobReaderTest, BinaryThatIsNoKnownFormatIsRefused) {
  std::string error;
  // The length 9 is given because the text starts with a NUL: without it the string would be empty
  // and the message another.
  EXPECT_EQ(PrintDocument::FromBytes(std::string("\x00\x01garbage", 9), "", error), nullptr);
  EXPECT_EQ(error, "not a PDF, PNG or JPEG file, nor a job in the text form");
}

}  // namespace
