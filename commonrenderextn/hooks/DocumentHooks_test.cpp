// The document, page and band hooks around a raster job's processor on the sample printer: each
// hook answers the platform with the processor's result and the core driver's, so that a page, a
// band or a document that did not go out whole fails the job.
#include <gtest/gtest.h>
#include <printoem.h>

#include <string>
#include <vector>

#include "ProcessorLifecycleFixture.h"
#include "commonrenderextn/hooks/DriverHooks.h"

namespace {

BOOL UnidrvFails(SURFOBJ*, LPWSTR, DWORD) { return FALSE; }

class DocumentHooksTest : public processortest::SleekProcessorTest {
 protected:
  // A 600-row page in the printing pass, its surface leading the hooks to the processor.
  void EnableHooked() {
    gdi.ulVertRes = 600;
    Enable();
    record->m_bRenderPass = 1;
    processor->GetJobConfig()->DecideMode();
    pdev.pdevOEM = processor.get();
    BandOver(bits);
    band.dhpdev = reinterpret_cast<DHPDEV>(&pdev);
  }
  std::vector<BYTE> bits = std::vector<BYTE>(2550 * 3 * 300, 0xFF);
};

TEST_F(DocumentHooksTest, StartDocStartsTheProcessorsDocumentAndAnswersForTheCoreDriver) {
  EnableHooked();
  WCHAR name[] = u"note";
  EXPECT_TRUE(OEMStartDoc(&band, name, 7));
  EXPECT_EQ(processor->GetState(), static_cast<DWORD>(JobState_BetweenPages));
  EXPECT_EQ(record->m_dwJobState, 7u);
  EXPECT_EQ(std::u16string(record->m_wszDocumentName), u"note");
  EXPECT_EQ(record->m_pPreviewCapture, nullptr);
  record->m_apfnUnidrvHooks[INDEX_DrvStartDoc] = reinterpret_cast<PFN>(&UnidrvFails);
  EXPECT_FALSE(OEMStartDoc(&band, name, 7));
  band.dhpdev = nullptr;
  EXPECT_FALSE(OEMStartDoc(&band, name, 7));
}

BOOL UnidrvSendPageFails(SURFOBJ*) { return FALSE; }

// The page's answer is also the core driver's where it gave an entry point; without one the page
// goes on.
TEST_F(DocumentHooksTest, SendPageAnswersForTheCoreDriverOrGoesOnWithoutIt) {
  EnableHooked();
  WCHAR name[] = u"note";
  ASSERT_TRUE(OEMStartDoc(&band, name, 7));
  record->m_apfnUnidrvHooks[INDEX_DrvSendPage] = nullptr;
  EXPECT_TRUE(OEMSendPage(&band));
  record->m_apfnUnidrvHooks[INDEX_DrvSendPage] = reinterpret_cast<PFN>(&UnidrvSendPageFails);
  EXPECT_FALSE(OEMSendPage(&band));
}

struct JobCase {
  const char* name;
  LONG rasterAnswer;      // the output device's answer to a band's raster (0: refused)
  BOOL endPageAnswer;     // and to the end of the page
  HRESULT spoolerAnswer;  // the core driver's spool write
  // Each hook's answer in turn: StartDoc, StartPage, StartBanding, NextBand, NextBand, SendPage, EndDoc.
  const char* answers;
};

const JobCase kJobCases[] = {
    {"EverythingSent", 1, TRUE, S_OK, "1111111"},
    {"BandNotSent", 0, TRUE, S_OK, "1110001"},
    {"PageNotEnded", 1, FALSE, S_OK, "1111101"},
    {"PageDataRefused", 1, TRUE, E_FAIL, "1111100"},
};

class DocumentHooksJobTest : public DocumentHooksTest, public ::testing::WithParamInterface<JobCase> {};

// The hooks of one page in two bands as the platform calls them; a band the device refused ends the
// page there, as the platform ends it on the hook's failure.
TEST_P(DocumentHooksJobTest, EachHookAnswersWhetherItsPartWentOut) {
  const JobCase& c = GetParam();
  EnableHooked();
  WCHAR name[] = u"note";
  std::string answers;
  auto answer = [&answers](BOOL result) { answers += result ? '1' : '0'; };
  answer(OEMStartDoc(&band, name, 7));
  processor->output->rasterAnswer = c.rasterAnswer;
  processor->output->endPageAnswer = c.endPageAnswer;
  helper.result = c.spoolerAnswer;
  answer(OEMStartPage(&band));
  POINTL origin{0, 0};
  answer(OEMStartBanding(&band, &origin));
  EXPECT_EQ(processor->output->WriteBytes("page", 4), 1u);
  const BOOL first = OEMNextBand(&band, &origin);
  answer(first);
  answer(first && OEMNextBand(&band, &origin));
  answer(first && OEMSendPage(&band));
  if (first) {
    EXPECT_EQ(origin.y, -1);
  }
  answer(OEMEndDoc(&band, 0));
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(processor->GetState(), static_cast<DWORD>(JobState_NoDocument));
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentHooksJobTest, ::testing::ValuesIn(kJobCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
