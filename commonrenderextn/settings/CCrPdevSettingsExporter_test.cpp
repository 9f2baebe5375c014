// The margins of the selected input source, from the sample model's product data through the
// printer's data file.
#include "commonrenderextn/settings/CCrPdevSettingsExporter.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/data/Database.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/GetMarginsFromProductData.h"
#include "RenderSettingsTestSupport.h"
#include "DriverTestSupport.h"

using namespace rendertest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// Each test gets a printer P1 with an open handle and an empty record. Export then takes the full
// path: devmode, manager, importer, exporter, record.
class InputSourceMarginsTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"P1");
    printer = Open(u"P1");
    record = std::make_unique<_TOemPdev>();
  }
  void TearDown() override {
    // A test may have closed the handle itself and set it to null; the check prevents a second
    // close.
    if (printer) ClosePrinter(printer);
    // An export leaves the thread's data file open, so the connection is closed before the base
    // takes the package down.
    Database::RemoveAndCloseConnection();
    DriverPackageTest::TearDown();
  }

  // The returned reference is the fixture's one record, which the next call overwrites. The
  // manager is gone by then, so nothing read from the record may depend on it.
  const _TOemPdev& Export(DWORD source, DWORD rotation, bool sourceMargins = true) {
    Settings settings = LetterPage();
    settings.bools[12] = sourceMargins;
    settings.dwords[EKeyDword_PaperSourceOption] = source;
    settings.dwords[EKeyDword_Feature4311Option] = rotation;
    devmode.Write(settings);
    DEVOBJ pdev = PdevOf(devmode, printer);
    CCrZoruSettingsManager manager;
    EXPECT_TRUE(manager.Init(&pdev));
    EXPECT_TRUE(manager.ExportPdevInfo(record.get()));
    return *record;
  }

  HANDLE printer = nullptr;
  TestDevmode devmode;
  std::unique_ptr<_TOemPdev> record;
};

// Rotation matters for the roll but not for the sheet: 257 has a bottom margin of 5000 at rotation
// 1 and 22000 at rotation 5, while 258 keeps 17000 at both.
TEST_F(InputSourceMarginsTest, EachInputSourceHasItsMargins) {
  // Product data: 5000 on every side; the sheet's second value 17000, the tray's 22000.
  const struct {
    DWORD source;
    DWORD rotation;
    LONG bottom;
  } cases[] = {{400, 1, 5000}, {257, 1, 5000}, {258, 1, 17000}, {259, 1, 22000}, {257, 5, 22000}, {258, 5, 17000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " " << c.rotation);
    const _TOemPdev& r = Export(c.source, c.rotation);
    EXPECT_EQ(r.m_bInputSourceMargins, TRUE);
    EXPECT_EQ(r.m_nSourceMarginTop, 5000);
    EXPECT_EQ(r.m_nSourceMarginLeft, 5000);
    EXPECT_EQ(r.m_nSourceMarginRight, 5000);
    EXPECT_EQ(r.m_nSourceMarginBottom, c.bottom);
  }
}

TEST_F(InputSourceMarginsTest, WithoutTheFlagTheMarginsStayZero) {
  const _TOemPdev& r = Export(258, 1, false);
  EXPECT_EQ(r.m_bInputSourceMargins, FALSE);
  EXPECT_EQ(r.m_nSourceMarginBottom, 0);
  EXPECT_EQ(r.m_nSourceMarginTop, 0);
}

TEST_F(InputSourceMarginsTest, WithoutAPrinterTheMarginsStayZeroAndTheExportGoesOn) {
  // With the handle null, the margins can't be read, yet the remaining keys must still be
  // exported, as the copies show.
  ClosePrinter(printer);
  printer = nullptr;
  const _TOemPdev& r = Export(258, 1);
  EXPECT_EQ(r.m_nSourceMarginBottom, 0);
  EXPECT_EQ(r.m_dwCopies, 1u);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Initialize function failed to return the driver info structure"));
}

TEST_F(InputSourceMarginsTest, TheProductDataMarginsOfASource) {
  Export(400, 1);  // leaves this thread's data file open
  double margins[PRODUCT_DATA_MARGIN_COUNT] = {};
  // A return of 0 means success. Index 1 is the bottom margin: 17000, as the export of source 258
  // gives.
  ASSERT_EQ(GetMarginsFromProductData(258, 1, 1, 1, margins), 0u);
  EXPECT_EQ(margins[0], 5000);
  EXPECT_EQ(margins[1], 17000);
  EXPECT_EQ(margins[2], 5000);
  EXPECT_EQ(margins[3], 5000);
}

}  // namespace
