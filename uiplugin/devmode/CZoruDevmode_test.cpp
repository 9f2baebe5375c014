/*
 * Runs the devmode code at three levels. The resolution tests call static functions on a snapshot
 * held in memory, where option 4198 and the private block's flags together decide between preview
 * and print pass. The 16-bit tests need only a block and two public devmodes, because the page
 * size and the limit both sit in the block. The printer tests use the sample printer's handle and
 * first rewrite its SQLite data file or its stored previous driver version. Those outlast a single
 * case, so each loop round sets the one it depends on before calling the driver code.
 */
#include "uiplugin/devmode/CZoruDevmode.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "SnapShotTestSupport.h"
#include "common/data/Database.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/printer/CPrinterService.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "standin/Paths.h"

namespace {

using snapshottest::SnapShotTest;

// The resolution features: 4123 and 4174 in dpi, 4198 the preview switch, 4299 the resolution mode
// and 4358 the print-quality level.
class ResolutionTest : public SnapShotTest {
 protected:
  // The second argument is the option in force, so every test starts as a print pass at 600 dpi
  // with 4299 at 1, where the dpi and not the level is written. Tests select only what differs
  // from that.
  void SetUp() override {
    SnapShotTest::SetUp();
    AddFeature(4123, 600, {300, 600});
    AddFeature(4174, 600, {300, 600});
    AddFeature(4198, 1, {1, 2});
    AddFeature(4299, 1, {1, 2});
    AddFeature(4358, 2, {1, 2, 3, 4});
    InitializeEmptyPrivateDm(&block);
  }
  // Changes only the name in an existing option record and stores the record back. The array is
  // cleared first because copy() adds no terminating null, so a name must be shorter than the
  // array. A failed assertion here ends this helper, not the test that called it.
  void Name(DWORD featureId, DWORD optionId, const std::u16string& name) {
    _ZORU_OPTION record = Option(featureId, optionId);
    std::memset(record.wchOptionName, 0, sizeof(record.wchOptionName));
    name.copy(record.wchOptionName, name.size());
    ASSERT_EQ(snapshot.SetOptionInfo(featureId, optionId, &record), 0u);
  }

