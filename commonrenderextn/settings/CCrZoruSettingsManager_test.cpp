// The private PDEV record from a devmode made by the block exporter: every key with its field, the
// defaults of absent keys and the derived fields.
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commonrenderextn/settings/CPdevSettingsExporter.h"
#include "commonrenderextn/settings/PdevExportKeyTable.h"
#include "RenderSettingsTestSupport.h"
#include "commonrenderextn/settings/TOemPdev.h"

using namespace rendertest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// Runs the export without a printer, so these tests depend on the devmode block alone. The
// fixture's one record is filled anew by each export.
class PdevExportTest : public ::testing::Test {
 protected:
  void SetUp() override { record = std::make_unique<_TOemPdev>(); }

  // The record exported from a devmode carrying the settings.
  const _TOemPdev& Export(const Settings& settings) {
    // Write and export are separate steps so that a test can change the written block in between,
    // as the application path test does.
    devmode.Write(settings);
    return ExportWritten();
  }
  // Exports the block as it now stands, through a fresh manager, so no setting from an earlier
  // export can remain in the store.
  const _TOemPdev& ExportWritten() {
    DEVOBJ pdev = PdevOf(devmode);
    CCrZoruSettingsManager manager;
    EXPECT_TRUE(manager.Init(&pdev));
    // The fill with 0xAB shows that the exporter clears the record itself: a field it neither
    // cleared nor wrote would read 0xABABABAB instead of 0 or its default.
    std::memset(static_cast<void*>(record.get()), 0xAB, sizeof(*record));
    EXPECT_TRUE(manager.ExportPdevInfo(record.get()));
    return *record;
  }

  // Holds the block that the PDEV points to, so it has to live through the export; the record
  // outlives the manager that filled it.
  TestDevmode devmode;
  std::unique_ptr<_TOemPdev> record;
};

// One row ties a key to its field: the value put into the settings, the accessor that reads the
// field back and the fallback expected when the key is absent.
struct FieldCase {
  DWORD type;
  DWORD key;
  DWORD value;
  std::function<DWORD(const _TOemPdev&)> field;
  DWORD fallback;
};

// The cast brings signed, unsigned and narrower fields to one type, so a single comparison serves
// the whole table. A fallback of -1 is therefore written as a DWORD too, as for Enum 19.
#define FIELD(name) [](const _TOemPdev& r) { return static_cast<DWORD>(r.name); }

