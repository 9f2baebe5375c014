// The print processor's private escapes, a devmode change in the middle of a document and the
// preview capture pass, through the core driver's render host and the real rendering plug-in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "WholeJobTestSupport.h"
#include "commonrenderextn/hooks/EscapeRecords.h"
#include "standin/PrintDocumentPages.h"

namespace {

using wholejob::JobKind;
using wholejob::kEndOfJob;

constexpr JobKind kObject{kPdlQxGl2, true, "QxglObject"};
constexpr JobKind kBanded{kPdlQxGl2, false, "QxglBanded"};
// A red rectangle on the first page, a blue one on the second.
const std::string kTwoPages =
    "page 612 792\nfill #FF0000 rect 72 72 144 72\npage 612 792\nfill #0000FF rect 72 72 72 72\n";

template <typename T>
std::vector<BYTE> BytesOf(const T& value, size_t size = sizeof(T)) {
  std::vector<BYTE> bytes(size);
  std::memcpy(bytes.data(), &value, std::min(size, sizeof(T)));
  return bytes;
}

// The colours other than white (0xRRGGBB) of a 24-bit bitmap file; a file of another form is a
// test failure.
std::set<DWORD> InkColours(const std::string& file) {
  std::set<DWORD> colours;
  LONG width = 0, height = 0;
  WORD bits = 0;
  DWORD offset = 0;
  if (file.size() < 54 || file.compare(0, 2, "BM") != 0) {
    ADD_FAILURE() << "not a bitmap file";
    return colours;
  }
  std::memcpy(&offset, file.data() + 10, 4);
  std::memcpy(&width, file.data() + 18, 4);
  std::memcpy(&height, file.data() + 22, 4);
  std::memcpy(&bits, file.data() + 28, 2);
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  if (bits != 24 || width <= 0 || offset + stride * size_t(std::abs(height)) > file.size()) {
    ADD_FAILURE() << "not a 24-bit picture of its size";
    return colours;
  }
  for (LONG row = 0; row < std::abs(height); ++row) {
    const auto* pixel = reinterpret_cast<const BYTE*>(file.data() + offset + stride * size_t(row));
    for (LONG x = 0; x < width; ++x, pixel += 3) {
      const DWORD colour = DWORD{pixel[2]} << 16 | DWORD{pixel[1]} << 8 | pixel[0];
      if (colour != 0xFFFFFF) colours.insert(colour);
    }
  }
  return colours;
}

std::vector<BYTE> PassData(BOOL preview, BOOL render) { return BytesOf(_TPPToRenderJobData{preview, render, 96}); }

class WholeJobPassesTest : public wholejob::WholeJobTest {
 protected:
  std::string PrintWith(const JobKind& kind, const standin::RenderJobOptions& options,
                        standin::RenderJobResult& result) {
    std::unique_ptr<standin::PrintDocument> document = TextJob(kTwoPages);
    if (!document) return std::string();
    standin::PrintDocumentPages pages(*document);
    return Print(Devmode(kind), pages, options, result);
  }

  // The bitmap files the capture pass left in the temporary folder, by name.
  std::map<std::string, std::string> PreviewFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Root() + "/drives/c/Windows/Temp")) {
      if (entry.path().extension() == ".bmp") {
        files[entry.path().filename().string()] = jobinputtest::ReadFile(entry.path().string());
      }
    }
    return files;
  }
};

