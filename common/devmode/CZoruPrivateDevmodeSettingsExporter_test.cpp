/*
 * Exports settings managers into private devmode blocks and checks the resulting bytes at fixed
 * offsets, so a change of layout shows up even where the writing and reading code still agree.
 * Most tests fill a manager with keys, export it into a block and compare geometry fields, payload
 * headers or the payload's length with numbers worked out by hand. The failure tests copy the
 * block after a good export and require the same bytes after a failed one. Two other tests take
 * different routes: refreshing a single key, and building a complete block that an importer then
 * reads back.
 */
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>

#include "PrivateDmTestSupport.h"

namespace {

using namespace privatedmtest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

class CZoruPrivateDevmodeSettingsExporterTest : public ::testing::Test {
 protected:
  // The block member is built before SetUp runs, so emptying the log here also drops anything its
  // creation logged, along with messages left by an earlier test.
  void SetUp() override { TakeLogMessages(); }
  std::unique_ptr<_TPrivateDm> block = NewEmptyBlock();
};

// Emits each value low byte first by shifting, whatever the host's byte order: 374 (0x176) becomes
// 76 01 00 00. Repeated calls extend the same vector, so a layout can be built section by section.
void AppendDwords(std::vector<BYTE>* pBytes, std::initializer_list<DWORD> values) {
  for (DWORD value : values) {
    for (int shift = 0; shift < 32; shift += 8) pBytes->push_back(static_cast<BYTE>(value >> shift));
  }
}

TEST_F(CZoruPrivateDevmodeSettingsExporterTest, ManagerWithoutValuesWritesOnlyTheBitArrays) {
  CManagerWithExporter manager;
  // The export reports failure because keys are missing, yet the block is still written; the
  // checks below depend on that difference between a missing key and a payload that cannot be
  // written.
  EXPECT_FALSE(manager.ExportTo(block.get()));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_pManager->GetEnum(EKeyEnum_UiOrientation) key failed"));

  // The payload, laid out by hand: header, then the five all-clear bit arrays (6 + 47 + 3 + 4 + 1).
  std::vector<BYTE> expected;
  // The bit counts 48, 374, 24, 32 and 3 round up to whole bytes: 374 bits need 47. In the headers
  // that follow, each array's offset is the sum of the sizes before it: 0, 6, 53, 56, 60.
  AppendDwords(&expected, {0x10000000, 48, 374, 24, 32, 3});
  AppendDwords(&expected,
               {48, 6, 0, 0, 0, 0, 374, 47, 6, 0, 0, 0, 24, 3, 53, 0, 0, 0, 32, 4, 56, 0, 0, 0, 3, 1, 60, 0, 0, 0});
  // With no values stored, the closing offsets all equal the 61 bytes of bit arrays.
  AppendDwords(&expected, {61, 61, 61});
  // The leading part is 39 DWORDs, or 156 bytes; resize appends the 61 zero bytes of the clear
  // arrays.
  expected.resize(156 + 61, 0);
  const std::vector<BYTE> bytes = BytesOf(block.get());
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + PAYLOAD, bytes.begin() + PAYLOAD + expected.size()), expected);
  EXPECT_EQ(DwordAt(block.get(), 888), 217u);
  // The checksum is the payload length plus the sum of its bytes: 217 + 887 = 1104. The DWORD seed
  // also sets the accumulator's type, so the sum isn't cut to a byte.
  const DWORD checksum = std::accumulate(expected.begin(), expected.end(), DWORD{217});
  EXPECT_EQ(checksum, 1104u);
  EXPECT_EQ(DwordAt(block.get(), 104), checksum);
  EXPECT_EQ(DwordAt(block.get(), 4192), checksum);

  // Identity and the default geometry.
  const std::vector<BYTE> identity = {0x64, 0x10, 0,    0,    0x49, 0x55, 0x58, 0x51, 1,    0,
                                      0,    0,    0x1F, 0xA8, 0x33, 0x04, 0xC2, 0x2F, 0x4B, 0x43,
                                      0xA0, 0x6A, 0x7D, 0x08, 0x28, 0xD0, 0xD3, 0x21};
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 28), identity);
  // Printable size is page size less both margins: 215900 - 2 x 5000 = 205900 and 279400 - 2 x
  // 5000 = 269400.
  const DWORD geometry[] = {300, 300, 5000, 5000, 205900, 269400, 215900, 279400};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(DwordAt(block.get(), 28 + 4 * i), geometry[i]) << i;
}

