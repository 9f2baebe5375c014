/*
 * Tests the paper source object against a worker that holds four bins, one with an overlong name.
 * The fixture initialises the object and registers it with the controller under its class id. The
 * tests then put capability queries, escapes and calls on an object without a worker to it, and
 * compare both the returned status and the values the caller passed in.
 */
#include "uiplugin/features/CPaperSourceFeature.h"

#include <gtest/gtest.h>
#include <printoem.h>

#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "WorkerTestSupport.h"

namespace {

class PaperSourceTest : public workertest::WorkerTest {
 protected:
  // The second feature, 4115, is there for the escape test, which needs a feature the object does
  // not own.
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4117, 4117, 257, {257, 258, 400, 401});
    AddFeature(4115, 4115, 2, {1, 2, 3});
    Rename(401, u"Roll 2 with a name of thirty");  // 28 characters
    EXPECT_EQ(source.FeatureInit(worker.get(), 4117, nullptr), 0u);
    controller.objects[4117] = &source;
  }
  // Reads the option through the worker and writes it back through the snapshot. Both name arrays
  // are zeroed first, because copy writes no terminator and a shorter name would keep the tail of
  // the old one; the new name must therefore be shorter than the arrays.
  void Rename(DWORD optionId, const std::u16string& name) {
    _ZORU_OPTION option{};
    ASSERT_EQ(worker->GetOptionInfo(4117, optionId, &option), 0u);
    std::fill(std::begin(option.wchOptionName), std::end(option.wchOptionName), u'\0');
    std::fill(std::begin(option.wchDisplayName), std::end(option.wchDisplayName), u'\0');
    name.copy(option.wchOptionName, name.size());
    name.copy(option.wchDisplayName, name.size());
    ASSERT_EQ(controller.snapshot.SetOptionInfo(4117, optionId, &option), 0u);
  }
  DWORD Ask(WORD capability, void* output, DWORD* result, int* handled) {
    return source.OnDeviceCapabilities(nullptr, nullptr, capability, output, nullptr, nullptr, 0, result, handled);
  }

  CPaperSourceFeature source;
};

TEST_F(PaperSourceTest, BinsAndBinNamesFromTheLastPositionCountQueriesIncluded) {
  const auto kReplaced = static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);
  for (WORD capability : {WORD{DC_BINS}, WORD{DC_BINNAMES}}) {
    DWORD count = 0;
    int handled = 0;
    EXPECT_EQ(Ask(capability, nullptr, &count, &handled), kReplaced);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(handled, 1);
  }
  // The 0xFFFF filling is no option id of the fixture, so a slot the object failed to write would
  // show in the comparison.
  std::vector<WORD> bins(4, 0xFFFF);
  DWORD count = 0;
  int handled = 0;
  EXPECT_EQ(Ask(DC_BINS, bins.data(), &count, &handled), kReplaced);
  // The model holds the data file's options the other way round: the bins come in its order.
  EXPECT_EQ(bins, (std::vector<WORD>{401, 400, 258, 257}));
  EXPECT_EQ(count, 4u);

  std::vector<WCHAR> names(4 * 24, u'x');
  EXPECT_EQ(Ask(DC_BINNAMES, names.data(), &count, &handled), kReplaced);
  // A slot starts at 24 times its index, so slot 3 begins at character 72; the string ends at the
  // first terminator found there.
  const auto Slot = [&](size_t index) { return std::u16string(names.data() + 24 * index); };
  EXPECT_EQ(Slot(3), u"Option 257");
  EXPECT_EQ(Slot(1), u"Option 400");
  EXPECT_EQ(Slot(0), u"Roll 2 with a name of t");  // cut to 23 characters and a terminator
  // "Option 257" ends with its terminator at character 82, so a zero at 95 shows that the rest of
  // the slot is cleared too and keeps no u'x'.
  EXPECT_EQ(names[24 * 4 - 1], u'\0');
}

// The start values 5 and 9 are ones the object would not write itself, so finding them again
// proves that a refusal touches neither output.
TEST_F(PaperSourceTest, OtherCapabilitiesAndAMissingWorkerAreRefusedLeavingTheHandledFlag) {
  DWORD result = 5;
  int handled = 9;
  EXPECT_EQ(Ask(DC_PAPERS, nullptr, &result, &handled), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(handled, 9);
  EXPECT_EQ(result, 5u);
  CPaperSourceFeature lone;
  EXPECT_EQ(lone.OnDeviceCapabilities(nullptr, nullptr, DC_BINS, nullptr, nullptr, nullptr, 0, &result, &handled),
            static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(handled, 9);
  // Without a worker nothing is hidden and no PrintCapabilities are written.
  EXPECT_EQ(lone.hideUnInstalledPaperSource(), 0u);
  EXPECT_EQ(lone.OnCompletePrintCapabilities(nullptr, nullptr), static_cast<DWORD>(E_FAIL));
}

TEST_F(PaperSourceTest, TheSelectingEscapeKeepsTheOptionsStateAndOnlyServesItsOwnFeature) {
  ASSERT_EQ(controller.snapshot.SetOptionState(4117, 400, 4, 0), 0u);
  ExpectEscapes(source, 4117, {{43, 4117, 400, true}, {43, 4115, 3, false}, {12, 4117, 258, false}});
  EXPECT_EQ(State(4117, 400), 4u);
}

}  // namespace
