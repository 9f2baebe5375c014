/*
 * Pins the stored QuickSet format byte by byte and the rules that say how each feature's value is
 * treated. PlotsSet and kTenFeatures give a sample record that is compared with hand-built bytes,
 * read back, and then cut or altered to reach the reader's limits. Values of the older layout are
 * built by hand, since the encoder writes only the current one. The last test walks a range of
 * feature ids through RuleOf.
 */
#include "uiplugin/quicksets/QuickSetRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RecordBytesTestSupport.h"

namespace {

using quicksettest::Dword;
using quicksettest::Text;

// The position here is the pair's position in the record: 4117 is pair 3 and 4288, the one stored
// as a short, is pair 8. 4131 comes last, out of numeric order, so following the map's order
// instead of the list's would show.
const std::vector<DWORD> kTenFeatures = {4114, 4115, 4116, 4117, 4118, 4136, 4235, 4236, 4288, 4131};

// The texts set the offsets used below: the name takes 2 x 5 + 3 = 13 bytes and the form name 2 x
// 2 + 3 = 7, so the pairs begin at 4 + 13 + 4 + 7 + 4 + 4 = 36.
QUICKSETDETAILS PlotsSet() {
  QUICKSETDETAILS set;
  set.dwOptionID = 0x400001F4;
  set.name = u"Plots";
  set.type = quicksets::TypePrinterWide;
  set.wcsFormName = u"A1";
  set.dwPaperWidth = 594000;
  set.dwPaperHeight = 841000;
  set.featureMap = {{4114, 19},  {4115, 1}, {4116, 2},
                    {4117, 400}, {4118, 1}, {4136, 3},
                    {4235, 2},   {4236, 2}, {4288, static_cast<DWORD>(-5)}};
  return set;
}

TEST(QuickSetRecordTest, ARecordIsWrittenFieldByFieldAndPaddedToItsFixedSize) {
  std::vector<BYTE> expected;
  Dword(&expected, 0x400001F4);
  Text(&expected, u"Plots");
  Dword(&expected, 3);
  Text(&expected, u"A1");
  Dword(&expected, 594000);
  Dword(&expected, 841000);
  const DWORD values[] = {19, 1, 2, 400, 1, 3, 2, 2, 0xFFFFFFFB, 0};  // 4131 has no value: 0
  for (size_t i = 0; i < kTenFeatures.size(); ++i) {
    Dword(&expected, kTenFeatures[i]);
    Dword(&expected, values[i]);
  }
  // 36 bytes before the pairs and 10 x 8 bytes of pairs; this guards the hand-built bytes before
  // the padding hides their length.
  ASSERT_EQ(expected.size(), 116u);
  expected.resize(8 * 10 + 1064, 0);
  EXPECT_EQ(quicksets::EncodeRecord(PlotsSet(), kTenFeatures), expected);
}

TEST(QuickSetRecordTest, AStoredRecordReadsBackWithShortValuesSignExtended) {
  const std::vector<BYTE> stored = quicksets::EncodeRecord(PlotsSet(), kTenFeatures);
  const std::optional<StoredQuickSet> read = quicksets::DecodeRecord(stored.data(), stored.size(), kTenFeatures.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->optionId, 0x400001F4u);
  EXPECT_EQ(read->name, u"Plots");
  EXPECT_EQ(read->type, 3u);
  EXPECT_TRUE(read->extended);
  EXPECT_EQ(read->formName, u"A1");
  EXPECT_EQ(read->paperWidth, 594000u);
  EXPECT_EQ(read->paperHeight, 841000u);
  ASSERT_EQ(read->pairs.size(), 10u);
  EXPECT_EQ(read->pairs[3], std::make_pair(DWORD{4117}, DWORD{400}));
  EXPECT_EQ(static_cast<LONG>(read->pairs[8].second), -5);
  // Only the low half counts for a short value: 0x0001FFFB is -5 as well.
  std::vector<BYTE> odd = stored;
  // Byte 106 is the third byte of pair 8's value: 36 + 8 x 8 + 4 + 2. The word becomes 0xFF01FFFB
  // while its low half stays 0xFFFB.
  odd[22 + 10 + 4 + 8 * 8 + 4 + 2] = 0x01;
  EXPECT_EQ(static_cast<LONG>(quicksets::DecodeRecord(odd.data(), odd.size(), 10)->pairs[8].second), -5);
}

TEST(QuickSetRecordTest, AValueOfTheOlderLayoutHasNoFormNameAndNoSizes) {
  std::vector<BYTE> older;
  Dword(&older, 501);
  Text(&older, u"Mine");
  Dword(&older, 2);
  Dword(&older, 4117);
  Dword(&older, 268);
  Dword(&older, 4116);
  Dword(&older, 106);
  // Exactly 1056 bytes is the largest size still read as the older layout; one byte more would
  // make the reader look for a form name after the type.
  older.resize(1056, 0);
  // Asking for two pairs stops the reader before the zero padding, and neither feature has a rule,
  // so both values come back unchanged.
  const std::optional<StoredQuickSet> read = quicksets::DecodeRecord(older.data(), older.size(), 2);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->extended);
  EXPECT_EQ(read->name, u"Mine");
  EXPECT_EQ(read->type, 2u);
  EXPECT_TRUE(read->formName.empty());
  const std::vector<std::pair<DWORD, DWORD>> pairs = {{4117, 268}, {4116, 106}};
  EXPECT_EQ(read->pairs, pairs);
}

