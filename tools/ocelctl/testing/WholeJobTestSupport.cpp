/*
 * Prints jobs on a freshly added printer and turns the bytes they send into something a test can
 * compare. A job devmode gets its language and print mode by rewriting its private block, the
 * render host plays the pages with it, and the stream is then fetched from the spooler by job id.
 * A separate reader walks the raster of one page's stream, keeps a running origin for its blocks
 * and gathers a bounding rectangle for each colour.
 */
#include "WholeJobTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>

#include "JobStreamReadBack.h"
#include "RasterReadBackTestSupport.h"
#include "SpoolerTestSupport.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "standin/PrintDocumentPages.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterVerb.h"

namespace wholejob {

void WholeJobTest::SetUp() {
  FreshSystemRootTest::SetUp();
  PrinterVerb printer;
  std::ostringstream out, err;
  ASSERT_EQ(printer.Run({"add", "LX44", "--port", port}, out, err), kExitOk) << err.str();
  // The tests read back what each job sent to the port.
  HANDLE handle = nullptr;
  ASSERT_TRUE(spooler_test::OpenWithAccess(kPrinter, PRINTER_ALL_ACCESS, &handle));
  spooler_test::KeepPrintedJobs(handle);
  ClosePrinter(handle);
  std::string error;
  host = standin::RenderHost::Open(kPrinter, error);
  ASSERT_TRUE(host) << error;
}

void WholeJobTest::TearDown() {
  // The host was opened on the printer in this root, so it is let go before the root is taken
  // down.
  host.reset();
  FreshSystemRootTest::TearDown();
}

std::vector<BYTE> WholeJobTest::JobDevmode() const {
  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  EXPECT_EQ("", OptionsVerb::JobDevmode("LX44", {}, devmode, notKept));
  return devmode;
}

// The two changes are chained: the second call imports the block the first one wrote, so both
// settings end up in the result.
std::vector<BYTE> WholeJobTest::Devmode(const JobKind& kind) const {
  // Print mode 1 is object mode; the product's default, 3, sends the job as a bitmap.
  return WithEnumSetting(WithEnumSetting(JobDevmode(), EKeyEnum_SdPdlType, kind.language), EKeyEnum_LfSendJobAsBitmap,
                         kind.objectMode ? 1 : 3);
}

std::unique_ptr<standin::PrintDocument> WholeJobTest::TextJob(const std::string& text) {
  std::string error;
  std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::FromBytes(text, "", error);
  EXPECT_TRUE(document) << error;
  return document;
}

std::string WholeJobTest::Print(const std::vector<BYTE>& devmode, standin::RenderPageSource& pages,
                                const standin::RenderJobOptions& options, standin::RenderJobResult& result) {
  if (!host->Print(devmode, pages, options, result)) {
    ADD_FAILURE() << result.error;
    return std::string();
  }
  const std::vector<BYTE> bytes = standin::ReadSpoolerJobOutput(result.jobId);
  return std::string(bytes.begin(), bytes.end());
}

std::string WholeJobTest::Print(const JobKind& kind, const std::string& textJob) {
  std::unique_ptr<standin::PrintDocument> document = TextJob(textJob);
  if (!document) return std::string();
  standin::PrintDocumentPages pages(*document);
  standin::RenderJobResult result;
  const std::string stream = Print(Devmode(kind), pages, {}, result);
  // Compares the mode the job really ran in with the one asked for, so a print mode setting that
  // had no effect fails here and not later in the stream.
  EXPECT_EQ(kind.objectMode, result.objectMode) << kind.name;
  return stream;
}

// Works on its own copy of the devmode and rewrites the block in place, so the size stays the
// same. A devmode too short for its public part, or without a private block, comes back unchanged
// with a test failure.
std::vector<BYTE> WithEnumSetting(std::vector<BYTE> devmode, DWORD key, LONG value) {
  _TPrivateDm* block =
      devmode.size() >= sizeof(DEVMODEW) ? PrivateDmOfDevmode(reinterpret_cast<DEVMODEW*>(devmode.data())) : nullptr;
  if (block == nullptr) {
    ADD_FAILURE() << "the devmode carries no private block";
    return devmode;
  }
  // The importer reads a copy: the block itself is written anew.
  const auto source = std::make_unique<_TPrivateDm>(*block);
  auto* importer = new CZoruPrivateDevmodeSettingsImporter();  // owned by the manager
  TSettingsImporterList importers = {importer};
  CTarnuSettingsManager manager;
  EXPECT_TRUE(manager.Init(&manager, &importers, nullptr));
  EXPECT_TRUE(importer->InitFromPrivateDm(source.get()));
  // The import fills the manager with the block's present settings. The new value is set after it,
  // so that the export writes the old settings with this one changed.
  EXPECT_TRUE(manager.Import());
  EXPECT_TRUE(manager.SetEnum(key, &value));
  EXPECT_TRUE(CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&manager, block));
  return devmode;
}