  _TPrivateDm block{};
  DEVMODEW devmode{};
};

TEST_F(ResolutionTest, APrintPassWithQualityLevelsWritesTheLevelAndTheKeyword) {
  // Mode 2 makes the level of 4358 count instead of the dpi of 4123.
  ASSERT_EQ(Select(4299, 2), 0u);
  ASSERT_EQ(Select(4358, 4), 0u);
  Name(4123, 600, u"a");
  Name(4358, 4, u"b");
  char keyword[CZoruDevmode::KeywordBytes] = {};
  // Both the value and its bit are set beforehand, so the checks below prove that the call clears
  // them and does not merely leave them empty.
  devmode.dmYResolution = 600;
  devmode.dmFields = DM_YRESOLUTION;
  ASSERT_EQ(CZoruDevmode::updateResolutionFromSnapshotToDevmode(&devmode, &snapshot, &block, keyword), 0u);
  // A level is stored negated, 4 as -4, which keeps it apart from a dpi value, which is positive.
  EXPECT_EQ(devmode.dmPrintQuality, -4);
  EXPECT_EQ(devmode.dmYResolution, 0);
  EXPECT_EQ(devmode.dmFields, static_cast<DWORD>(DM_PRINTQUALITY));
  // The keyword joins the name of the current 4123 option (600, "a") and that of the 4358 option
  // (4, "b") with an underscore.
  EXPECT_STREQ(keyword, "a_b");
}

TEST_F(ResolutionTest, APrintPassWithoutLevelsWritesTheDpiTheJobPrintsAt) {
  // The rendering resolution (4174) stays at 600: the job's header and the raster follow 4123.
  ASSERT_EQ(Select(4123, 300), 0u);
  // The keyword buffer is optional: null is accepted and the resolution is still written.
  ASSERT_EQ(CZoruDevmode::updateResolutionFromSnapshotToDevmode(&devmode, &snapshot, &block, nullptr), 0u);
  EXPECT_EQ(devmode.dmPrintQuality, 300);
  EXPECT_EQ(devmode.dmYResolution, 300);
  EXPECT_EQ(devmode.dmFields, static_cast<DWORD>(DM_PRINTQUALITY | DM_YRESOLUTION));
}

TEST_F(ResolutionTest, APreviewPassTakesTheDevmodesResolutionIntoBothFeatures) {
  // The preview pass needs both this option and the block's preview flag; the end of the test
  // changes the flags alone and loses it.
  ASSERT_EQ(Select(4198, 2), 0u);
  block.dwFlags = PRIVATEDM_FLAG_PREVIEW_PASS;
  EXPECT_FALSE(CZoruDevmode::IsPrintPassResolution(&snapshot, &block));
  // 1200 is not among the options 300 and 600 the features were given, so the call must supply the
  // option itself, with a display name made from the number.
  devmode.dmPrintQuality = 1200;
  ASSERT_EQ(CZoruDevmode::updateResolutionToSnapshotForPreviewPass(&devmode, &snapshot, &block), 0u);
  for (DWORD featureId : {4123u, 4174u}) {
    EXPECT_EQ(Current(featureId), 1200u) << featureId;
    EXPECT_EQ(std::u16string(Option(featureId, 1200).wchDisplayName), u"1200") << featureId;
  }
  // The public devmode is left alone on that pass.
  DEVMODEW untouched{};
  // Writing nothing on a preview pass still counts as success, hence 0 with dmFields untouched.
  EXPECT_EQ(CZoruDevmode::updateResolutionFromSnapshotToDevmode(&untouched, &snapshot, &block, nullptr), 0u);
  EXPECT_EQ(untouched.dmFields, 0u);
  // The render flag or another preview option make it a print pass again.
  block.dwFlags |= PRIVATEDM_FLAG_RENDER_PASS;
  EXPECT_TRUE(CZoruDevmode::IsPrintPassResolution(&snapshot, &block));
  // Outside a preview pass the function answers 1, which differs from the 0 of a completed update.
  EXPECT_EQ(CZoruDevmode::updateResolutionToSnapshotForPreviewPass(&devmode, &snapshot, &block), 1u);
}

// A block carrying Dword key 62 (the 16-bit limit) for a page of the given size.
std::vector<BYTE> SixteenBitBlock(DWORD widthMicrons, DWORD heightMicrons) {
  std::vector<BYTE> bytes(sizeof(_TPrivateDm), 0);
  auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data());
  CTarnuSettingsManager manager;
  EXPECT_TRUE(manager.Init(&manager, nullptr, nullptr));
  EXPECT_TRUE(manager.SetDword(62, 1));
  // Without paper keys the header's geometry stays empty; the payload carries key 62.
  CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&manager, block);
  EXPECT_TRUE(IsPrivateDmChecksumValid(block));
  // The page size is put straight into the header once the export is done, so nothing the exporter
  // writes can replace it.
  block->dwPageWidthMicrons = widthMicrons;
  block->dwPageHeightMicrons = heightMicrons;
  return bytes;
}

// The longer side decides. At 600 dpi, 3 m are 70866 pixels and 2 m are 47244, both above 32767,
// so each is halved once to 300. The 3 m page is still too long there but is not halved again,
// because 300 is the floor.
TEST(SixteenBitResolutionTest, TheResolutionIsHalvedDownTo300AndNoFurther) {
  struct Case {
    DWORD widthMicrons;
    DWORD heightMicrons;
    SHORT quality;
    SHORT expected;
  };
  // 1 x 3 m stays above 32767 pixels even at 300 dpi (35433); 1 x 2 m fits at 300 (23622).
  // A half-metre square fits at 1200 dpi (23622 pixels) and keeps it.
  for (const Case& c :
       {Case{1000000, 3000000, 600, 300}, Case{1000000, 2000000, 600, 300}, Case{500000, 500000, 1200, 1200}}) {
    std::vector<BYTE> block = SixteenBitBlock(c.widthMicrons, c.heightMicrons);
    DEVMODEW in{};
    DEVMODEW out{};
    in.dmPrintQuality = c.quality;
    // Starts at a value other than 0 so that the check below shows the call resetting it.
    out.dmYResolution = 600;
    OEMDMPARAM param{};
    // Any handle other than null will do here: the result is worked out from the block and the
    // public devmode.
    param.hPrinter = reinterpret_cast<HANDLE>(1);
    // Limit, page size and requested quality are read from the input side, while the result is
    // looked for only in the output devmode.
    param.pOEMDMIn = block.data();
    param.pPublicDMIn = &in;
    param.pPublicDMOut = &out;
    CZoruDevmode devmode;
    devmode.VUpdateResolutionFor16BitApps(&param);
    EXPECT_EQ(out.dmPrintQuality, c.expected) << c.heightMicrons;
    EXPECT_EQ(out.dmYResolution, 0) << c.heightMicrons;
  }
}

