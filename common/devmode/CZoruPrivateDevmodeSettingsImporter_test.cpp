/*
 * Runs the importer of a private devmode block against blocks written by the exporter and against
 * damaged copies of them. The fixture exports one full block. A test then patches that block or
 * builds its own, and takes it through a reader in two steps: InitFromPrivateDm checks the block,
 * and Import brings its settings into the reader's store. Header fields can be patched freely
 * because the checksum counts only the payload and its length. A payload patch needs
 * StorePrivateDmChecksum afterwards, or the checksum alone would refuse the block. Log messages
 * show which check refused it.
 */
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"

#include <gtest/gtest.h>

#include <functional>

#include "PrivateDmTestSupport.h"

namespace {

using namespace privatedmtest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

// Every carried key of every type with a value, written once through a manager's Export.
class CZoruPrivateDevmodeSettingsImporterTest : public ::testing::Test {
 protected:
  // Drains the log at the end, so that a test which looks for a message cannot find one left over
  // from the export.
  void SetUp() override {
    // The 3 and the three sizes must match what the round-trip test passes to StringValueFor and
    // DataValueFor. The sizes are indexed by Data key: 16 bytes for key 0, 724 for key 1 and 284
    // for key 2.
    SetEveryCarriedKey(writer.get(), 3, {16, 724, 284});
    ASSERT_TRUE(writer.ExportTo(block.get()));
    TakeLogMessages();
  }
  CManagerWithExporter writer;
  std::unique_ptr<_TPrivateDm> block = NewEmptyBlock();
};

// Keys whose imported value comes from the block's header, the process or other settings instead
// of the payload. The round trip skips them because the exported value is not what comes back.
bool IsComputedKey(DWORD type, DWORD key) {
  return (type == EKeyType_String &&
          (key == EKeyString_AppFileName || key == EKeyString_AppPath || key == EKeyString_UserName)) ||
         (type == EKeyType_Bool && key == EKeyBool_RenderPass);
}

TEST_F(CZoruPrivateDevmodeSettingsImporterTest, RoundTripGivesBackEveryCarriedKey) {
  CManagerWithImporter reader;
  ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(block.get()));
  ASSERT_TRUE(reader->Import());
  CTarnuSettingsDatabase* pDatabase = reader->GetDatabase();
  // Dword 270-299 wait for the lazy refresh.
  for (DWORD key = 270; key <= 299; ++key) EXPECT_FALSE(pDatabase->IsKeyValid(key, EKeyType_Dword)) << key;
  // 269 is the last key below the lazy range, so Import itself must already have filled it.
  EXPECT_TRUE(pDatabase->IsKeyValid(269, EKeyType_Dword));

  for (DWORD key : CarriedKeys(EKeyType_Bool)) {
    if (IsComputedKey(EKeyType_Bool, key)) continue;
    bool fValue = false;
    ASSERT_TRUE(reader->GetBool(key, &fValue)) << key;
    EXPECT_EQ(fValue, BoolValueFor(key)) << key;
  }
  // This loop also covers 270-299, which were not valid just above: asking the manager for such a
  // key is what brings its value in.
  for (DWORD key : CarriedKeys(EKeyType_Dword)) {
    DWORD dwValue = 0;
    ASSERT_TRUE(reader->GetDword(key, &dwValue)) << key;
    EXPECT_EQ(dwValue, DwordValueFor(key)) << key;
  }
  for (DWORD key : CarriedKeys(EKeyType_Enum)) {
    LONG lValue = 0;
    ASSERT_TRUE(reader->GetEnum(key, &lValue)) << key;
    EXPECT_EQ(lValue, EnumValueFor(key)) << key;
  }
  for (DWORD key : CarriedKeys(EKeyType_String)) {
    if (IsComputedKey(EKeyType_String, key)) continue;
    std::u16string* psValue = nullptr;
    ASSERT_TRUE(reader->GetString(key, &psValue)) << key;
    EXPECT_EQ(*psValue, StringValueFor(key, 3)) << key;
    reader->FreeString(psValue);
  }
  const DWORD sizes[] = {16, 724, 284};
  for (DWORD key : CarriedKeys(EKeyType_Data)) {
    void* pvData = nullptr;
    DWORD cbData = 0;
    ASSERT_TRUE(reader->GetData(key, &pvData, &cbData)) << key;
    // Comparing whole vectors checks the length and the bytes at once.
    EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(pvData), static_cast<BYTE*>(pvData) + cbData),
              DataValueFor(key, sizes[key]))
        << key;
    reader->FreeData(pvData);
  }
  // Keys the block does not carry never arrive.
  DWORD dwValue = 0;
  // 300 is the gap between the carried ranges 10-299 and 301-314, and 315 lies just behind the
  // second one. Neither is in the key table, nor is Bool 0.
  EXPECT_FALSE(reader->GetDword(300, &dwValue));
  EXPECT_FALSE(reader->GetDword(315, &dwValue));
  bool fValue = false;
  EXPECT_FALSE(reader->GetBool(0, &fValue));
}

