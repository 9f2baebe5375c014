/*
 * Checks that the mode answers follow from the record's three fields, that a default mode equals
 * the one made from a printing record, and that a mode once made is independent of its record. The
 * tests start from a zeroed record and set just the fields they need.
 */
#include "commonrenderextn/settings/JobMode.h"

#include <gtest/gtest.h>

#include "commonrenderextn/settings/TOemPdev.h"

namespace {

// The BOOL members go into the record; the bool members are the expected answers. previewPass is
// the input field, previewPassNow what IsPreviewPass must return.
struct ModeCase {
  const char* name;
  BOOL sleek, renderPass, previewPass;
  bool object, printing, previewPassNow, capturesDrawing, capturesBands;
};

const ModeCase kModeCases[] = {
    {"ObjectPrinting", 0, 1, 0, true, true, false, false, false},
    {"ObjectPrintingAfterPreview", 0, 1, 1, true, true, false, false, false},
    {"ObjectPreview", 0, 0, 1, true, false, true, true, false},
    {"ObjectNotPrintingWithoutPreview", 0, 0, 0, true, false, false, true, false},
    {"BandedPrinting", 1, 1, 0, false, true, false, false, false},
    {"BandedPreview", 1, 0, 1, false, false, true, false, true},
    // Any nonzero BOOL is set.
    {"BandedByNonzero", 7, 1, 0, false, true, false, false, false},
};

TEST(JobModeTest, AnswersFromTheRecordFields) {
  for (const ModeCase& c : kModeCases) {
    _TOemPdev record{};
    record.m_bSleekMode = c.sleek;
    record.m_bRenderPass = c.renderPass;
    record.m_bPreviewPassEnabled = c.previewPass;
    const JobMode mode = JobMode::Of(record);
    EXPECT_EQ(mode.IsObject(), c.object) << c.name;
    EXPECT_EQ(mode.IsBanded(), !c.object) << c.name;
    EXPECT_EQ(mode.IsPrintingPass(), c.printing) << c.name;
    EXPECT_EQ(mode.HasPreviewPass(), c.previewPass != 0) << c.name;
    EXPECT_EQ(mode.IsPreviewPass(), c.previewPassNow) << c.name;
    EXPECT_EQ(mode.CapturesDrawing(), c.capturesDrawing) << c.name;
    EXPECT_EQ(mode.CapturesBands(), c.capturesBands) << c.name;
  }
}

// A zeroed record has its render pass off, which means not printing, so that field must be set to
// match the default.
TEST(JobModeTest, DefaultIsTheRecordDefaults) {
  _TOemPdev record{};
  record.m_bRenderPass = TRUE;
  EXPECT_EQ(JobMode(), JobMode::Of(record));
}

// The mode holds copies, so switching the record to banded and non-printing leaves it an
// object-mode printing pass.
TEST(JobModeTest, LaterRecordChangesDoNotReachAStoredDecision) {
  _TOemPdev record{};
  record.m_bRenderPass = TRUE;
  const JobMode decided = JobMode::Of(record);
  record.m_bSleekMode = TRUE;
  record.m_bRenderPass = FALSE;
  EXPECT_TRUE(decided.IsObject());
  EXPECT_TRUE(decided.IsPrintingPass());
}

}  // namespace