// Each call gets a null pointer or a zero-filled block and has to report failure through its own
// kind of result: an HRESULT, false or an error code.
TEST(CZoruDevmodeTest, RefusedRequests) {
  CZoruDevmode devmode;
  EXPECT_EQ(devmode.DevMode(OEMDM_SIZE, nullptr), E_FAIL);
  _TPrivateDm block{};
  EXPECT_FALSE(devmode.GetCurrentDevmode(&block, nullptr));
  EXPECT_FALSE(devmode.SetCurrentDevmode(nullptr, &block, nullptr, 0));
  EXPECT_FALSE(devmode.ImportSettingsFromDevmode(&block, 0));
  EXPECT_FALSE(devmode.PublicDevmodeFeaturesAltered(nullptr));
  DEVMODEW image{};
  EXPECT_FALSE(devmode.retrievePublicDevmode(&image, nullptr));
  EXPECT_EQ(CZoruDevmode::updateResolutionFromSnapshotToDevmode(nullptr, nullptr, nullptr, nullptr), 0x10000002u);
}

// The devmode object on the sample printer, whose extracted data file the tests change.
class PrinterDevmodeTest : public controllertest::SamplePrinterTest {
 protected:
  // The base class must run first, since it supplies the printer handle the service is built on.
  // The path the service reports is a printer-side one and is mapped to a host path before SQLite
  // can open it.
  void SetUp() override {
    SamplePrinterTest::SetUp();
    CPrinterService service(printer);
    ASSERT_TRUE(service.Initialize());
    WCHAR path[MAX_PATH] = {};
    ASSERT_EQ(service.DWGetZDFPath(path), 0u);
    dataFile = standin::HostPath(path);
  }
  // Runs one statement on a connection of its own. A blob, if given, is bound to parameter 1, and
  // a statement may name ?1 several times to reuse it.
  void Change(const std::string& sql, const void* blob = nullptr, int blobBytes = 0) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dataFile.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    if (blob != nullptr) sqlite3_bind_blob(statement, 1, blob, blobBytes, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  std::string dataFile;
};

// A zero in the row means "not set": the caller's value and bit stay, as paper size 1 does in the
// last two cases. A positive quality such as 600 also goes into dmYResolution, while the level -4
// sets that field to 0 and drops its bit.
TEST_F(PrinterDevmodeTest, DefaultPublicFieldsComeFromTheDataFilesRow) {
  struct Case {
    const char* name;
    SHORT paper, source, orientation, quality;
    DWORD media, intent, method;
    SHORT expectedYResolution;
    DWORD expectedFields;
  };
  constexpr DWORD kStartFields = DM_PAPERSIZE | DM_YRESOLUTION;  // what the caller's devmode had
  const Case cases[] = {
      {"every field, 600 dpi", 9, 7, 2, 600, 3, 2, 1, 600,
       kStartFields | DM_DEFAULTSOURCE | DM_MEDIATYPE | DM_ORIENTATION | DM_ICMINTENT | DM_ICMMETHOD | DM_PRINTQUALITY},
      {"a quality level", 0, 0, 0, -4, 0, 0, 0, 0, DM_PAPERSIZE | DM_PRINTQUALITY},
      {"an empty row", 0, 0, 0, 0, 0, 0, 0, 300, kStartFields},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DEVMODEW row{};
    row.dmPaperSize = c.paper;
    row.dmDefaultSource = c.source;
    row.dmOrientation = c.orientation;
    row.dmPrintQuality = c.quality;
    row.dmMediaType = c.media;
    row.dmICMIntent = c.intent;
    row.dmICMMethod = c.method;
    ASSERT_EQ(sizeof(row), 220u);
    // The blob is the raw structure, and both regional columns get the same one, so the outcome
    // does not depend on which of them is read.
    Change("UPDATE DEVMODES SET PUBLIC_US = ?1, PUBLIC_NON_US = ?1", &row, sizeof(row));

    DEVMODEW devmode{};
    devmode.dmFields = kStartFields;
    devmode.dmPaperSize = 1;
    devmode.dmYResolution = 300;
    std::vector<BYTE> block(PRIVATEDM_SIZE, 0);
    OEMDMPARAM param{};
    param.cbSize = sizeof(param);
    param.hPrinter = printer;
    // The defaults are written into the devmode passed as input, which is why the checks below
    // read this one; the private part goes to the output block.
    param.pPublicDMIn = &devmode;
    param.pOEMDMOut = block.data();
    param.cbBufSize = PRIVATEDM_SIZE;
    CZoruDevmode object;
    EXPECT_EQ(object.DevMode(OEMDM_DEFAULT, &param), S_OK);
    EXPECT_EQ(devmode.dmFields, c.expectedFields);
    EXPECT_EQ(devmode.dmPaperSize, c.paper != 0 ? c.paper : 1);
    EXPECT_EQ(devmode.dmDefaultSource, c.source);
    EXPECT_EQ(devmode.dmOrientation, c.orientation);
    EXPECT_EQ(devmode.dmPrintQuality, c.quality);
    EXPECT_EQ(devmode.dmYResolution, c.expectedYResolution);
    EXPECT_EQ(devmode.dmMediaType, c.media);
    EXPECT_EQ(devmode.dmICMIntent, c.intent);
    EXPECT_EQ(devmode.dmICMMethod, c.method);
  }
}

// The block's own version decides whether it is upgraded at all, and the stored previous driver
// version decides which rows apply. From version 1 both ids change (12 to 4, 260 to 401), from
// version 2 only the source, and from version 3 neither, though the block still gets the current
// version. A block that is already current keeps its ids even with 1 stored.
TEST_F(PrinterDevmodeTest, ABlockOfAnOlderDriverTakesTheCurrentOptionIds) {
  // The sample's upgrade rows: media 12 became 4 in version 2, source 260 became 401 in version 3.
  constexpr DWORD kMediaKey = 4116 - 4103;
  // A settings key is the feature id less 4103, so media is key 13 and source is key 14.
  constexpr DWORD kSourceKey = 4117 - 4103;
  struct Case {
    const char* name;
    DWORD inVersion;
    DWORD previousDriverVersion;
    DWORD expectedMedia;
    DWORD expectedSource;
    DWORD expectedOutVersion;
  };
  const Case cases[] = {
      {"a current block", PRIVATEDM_VERSION, 1, 12, 260, 7},
      {"written by version 1", 0, 1, 4, 401, PRIVATEDM_VERSION},
      {"written by version 2", 0, 2, 12, 401, PRIVATEDM_VERSION},
      {"written by version 3", 0, 3, 12, 260, PRIVATEDM_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"PreviousDriverVersion"), REG_DWORD,
                              reinterpret_cast<const BYTE*>(&c.previousDriverVersion), sizeof(DWORD)),
              static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<BYTE> bytes(sizeof(_TPrivateDm), 0);
    auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data());
    CTarnuSettingsManager settings;
    ASSERT_TRUE(settings.Init(&settings, nullptr, nullptr));
    ASSERT_TRUE(settings.SetDword(kMediaKey, 12));
    ASSERT_TRUE(settings.SetDword(kSourceKey, 260));
    CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&settings, block);
    // Input and output carry the same settings and differ only in version, so a changed id in the
    // output can come only from the upgrade.
    std::vector<BYTE> in = bytes;
    reinterpret_cast<_TPrivateDm*>(in.data())->dwVersion = c.inVersion;
    // An output version still at 7 afterwards shows that the call left the output block's version
    // alone.
    block->dwVersion = 7;  // what the output held before

    OEMDMPARAM param{};
    param.hPrinter = printer;
    param.pOEMDMIn = in.data();
    param.pOEMDMOut = block;
    CZoruDevmode object;
    object.updateUserDevMode(&param);
    EXPECT_EQ(block->dwVersion, c.expectedOutVersion);
    EXPECT_EQ(StoredDword(block, kMediaKey), c.expectedMedia);
    EXPECT_EQ(StoredDword(block, kSourceKey), c.expectedSource);
    Database::RemoveAndCloseConnection();
  }
}

}  // namespace