// The manager's value of a String key, "<unset>" when it has none.
std::u16string StringKey(CManagerWithImporter& reader, DWORD key) {
  std::u16string* psValue = nullptr;
  if (!reader->GetString(key, &psValue)) return u"<unset>";
  // Copied before the manager's string is released, so the result does not depend on it.
  std::u16string value = *psValue;
  reader->FreeString(psValue);
  return value;
}

TEST_F(CZoruPrivateDevmodeSettingsImporterTest, HeaderKeysComeFromTheHeaderOrTheProcess) {
  // 17 bytes are the 16 characters of the path and its NUL. The path lies outside the payload, so
  // the stored checksum still holds.
  std::memcpy(block->szApplicationPath, "C:\\Apps\\Draw.exe", 17);
  CManagerWithImporter reader;
  ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(block.get()));
  ASSERT_TRUE(reader->Import());
  std::u16string* psValue = nullptr;
  ASSERT_TRUE(reader->GetString(EKeyString_AppPath, &psValue));
  EXPECT_EQ(*psValue, u"C:\\Apps\\Draw.exe");
  ASSERT_TRUE(reader->GetString(EKeyString_AppFileName, &psValue));
  EXPECT_EQ(*psValue, u"Draw.exe");
  WCHAR wszUser[261] = {};
  // Goes in as the buffer's size in characters, terminator included.
  DWORD cchUser = 261;
  ASSERT_TRUE(GetUserNameW(wszUser, &cchUser));
  ASSERT_TRUE(reader->GetString(EKeyString_UserName, &psValue));
  EXPECT_EQ(*psValue, std::u16string(wszUser));

  const std::u16string stored = u"Stored User";
  // Offset 368 is the header's user name. The 11 characters and their NUL take 2 * 11 + 2 = 24
  // bytes.
  std::memcpy(reinterpret_cast<BYTE*>(block.get()) + 368, stored.c_str(), 2 * stored.size() + 2);
  // With an empty path in the header, the importer falls back to the path of the running module,
  // which is compared below.
  block->szApplicationPath[0] = 0;
  ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(block.get()));
  ASSERT_TRUE(reader->Import());
  ASSERT_TRUE(reader->GetString(EKeyString_UserName, &psValue));
  EXPECT_EQ(*psValue, stored);
  // One element more than the call is told about, and zeroed, so the text ends in a NUL even if
  // the path is cut.
  WCHAR wszModule[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, wszModule, MAX_PATH);
  ASSERT_TRUE(reader->GetString(EKeyString_AppPath, &psValue));
  EXPECT_EQ(*psValue, std::u16string(wszModule));
}