// Each row's value differs from its fallback, so a key that is never copied can't pass by
// accident. Key 331 has two rows because it fills both the requested and the device resolution. A
// new exported key needs a row here with a value that differs from its default.
const FieldCase kFieldCases[] = {
    {EKeyType_Bool, 1, 1, FIELD(m_bRawSpooling), 0},
    {EKeyType_Bool, 2, 1, FIELD(m_bMirror), 0},
    {EKeyType_Bool, 3, 0, FIELD(m_bStoredPreview), 1},
    {EKeyType_Bool, 6, 1, FIELD(m_bRemoveMarginBWPages), 0},
    {EKeyType_Bool, 7, 1, FIELD(m_bMaxDetail), 0},
    {EKeyType_Bool, 8, 1, FIELD(m_bExtraPasses), 0},
    {EKeyType_Bool, 9, 1, FIELD(m_bCutterOption), 0},
    {EKeyType_Bool, 10, 1, FIELD(m_bPrintArea), 0},
    {EKeyType_Bool, 13, 1, FIELD(m_bEconomode), 0},
    {EKeyType_Bool, 14, 1, FIELD(m_bBorderless), 0},
    {EKeyType_Bool, 15, 1, FIELD(m_bUnidirectional), 0},
    {EKeyType_Bool, 24, 1, FIELD(m_bLightnessEnabled), 0},
    {EKeyType_Bool, 26, 1, FIELD(m_bCropMarks), 0},
    {EKeyType_Bool, 28, 1, FIELD(m_bPreview), 0},
    {EKeyType_Bool, 29, 1, FIELD(m_bAutoRotateEnabled), 0},
    {EKeyType_Bool, 30, 1, FIELD(m_bRollWidthAutoRotate), 0},
    {EKeyType_Bool, 32, 1, FIELD(m_bRet), 0},
    {EKeyType_Bool, 33, 1, FIELD(m_bJobAccountIdPresent), 0},
    {EKeyType_Bool, 34, 1, FIELD(m_bPreview2), 0},
    {EKeyType_Bool, 35, 1, FIELD(m_bCollate), 0},
    {EKeyType_Bool, 36, 1, FIELD(m_bReversePrintingOrder), 0},
    {EKeyType_Bool, 38, 1, FIELD(m_bAttendedMode), 0},
    {EKeyType_Bool, 40, 1, FIELD(m_bCollateScopeSupported), 0},
    {EKeyType_Bool, 41, 1, FIELD(m_bPrintingOrderSupported), 0},
    {EKeyType_Bool, 42, 1, FIELD(m_bFolderOutput), 0},
    {EKeyType_Bool, 43, 1, FIELD(m_bPreviewPassEnabled), 0},
    {EKeyType_Bool, 45, 1, FIELD(m_bProductDataKey25Set), 0},
    {EKeyType_Bool, 46, 1, FIELD(m_bMediaGroup9), 0},
    {EKeyType_Bool, 47, 1, FIELD(m_bStampOverlay), 0},
    {EKeyType_Dword, 0, 0x1000, FIELD(m_dwApplicationId), 0},
    {EKeyType_Dword, 1, 9, FIELD(m_dwPaperSizeId), 1},
    {EKeyType_Dword, 2, 50, FIELD(m_dwScalingPercentage), 100},
    {EKeyType_Dword, 3, 258, FIELD(m_dwInputSourceOption), 2},
    {EKeyType_Dword, 318, 914400, FIELD(m_dwAutoRotateRollWidth), 1117600},
    {EKeyType_Dword, 319, 4400, FIELD(m_dwProductDataKey5Microns), 0},
    {EKeyType_Dword, 320, 1189000, FIELD(m_dwPaperHeightMicrons), 279400},
    {EKeyType_Dword, 321, 841000, FIELD(m_dwPaperWidthMicrons), 215900},
    {EKeyType_Dword, 322, 3000, FIELD(m_dwLeftMarginMicrons), 5000},
    {EKeyType_Dword, 323, 4000, FIELD(m_dwTopMarginMicrons), 5000},
    {EKeyType_Dword, 324, 6000, FIELD(m_dwRightMarginMicrons), 5000},
    {EKeyType_Dword, 325, 7000, FIELD(m_dwBottomMarginMicrons), 5000},
    {EKeyType_Dword, 326, 1000, FIELD(m_dwMinScaledWidth), 2100},
    {EKeyType_Dword, 327, 1100, FIELD(m_dwMinScaledHeight), 2100},
    {EKeyType_Dword, 329, 0x10008, FIELD(m_wDevmodePaperSize), 1},
    {EKeyType_Dword, 330, 4, FIELD(m_dwPrintQuality), 3},
    {EKeyType_Dword, 331, 600, FIELD(m_dwRequestedResolution), 300},
    {EKeyType_Dword, 331, 600, FIELD(m_dwDeviceResolution), 300},
    {EKeyType_Dword, 332, 1200, FIELD(m_dwMaxResolution), 300},
    {EKeyType_Dword, 333, 1117600, FIELD(m_dwCustomPageWidthMicrons), 0},
    {EKeyType_Dword, 334, 91440000, FIELD(m_dwCustomPageLengthMicrons), 0},
    {EKeyType_Dword, 335, 10, FIELD(m_dwLightness), 0},
    {EKeyType_Dword, 336, 20, FIELD(m_dwGrayHighlightLevel), 25},
    {EKeyType_Dword, 337, 1, FIELD(m_dwGrayHighlightX), 0},
    {EKeyType_Dword, 338, 2, FIELD(m_dwGrayHighlightY), 0},
    {EKeyType_Dword, 339, 55, FIELD(m_dwGrayMidtoneLevel), 50},
    {EKeyType_Dword, 340, 3, FIELD(m_dwGrayMidtoneX), 0},
    {EKeyType_Dword, 341, 4, FIELD(m_dwGrayMidtoneY), 0},
    {EKeyType_Dword, 342, 70, FIELD(m_dwGrayShadowLevel), 75},
    {EKeyType_Dword, 343, 5, FIELD(m_dwGrayShadowX), 0},
    {EKeyType_Dword, 344, 6, FIELD(m_dwGrayShadowY), 0},
    {EKeyType_Dword, 345, 7, FIELD(m_dwRedBrightness), 0},
    {EKeyType_Dword, 346, 8, FIELD(m_dwGreenBrightness), 0},
    {EKeyType_Dword, 347, 9, FIELD(m_dwBlueBrightness), 0},
    {EKeyType_Dword, 352, 594000, FIELD(m_dwMediaWidthMicrons), 215900},
    {EKeyType_Dword, 353, 841000, FIELD(m_dwMediaHeightMicrons), 279400},
    {EKeyType_Dword, 354, 2540, FIELD(m_dwAutoRotateWidthTolerance), 0},
    {EKeyType_Dword, 355, 100, FIELD(m_dwAutoRotateWidthOffset), 0},
    {EKeyType_Dword, 356, 44, FIELD(m_dwMaxPaperWidth), 1117600},
    {EKeyType_Dword, 357, 257, FIELD(m_dwAnyRollInputOption), 2},
    {EKeyType_Dword, 358, 1, FIELD(m_dwAnyRollMediaType), 60},
    {EKeyType_Dword, 359, 2, FIELD(m_dwMediaDestination), 0},
    {EKeyType_Dword, 360, 3, FIELD(m_dwCopies), 1},
    {EKeyType_Dword, 361, 5, FIELD(m_dwRotationOption), 1},
    {EKeyType_Dword, 362, 4, FIELD(m_dwPrivacyLevel), 1},
    {EKeyType_Dword, 363, 2, FIELD(m_dwUserNameSource), 1},
    {EKeyType_Dword, 364, 2, FIELD(m_dwDocumentNameSource), 1},
    {EKeyType_Dword, 365, 9101, FIELD(m_dwMediaTypeStringId), 0},
    {EKeyType_Dword, 366, 11, FIELD(m_dwPrintQualityLevelStringId), 0},
    {EKeyType_Dword, 367, 9400, FIELD(m_dwInputSourceStringId), 0},
    {EKeyType_Dword, 368, 12, FIELD(m_dwMarginLayoutStringId), 0},
    {EKeyType_Dword, 369, 13, FIELD(m_dwGlossEnhancerStringId), 0},
    {EKeyType_Dword, 370, 14, FIELD(m_dwColorManagementStringId), 0},
    {EKeyType_Dword, 371, 15, FIELD(m_dwReservedStringId), 0},
    {EKeyType_Dword, 372, 150, FIELD(m_dwPreviewResolution), 96},
    {EKeyType_Dword, 373, 4000000, FIELD(m_dwPreviewPixelBudget), 0},
    {EKeyType_Enum, 0, 3, FIELD(m_eColorMode), 1},
    {EKeyType_Enum, 3, 1, FIELD(m_eColorManagement), 2},
    {EKeyType_Enum, 4, 1, FIELD(m_eColorSpaceOption), 2},
    {EKeyType_Enum, 5, 2, FIELD(m_eEmulatedPrinter), 1},
    {EKeyType_Enum, 13, 3, FIELD(m_eEncoding), 1},
    {EKeyType_Enum, 15, 1, FIELD(m_eJobHeaderInfo), 0},
    {EKeyType_Enum, 16, 2, FIELD(m_ePrintEnvironment), 0},
    {EKeyType_Enum, 18, 0x1A, FIELD(m_eRasterCompression), 0},
    {EKeyType_Enum, 19, 4, FIELD(m_ePaperCategory), static_cast<DWORD>(-1)},
    {EKeyType_Enum, 20, 2, FIELD(m_eScaleMode), 0},
    {EKeyType_Enum, 21, 3, FIELD(m_eMarginsPolicy), 1},
    {EKeyType_Enum, 22, 4, FIELD(m_eFoldingMethod), 1},
    {EKeyType_Enum, 23, 1, FIELD(m_eCopiesMode), 0},
};