// An empty optional means the key is never set in the manager, which is a different case from a
// stored 0.
struct TGeometryCase {
  const char* name;
  TPage page;
  std::optional<DWORD> feature4311;
  std::optional<DWORD> source;
  DWORD flags;
  DWORD expected[8];  // offsets 28 to 56
};

// Landscape swaps page width and height but leaves the margins in place, except for type 3, which
// isn't swapped. A margin turn acts as if the 5000 and 8000 margins changed places: left becomes
// 8000, and the printable size is 279400 - 8000 - 7000 = 264400 by 215900 - 6000 - 5000 = 204900.
// Where margins exceed the page, as 5000 + 7000 on 9000, the printable size is 0 and doesn't wrap
// round.
TEST_F(CZoruPrivateDevmodeSettingsExporterTest, HeaderGeometryFollowsOrientationAndMarginTurn) {
  const TPage landscape = {2, 5, 215900, 279400, 5000, 6000, 7000, 8000, 600};
  const TPage landscapeType3 = {2, 3, 215900, 279400, 5000, 6000, 7000, 8000, 600};
  const TGeometryCase cases[] = {
      {"portrait", LETTER_PORTRAIT, {}, {}, 0, {600, 600, 5000, 6000, 203900, 265400, 215900, 279400}},
      {"landscape", landscape, {}, {}, 0, {600, 600, 5000, 6000, 267400, 201900, 279400, 215900}},
      {"landscape type 3", landscapeType3, {}, {}, 0, {600, 600, 5000, 6000, 203900, 265400, 215900, 279400}},
      {"turn 5 from 257", landscape, 5, 257, 0, {600, 600, 8000, 6000, 264400, 204900, 279400, 215900}},
      {"turn 5 from 258", landscape, 5, 258, 0, {600, 600, 5000, 6000, 267400, 201900, 279400, 215900}},
      {"turn 5 portrait", LETTER_PORTRAIT, 5, 257, 0, {600, 600, 5000, 6000, 203900, 265400, 215900, 279400}},
      {"turn 2 from 259", landscape, 2, 259, 0, {600, 600, 8000, 6000, 264400, 204900, 279400, 215900}},
      {"turn 6 portrait", LETTER_PORTRAIT, 6, 1, 0, {600, 600, 8000, 6000, 200900, 268400, 215900, 279400}},
      {"turn 6 kept by flag", LETTER_PORTRAIT, 6, 1, 1, {600, 600, 5000, 6000, 203900, 265400, 215900, 279400}},
      {"turn 6 without source", LETTER_PORTRAIT, 6, {}, 0, {600, 600, 5000, 6000, 203900, 265400, 215900, 279400}},
      {"margins beyond page",
       {1, 5, 9000, 12000, 5000, 6000, 7000, 8000, 300},
       {},
       {},
       0,
       {300, 300, 5000, 6000, 0, 0, 9000, 12000}},
  };
  for (const TGeometryCase& c : cases) {
    auto caseBlock = NewEmptyBlock();
    // The flags are an input that the export reads from the block itself, so they must be in place
    // before ExportTo.
    caseBlock->dwFlags = c.flags;
    CManagerWithExporter manager;
    SetPageKeys(manager.get(), c.page);
    if (c.feature4311) {
      ASSERT_TRUE(manager->SetDword(EKeyDword_Feature4311Option, *c.feature4311));
    }
    if (c.source) {
      ASSERT_TRUE(manager->SetDword(EKeyDword_PaperSourceOption, *c.source));
    }
    ASSERT_TRUE(manager->SetBool(EKeyBool_Collate, true));
    EXPECT_TRUE(manager.ExportTo(caseBlock.get())) << c.name;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(DwordAt(caseBlock.get(), 28 + 4 * i), c.expected[i]) << c.name << " " << i;
    EXPECT_EQ(DwordAt(caseBlock.get(), 92), 1u) << c.name;
    EXPECT_TRUE(IsPrivateDmChecksumValid(caseBlock.get())) << c.name;
  }
}

