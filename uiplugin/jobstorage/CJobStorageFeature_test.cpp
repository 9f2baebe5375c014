/*
 * Checks the job storage feature against a sample worker whose snapshot holds the mode 4331, the
 * message 6401 and the PIN 5944. The tests choose a mode, call OnUserOpen or
 * OnNotifyFeatureChanged on the feature object and read the effect back from the snapshot: the
 * message text, or the mode that remains. SetUp loads the string library because the texts are
 * compared word for word.
 */
#include "uiplugin/jobstorage/CJobStorageFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "WorkerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"

namespace {

// Job storage of the sample model: print and store, off, store only, store under a PIN
// (and a fifth mode no printer offers), the PIN typed in 5944 and the message 6401.
class JobStorageTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    ASSERT_NE(CStringLocalize::Init(u"QXSTRINGS.DLL"), nullptr);
    AddFeature(4331, 4285, 1, {1, 2, 3, 4, 5});
    AddFeature(6401, 4285, 1, {1});
    AddFeature(5944, 4122, 1, {1});
    EXPECT_EQ(jobStorage.FeatureInit(worker.get(), 4285, nullptr), 0u);
    controller.objects[4285] = &jobStorage;
  }
  void TearDown() override { CStringLocalize::Release(); }
  void Select(DWORD mode) {
    DWORD feature = 4331;
    // Selects as class 4285 with change kind 2, after which the feature leaves the message alone,
    // so a new text can only come from the call under test.
    ASSERT_EQ(worker->SetCurrentSelectedOption(4285, &feature, &mode, 2, 0, 0, 0), 0u);
  }
  void TypePin(const std::u16string& pin) {
    _ZORU_OPTION record{};
    ASSERT_EQ(worker->GetOptionInfo(5944, 1, &record), 0u);
    // copy() writes no terminator, so the old PIN has to go first: -12 typed over 1234567890 would
    // otherwise read -124567890.
    std::fill(std::begin(record.wchDisplayName), std::end(record.wchDisplayName), u'\0');
    pin.copy(record.wchDisplayName, ZORU_TEXT_CHARS - 1);
    ASSERT_EQ(controller.snapshot.SetOptionInfo(5944, 1, &record), 0u);
  }
  std::u16string Message() {
    _ZORU_OPTION record{};
    EXPECT_EQ(worker->GetOptionInfo(6401, 1, &record), 0u);
    // "(none)" tells an option without text data from one whose text is empty, as mode 5 gives.
    return record.pCustomData != nullptr ? static_cast<const char16_t*>(record.pCustomData) : u"(none)";
  }
  CJobStorageFeature jobStorage;
};

TEST_F(JobStorageTest, TheMessageExplainsTheChosenModeWhenTheSheetsOpenAndAfterAChange) {
  const struct {
    DWORD mode;
    DWORD changeKind;
    const char16_t* message;
  } rows[] = {
      {1, 0, u"Jobs are printed and not kept on the printer."},
      {2, 1, u"Jobs are printed and kept on the printer to be printed again."},
      {3, 7, u"Jobs are kept on the printer and printed when you release them there."},
      {4, 1, u"Jobs are kept on the printer and printed when the PIN is entered there."},
      {5, 7, u""},
  };
  TypePin(u"1234");
  for (const auto& row : rows) {
    Select(row.mode);
    if (row.changeKind == 0) {
      EXPECT_EQ(jobStorage.OnUserOpen(nullptr), 0u);
    } else {
      EXPECT_EQ(jobStorage.OnNotifyFeatureChanged(4331, row.changeKind), 0u);
    }
    EXPECT_EQ(Message(), row.message) << row.mode;
    EXPECT_EQ(worker->GetOptionCount(6401), 1u);
  }
  // Another change kind, or another feature, leaves the message as it is.
  Select(1);
  EXPECT_EQ(jobStorage.OnNotifyFeatureChanged(4331, 2), 0u);
  EXPECT_EQ(jobStorage.OnNotifyFeatureChanged(5944, 1), 0u);
  // The empty text is the one mode 5 left; an update would have put the sentence of mode 1 here.
  EXPECT_EQ(Message(), u"");
}

// Only 1234 and 9999 keep mode 4. A leading zero, a letter, a space, a sign or a length of 0, 3, 9
// or 10 makes CheckStoredJobText select the feature's default, mode 1.
TEST_F(JobStorageTest, StoringUnderAPinNeedsAPinThePrinterGetsAsTyped) {
  const struct {
    const char16_t* pin;
    DWORD kept;
  } rows[] = {{u"", 1},     {u"1234", 4},  {u"0007", 1},       {u"0123", 1}, {u"123456789", 1}, {u"123", 1},
              {u"12a4", 1}, {u" 1234", 1}, {u"1234567890", 1}, {u"-12", 1},  {u"9999", 4}};
  for (const auto& row : rows) {
    TypePin(row.pin);
    Select(4);
    EXPECT_EQ(jobStorage.OnUserOpen(nullptr), 0u);
    EXPECT_EQ(Current(4331), row.kept) << "row " << (&row - rows);
  }
  // Other modes need no PIN.
  TypePin(u"");
  Select(3);
  EXPECT_EQ(jobStorage.OnUserOpen(nullptr), 0u);
  EXPECT_EQ(Current(4331), 3u);
}

TEST_F(JobStorageTest, WithoutAWorkerTheSheetsOpenWithoutIt) {
  CJobStorageFeature lone;
  EXPECT_EQ(lone.OnUserOpen(nullptr), ZORU_FAILURE);
  // The status of the message update is dropped, so a missing worker is no failure here.
  EXPECT_EQ(lone.OnNotifyFeatureChanged(4331, 1), 0u);
  EXPECT_EQ(CJobStorageFeature::MessageStringForMode(0), 0u);
  EXPECT_EQ(CJobStorageFeature::MessageStringForMode(4), 8513u);
}

}  // namespace