// Sets only the row's key, so all other keys stay absent and the export shows the effect of this
// one alone. A type other than the three handled here would give empty settings.
Settings WithKey(const FieldCase& c) {
  Settings settings;
  if (c.type == EKeyType_Bool) settings.bools[c.key] = c.value != 0;
  if (c.type == EKeyType_Dword) settings.dwords[c.key] = c.value;
  if (c.type == EKeyType_Enum) settings.enums[c.key] = static_cast<LONG>(c.value);
  return settings;
}

TEST_F(PdevExportTest, EveryKeyReachesItsFieldAndAnAbsentKeyItsDefault) {
  // The reference points into the shared record. The loop over the defaults must finish before the
  // second loop exports again, or it would compare values of another export.
  const _TOemPdev& defaults = Export(Settings{});
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
    EXPECT_EQ(c.field(defaults), c.fallback);
  }
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
    // Two keys don't arrive unchanged. Key 319 is multiplied by 254, so 4400 becomes 1117600; key
    // 329 keeps its low 16 bits, so 0x10008 becomes 8. Testing the key without its type is enough,
    // as no Bool or Enum row uses these numbers.
    const DWORD expected = c.key == 319 ? c.value * 254 : c.key == 329 ? (c.value & 0xFFFF) : c.value;
    EXPECT_EQ(c.field(Export(WithKey(c))), expected);
  }
}

