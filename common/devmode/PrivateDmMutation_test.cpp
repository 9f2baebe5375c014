// Private devmode blocks come from applications and stored documents: randomly damaged copies of
// valid blocks must be read within their bounds, and either imported with values that fit the
// block or refused without touching the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PrivateDmTestSupport.h"

// Without the address sanitizer the poisoning macros do nothing.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(p, n) ((void)(p), (void)(n))
#define ASAN_UNPOISON_MEMORY_REGION(p, n) ((void)(p), (void)(n))
#endif

namespace {

using namespace privatedmtest;

constexpr unsigned kSeed = 0x5EED1A7Eu;
constexpr int kCases = 3000;
constexpr size_t kCbDataOffset = PAYLOAD + 152;

// Every value of every key type, for comparing a manager before and after a refused block.
struct TSettingsSnapshot {
  std::map<DWORD, bool> bools;
  std::map<DWORD, DWORD> dwords;
  std::map<DWORD, LONG> enums;
  std::map<DWORD, std::u16string> strings;
  std::map<DWORD, std::vector<BYTE>> data;
  bool operator==(const TSettingsSnapshot& o) const {
    return bools == o.bools && dwords == o.dwords && enums == o.enums && strings == o.strings && data == o.data;
  }
};

// Read from the database itself: the manager's getters would ask the importer again.
TSettingsSnapshot SnapshotOf(CTarnuSettingsDatabase* pDatabase) {
  TSettingsSnapshot snapshot;
  const _TBitArray* ptSet = pDatabase->GetHelper()->GetBitArrays();
  const auto isSet = [ptSet](DWORD type, DWORD key) { return CSettingsHelper::IsBitSet(ptSet[type], key); };
  for (DWORD key = 0; key < BOOL_KEY_COUNT; ++key) {
    bool fValue = false;
    if (isSet(EKeyType_Bool, key) && pDatabase->GetBool(key, &fValue)) snapshot.bools[key] = fValue;
  }
  for (DWORD key = 0; key < DWORD_KEY_COUNT; ++key) {
    DWORD dwValue = 0;
    if (isSet(EKeyType_Dword, key) && pDatabase->GetDword(key, &dwValue)) snapshot.dwords[key] = dwValue;
  }
  for (DWORD key = 0; key < ENUM_KEY_COUNT; ++key) {
    LONG lValue = 0;
    if (isSet(EKeyType_Enum, key) && pDatabase->GetEnum(key, &lValue)) snapshot.enums[key] = lValue;
  }
  for (DWORD key = 0; key < STRING_KEY_COUNT; ++key) {
    std::u16string* psValue = nullptr;
    if (isSet(EKeyType_String, key) && pDatabase->GetString(key, &psValue)) {
      snapshot.strings[key] = *psValue;
      pDatabase->FreeString(psValue);
    }
  }
  for (DWORD key = 0; key < DATA_KEY_COUNT; ++key) {
    void* pvData = nullptr;
    DWORD cbData = 0;
    if (isSet(EKeyType_Data, key) && pDatabase->GetData(key, &pvData, &cbData)) {
      const BYTE* pb = static_cast<const BYTE*>(pvData);
      snapshot.data[key] = pb ? std::vector<BYTE>(pb, pb + cbData) : std::vector<BYTE>();
      pDatabase->FreeData(pvData);
    }
  }
  return snapshot;
}

// Values the test puts in the reading manager before each import.
void SetReaderBaseline(ITarnuSettingsManager* pManager) {
  ASSERT_TRUE(pManager->SetDword(10, 5));
  ASSERT_TRUE(pManager->SetDword(300, 6));
  const LONG lValue = -7;
  ASSERT_TRUE(pManager->SetEnum(3, &lValue));
  ASSERT_TRUE(pManager->SetBool(1, true));
  ASSERT_TRUE(pManager->SetString(21, u"kept"));
  const BYTE abKept[] = {1, 2, 3};
  ASSERT_TRUE(pManager->SetData(1, abKept, sizeof(abKept)));
}

// Extreme values for counts, offsets and lengths, some relative to the data area's size.
DWORD ExtremeValue(std::mt19937& rng, DWORD cbData) {
  const DWORD values[] = {0,           1,          2,          0xFFFF,     0x10000, 0x7FFFFFFF,
                          0x80000000u, 0xFFFFFFFF, 0xFFFFFFFE, cbData - 1, cbData,  cbData + 1,
                          cbData - 2,  cbData - 8, 3144,       3145,       3300,    static_cast<DWORD>(rng())};
  return values[rng() % std::size(values)];
}

BYTE* BytesOf(_TPrivateDm* ptBlock) { return reinterpret_cast<BYTE*>(ptBlock); }

// A random 4-byte-aligned position inside [first, first + cb).
size_t DwordPosition(std::mt19937& rng, size_t first, size_t cb) { return first + 4 * (rng() % (cb / 4)); }

struct TMutation {
  const char* name;
  void (*apply)(_TPrivateDm* ptBlock, std::mt19937& rng);
};

const TMutation kMutations[] = {
    {"flip payload bytes",
     [](_TPrivateDm* b, std::mt19937& rng) {
       const DWORD cbPayload = std::min<DWORD>(DwordAt(b, 888), PRIVATEDM_PAYLOAD_FIELD_SIZE);
       for (DWORD n = 1 + rng() % 8; n > 0; --n) BytesOf(b)[PAYLOAD + rng() % cbPayload] ^= 1u << (rng() % 8);
     }},
    {"random bytes anywhere",
     [](_TPrivateDm* b, std::mt19937& rng) {
       for (DWORD n = 1 + rng() % 16; n > 0; --n) BytesOf(b)[rng() % sizeof(_TPrivateDm)] = static_cast<BYTE>(rng());
     }},
    {"payload header field extreme",
     [](_TPrivateDm* b, std::mt19937& rng) {
       PutDword(b, DwordPosition(rng, PAYLOAD, PRIVATEDM_PAYLOAD_HEADER_SIZE),
                ExtremeValue(rng, DwordAt(b, kCbDataOffset)));
     }},
    {"value entry or value extreme",
     [](_TPrivateDm* b, std::mt19937& rng) {
       const DWORD cbData = DwordAt(b, kCbDataOffset);
       for (DWORD n = 1 + rng() % 3; n > 0; --n)
         PutDword(b, DwordPosition(rng, DATA_AREA, cbData), ExtremeValue(rng, cbData));
     }},
    {"data area shrunk consistently",
     [](_TPrivateDm* b, std::mt19937& rng) {
       const DWORD cbData = 1 + rng() % DwordAt(b, kCbDataOffset);
       PutDword(b, kCbDataOffset, cbData);
       PutDword(b, 888, PRIVATEDM_PAYLOAD_HEADER_SIZE + cbData);
     }},
    {"data area grown consistently",
     [](_TPrivateDm* b, std::mt19937& rng) {
       const DWORD cbData = DwordAt(b, kCbDataOffset);
       const DWORD cbGrown = cbData + rng() % (PRIVATEDM_MAX_DATA_SIZE - cbData + 2);  // one past the limit too
       std::memset(BytesOf(b) + DATA_AREA + cbData, 0x41, std::min(cbGrown, PRIVATEDM_MAX_DATA_SIZE) - cbData);
       PutDword(b, kCbDataOffset, cbGrown);
       PutDword(b, 888, PRIVATEDM_PAYLOAD_HEADER_SIZE + cbGrown);
     }},
    {"payload length or data size extreme",
     [](_TPrivateDm* b, std::mt19937& rng) {
       PutDword(b, rng() % 2 ? 888 : kCbDataOffset, ExtremeValue(rng, DwordAt(b, kCbDataOffset)));
     }},
    {"type header extreme",
     [](_TPrivateDm* b, std::mt19937& rng) {
       // One field of one type's section: count, bit array, set count, values.
       const size_t field = PAYLOAD + 24 + 24 * (rng() % KEY_TYPE_COUNT) + 4 * (rng() % 6);
       PutDword(b, field, ExtremeValue(rng, DwordAt(b, kCbDataOffset)));
     }},
    {"set bits added or dropped",
     [](_TPrivateDm* b, std::mt19937& rng) {
       const DWORD type = rng() % KEY_TYPE_COUNT;
       const size_t header = PAYLOAD + 24 + 24 * type;
       const DWORD ibBitArray = DwordAt(b, header + 8);
       const DWORD cbBitArray = DwordAt(b, header + 4);
       BytesOf(b)[DATA_AREA + ibBitArray + rng() % cbBitArray] ^= 1u << (rng() % 8);
       // Keep the counts consistent with the bits half the time, so the values' positions are tried.
       if (rng() % 2) {
         DWORD nSet = 0;
         for (DWORD i = 0; i < cbBitArray; ++i) nSet += std::popcount(BytesOf(b)[DATA_AREA + ibBitArray + i]);
         const DWORD cbValues =
             type == EKeyType_Bool ? BitArrayByteLength(nSet) : nSet * (type <= EKeyType_Enum ? 4 : 8);
         PutDword(b, header + 12, nSet);
         PutDword(b, header + 16, cbValues);
       }
     }},
    {"names unterminated",
     [](_TPrivateDm* b, std::mt19937& rng) {
       std::memset(BytesOf(b) + 108, static_cast<int>(1 + rng() % 255), 260 + (rng() % 2) * 520);
     }},
    {"zeroed range",
     [](_TPrivateDm* b, std::mt19937& rng) {
       const size_t first = rng() % sizeof(_TPrivateDm);
       std::memset(BytesOf(b) + first, 0, std::min<size_t>(1 + rng() % 64, sizeof(_TPrivateDm) - first));
     }},
};

// The bytes the block's data area holds, for values read from it.
bool IsInDataArea(const _TPrivateDm* ptBlock, const BYTE* pb, size_t cb) {
  const DWORD cbData = std::min(DwordAt(ptBlock, kCbDataOffset), PRIVATEDM_MAX_DATA_SIZE);
  const BYTE* pbFirst = ptBlock->tPayload.abData;
  if (cb == 0) return true;
  return std::search(pbFirst, pbFirst + cbData, pb, pb + cb) != pbFirst + cbData;
}

// A block, as valid as the exporter writes it, from a manager the given setup fills.
template <class Setup>
std::unique_ptr<_TPrivateDm> ExportedBlock(Setup setup) {
  CManagerWithExporter writer;
  setup(writer.get());
  auto block = NewEmptyBlock();
  EXPECT_TRUE(writer.ExportTo(block.get()));
  EXPECT_EQ(block->cbPayload, PRIVATEDM_PAYLOAD_HEADER_SIZE + block->tPayload.cbData);
  return block;
}

TEST(PrivateDmMutation, DamagedBlocksAreImportedWithinBoundsOrRefusedWithoutEffect) {
  std::vector<std::unique_ptr<_TPrivateDm>> bases;
  // Every carried key, big data blocks.
  bases.push_back(ExportedBlock([](ITarnuSettingsManager* m) { SetEveryCarriedKey(m, 3, {16, 724, 284}); }));
  // Every carried key again, three of the strings long.
  bases.push_back(ExportedBlock([](ITarnuSettingsManager* m) {
    SetEveryCarriedKey(m, 3, {4, 40, 8});
    for (DWORD key : {20u, 24u, 30u}) ASSERT_TRUE(m->SetString(key, StringValueFor(key, 150).c_str()));
  }));
  ASSERT_FALSE(HasFatalFailure());
  settingstest::TakeLogMessages();

  std::mt19937 rng(kSeed);  // NOLINT(cert-msc51-cpp): a fixed seed, so that a failing mutation repeats
  int nImported = 0;
  int nRefused = 0;
  std::unique_ptr<CManagerWithImporter> reader;
  TSettingsSnapshot baseline;
  for (int i = 0; i < kCases; ++i) {
    const _TPrivateDm& base = *bases[i % bases.size()];
    const TMutation& mutation = kMutations[rng() % std::size(kMutations)];
    const bool fChecksumRestored = rng() % 2 == 0;
    // The block ends the driver-extra area of an exactly sized devmode, at any alignment.
    const WORD dmDriverExtra = static_cast<WORD>(PRIVATEDM_SIZE + 1 + rng() % 7);
    const size_t cbDevmode = PUBLIC_DEVMODE_SIZE + dmDriverExtra;
    std::unique_ptr<BYTE[]> devmode(new BYTE[cbDevmode]());
    auto* pDevmode = reinterpret_cast<DEVMODEW*>(devmode.get());
    pDevmode->dmSize = PUBLIC_DEVMODE_SIZE;
    pDevmode->dmDriverExtra = dmDriverExtra;
    _TPrivateDm* ptBlock = PrivateDmOfDevmode(pDevmode);
    ASSERT_EQ(reinterpret_cast<BYTE*>(ptBlock) + sizeof(_TPrivateDm), devmode.get() + cbDevmode);
    std::memcpy(static_cast<void*>(ptBlock), &base, sizeof(base));
    mutation.apply(ptBlock, rng);
    if (fChecksumRestored) StorePrivateDmChecksum(ptBlock);
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << mutation.name << (fChecksumRestored ? ", summed" : ""));

    // Bytes of the field beyond a consistent data area are nobody's to read.
    const DWORD cbData = ptBlock->tPayload.cbData;
    const bool fPoisoned =
        cbData <= PRIVATEDM_MAX_DATA_SIZE && ptBlock->cbPayload == PRIVATEDM_PAYLOAD_HEADER_SIZE + cbData;
    // Only a consistent length may point into the field: any other would point past it.
    BYTE* pbBeyond = ptBlock->tPayload.abData + (fPoisoned ? cbData : 0);
    const size_t cbBeyond = fPoisoned ? PRIVATEDM_MAX_DATA_SIZE - cbData : 0;
    ASAN_POISON_MEMORY_REGION(pbBeyond, cbBeyond);

    const bool fSumValid = IsPrivateDmChecksumValid(ptBlock);
    EXPECT_EQ(IsPrivateDevmodeValid(pDevmode), fSumValid && ptBlock->dwSignature == PRIVATEDM_SIGNATURE);
    // A reader keeps serving while it refuses: a refused block must leave it as it was.
    if (!reader) {
      reader = std::make_unique<CManagerWithImporter>();
      SetReaderBaseline(reader->get());
      baseline = SnapshotOf((*reader)->GetDatabase());
    }
    const bool fAttached = reader->Importer()->InitFromPrivateDm(ptBlock);
    if (!fSumValid) {
      EXPECT_FALSE(fAttached);
    }
    if (!fAttached) {
      ++nRefused;
      // A refused block leaves the importer detached, or holding only the header of a block whose
      // payload is of another vocabulary; a full import after a sample of them writes nothing, or
      // only the keys computed from that header.
      if (nRefused % 16 == 1 && (*reader)->Import()) {
        EXPECT_NE(ptBlock->tPayload.dwVocabularyVersion, SETTINGS_VOCABULARY_VERSION);
        TSettingsSnapshot after = SnapshotOf((*reader)->GetDatabase());
        for (DWORD key : {EKeyString_AppFileName, EKeyString_AppPath, EKeyString_UserName}) after.strings.erase(key);
        after.bools.erase(EKeyBool_RenderPass);
        EXPECT_TRUE(after == baseline);
        reader.reset();
      } else {
        EXPECT_TRUE(SnapshotOf((*reader)->GetDatabase()) == baseline);
      }
    } else {
      ++nImported;
      // A mutated block may hold values the store refuses; what it stored is checked below.
      static_cast<void>((*reader)->Import());
      // The lazily refreshed keys too.
      for (DWORD key = 270; key <= 299; ++key) {
        DWORD dwValue = 0;
        // The read is for its refresh: a key the block lacks is not asked for here.
        static_cast<void>((*reader)->GetDword(key, &dwValue));
      }
      const TSettingsSnapshot after = SnapshotOf((*reader)->GetDatabase());
      for (const auto& [key, text] : after.strings) {
        if (key == EKeyString_AppPath || key == EKeyString_AppFileName || key == EKeyString_UserName) continue;
        if (baseline.strings.count(key) && baseline.strings.at(key) == text) continue;
        EXPECT_LE(2 * text.size() + 2, cbData) << "string " << key;
        EXPECT_TRUE(IsInDataArea(ptBlock, reinterpret_cast<const BYTE*>(text.data()), 2 * text.size()))
            << "string " << key;
      }
      for (const auto& [key, bytes] : after.data) {
        if (baseline.data.count(key) && baseline.data.at(key) == bytes) continue;
        EXPECT_LE(bytes.size(), cbData) << "data " << key;
        EXPECT_TRUE(IsInDataArea(ptBlock, bytes.data(), bytes.size())) << "data " << key;
      }
      reader.reset();
    }
    settingstest::TakeLogMessages();
    ASAN_UNPOISON_MEMORY_REGION(pbBeyond, cbBeyond);
    if (HasFailure()) break;
  }
  // Both outcomes were reached often enough to mean something.
  EXPECT_GT(nImported, kCases / 10);
  EXPECT_GT(nRefused, kCases / 10);
}

}  // namespace