// The name is split into a base and an extension whose 10 characters include the dot:
// "Layout.application" keeps "Layout" and ".applicati". A dot in a directory, as in "My.Apps",
// does not start an extension.
TEST_F(CZoruPrivateDevmodeSettingsImporterTest, ApplicationFileNameIsCutToItsFields) {
  const struct {
    const char* path;
    std::u16string fileName;
  } cases[] = {
      {"C:\\Apps\\Draw.exe", u"Draw.exe"},
      {"C:\\Apps\\Layout.application", u"Layout.applicati"},  // the extension keeps 10 characters
      {"C:\\Apps\\plotter", u"plotter"},
      {"C:\\My.Apps\\tool", u"tool"},
      {"C:\\Apps\\archive.tar.gz", u"archive.tar.gz"},
  };
  for (const auto& c : cases) {
    // The copy below brings no NUL, so the old path has to go first. Otherwise the 15 characters
    // of the "plotter" path would run on into the tail of the longer "Layout.application" path.
    std::memset(block->szApplicationPath, 0, sizeof(block->szApplicationPath));
    std::memcpy(block->szApplicationPath, c.path, std::strlen(c.path));
    CManagerWithImporter reader;
    ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(block.get()));
    ASSERT_TRUE(reader->Import());
    EXPECT_EQ(StringKey(reader, EKeyString_AppFileName), c.fileName) << c.path;
  }
}

// The expected value is true unless the preview pass is enabled and flag 4 is clear, so only the
// second of the four cases gives false.
TEST_F(CZoruPrivateDevmodeSettingsImporterTest, RenderPassIsComputed) {
  const struct {
    bool fPreviewPass;
    DWORD flags;
    bool fExpected;
  } cases[] = {{false, 0, true}, {true, 0, false}, {true, 4, true}, {false, 4, true}};
  for (const auto& c : cases) {
    auto caseBlock = NewEmptyBlock();
    CManagerWithExporter caseWriter;
    ASSERT_TRUE(caseWriter->SetBool(EKeyBool_PreviewPassEnabled, c.fPreviewPass));
    ASSERT_TRUE(caseWriter->SetBool(EKeyBool_RenderPass, !c.fExpected));  // what the block stored is ignored
    caseWriter.ExportTo(caseBlock.get());
    // Set after the export, so that nothing ExportTo writes to the header can replace it.
    caseBlock->dwFlags = c.flags;
    CManagerWithImporter reader;
    ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(caseBlock.get()));
    ASSERT_TRUE(reader->Import());
    // Starts as the wrong answer, so a read that leaves the variable alone cannot pass.
    bool fValue = !c.fExpected;
    ASSERT_TRUE(reader->GetBool(EKeyBool_RenderPass, &fValue));
    EXPECT_EQ(fValue, c.fExpected) << c.fPreviewPass << " " << c.flags;
  }
}

TEST_F(CZoruPrivateDevmodeSettingsImporterTest, ChecksumCoversThePayloadOnly) {
  CManagerWithImporter reader;
  // Changes to the header's path and user name must not matter to the checksum.
  block->szApplicationPath[3] ^= 0x5A;
  block->wszUserName[0] = u'Q';
  EXPECT_TRUE(reader.Importer()->InitFromPrivateDm(block.get()));
  // Flipping the lowest bit of one counted byte moves the sum by exactly 1, so the stored copies
  // no longer match.
  reinterpret_cast<BYTE*>(block.get())[DATA_AREA + 100] ^= 1;
  EXPECT_FALSE(reader.Importer()->InitFromPrivateDm(block.get()));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Checksum Invalid"));
}

TEST_F(CZoruPrivateDevmodeSettingsImporterTest, DefaultBlockValidatesButHoldsNoSettings) {
  auto empty = NewEmptyBlock();
  // The layout is spelled out byte by byte, so a field that moves or changes size is caught even
  // when the code that uses its name still agrees with itself.
  std::vector<BYTE> expected(4196, 0);
  const BYTE identity[] = {0x64, 0x10, 0,    0,    0x49, 0x55, 0x58, 0x51, 1,    0,    0,    0,    0x1F, 0xA8,
                           0x33, 0x04, 0xC2, 0x2F, 0x4B, 0x43, 0xA0, 0x6A, 0x7D, 0x08, 0x28, 0xD0, 0xD3, 0x21};
  std::copy(std::begin(identity), std::end(identity), expected.begin());
  EXPECT_EQ(BytesOf(empty.get()), expected);
  EXPECT_EQ(ComputePrivateDmChecksum(empty.get()), 0u);
  EXPECT_TRUE(IsPrivateDmChecksumValid(empty.get()));
  CManagerWithImporter reader;
  // The checksum holds at 0, but the zeroed payload fails the vocabulary check, so a valid
  // checksum alone does not make a block importable.
  EXPECT_FALSE(reader.Importer()->InitFromPrivateDm(empty.get()));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Vocabulary version mismatch"));
}