// Separates the fields with a default of their own from those that stay zero. Run-time state such
// as the hook pointers, the job state and the page count must start empty, because the record was
// full of 0xAB before the export.
TEST_F(PdevExportTest, ARecordOfDefaultsHasNoRunTimeStateAndEmptyTexts) {
  const _TOemPdev& r = Export(Settings{});
  EXPECT_EQ(r.m_bRenderPass, TRUE);
  // An absent input source counts as roll or automatic, although the option field itself falls
  // back to 2. An explicit 2 gives FALSE, as the next test shows, so the flag can't be worked out
  // from the option field afterwards.
  EXPECT_EQ(r.m_bRollOrAutoSource, TRUE);
  EXPECT_EQ(r.m_bSleekMode, FALSE);
  EXPECT_EQ(r.m_eOrientation, 1u);
  EXPECT_EQ(r.m_ePdlType, 0u);
  EXPECT_EQ(r.m_bInputSourceMargins, FALSE);
  EXPECT_EQ(r.m_nSourceMarginTop, 0);
  for (const WCHAR* text :
       {r.m_wszPaperSizeName, r.m_wszGlossEnhancer, r.m_wszRollWidths, r.m_wszMarginLayout, r.m_wszMargins,
        r.m_wszJobAccountId, r.m_wszDocumentName, r.m_wszJobUuid, r.m_wszMediaId, r.m_wszUserNameOverride,
        r.m_wszDocumentNameOverride, r.m_wszPrivacyPin, r.m_wszStampText, r.m_wszTargetPaperName}) {
    EXPECT_EQ(text[0], 0);
  }
  // The stamp block has no fallback either: without a value, its 284 bytes keep the zero fill.
  EXPECT_EQ(std::vector<BYTE>(r.m_abStampData, r.m_abStampData + sizeof(r.m_abStampData)), std::vector<BYTE>(284, 0));
  EXPECT_EQ(r.m_pPreviewCapture, nullptr);
  EXPECT_EQ(r.m_pOEMHelp, nullptr);
  EXPECT_EQ(r.m_apfnUnidrvHooks[0], nullptr);
  EXPECT_EQ(r.m_dwJobState, 0u);
  EXPECT_EQ(r.m_dwPageCount, 0u);
  EXPECT_EQ(r.m_dwFirstPageFlag, 0u);
  EXPECT_EQ(r.m_dwChosenRollWidth, 0u);
  EXPECT_EQ(r.m_dwFilterQuality, 0u);
}

