/*
 * Checks that replacing the PIN inside a private devmode block gives the very bytes the exporter
 * writes for that PIN, and that a refused write changes nothing. WrittenBlock builds the blocks
 * through the settings writer, and the tests compare whole byte vectors, so lengths, moved offsets
 * and checksums are compared along with the text.
 */
#include "uiplugin/printschema/PrivateDmJobPin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrivateDmTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"

namespace {

// A block the exporter writes: every carried key set, then the job storage mode and the PIN text;
// without a PIN text, only what the block's header needs and the mode.
std::vector<BYTE> WrittenBlock(DWORD storageMode, const char16_t* pin) {
  privatedmtest::CManagerWithExporter writer;
  // The other keys give Write neighbouring values that may have to move with a PIN of another
  // length.
  if (pin != nullptr) {
    privatedmtest::SetEveryCarriedKey(writer.get(), 3, {16, 724, 284});
  } else {
    const LONG portrait = 1;
    const LONG pdl = 0;
    EXPECT_TRUE(writer->SetEnum(EKeyEnum_UiOrientation, &portrait));
    EXPECT_TRUE(writer->SetEnum(EKeyEnum_SdPdlType, &pdl));
    for (DWORD key = EKeyDword_PmPaperHeightMicrons; key <= EKeyDword_PmPaperBottomMarginMicrons; ++key) {
      EXPECT_TRUE(writer->SetDword(key, 100000));
    }
  }
  // Set after the bulk fill, so that the mode and the PIN asked for replace whatever the fill
  // stored under their keys.
  EXPECT_TRUE(writer->SetDword(PrivateDmJobPin::StorageModeKey, storageMode));
  if (pin != nullptr) {
    EXPECT_TRUE(writer->SetString(PrivateDmJobPin::PinKey, pin));
  }
  std::vector<BYTE> bytes(sizeof(_TPrivateDm));
  auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data());
  InitializeEmptyPrivateDm(block);
  EXPECT_TRUE(writer.ExportTo(block));
  return bytes;
}

// Points into the vector's own storage, so a write through it changes the bytes the tests compare.
_TPrivateDm* BlockOf(std::vector<BYTE>& bytes) { return reinterpret_cast<_TPrivateDm*>(bytes.data()); }

TEST(PrivateDmJobPinTest, WritingAPinGivesTheBlockTheDriverWritesForIt) {
  std::vector<BYTE> block = WrittenBlock(4, u"7391");
  EXPECT_TRUE(PrivateDmJobPin::StoresUnderPin(*BlockOf(block)));
  EXPECT_EQ(PrivateDmJobPin::Read(*BlockOf(block)), u"7391");
  // With its terminator the PIN shrinks from 10 bytes to 2, so what follows moves down by 8;
  // writing "4825" next moves it back up.
  ASSERT_TRUE(PrivateDmJobPin::Write(BlockOf(block), u""));
  EXPECT_EQ(block, WrittenBlock(4, u""));
  ASSERT_TRUE(PrivateDmJobPin::Write(BlockOf(block), u"4825"));
  EXPECT_EQ(block, WrittenBlock(4, u"4825"));
  // The block still carries a PIN, but only mode 4 counts as storing under it.
  std::vector<BYTE> otherMode = WrittenBlock(2, u"4825");
  EXPECT_FALSE(PrivateDmJobPin::StoresUnderPin(*BlockOf(otherMode)));
}

TEST(PrivateDmJobPinTest, ABlockThatCannotTakeThePinIsLeftAsItWas) {
  std::vector<BYTE> noPinKey = WrittenBlock(4, nullptr);
  std::vector<BYTE> spoilt = WrittenBlock(4, u"7391");
  // One flipped bit is enough for the block to be passed over before its settings are read.
  BlockOf(spoilt)->dwChecksum1 ^= 1;
  std::vector<BYTE> written = WrittenBlock(4, u"7391");
  const struct {
    const char* name;
    std::vector<BYTE>& block;
    // The NUL case gives its length, 4, to keep the NUL, and splits the literal because "\01"
    // would be read as a single octal escape. The 1,600 digits need 3,202 bytes with their
    // terminator.
    std::u16string pin;
  } cases[] = {
      {"no PIN key", noPinKey, u"7391"},
      {"a bad checksum", spoilt, u""},
      {"a NUL inside the text", written,
       std::u16string(u"73\0"
                      u"1",
                      4)},
      {"no room in the data area", written, std::u16string(1600, u'9')},
  };
  // The last two cases share one block, which works because a refused write leaves it unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BYTE> before = c.block;
    EXPECT_FALSE(PrivateDmJobPin::Write(BlockOf(c.block), c.pin));
    EXPECT_EQ(c.block, before);
  }
  EXPECT_EQ(PrivateDmJobPin::Read(*BlockOf(noPinKey)), std::nullopt);
  EXPECT_EQ(PrivateDmJobPin::Read(*BlockOf(spoilt)), std::nullopt);
}

}  // namespace