// The payload carries the account id once, as its field's text (String 21), and none of the texts
// every reader takes from the block's header: the room they took is the room of the texts a person
// types. A reader gets String 14 back all the same.
TEST_F(CZoruPrivateDevmodeSettingsImporterTest, TheAccountIdIsCarriedOnceAndTheHeadersTextsNotAtAll) {
  CManagerWithExporter account;
  SetEveryCarriedKey(account.get(), 3, {16, 724, 284});
  // Both keys get the same text, so that one stored copy can serve both.
  ASSERT_TRUE(account->SetString(EKeyString_JobAccountId, u"Acct-7"));
  ASSERT_TRUE(account->SetString(EKeyString_JobAccountField, u"Acct-7"));
  auto once = NewEmptyBlock();
  ASSERT_TRUE(account.ExportTo(once.get()));
  // The String section's count of set keys (its header's fourth word).
  EXPECT_EQ(DwordAt(once.get(), PAYLOAD + 24 + 24 * EKeyType_String + 12), CarriedKeys(EKeyType_String).size() - 4);
  CManagerWithImporter reader;
  ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(once.get()));
  ASSERT_TRUE(reader->Import());
  EXPECT_EQ(StringKey(reader, EKeyString_JobAccountId), u"Acct-7");
  EXPECT_EQ(StringKey(reader, EKeyString_JobAccountField), u"Acct-7");
}

// The block OEMDM_DEFAULT stamps when the data file has no default block: no settings, but the
// keys computed from its header still arrive and the keys already held stay.
TEST_F(CZoruPrivateDevmodeSettingsImporterTest, DefaultBlockStillGivesTheKeysComputedFromItsHeader) {
  auto empty = NewEmptyBlock();
  std::memcpy(empty->szApplicationPath, "C:\\Apps\\Draw.exe", 17);
  const std::u16string stored = u"Stored User";
  std::memcpy(empty->wszUserName, stored.c_str(), 2 * stored.size() + 2);
  empty->dwFlags = PRIVATEDM_FLAG_RENDER_PASS;
  CManagerWithImporter reader;
  ASSERT_TRUE(reader->SetDword(10, 5));
  // With the preview pass enabled, RenderPass can only come out true through the header flag set
  // above.
  ASSERT_TRUE(reader->SetBool(EKeyBool_PreviewPassEnabled, true));
  // Refused as a source of settings, yet the header is kept, which is why the Import below still
  // succeeds.
  EXPECT_FALSE(reader.Importer()->InitFromPrivateDm(empty.get()));
  TakeLogMessages();
  ASSERT_TRUE(reader->Import());
  // A block without settings is not read key by key.
  const auto messages = TakeLogMessages();
  EXPECT_FALSE(Contains(messages, u"m_ptPrivateDmDatabase is invalid"));
  EXPECT_FALSE(Contains(messages, u"m_pSetValuesHelper is invalid"));
  EXPECT_EQ(StringKey(reader, EKeyString_AppPath), u"C:\\Apps\\Draw.exe");
  EXPECT_EQ(StringKey(reader, EKeyString_AppFileName), u"Draw.exe");
  EXPECT_EQ(StringKey(reader, EKeyString_UserName), stored);
  bool fValue = false;
  ASSERT_TRUE(reader->GetBool(EKeyBool_RenderPass, &fValue));
  EXPECT_TRUE(fValue);
  DWORD dwValue = 0;
  ASSERT_TRUE(reader->GetDword(10, &dwValue));
  EXPECT_EQ(dwValue, 5u);
  // Nothing was brought in beside the value set beforehand: the neighbouring key 11 is still
  // unset.
  EXPECT_FALSE(reader->GetDword(11, &dwValue));

  // A checksum that does not hold leaves no header behind either.
  empty->dwChecksum1 = 1;
  EXPECT_FALSE(reader.Importer()->InitFromPrivateDm(empty.get()));
  // The same reader imported successfully above, so this shows that the failed call also dropped
  // the header kept from the first one.
  EXPECT_FALSE(reader->Import());
}