TEST_F(CZoruPrivateDevmodeSettingsExporterTest, PayloadThatDoesNotFitLeavesTheBlockAsItWas) {
  CManagerWithExporter manager;
  SetPageKeys(manager.get(), LETTER_PORTRAIT);
  ASSERT_TRUE(manager.ExportTo(block.get()));
  const std::vector<BYTE> before = BytesOf(block.get());

  // A different page makes the new geometry differ from the old in each field, so a header written
  // before the payload failed would be noticed.
  const TPage other = {2, 5, 100000, 200000, 1, 2, 3, 4, 1200};
  SetPageKeys(manager.get(), other);
  // The data area holds 3144 bytes and the bit arrays take 61, leaving 3083, so 3100 cannot fit
  // even before other values are counted.
  const std::vector<BYTE> large = DataValueFor(0, 3100);
  ASSERT_TRUE(manager->SetData(EKeyData_CommandList, large.data(), 3100));
  TakeLogMessages();
  EXPECT_FALSE(manager.ExportTo(block.get()));
  // Kept in a variable because taking the messages empties the log, and two texts are looked for.
  const auto messages = TakeLogMessages();
  EXPECT_TRUE(Contains(messages, u"cbData is 0 or is more than available space"));
  EXPECT_TRUE(Contains(messages, u"CreatePrivateDevmodeDatabase() failed"));
  EXPECT_EQ(BytesOf(block.get()), before);  // neither the geometry nor the payload changed
}

TEST_F(CZoruPrivateDevmodeSettingsExporterTest, LargestPayloadFitsExactlyAndOneByteMoreFailsCleanly) {
  // Every carried key set, empty strings, the two fixed-size blocks and the command list filling the rest.
  // The payload leaves out the Strings the header gives (0, 1, 5) and String 14, which is String 21's text:
  // 61 bit-array bytes + 5 + 361 x 4 + 18 x 4 + 21 x 8 + 3 x 8 + 21 x 2 + 724 + 284 = 2824, so 320 are left.
  CManagerWithExporter manager;
  SetEveryCarriedKey(manager.get(), 0, {320, 724, 284});
  // Set after the bulk fill so that the geometry comes from real page values; these keys already
  // hold values, so the payload size stays the same.
  SetPageKeys(manager.get(), LETTER_PORTRAIT);
  ASSERT_TRUE(manager.ExportTo(block.get()));
  EXPECT_EQ(DwordAt(block.get(), PAYLOAD + 152), 3144u);
  EXPECT_EQ(DwordAt(block.get(), 888), 3300u);
  const std::vector<BYTE> before = BytesOf(block.get());

  // One byte more makes 3145 against the limit of 3144.
  const std::vector<BYTE> oneMore = DataValueFor(0, 321);
  ASSERT_TRUE(manager->SetData(EKeyData_CommandList, oneMore.data(), 321));
  EXPECT_FALSE(manager.ExportTo(block.get()));
  EXPECT_EQ(BytesOf(block.get()), before);

  // Here the strings overflow, not the command list: 21 strings of 259 characters plus terminator
  // need 21 x 260 x 2 = 10920 bytes.
  CManagerWithExporter longStrings;
  SetEveryCarriedKey(longStrings.get(), 259, {16, 724, 284});
  SetPageKeys(longStrings.get(), LETTER_PORTRAIT);
  EXPECT_FALSE(longStrings.ExportTo(block.get()));
  EXPECT_EQ(BytesOf(block.get()), before);
}