// The escapes an application or the print processor sends before the document, with good and short
// buffers: the short ones are refused or left unread, and the job prints all the same.
TEST_F(WholeJobPassesTest, PrivateEscapesAnswerAndTheJobPrints) {
  const struct {
    standin::RenderEscape escape;
    ULONG result;
  } cases[] = {
      {{ESCAPE_RENDER_TO_PP_JOB_DATA, {}, sizeof(_TRenderToPPJobData)}, TRUE},
      {{ESCAPE_RENDER_TO_PP_JOB_DATA, {}, sizeof(_TRenderToPPJobData) - 1}, FALSE},
      {{ESCAPE_RENDER_TO_PP_JOB_DATA, {}, 0}, FALSE},
      {{ESCAPE_PP_TO_RENDER_JOB_DATA, PassData(FALSE, TRUE), 0}, TRUE},
      // Pass data of another size is not taken, and the print processor goes on.
      {{ESCAPE_PP_TO_RENDER_JOB_DATA, BytesOf(_TPPToRenderJobData{TRUE, FALSE, 96}, 11), 0}, TRUE},
      {{ESCAPE_PAGES_PER_COPY, BytesOf(DWORD{2}), 0}, TRUE},
      {{ESCAPE_PAGES_PER_COPY, BytesOf(DWORD{2}, 3), 0}, FALSE},
  };
  standin::RenderJobOptions options;
  for (const auto& c : cases) options.escapesBeforeStartDoc.push_back(c.escape);
  standin::RenderJobResult result;
  const std::string stream = PrintWith(kObject, options, result);
  ASSERT_EQ(std::size(cases), result.escapes.size());
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, result.escapes[i].result) << "case " << i;
  // The job data of the object-mode QX-GL/2 job; the refused answers stay untouched.
  _TRenderToPPJobData data{};
  std::memcpy(&data, result.escapes[0].output.data(), sizeof(data));
  EXPECT_EQ(5u, data.dwPdlType);
  EXPECT_EQ(0u, data.dwSleekMode);
  // The scale is the print processor's in object mode too.
  EXPECT_EQ(0u, data.dwObjectModeOverride);
  EXPECT_EQ(100u, data.dwScalingPercentage);
  EXPECT_EQ(std::vector<BYTE>(sizeof(data) - 1, 0), result.escapes[1].output);
  // The short pass data left the job a printing pass: both pages reach the printer.
  EXPECT_EQ(2u, result.pages);
  ASSERT_GT(stream.size(), kEndOfJob.size());
  EXPECT_EQ(kEndOfJob, stream.substr(stream.size() - kEndOfJob.size()));
  EXPECT_TRUE(PreviewFiles().empty());
}

// ResetDC to the same settings between the pages moves the document to a new PDEV: one job, one
// document phase, both pages; only the new PDEV's first plot enters the vector language anew.
TEST_F(WholeJobPassesTest, ADevmodeChangeMidDocumentKeepsOneJob) {
  for (const JobKind& kind : {kObject, kBanded}) {
    standin::RenderJobResult plain;
    std::string expected = PrintWith(kind, {}, plain);
    const size_t secondPlot = expected.find("BP5,1IN", expected.find("BP5,1IN") + 1);
    ASSERT_NE(std::string::npos, secondPlot);
    expected.insert(secondPlot, "\x1b%1B");
    standin::RenderJobOptions options;
    options.resetBeforePage.push_back({1, Devmode(kind)});
    standin::RenderJobResult reset;
    const std::string stream = PrintWith(kind, options, reset);
    EXPECT_EQ(2u, reset.pages) << kind.name;
    EXPECT_EQ(expected.size(), stream.size()) << kind.name;
    // Each job has a time stamp and a job id of its own.
    EXPECT_TRUE(streamread::WithJobIdentityMasked(expected) == streamread::WithJobIdentityMasked(stream)) << kind.name;
  }
}

// The print processor's preview pass: each page is captured into a bitmap file of the job and page
// in the temporary folder, with the page's ink, and nothing goes to the printer.
TEST_F(WholeJobPassesTest, ThePreviewPassCapturesEachPageIntoABitmapFile) {
  standin::RenderJobOptions options;
  options.escapesBeforeStartDoc.push_back({ESCAPE_PP_TO_RENDER_JOB_DATA, PassData(TRUE, FALSE), 0});
  standin::RenderJobResult result;
  EXPECT_EQ("", PrintWith(kObject, options, result));
  EXPECT_EQ(2u, result.pages);
  const std::map<std::string, std::string> files = PreviewFiles();
  ASSERT_EQ((std::vector<std::string>{"[j0001]-[p01].bmp", "[j0001]-[p02].bmp"}),
            (std::vector<std::string>{files.begin()->first, std::next(files.begin())->first}));
  // 24-bit bottom-up pictures; the first page holds red ink (B G R), the second blue, and no other.
  const std::set<DWORD> red{0xFF0000}, blue{0x0000FF};
  EXPECT_EQ(red, InkColours(files.at("[j0001]-[p01].bmp")));
  EXPECT_EQ(blue, InkColours(files.at("[j0001]-[p02].bmp")));
}

}  // namespace