// The cases sit on the edges of the accepted values: 400 and 405 are taken and 406 is not, while
// 257 counts although its neighbours 258 and 259 don't.
TEST_F(PdevExportTest, TheInputSourceTellsARollOrAutomaticSource) {
  const struct {
    DWORD source;
    BOOL rollOrAuto;
  } cases[] = {{257, TRUE}, {258, FALSE}, {259, FALSE}, {400, TRUE}, {405, TRUE}, {406, FALSE}, {2, FALSE}};
  for (const auto& c : cases) {
    Settings settings;
    settings.dwords[EKeyDword_PaperSourceOption] = c.source;
    EXPECT_EQ(Export(settings).m_bRollOrAutoSource, c.rollOrAuto) << c.source;
  }
}

// The PCL3 languages print only as bitmaps: asked for objects, they still send bands.
TEST_F(PdevExportTest, ThePrintingModeFollowsEnum17AndWithoutItTheLanguage) {
  // The language is set in every case, the mode only where hasMode is true. Without a mode,
  // languages 4 and 6 give TRUE and 5 gives FALSE. With mode 1, language 5 stays FALSE but 4 and 6
  // still give TRUE, so there the language outweighs the mode.
  const struct {
    bool hasMode;
    LONG mode;
    LONG pdl;
    BOOL sleek;
  } cases[] = {{true, 1, 5, FALSE}, {true, 2, 5, TRUE},   {true, 3, 4, TRUE}, {false, 0, 4, TRUE},
               {false, 0, 6, TRUE}, {false, 0, 5, FALSE}, {true, 1, 6, TRUE}, {true, 1, 4, TRUE}};
  for (const auto& c : cases) {
    Settings settings;
    settings.enums[EKeyEnum_SdPdlType] = c.pdl;
    // Leaving the key out is not the same as storing 0: the fallback to the language is tested
    // with a mode that is absent.
    if (c.hasMode) settings.enums[EKeyEnum_LfSendJobAsBitmap] = c.mode;
    EXPECT_EQ(Export(settings).m_bSleekMode, c.sleek) << c.mode << " " << c.pdl;
  }
}

TEST_F(PdevExportTest, TextsAreCopiedAndTheMediaTypeOneTravelsAsZero) {
  Settings settings;
  settings.strings = {{1, u"C:\\Apps\\plot.exe"}, {2, u"ANSI E"},    {6, u"Glossy"},    {7, u"1"},
                      {8, u"INKEDAREA"},          {10, u"OVERSIZE"}, {11, u"EXTENDED"}, {14, u"project 7"},
                      {16, u"914400;1117600"},    {22, u"Alice"},    {27, u"Plan B"},   {28, u"0042"}};
  devmode.Write(settings);
  // The path is set in the block after Write, so the test has to go on with ExportWritten; Export
  // would write the block again first.
  devmode.SetApplicationPath("C:\\Apps\\plot.exe");
  const _TOemPdev& r = ExportWritten();
  EXPECT_EQ(Text(r.m_wszAppPath), u"C:\\Apps\\plot.exe");
  EXPECT_EQ(Text(r.m_wszPaperSizeName), u"ANSI E");
  EXPECT_EQ(Text(r.m_wszTargetPaperName), u"Glossy");
  // String 7 was set to "1" and has to arrive as "0".
  EXPECT_EQ(Text(r.m_wszMediaId), u"0");
  EXPECT_EQ(Text(r.m_wszGlossEnhancer), u"INKEDAREA");
  EXPECT_EQ(Text(r.m_wszMarginLayout), u"OVERSIZE");
  EXPECT_EQ(Text(r.m_wszMargins), u"EXTENDED");
  EXPECT_EQ(Text(r.m_wszJobAccountId), u"project 7");
  EXPECT_EQ(Text(r.m_wszRollWidths), u"914400;1117600");
  EXPECT_EQ(Text(r.m_wszUserNameOverride), u"Alice");
  EXPECT_EQ(Text(r.m_wszDocumentNameOverride), u"Plan B");
  EXPECT_EQ(Text(r.m_wszPrivacyPin), u"0042");
  // String 30 is not among the exported keys.
  settings.strings = {{7, u"10"}, {30, u"never"}};
  // Only the whole text "1" is replaced: "10" begins with the same character and is copied as it
  // is.
  EXPECT_EQ(Text(Export(settings).m_wszMediaId), u"10");
  // The field table has a row for string 30, but a row alone exports nothing: the key must also be
  // in the export table that the pass walks through.
  EXPECT_EQ(record->m_wszStampText[0], 0);
}