// The block holds only Dword 12. Dword 11 is a carried key too, but its bit is not set in this
// block, so the 77 already in the store must survive.
TEST_F(CZoruPrivateDevmodeSettingsImporterTest, KeyNotCarriedKeepsItsValue) {
  CManagerWithExporter sparse;
  ASSERT_TRUE(sparse->SetDword(12, 1));
  auto sparseBlock = NewEmptyBlock();
  sparse.ExportTo(sparseBlock.get());
  CManagerWithImporter reader;
  ASSERT_TRUE(reader->SetDword(11, 77));
  ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(sparseBlock.get()));
  ASSERT_TRUE(reader->Import());
  DWORD dwValue = 0;
  ASSERT_TRUE(reader->GetDword(11, &dwValue));
  EXPECT_EQ(dwValue, 77u);
  ASSERT_TRUE(reader->GetDword(12, &dwValue));
  EXPECT_EQ(dwValue, 1u);
}

// Offsets inside the payload's header of one key type.
size_t TypeHeader(DWORD type) { return PAYLOAD + 24 + 24 * type; }

// One way to damage a good block. A null expectedLog means that only the refusal is checked, not
// its message.
struct TCraftedBlock {
  const char* name;
  std::function<void(_TPrivateDm*)> craft;
  const char16_t* expectedLog;
};

TEST_F(CZoruPrivateDevmodeSettingsImporterTest, CraftedBlocksAreRefusedWithoutReadingPastTheirBounds) {
  // The length of the used data area. Cases that need an offset at or near its end are built from
  // it.
  const DWORD cbData = DwordAt(block.get(), PAYLOAD + 152);
  const TCraftedBlock cases[] = {
      {"cbData 0", [](_TPrivateDm* b) { PutDword(b, PAYLOAD + 152, 0); }, u"cbData(0) does not fit the payload"},
      {"cbData beyond the field", [](_TPrivateDm* b) { PutDword(b, PAYLOAD + 152, 3145); },
       u"cbData(3145) does not fit the payload"},
      {"cbData huge", [](_TPrivateDm* b) { PutDword(b, PAYLOAD + 152, 0xFFFFFFFF); },
       u"cbData(4294967295) does not fit the payload"},
      {"payload length disagrees", [](_TPrivateDm* b) { PutDword(b, 888, DwordAt(b, 888) - 1); }, nullptr},
      {"bit array offset wraps", [](_TPrivateDm* b) { PutDword(b, TypeHeader(EKeyType_Bool) + 8, 0xFFFFFFFF); },
       u"VOZException: Buffer array is invalid when Assigning arrays caught"},
      {"bit array crosses the end",
       [cbData](_TPrivateDm* b) { PutDword(b, TypeHeader(EKeyType_Dword) + 8, cbData - 1); },
       u"Throwing error = 111 message = Byte array size is Invalid"},
      {"bit array length not the vocabulary's",
       [](_TPrivateDm* b) {
         // 1000 bits in 125 bytes agree with each other, so only the comparison with the
         // vocabulary can refuse them. The next case changes the bit count alone and fails
         // earlier, when the helper is initialised.
         PutDword(b, TypeHeader(EKeyType_Dword) + 0, 1000);
         PutDword(b, TypeHeader(EKeyType_Dword) + 4, 125);
       },
       u"CreateActiveValuesHelper() Failed"},
      {"bit array length not its count's", [](_TPrivateDm* b) { PutDword(b, TypeHeader(EKeyType_Dword) + 0, 1000); },
       u"m_pSetValuesHelper->Init() Failed"},
      {"key count not the vocabulary's", [](_TPrivateDm* b) { PutDword(b, PAYLOAD + 8, 375); },
       u"Key count of type (1) does not match the vocabulary"},
      {"set count above the bits",
       [](_TPrivateDm* b) {
         // Claims one set key more than the bit array has bits set.
         PutDword(b, TypeHeader(EKeyType_Dword) + 12, DwordAt(b, TypeHeader(EKeyType_Dword) + 12) + 1);
       },
       u"Set key count of type (1) is invalid"},
      {"values longer than the set keys",
       [](_TPrivateDm* b) {
         // Four bytes are one more Enum value than there are set keys.
         PutDword(b, TypeHeader(EKeyType_Enum) + 16, DwordAt(b, TypeHeader(EKeyType_Enum) + 16) + 4);
       },
       u"Values of type (2) do not fit the data area"},
      {"values offset wraps", [](_TPrivateDm* b) { PutDword(b, TypeHeader(EKeyType_Dword) + 20, 0xFFFFFFF0); },
       u"Values of type (1) do not fit the data area"},
      {"values cross the end", [cbData](_TPrivateDm* b) { PutDword(b, TypeHeader(EKeyType_String) + 20, cbData - 8); },
       u"Values of type (3) do not fit the data area"},
      {"user name without terminator",
       [](_TPrivateDm* b) {
         // 260 characters of 2 bytes fill the field from 368 up to the payload length at 888,
         // leaving no room for a NUL.
         for (size_t i = 0; i < 260; ++i) std::memcpy(reinterpret_cast<BYTE*>(b) + 368 + 2 * i, u"A", 2);
       },
       u"User name is not terminated"},
  };
  for (const TCraftedBlock& c : cases) {
    // Each case damages its own copy, so the fixture's block stays good for the next one.
    auto crafted = std::make_unique<_TPrivateDm>(*block);
    c.craft(crafted.get());
    // Without a matching checksum every payload case would be refused for that reason, and the
    // check it is meant for would not run.
    StorePrivateDmChecksum(crafted.get());
    CManagerWithImporter reader;
    // A value set beforehand, to show that the refusal neither clears nor overwrites the store.
    ASSERT_TRUE(reader->SetDword(10, 5));
    TakeLogMessages();
    EXPECT_FALSE(reader.Importer()->InitFromPrivateDm(crafted.get())) << c.name;
    const auto messages = TakeLogMessages();
    if (c.expectedLog) {
      EXPECT_TRUE(Contains(messages, c.expectedLog)) << c.name;
    }
    // A refused block leaves the store as it was, also for later reads.
    EXPECT_FALSE(reader->Import()) << c.name;
    DWORD dwValue = 0;
    ASSERT_TRUE(reader->GetDword(10, &dwValue)) << c.name;
    EXPECT_EQ(dwValue, 5u) << c.name;
    EXPECT_FALSE(reader->GetDword(11, &dwValue)) << c.name;
  }
}

