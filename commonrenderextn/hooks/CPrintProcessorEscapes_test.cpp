/*
 * Pins the private escapes to exact bytes, return values, error codes and log lines. Record()
 * fills a private record, ExpectedBytes() spells out by literal offset what it must become, and
 * Written() runs the real writer over a buffer of filler bytes. Most job-data tests change a few
 * fields of the record and patch the same few offsets of the expectation, so an unintended write
 * elsewhere fails the comparison. The remaining tests feed the two input escapes short, long and
 * missing buffers and drive the dispatcher with a stub in place of the core driver.
 */
#include "commonrenderextn/hooks/CPrintProcessorEscapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/diagnostics/testing/ZLogTestSupport.h"
#include "commonrenderextn/job/CJobSettings.h"

namespace {

using Bytes = std::vector<BYTE>;

// Neither 0 nor 1, so a field written as either value cannot be mistaken for one left alone.
constexpr BYTE kCallerByte = 0xAB;

// Stores the low byte first and one byte at a time, so the expectation depends neither on
// alignment nor on the record's declaration.
void Put32(Bytes& bytes, size_t offset, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}
void Put16(Bytes& bytes, size_t offset, WORD value) {
  bytes[offset] = static_cast<BYTE>(value);
  bytes[offset + 1] = static_cast<BYTE>(value >> 8);
}
// The text and its terminator, two bytes a character.
void PutText(Bytes& bytes, size_t offset, const std::u16string& text) {
  // Runs one step past the text to write the terminator: "six" takes 8 bytes.
  for (size_t i = 0; i <= text.size(); ++i) Put16(bytes, offset + 2 * i, i < text.size() ? text[i] : 0);
}

// There is no bound check: the text must have at most N - 1 characters, as its terminator is
// copied too.
template <size_t N>
void SetText(WCHAR (&field)[N], const std::u16string& text) {
  std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

// A record whose every exported field has a value of its own.
_TOemPdev Record() {
  _TOemPdev record{};
  record.m_ePdlType = 5;
  record.m_eScaleMode = 2;
  record.m_dwPaperSizeId = 67;
  record.m_dwScalingPercentage = 150;
  // Chosen to show truncation: 914499 / 100 is written as 9144, where rounding would give 9145.
  // The height likewise gives 12192, not 12193.
  record.m_dwMediaWidthMicrons = 914499;
  record.m_dwMediaHeightMicrons = 1219299;
  record.m_dwPaperHeightMicrons = 1219200;
  record.m_dwPaperWidthMicrons = 914400;
  // Negative to show that the division is signed: -25099 / 100 gives -250, while an unsigned
  // division would give a large positive number.
  record.m_dwChosenRollWidth = static_cast<DWORD>(-25099);
  record.m_eCopiesMode = 3;
  record.m_bCollateScopeSupported = 1;
  record.m_bPrintingOrderSupported = 1;
  record.m_bReversePrintingOrder = 1;
  record.m_bStampOverlay = 1;
  _TJobData2 block{};
  for (DWORD i = 0; i < 6; ++i) block.adwValues[i] = 11 + i;
  block.wFirst = 0x2122;
  block.wSecond = 0x2324;
  SetText(block.wszFirst, u"first");
  SetText(block.wszSecond, u"second");
  std::memcpy(record.m_abStampData, &block, sizeof(block));
  // This exact text also turns on the oversize flag at offset 892, besides being copied to offset
  // 356.
  SetText(record.m_wszMarginLayout, u"OVERSIZE");
  record.m_bPreviewPassEnabled = 1;
  record.m_bInputSourceMargins = 1;
  record.m_eColorMode = 4;
  SetText(record.m_wszTargetPaperName, u"six");
  // Seven consecutive values, 31 to 37, so two swapped string ids would show up in the output.
  record.m_dwMediaTypeStringId = 31;
  record.m_dwColorManagementStringId = 32;
  record.m_dwReservedStringId = 33;
  record.m_dwMarginLayoutStringId = 34;
  record.m_dwGlossEnhancerStringId = 35;
  record.m_dwPrintQualityLevelStringId = 36;
  record.m_dwInputSourceStringId = 37;
  record.m_bRollOrAutoSource = 1;
  record.m_bRemoveMarginBWPages = 1;
  record.m_bMaxDetail = 1;
  record.m_bExtraPasses = 1;
  record.m_bCutterOption = 1;
  record.m_bPrintArea = 1;
  record.m_dwRotationOption = 6;
  record.m_dwPreviewResolution = 96;
  record.m_bMirror = 1;
  record.m_bProductDataKey25Set = 1;
  record.m_bMediaGroup9 = 1;
  record.m_eMarginsPolicy = 2;
  return record;
}

// The bytes of that record in object mode with the preview pass and rotation code 6; every byte
// not written keeps the caller's.
Bytes ExpectedBytes() {
  // 2032 is the full record size, the smallest output the writer accepts. Offsets with no Put call
  // below, such as 4, 12 and 16, must keep the filler.
  Bytes bytes(2032, kCallerByte);
  Put32(bytes, 0, 5);
  Put32(bytes, 8, 2);
  Put32(bytes, 20, 67);
  Put32(bytes, 24, 150);
  Put32(bytes, 28, 9144);
  Put32(bytes, 32, 12192);
  Put32(bytes, 36, 1219200);
  Put32(bytes, 40, 914400);
  Put32(bytes, 44, 1);
  Put32(bytes, 48, static_cast<DWORD>(-250));
  // Zero for object mode; banded mode writes 1 here and at offset 1988.
  Put32(bytes, 52, 0);
  Put32(bytes, 56, 3);
  Put32(bytes, 60, 1);
  Put32(bytes, 64, 1);
  Put32(bytes, 68, 1);
  for (DWORD i = 0; i < 6; ++i) Put32(bytes, 72 + 4 * i, 11 + i);
  Put16(bytes, 96, 0x2122);
  Put16(bytes, 98, 0x2324);
  PutText(bytes, 100, u"first");
  PutText(bytes, 228, u"second");
  PutText(bytes, 356, u"OVERSIZE");
  Put32(bytes, 868, 1);
  Put32(bytes, 872, 1);
  Put32(bytes, 892, 1);
  Put32(bytes, 896, 1);
  PutText(bytes, 1412, u"six");
  for (DWORD i = 0; i < 7; ++i) Put32(bytes, 1924 + 4 * i, 31 + i);
  // Six of these seven flags come from the record; the last, at 1976, is the constant 1 the writer
  // stores for any record.
  for (size_t offset = 1952; offset <= 1976; offset += 4) Put32(bytes, offset, 1);
  Put32(bytes, 1980, 6);
  Put32(bytes, 1984, 96);
  Put32(bytes, 1988, 0);
  Put32(bytes, 1992, 1);
  Put32(bytes, 1996, 1);
  Put32(bytes, 2012, 1);
  Put32(bytes, 2016, 1);
  Put32(bytes, 2020, 6);
  Put32(bytes, 2024, 2);
  // Rotation code 6 passes on the record's scale mode, 2; another code would put 1 here.
  Put32(bytes, 2028, 2);
  return bytes;
}

// Rotation is passed in directly, so no job settings object is needed to produce a record.
Bytes Written(const _TOemPdev& record, DWORD rotationAnswer, DWORD rotationCode) {
  Bytes bytes(2032, kCallerByte);
  EXPECT_TRUE(CPrintProcessorEscapes::WriteJobData(record, rotationAnswer, rotationCode, 2032, bytes.data()));
  return bytes;
}

TEST(CPrintProcessorEscapesTest, JobDataRecordHasExactBytesAndKeepsTheCallersUnwrittenBytes) {
  EXPECT_EQ(Written(Record(), 1, 6), ExpectedBytes());
}

// The scale reaches the print processor in object mode as in sleek mode: it enlarges or reduces the
// page in both.
TEST(CPrintProcessorEscapesTest, SleekModeAndRotationChangeTheirOffsetsAndObjectModeKeepsTheScale) {
  struct Case {
    const char* name;
    BOOL renderPass;
    BOOL previewPass;
    BOOL sleek;
    DWORD rotationCode;
    std::vector<std::pair<size_t, DWORD>> changes;
  };
  // Each case lists only its differences from ExpectedBytes(), as offset and value. Offset 868
  // follows the preview flag, 52 and 1988 the banded mode, and 2020 and 2028 the rotation code.
  const Case cases[] = {
      {"render pass keeps the scale", 1, 1, 0, 6, {}},
      {"no preview keeps the scale", 0, 0, 0, 6, {{868, 0}}},
      {"sleek mode", 1, 1, 1, 6, {{52, 1}, {1988, 1}}},
      {"rotation 90 keeps scale mode 1", 0, 1, 0, 3, {{2020, 3}, {2028, 1}}},
      // Any set flag counts.
      {"sleek mode 2", 1, 1, 2, 6, {{52, 1}, {1988, 1}}},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, so no flag or patched offset carries over to the next one.
    _TOemPdev record = Record();
    record.m_bRenderPass = c.renderPass;
    record.m_bPreviewPassEnabled = c.previewPass;
    record.m_bSleekMode = c.sleek;
    Bytes expected = ExpectedBytes();
    for (const auto& [offset, value] : c.changes) Put32(expected, offset, value);
    EXPECT_EQ(Written(record, 1, c.rotationCode), expected) << c.name;
  }
  // Another language's objects the driver scales itself: the record says so.
  _TOemPdev postScript = Record();
  // With type 3 in a render pass the writer overrides the scaling it has just copied; the type 5
  // render pass above keeps its 150 percent.
  postScript.m_ePdlType = 3;
  postScript.m_bRenderPass = TRUE;
  postScript.m_bSleekMode = FALSE;
  Bytes expected = ExpectedBytes();
  // Scale mode goes from 2 to 1 and the percentage from 150 to 100, and offset 16 is written only
  // in this case. Offset 2028 stays 2 because it is read from the record, not from the overridden
  // output.
  for (const auto& [offset, value] : {std::pair<size_t, DWORD>{0, 3}, {8, 1}, {16, 1}, {24, 100}}) {
    Put32(expected, offset, value);
  }
  EXPECT_EQ(Written(postScript, 1, 6), expected);
}

TEST(CPrintProcessorEscapesTest, UnterminatedTextsAreCutInsideTheirFields) {
  _TOemPdev record = Record();
  _TJobData2 block;
  std::memcpy(&block, record.m_abStampData, sizeof(block));
  // Fills the whole field, leaving no terminator for the copy to find.
  std::fill(std::begin(block.wszFirst), std::end(block.wszFirst), u'x');
  std::memcpy(record.m_abStampData, &block, sizeof(block));
  std::fill(std::begin(record.m_wszMarginLayout), std::end(record.m_wszMarginLayout), u'm');
  std::fill(std::begin(record.m_wszTargetPaperName), std::end(record.m_wszTargetPaperName), u's');
  const Bytes bytes = Written(record, 1, 6);
  Bytes expected = ExpectedBytes();
  // The field holds 64 characters, bytes 100 to 227, so 63 survive and the terminator takes the
  // last place. The two 256-character fields keep 255 in the same way.
  PutText(expected, 100, std::u16string(63, u'x'));
  PutText(expected, 356, std::u16string(255, u'm'));
  PutText(expected, 1412, std::u16string(255, u's'));
  // The writer sets this flag to 1 on a match and otherwise does not touch it, so the caller's
  // bytes remain: 0xABABABAB.
  Put32(expected, 892, kCallerByte * 0x01010101u);  // not "OVERSIZE" any more
  EXPECT_EQ(bytes, expected);
}

TEST(CPrintProcessorEscapesTest, ShortOrMissingOutputIsRefusedAndNothingWritten) {
  // Empty, far too short, and one byte short of the record.
  for (ULONG size : {0u, 12u, 2031u}) {
    // The buffer is full size whatever size is claimed, so a write beyond the claimed size would
    // be seen, not run off the end.
    Bytes bytes(2032, kCallerByte);
    // Cleared so that the code checked below must come from this refusal.
    SetLastError(0);
    EXPECT_FALSE(CPrintProcessorEscapes::WriteJobData(Record(), 1, 6, size, bytes.data())) << size;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(bytes, Bytes(2032, kCallerByte));
  }
  // The size is sufficient here, so only the missing pointer can cause the refusal.
  EXPECT_FALSE(CPrintProcessorEscapes::WriteJobData(Record(), 1, 6, 2032, nullptr));
}

TEST(CPrintProcessorEscapesTest, PassDataIsTakenOnlyFromTwelveBytes) {
  // Three little-endian DWORDs, 1, 1 and 0x60 (96), followed by four bytes that belong to no
  // field.
  const BYTE input[16] = {1, 0, 0, 0, 1, 0, 0, 0, 0x60, 0, 0, 0, 9, 9, 9, 9};
  // Longer inputs are ignored just like shorter ones, and the answer is still TRUE: a wrong size
  // is not reported as an error.
  for (ULONG size : {8u, 11u, 13u, 16u}) {
    _TOemPdev record{};
    EXPECT_TRUE(CPrintProcessorEscapes::StorePassData(&record, size, input)) << size;
    EXPECT_EQ(record.m_bPreviewPassEnabled, 0) << size;
    EXPECT_EQ(record.m_bRenderPass, 0) << size;
    EXPECT_EQ(record.m_dwPreviewResolution, 0u) << size;
  }
  _TOemPdev record{};
  EXPECT_TRUE(CPrintProcessorEscapes::StorePassData(&record, 12, input));
  EXPECT_EQ(record.m_bPreviewPassEnabled, 1);
  EXPECT_EQ(record.m_bRenderPass, 1);
  EXPECT_EQ(record.m_dwPreviewResolution, 96u);
}

TEST(CPrintProcessorEscapesTest, PagesPerCopyNeedsOneDword) {
  const BYTE input[5] = {7, 1, 0, 0, 5};
  _TOemPdev record{};
  SetLastError(0);
  EXPECT_FALSE(CPrintProcessorEscapes::StorePagesPerCopy(&record, 3, input));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(record.m_dwPagesPerCopy, 0u);
  EXPECT_FALSE(CPrintProcessorEscapes::StorePagesPerCopy(&record, 4, nullptr));
  // A longer input is accepted here, unlike the pass data. Only the first four bytes count: 07 01
  // 00 00 reads as 0x107, and the trailing 5 is ignored.
  EXPECT_TRUE(CPrintProcessorEscapes::StorePagesPerCopy(&record, 5, input));
  EXPECT_EQ(record.m_dwPagesPerCopy, 0x107u);
}

// Global because the stub is called through a plain function pointer and has no other place to
// leave what it received.
ULONG g_unidrvEscape = 0;
ULONG UnidrvEscape(SURFOBJ*, ULONG iEsc, ULONG, PVOID, ULONG, PVOID) {
  g_unidrvEscape = iEsc;
  return 77;
}

TEST(CPrintProcessorEscapesTest, EscapeAnswersAndLogsEachKind) {
  CJobSettings settings(nullptr, nullptr);
  _TOemPdev& record = *settings.OemPdev();
  record.m_apfnUnidrvHooks[INDEX_DrvEscape] = reinterpret_cast<PFN>(UnidrvEscape);
  // Empties the log first, so the messages compared at the end come from the calls below.
  zlogtest::TakeProcessLog();

  // 4097 is none of the private escapes, so the stub's 77 must come back unchanged.
  EXPECT_EQ(CPrintProcessorEscapes::Escape(nullptr, &settings, 4097, 0, nullptr, 0, nullptr), 77u);
  EXPECT_EQ(g_unidrvEscape, 4097u);

  const _TPPToRenderJobData pass{1, 0, 150};
  EXPECT_EQ(CPrintProcessorEscapes::Escape(nullptr, &settings, 3882, sizeof(pass),
                                           const_cast<_TPPToRenderJobData*>(&pass), 0, nullptr),
            1u);
  EXPECT_EQ(record.m_dwPreviewResolution, 150u);
  // Without input the print processor is answered TRUE all the same.
  EXPECT_EQ(CPrintProcessorEscapes::Escape(nullptr, &settings, 3882, 12, nullptr, 0, nullptr), 1u);
  // Unlike 3882, a missing input makes this escape answer 0.
  EXPECT_EQ(CPrintProcessorEscapes::Escape(nullptr, &settings, 3883, 0, nullptr, 0, nullptr), 0u);

  Bytes out(2032, 0);
  EXPECT_EQ(CPrintProcessorEscapes::Escape(nullptr, &settings, 3880, 0, nullptr, 2032, out.data()), 1u);
  // The low byte of the constant 1, which is there even though this record was not filled in by
  // the test.
  EXPECT_EQ(out[1976], 1);
  EXPECT_EQ(CPrintProcessorEscapes::Escape(nullptr, &settings, 3880, 0, nullptr, 2000, out.data()), 0u);

  std::vector<std::u16string> messages;
  for (const auto& line : zlogtest::TakeProcessLog())
    if (line.classAndMethod == u"OEMEscape") messages.push_back(line.message);
  // The forwarded escape returns straight from the stub, so it has no "Exiting return" line. A
  // refused call logs its reason in place of the "Exiting processing" line, and the second 3882
  // call still ends with return 1.
  const std::vector<std::u16string> expected = {
      u"Escape not handled..calling Unidrv",
      u"Exiting processing; iEsc = ESCAPE_PP_TO_RENDER_JOB_DATA",
      u"Exiting return 1",
      u"Exiting,pvIn = NULL",
      u"Exiting return 1",
      u"Exiting,pvIn = NULL",
      u"Exiting return 0",
      u"Exiting processing; escape = ESCAPE_RENDER_TO_PP_JOB_DATA",
      u"Exiting return 1",
      u"Exiting,cjOut = 2000 is smaller than the job data",
      u"Exiting return 0",
  };
  EXPECT_EQ(messages, expected);
}

}  // namespace