TEST(QuickSetRecordTest, MalformedValuesAreRefusedAndShortOnesGiveWhatTheyHold) {
  const std::vector<BYTE> stored = quicksets::EncodeRecord(PlotsSet(), kTenFeatures);
  struct Row {
    const char* what;
    std::vector<BYTE> value;
    bool readable;
    size_t pairs;
  };
  // Large enough for the current layout, but no code unit is zero, so the search for the name's
  // end runs out of bytes.
  std::vector<BYTE> unterminated(1100, 'A');
  // Cut to 64 bytes, which selects the older layout. The name and type end at byte 21, and the 43
  // bytes left, form name and sizes included, are taken as five pairs with 3 bytes over.
  std::vector<BYTE> fewPairs(stored.begin(), stored.begin() + 22 + 10 + 4 + 3 * 8 + 4);
  // Ends right after the two-byte terminator of the name, one byte short of the three-byte tail
  // the reader requires.
  std::vector<BYTE> noPad(stored.begin(), stored.begin() + 4 + 10 + 2);
  const Row rows[] = {
      {"empty", {}, false, 0},
      {"no option id", {1, 2}, false, 0},
      {"a name without its terminator", unterminated, false, 0},
      {"a terminator without its pad byte", noPad, false, 0},
      {"a cut value, read in the older layout as far as it goes", fewPairs, true, 5},
  };
  for (const Row& row : rows) {
    const std::optional<StoredQuickSet> read = quicksets::DecodeRecord(row.value.data(), row.value.size(), 10);
    EXPECT_EQ(read.has_value(), row.readable) << row.what;
    if (read) {
      EXPECT_EQ(read->pairs.size(), row.pairs) << row.what;
    }
  }
}

TEST(QuickSetRecordTest, ALongStoredNameIsCutToTheTextSize) {
  QUICKSETDETAILS set = PlotsSet();
  // 300 units exceed the limit of 259 plus terminator. The cut is made while encoding, and the
  // form name read below shows that the fields after the name still line up.
  set.name = std::u16string(300, u'x');
  const std::vector<BYTE> stored = quicksets::EncodeRecord(set, kTenFeatures);
  const std::optional<StoredQuickSet> read = quicksets::DecodeRecord(stored.data(), stored.size(), 10);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, std::u16string(259, u'x'));
  EXPECT_EQ(read->formName, u"A1");
}

// Each of the set's five checks holds exactly its own features, and every other feature holds an
// option id checked by its name.
TEST(QuickSetRecordTest, EachCheckOfAFeatureHoldsItsOwnFeatures) {
  const std::set<DWORD> numbers = {4166, 4235, 4285, 4286, 4287, 4288, 4294, 4169,
                                   4170, 4171, 4289, 4290, 4291, 4292, 4293, 4275};
  const std::set<DWORD> shorts = {4166, 4169, 4170, 4171, 4285, 4286, 4287, 4288, 4289, 4290, 4291, 4292, 4293, 4294};
  // 4235 asks no name although it is stored as a whole word, so this set is the shorts plus that
  // one.
  const std::set<DWORD> loadAsksNoName = {4235, 4166, 4169, 4170, 4171, 4285, 4286, 4287,
                                          4288, 4289, 4290, 4291, 4292, 4293, 4294};
  const std::set<DWORD> loadPasses = {4131, 4193, 4166, 4169, 4170, 4171, 4289, 4290, 4291, 4292, 4293, 4294};
  // Narrower than the load set: 4289 to 4294 pass the name test on loading but not on applying.
  const std::set<DWORD> applyPasses = {4131, 4166, 4169, 4170, 4171, 4193};
  // The range also covers ids in none of the sets, for which all five flags must be false.
  for (DWORD featureId = 4000; featureId < 7000; ++featureId) {
    SCOPED_TRACE(featureId);
    const quicksets::ValueRule rule = quicksets::RuleOf(featureId);
    EXPECT_EQ(rule.isNumber, numbers.count(featureId) == 1);
    EXPECT_EQ(rule.storedAsShort, shorts.count(featureId) == 1);
    EXPECT_EQ(rule.loadAsksNoName, loadAsksNoName.count(featureId) == 1);
    EXPECT_EQ(rule.loadPassesNameTest, loadPasses.count(featureId) == 1);
    EXPECT_EQ(rule.applyPassesNameTest, applyPasses.count(featureId) == 1);
  }
}

}  // namespace