// Entries of one String or Data key: {length, offset} at the type's values.
size_t EntryOf(const _TPrivateDm* b, DWORD type, DWORD index) {
  // An entry takes 8 bytes, and index counts the set keys of the type, not the key numbers: String
  // 2 is the first one set and has index 0.
  return DATA_AREA + DwordAt(b, TypeHeader(type) + 20) + 8 * index;
}

// These blocks pass InitFromPrivateDm, because the entries are checked only when their key is
// refreshed. A bad entry then costs its own key and leaves that key invalid.
TEST_F(CZoruPrivateDevmodeSettingsImporterTest, CraftedEntriesAreRefusedOneByOne) {
  const DWORD cbData = DwordAt(block.get(), PAYLOAD + 152);
  const struct {
    const char* name;
    DWORD type;
    DWORD index;  // among the set keys of the type
    DWORD key;
    // 285 is one byte more than the 284 that the fixture exports for Data key 2.
    DWORD cb;
    // 0 keeps the entry's own offset. In the wrapping case 0xFFFFFFF0 + 0x20 gives 0x10 in 32
    // bits, which would look like a place inside the data area if the sum were tested.
    DWORD ib;
    const char16_t* expectedLog;
  } cases[] = {
      // The first String the payload carries is 2 (0 and 1 are the header's).
      {"string length disagrees", EKeyType_String, 0, 2, 10, 0, u"String too long"},
      {"string offset outside", EKeyType_String, 0, 2, 8, cbData, u"ibString Invalid"},
      {"string without terminator", EKeyType_String, 0, 2, 8, cbData - 6, u"String too long"},
      {"data too large", EKeyType_Data, 2, 2, 285, 0, u"Data block too large"},
      {"data offset wraps", EKeyType_Data, 2, 2, 0x20, 0xFFFFFFF0, u"ibDataBlock Invalid"},
  };
  for (const auto& c : cases) {
    auto crafted = std::make_unique<_TPrivateDm>(*block);
    const size_t entry = EntryOf(crafted.get(), c.type, c.index);
    const DWORD ibOriginal = DwordAt(crafted.get(), entry + 4);
    PutDword(crafted.get(), entry, c.cb);
    PutDword(crafted.get(), entry + 4, c.ib ? c.ib : ibOriginal);
    if (c.type == EKeyType_String && c.ib == cbData - 6) {
      // The last bytes of the data area: no NUL before the end.
      std::memset(reinterpret_cast<BYTE*>(crafted.get()) + DATA_AREA + cbData - 6, 0x41, 6);
    }
    // Restored after the entry and the tail bytes are patched, since both are part of the payload.
    StorePrivateDmChecksum(crafted.get());
    CManagerWithImporter reader;
    ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(crafted.get())) << c.name;
    TakeLogMessages();
    const bool fRefreshed =
        c.type == EKeyType_String ? reader.Importer()->RefreshString(c.key) : reader.Importer()->RefreshData(c.key);
    EXPECT_FALSE(fRefreshed) << c.name;
    EXPECT_TRUE(Contains(TakeLogMessages(), c.expectedLog)) << c.name;
    EXPECT_FALSE(reader->GetDatabase()->IsKeyValid(c.key, c.type)) << c.name;
  }
}