// Of the 400 characters the first 255 arrive, which leaves room for the terminator. The export as
// a whole still succeeds, since one key's failure doesn't end the pass.
TEST_F(PdevExportTest, ALongTextIsCutToTheField) {
  Settings settings;
  settings.strings[16] = std::u16string(400, u'9');
  EXPECT_EQ(Text(Export(settings).m_wszRollWidths), std::u16string(255, u'9'));
}

TEST_F(PdevExportTest, TheStampBlockIsTakenOnlyAtItsExactSize) {
  std::vector<BYTE> block(284);
  // Counting from 1 makes the bytes differ by position, so a shifted or partial copy shows. The
  // value wraps at index 255, which holds 0, and index 256 starts again at 1.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i + 1);
  Settings settings;
  settings.data[2] = block;
  const _TOemPdev& r = Export(settings);
  EXPECT_EQ(std::vector<BYTE>(r.m_abStampData, r.m_abStampData + 284), block);
  // One byte too few and one too many: neither block may be copied in part, so all 284 bytes must
  // stay zero.
  for (size_t size : {283u, 285u}) {
    settings.data[2] = std::vector<BYTE>(size, 7);
    const _TOemPdev& other = Export(settings);
    EXPECT_EQ(std::vector<BYTE>(other.m_abStampData, other.m_abStampData + 284), std::vector<BYTE>(284, 0)) << size;
  }
}

// The table's keys without a field are passed by on every export: logged as steps, not errors.
TEST_F(PdevExportTest, KeysWithoutAFieldAreLoggedAndThePassGoesOn) {
  Export(Settings{});
  std::map<std::u16string, std::u16string> levels;  // message -> categories and level
  // The map keeps the last record for a repeated message, so the checks below concern its level
  // and not how often it was logged.
  for (const zlogtest::LogRecordText& logged : zlogtest::TakeProcessLog()) levels[logged.message] = logged.categories;
  const auto levelOf = [&](const std::u16string& message) {
    const auto found = levels.find(message);
    // A missing message gets a text that matches no level, so the check fails with a readable
    // reason.
    return found == levels.end() ? std::u16string(u"(not logged)") : found->second;
  };
  for (const char16_t* key : {u"4", u"5", u"11", u"17", u"27", u"39", u"6", u"12"}) {
    // The message holds the key number but not the key's type, so the level found belongs to the
    // last key logged with that number. The label takes two characters; for a one-digit key the
    // second is the terminator.
    EXPECT_EQ(levelOf(std::u16string(u"Key not supported : ") + key), u"General") << std::string(key, key + 2);
  }
  for (const char16_t* failed :
       {u"CPdevSettingsExporter::RefreshBool(39) failed", u"CPdevSettingsExporter::RefreshEnum(6) failed",
        u"CPdevSettingsExporter::RefreshString(12) failed"}) {
    // The caller's report of the failed refresh has to be at the same low level as the key
    // message, or each export would still log errors.
    EXPECT_EQ(levelOf(failed), u"General");
  }
  // String 2 does have a field, so its missing value is logged as an error, unlike the keys above.
  EXPECT_EQ(levelOf(u"GetString(2) failed"), u"Error");
  EXPECT_EQ(record->m_dwCopies, 1u);  // keys after them in the table were still exported
  // A key outside the table, or one a field takes, is no such key.
  EXPECT_TRUE(CPdevSettingsExporter::CarriesNothing(EKeyType_Bool, 39));
  EXPECT_FALSE(CPdevSettingsExporter::CarriesNothing(EKeyType_Bool, 99));
  EXPECT_FALSE(CPdevSettingsExporter::CarriesNothing(EKeyType_Bool, 1));
  // Data keys have no field table; key 2 is the one that RefreshData takes.
  EXPECT_FALSE(CPdevSettingsExporter::CarriesNothing(EKeyType_Data, 2));
}

