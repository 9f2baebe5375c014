// A band drawn in strips as the rendering plug-in sends its rows, through the core driver's render
// host and the real plug-in: the printer gets the stream of the band drawn whole, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "WholeJobTestSupport.h"
#include "commonrenderextn/hooks/EscapeRecords.h"
#include "standin/PrintDocumentPages.h"

namespace {

using wholejob::JobKind;

constexpr JobKind kBandedKinds[] = {{kPdlQxGl2, false, "QxglBanded"}, {kPdlPcl3Gui, false, "Pcl3GuiBanded"}};

// The document's pages, in strips or only whole, counting the bands played in strips.
class CountedPages : public standin::PrintDocumentPages {
 public:
  CountedPages(const standin::PrintDocument& document, bool strips) : PrintDocumentPages(document), m_strips(strips) {}
  std::unique_ptr<standin::PageStrips> PlayInStrips(ULONG index, const standin::RenderBand& band,
                                                    std::string& error) override {
    ++bandsInStrips;
    return PrintDocumentPages::PlayInStrips(index, band, error);
  }
  bool PlaysInStrips() const override { return m_strips; }

  int bandsInStrips = 0;

 private:
  bool m_strips;
};

class BandStripsTest : public wholejob::WholeJobTest {
 protected:
  // A Letter page whose drawing crosses many strips of its bands (64 rows at 600 dpi): a
  // picture stretched over 2 by 3 inches, a dashed diagonal with round caps, a thick mitred zigzag,
  // a curved fill, a fill inside a round clip, text lines at the strips' scale and a turned page
  // edge to edge.
  std::string Page() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x) {
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 40),
                               static_cast<std::uint8_t>(200 - x * 20 - y * 10)});
      }
    jobinputtest::WriteFile(Root() + "/ramp.png", jobinputtest::EncodePng(5, 7, rgb));
    return "page 612 792\n"
           "image ramp.png 40.3 50.7 144.2 216.9\n"
           "stroke #202020 3.5 cap round dash 9 4.5 path M 30 30 L 580 760\n"
           "stroke #0000C0 11 join miter miter 10 path M 300 100 L 340 400 L 380 120 L 420 700\n"
           "fill #C00000 path M 100 500 C 150 300 250 700 300 500 Z\n"
           "clip path M 400 400 C 520 400 520 600 400 600 C 280 600 280 400 400 400 Z\n"
           "fill #00A000 rect 300 380 200 240\n"
           "unclip\n"
           "text 60 300 23.7 #000000 \"Strips of a band, drawn as they go\"\n"
           "text 60 720 61 #804000 \"Hg\"\n"
           "stroke #000000 0 path M 0 0 L 612 792\n";
  }

  std::string PrintPage(const JobKind& kind, bool strips, const standin::RenderJobOptions& options,
                        int& bandsInStrips) {
    std::string error;
    std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::FromBytes(Page(), Root(), error);
    if (!document) {
      ADD_FAILURE() << error;
      return std::string();
    }
    CountedPages pages(*document, strips);
    standin::RenderJobResult result;
    const std::string stream = Print(Devmode(kind), pages, options, result);
    EXPECT_EQ(1u, result.pages) << kind.name;
    bandsInStrips = pages.bandsInStrips;
    return streamread::WithJobIdentityMasked(stream);
  }
};

TEST_F(BandStripsTest, ABandDrawnInStripsSendsTheBytesOfTheBandDrawnWhole) {
  for (const JobKind& kind : kBandedKinds) {
    int inStrips = 0, whole = 0;
    const std::string stripped = PrintPage(kind, true, {}, inStrips);
    const std::string expected = PrintPage(kind, false, {}, whole);
    EXPECT_GT(inStrips, 0) << kind.name;
    EXPECT_EQ(0, whole) << kind.name;
    ASSERT_FALSE(expected.empty()) << kind.name;
    EXPECT_EQ(expected.size(), stripped.size()) << kind.name;
    EXPECT_TRUE(expected == stripped) << kind.name;
  }
}

// The printing pass after a preview reads each band again once it is sent: the plug-in has its
// bands drawn whole, and the stream is the same.
TEST_F(BandStripsTest, ThePrintingPassOfAPreviewKeepsTheBandWhole) {
  const _TPPToRenderJobData pass{TRUE, TRUE, 96};
  std::vector<BYTE> data(sizeof(pass));
  std::memcpy(data.data(), &pass, sizeof(pass));
  standin::RenderJobOptions options;
  options.escapesBeforeStartDoc.push_back({ESCAPE_PP_TO_RENDER_JOB_DATA, data, 0});
  int inStrips = 0, whole = 0;
  const std::string offered = PrintPage(kBandedKinds[0], true, options, inStrips);
  const std::string expected = PrintPage(kBandedKinds[0], false, options, whole);
  EXPECT_EQ(0, inStrips);
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(expected == offered);
}

}  // namespace