TEST_F(CZoruPrivateDevmodeSettingsImporterTest, UnalignedBlockInADevmodeIsReadInPlace) {
  // 4196 is exactly the block's size and is refused, as the area must be larger. The other two put
  // the block at 220 + 1 = 221 and 220 + 7 = 227, both odd addresses relative to the buffer.
  const WORD extraSizes[] = {4196, 4197, 4203};
  for (WORD dmDriverExtra : extraSizes) {
    std::vector<BYTE> buffer(220 + dmDriverExtra);
    auto* pDevmode = reinterpret_cast<DEVMODEW*>(buffer.data());
    pDevmode->dmSize = 220;
    pDevmode->dmDriverExtra = dmDriverExtra;
    std::memcpy(buffer.data() + 220 + dmDriverExtra - 4196, block.get(), sizeof(_TPrivateDm));
    if (dmDriverExtra == 4196) {
      EXPECT_FALSE(IsPrivateDevmodeValid(pDevmode));
      continue;
    }
    ASSERT_TRUE(IsPrivateDevmodeValid(pDevmode)) << dmDriverExtra;
    CManagerWithImporter reader;
    ASSERT_TRUE(reader.Importer()->InitFromPrivateDm(PrivateDmOfDevmode(pDevmode)));
    ASSERT_TRUE(reader->Import());
    LONG lValue = 0;
    ASSERT_TRUE(reader->GetEnum(23, &lValue));
    EXPECT_EQ(lValue, EnumValueFor(23));
    // The block itself is unchanged. Only the public part's size is wrong, and that is enough to
    // find no block.
    pDevmode->dmSize = 188;
    EXPECT_FALSE(IsPrivateDevmodeValid(pDevmode));
    pDevmode->dmSize = 220;
    PrivateDmOfDevmode(pDevmode)->tPayload.abData[0] ^= 1;
    EXPECT_FALSE(IsPrivateDevmodeValid(pDevmode));
    // The same XOR again restores the byte, so the next check can fail only on the signature.
    PrivateDmOfDevmode(pDevmode)->tPayload.abData[0] ^= 1;
    // Offset 4 holds the signature, which the checksum does not count.
    PutDword(PrivateDmOfDevmode(pDevmode), 4, 0x51585550);
    EXPECT_FALSE(IsPrivateDevmodeValid(pDevmode));
  }
  EXPECT_FALSE(IsPrivateDevmodeValid(nullptr));
}

}  // namespace