TEST_F(CZoruPrivateDevmodeSettingsExporterTest, EmptyDataKeyIsCarriedAsAnEmptyEntry) {
  CManagerWithExporter manager;
  SetPageKeys(manager.get(), LETTER_PORTRAIT);
  const std::vector<BYTE> stamp = DataValueFor(2, 284);
  // A zero-length value still counts as set. It gets an entry but no bytes, which is why the next
  // value starts at the same offset.
  ASSERT_TRUE(manager->SetData(EKeyData_CommandList, nullptr, 0));
  ASSERT_TRUE(manager->SetData(EKeyData_StampData, stamp.data(), 284));
  ASSERT_TRUE(manager.ExportTo(block.get()));
  // Data header: two set keys, 16 bytes of entries; the entries are {0, start} and {284, start}.
  const DWORD dataHeader = PAYLOAD + 24 + 4 * 24;
  EXPECT_EQ(DwordAt(block.get(), dataHeader + 12), 2u);
  // The offset in the header is relative to the data area, whereas the block offsets inside the
  // entries are compared with the start stored at payload offset 148.
  const DWORD entries = DATA_AREA + DwordAt(block.get(), dataHeader + 20);
  const DWORD blocksStart = DwordAt(block.get(), PAYLOAD + 148);
  EXPECT_EQ(DwordAt(block.get(), entries), 0u);
  EXPECT_EQ(DwordAt(block.get(), entries + 4), blocksStart);
  EXPECT_EQ(DwordAt(block.get(), entries + 8), 284u);
  EXPECT_EQ(DwordAt(block.get(), entries + 12), blocksStart);
  EXPECT_EQ(DwordAt(block.get(), PAYLOAD + 152), blocksStart + 284);
}

// No page keys are set, yet the refresh of 280 succeeds: a single-key refresh rewrites the payload
// without needing the geometry. The rejected key 300 must not be counted in the Dword header.
TEST_F(CZoruPrivateDevmodeSettingsExporterTest, SingleKeyRefreshAddsThatKeyOnly) {
  CManagerWithExporter manager;
  ASSERT_TRUE(manager->SetDword(280, 4242));
  ASSERT_TRUE(manager->SetDword(300, 1));
  ASSERT_TRUE(manager.Exporter()->InitWithPrivateDm(block.get()));
  EXPECT_FALSE(manager.Exporter()->RefreshDword(300));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Key(300) not supported"));
  ASSERT_TRUE(manager.Exporter()->RefreshDword(280));
  // Skips the 24 leading bytes and the first 24-byte type header to reach the second, which
  // describes the Dwords.
  const DWORD dwordHeader = PAYLOAD + 24 + 24;
  EXPECT_EQ(DwordAt(block.get(), dwordHeader + 12), 1u);
  EXPECT_EQ(DwordAt(block.get(), DATA_AREA + DwordAt(block.get(), dwordHeader + 20)), 4242u);
  EXPECT_TRUE(IsPrivateDmChecksumValid(block.get()));
}

TEST_F(CZoruPrivateDevmodeSettingsExporterTest, BlockForSettingsIsCompleteWhateverTheBufferHeld) {
  // The non-zero fill makes any byte the writer fails to clear visible in the zero checks below.
  std::memset(static_cast<void*>(block.get()), 0xCC, sizeof(_TPrivateDm));
  CTarnuSettingsManager manager;
  ASSERT_TRUE(manager.Init(&manager, nullptr, nullptr));
  SetPageKeys(&manager, LETTER_PORTRAIT);
  ASSERT_TRUE(CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&manager, block.get()));
  EXPECT_EQ(block->dwSize, 4196u);
  EXPECT_EQ(block->dwSignature, 0x51585549u);
  EXPECT_EQ(block->dwVersion, 1u);
  EXPECT_EQ(std::memcmp(&block->tGuid, &PRIVATEDM_GUID, sizeof(GUID)), 0);
  EXPECT_EQ(block->dwFlags, 0u);
  EXPECT_EQ(block->szApplicationPath[0], 0);
  EXPECT_EQ(DwordAt(block.get(), 4192 - 4), 0u);  // beyond the payload: zero, not left over
  EXPECT_TRUE(IsPrivateDmChecksumValid(block.get()));

  // Reading the block back through the importer shows that the payload can be decoded, which the
  // checksum alone doesn't prove.
  CManagerWithImporter reader;
  ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(block.get()));
  DWORD dwValue = 0;
  ASSERT_TRUE(reader->GetDword(EKeyDword_PmPaperWidthMicrons, &dwValue));
  EXPECT_EQ(dwValue, 215900u);
}

}  // namespace
