// The stand-in print-preview library as the presentation library loads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "FreshSystemRootTest.h"
#include "standin/PrintPreview.h"
#include "standin/Resources.h"

namespace {

using PreviewProc = BOOL (*)(void*);

class QxPreviewTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    module = LoadLibraryW(standin::ModuleBesideProgram("QXPREVIEW.DLL").c_str());
    ASSERT_NE(module, nullptr);
    preview =
        reinterpret_cast<PreviewProc>(reinterpret_cast<void*>(GetProcAddress(module, "BDisplayQXPrintPreviewICD")));
    ASSERT_NE(preview, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, so the library may not have been
    // loaded.
    if (module != nullptr) FreeLibrary(module);
    FreshSystemRootTest::TearDown();
  }

  HMODULE module = nullptr;
  PreviewProc preview = nullptr;
};

TEST_F(QxPreviewTest, RecordsEachBlockAndAnswersAsSet) {
  std::vector<BYTE> block(standin::PrintPreviewBlockBytes);
  // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so shifted contents
  // would show: byte 37 is 259, stored as 3.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i * 7);
  EXPECT_EQ(standin::PrintPreviewCalls().calls, 0u);
  EXPECT_NE(preview(block.data()), FALSE);  // OK until set
  standin::SetPrintPreviewAnswer(FALSE);
  // Changes the very last byte, so the comparison below shows both that the second block replaced
  // the first and that it was kept to its full length.
  block[4823] = 0x5A;
  EXPECT_EQ(preview(block.data()), FALSE);
  const standin::PrintPreviewJournal journal = standin::PrintPreviewCalls();
  EXPECT_EQ(journal.calls, 2u);
  EXPECT_EQ(journal.lastBlock, block);
  EXPECT_EQ(preview(nullptr), FALSE);  // nothing to show: not a call
  EXPECT_EQ(standin::PrintPreviewCalls().calls, 2u);
  standin::ClearPrintPreviewCalls();
  EXPECT_EQ(standin::PrintPreviewCalls().calls, 0u);
  EXPECT_TRUE(standin::PrintPreviewCalls().lastBlock.empty());
  // The FALSE set above must survive the clearing, which drops only the count and the block.
  EXPECT_EQ(standin::PrintPreviewAnswer(), FALSE);
}

}  // namespace