std::string Describe(const InkAreas& ink) {
  std::string text;
  for (const auto& [colour, area] : ink) {
    // The longest line fits: eight hex digits, four numbers of up to 11 characters and the fixed
    // text come to 61 characters.
    char line[80];
    std::snprintf(line, sizeof(line), "#%06X at %d,%d-%d,%d\n", colour, area.left, area.top, area.right, area.bottom);
    text += line;
  }
  return text;
}

}  // namespace wholejob

namespace wholejob {

namespace {

// The cursor position sent last before the block that starts at blockStart, if any since from.
std::optional<POINTL> CursorBefore(const std::string& stream, size_t from, size_t blockStart) {
  static const std::regex kPosition("\x1b\\*p(\\d+)x(\\d+)Y");
  std::optional<POINTL> position;
  const auto begin = stream.begin() + static_cast<std::ptrdiff_t>(from);
  const auto end = stream.begin() + static_cast<std::ptrdiff_t>(blockStart);
  // Each match replaces the one before, so the position nearest the block wins.
  for (std::sregex_iterator match(begin, end, kPosition), none; match != none; ++match) {
    position = POINTL{std::stoi((*match)[1]), std::stoi((*match)[2])};
  }
  return position;
}

void AddInk(InkAreas& areas, DWORD colour, LONG x, LONG y) {
  // Right and bottom are exclusive. A first pixel at (5,7) gives 5,7-6,8, and a second at (3,9)
  // widens that to 3,7-6,10.
  auto [area, added] = areas.try_emplace(colour, RECTL{x, y, x + 1, y + 1});
  if (added) return;
  area->second.left = std::min(area->second.left, x);
  area->second.top = std::min(area->second.top, y);
  area->second.right = std::max(area->second.right, x + 1);
  area->second.bottom = std::max(area->second.bottom, y + 1);
}

}  // namespace

InkAreas ReadInkAreas(const std::string& pageStream, DWORD colourBits) {
  InkAreas areas;
  size_t placed = 0;  // blocks whose origin is known
  POINTL origin{0, 0};
  size_t searchFrom = 0;
  const langtest::ReadBack back = langtest::ReadRaster(
      pageStream, [&](const std::vector<langtest::RasterBlock>& blocks, size_t row, const std::vector<DWORD>& pixels) {
        // A block is placed once, when the first row after its appearance arrives. The loop also
        // goes through blocks that were added without a row of their own, because the next origin
        // builds on theirs. For example, a block at y 100 with 50 rows puts a following one
        // without a cursor at y 150, with the same x.
        for (; placed < blocks.size(); ++placed) {
          // Below the block before, unless a cursor was sent before this one.
          const POINTL next{origin.x, origin.y + (placed > 0 ? static_cast<LONG>(blocks[placed - 1].rowCount) : 0)};
          origin = CursorBefore(pageStream, searchFrom, blocks[placed].start).value_or(next);
          // Moving past this block's start keeps its cursor from being found again for the next
          // block, which would then land on top of this one.
          searchFrom = blocks[placed].start + 1;
        }
        const LONG y = origin.y + static_cast<LONG>(row);
        for (size_t x = 0; x < pixels.size(); ++x) {
          if (const auto colour = streamread::LaidColour(blocks.back(), pixels[x], colourBits)) {
            AddInk(areas, *colour, origin.x + static_cast<LONG>(x), y);
          }
        }
      });
  for (const std::string& fault : back.faults) ADD_FAILURE() << "raster read-back: " << fault;
  return areas;
}

}  // namespace wholejob