// Pins the first and last entries and one order inside the table: Enum 14, the language, must come
// before Enum 17, because the printing mode depends on the language.
TEST_F(PdevExportTest, TheTableHasItsKeysInOrder) {
  EXPECT_EQ(PdevExportKeyTable[0].dwKeyType, static_cast<DWORD>(EKeyType_Bool));
  EXPECT_EQ(PdevExportKeyTable[0].dwKey, 39u);
  EXPECT_EQ(PdevExportKeyTable[PDEV_EXPORT_KEY_TABLE_SIZE - 1].dwKeyType, static_cast<DWORD>(EKeyType_Data));
  EXPECT_EQ(PdevExportKeyTable[PDEV_EXPORT_KEY_TABLE_SIZE - 1].dwKey, 2u);
  int pdlIndex = -1;
  int modeIndex = -1;
  for (DWORD i = 0; i < PDEV_EXPORT_KEY_TABLE_SIZE; ++i) {
    if (PdevExportKeyTable[i].dwKeyType == EKeyType_Enum && PdevExportKeyTable[i].dwKey == 14) pdlIndex = i;
    if (PdevExportKeyTable[i].dwKeyType == EKeyType_Enum && PdevExportKeyTable[i].dwKey == 17) modeIndex = i;
  }
  EXPECT_LT(pdlIndex, modeIndex);
}

// Covers both halves of the exporter checks: first a manager with no exporters and a valid target,
// then an initialised manager with a null target.
TEST_F(PdevExportTest, RefusesMissingObjects) {
  CCrZoruSettingsManager manager;
  // The cast selects the PDEVOBJ overload, since the class also brings in the base's Init.
  EXPECT_FALSE(manager.Init(static_cast<PDEVOBJ>(nullptr)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"ptDevObj is NULL or Invalid"));
  // The failed Init left no exporters behind, so both exports refuse before they touch their
  // target.
  EXPECT_FALSE(manager.ExportPdevInfo(record.get()));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"poempdev or m_pCrPdevExporter is Invalid"));
  GDIINFO gdi{};
  EXPECT_FALSE(manager.ExportToGdiInfo(&gdi));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"ptGdiInfo or m_pGdiInfoExporter is Invalid"));

  devmode.Write(LetterPage());
  DEVOBJ pdev = PdevOf(devmode);
  // The same manager is used again: an earlier refusal must not stop a later Init from succeeding.
  ASSERT_TRUE(manager.Init(&pdev));
  EXPECT_FALSE(manager.ExportPdevInfo(nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"poempdev or m_pCrPdevExporter is Invalid"));
}

TEST_F(PdevExportTest, ABlockThatFailsItsChecksIsNotImported) {
  devmode.Write(LetterPage());
  // The checksum is changed and the data left alone, so the two no longer agree and the importer
  // has to refuse the block.
  devmode.Block()->dwChecksum2 += 1;
  DEVOBJ pdev = PdevOf(devmode);
  CCrZoruSettingsManager manager;
  EXPECT_FALSE(manager.Init(&pdev));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_pZoruPrivateDevmodeSettingsImporter->Init failed"));
  // A null block is refused at the same step as a damaged one, hence the same message.
  pdev.pOEMDM = nullptr;
  EXPECT_FALSE(manager.Init(&pdev));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_pZoruPrivateDevmodeSettingsImporter->Init failed"));
}

}  // namespace
