// What the print processor makes of the stamp fields of the driver's job-data record, and where it
// lays the stamp on the document's paper.
#include "PrintProcessorStamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "PrintProcessorPlayback.h"

namespace {

using unidrv::PrintProcessorStamp;

struct StampFields {
  WORD on = 2;
  DWORD words = 2;
  DWORD position = 1;
  DWORD firstPageOnly = 0;
  DWORD over = 0;
  std::u16string typed;
  std::u16string font;
};

std::vector<BYTE> StampRecord(const StampFields& f) {
  std::vector<BYTE> record(unidrv::PrintProcessorPlayback::RecordBytes, 0);
  const std::pair<size_t, DWORD> values[] = {{68, f.over}, {72, f.firstPageOnly}, {84, f.words}, {88, f.position}};
  for (const auto& [offset, value] : values) std::memcpy(record.data() + offset, &value, sizeof(value));
  std::memcpy(record.data() + 98, &f.on, sizeof(f.on));
  std::memcpy(record.data() + 100, f.typed.c_str(), f.typed.size() * sizeof(char16_t));
  std::memcpy(record.data() + 228, f.font.c_str(), f.font.size() * sizeof(char16_t));
  return record;
}

TEST(PrintProcessorStampTest, TheRecordSaysWhetherWhatAndOnWhichPages) {
  const struct {
    const char* name;
    StampFields fields;
    std::u16string text;
    bool onSecondPage;
  } rows[] = {
      {"off", {.on = 1}, u"", false},
      {"the processor's words", {.words = 1}, u"DRAFT", true},
      {"the third word", {.words = 3}, u"COPY", true},
      {"the typed text first", {.words = 3, .typed = u"Plan B"}, u"Plan B", true},
      {"a word it does not have", {.words = 4}, u"", false},
      {"first page only", {.firstPageOnly = 1}, u"CONFIDENTIAL", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const PrintProcessorStamp stamp = PrintProcessorStamp::FromRecord(StampRecord(row.fields));
    EXPECT_EQ(stamp.Text(), row.text);
    EXPECT_EQ(stamp.OnPage(0), !row.text.empty());
    EXPECT_EQ(stamp.OnPage(1), row.onSecondPage);
  }
  EXPECT_TRUE(PrintProcessorStamp::FromRecord(StampRecord({.over = 1})).Over());
  // The font is the machine's of that family; no name is the default font.
  const std::string mono = PrintProcessorStamp::FromRecord(StampRecord({.font = u"DejaVu Sans Mono"})).FontFile();
  EXPECT_NE(mono.find("DejaVuSansMono"), std::string::npos) << mono;
  EXPECT_EQ(PrintProcessorStamp::FromRecord(StampRecord({})).FontFile(), "");
  EXPECT_FALSE(PrintProcessorStamp::FromRecord(std::vector<BYTE>(90, 0)).On());
}

// The stamp's text is centred across the paper, its box in the middle, or a twentieth of the
// paper's length from its top or its bottom; its em a tenth of the shorter side.
TEST(PrintProcessorStampTest, TheStampLiesWhereItsPositionSays) {
  const SIZEL letter{215900, 279400};  // 612 x 792 points
  struct Row {
    DWORD position;
    double baseline;
    double tolerance;
  };
  for (const Row& row : {Row{1, 396 + 61 * 0.35, 10}, Row{2, 39.6 + 61 * 0.93, 5}, Row{3, 752.4 - 61 * 0.24, 5}}) {
    SCOPED_TRACE(row.position);
    const PrintProcessorStamp stamp = PrintProcessorStamp::FromRecord(StampRecord({.position = row.position}));
    const auto page = stamp.Page(letter);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->PageCount(), 1u);
    const standin::Page& model = page->PageAt(0);
    EXPECT_NEAR(model.width, 612, 0.01);
    ASSERT_EQ(model.records.size(), 1u);
    const auto* text = std::get_if<standin::TextRecord>(&model.records[0].drawing);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "CONFIDENTIAL");
    EXPECT_EQ(text->size, 61);
    EXPECT_NEAR(text->origin.y, row.baseline, row.tolerance);
    EXPECT_GT(text->origin.x, 0);
    EXPECT_LT(text->origin.x, 306 - 61 * 2);
  }
  EXPECT_FALSE(PrintProcessorStamp::FromRecord(StampRecord({.on = 1})).Page(letter));
  EXPECT_FALSE(PrintProcessorStamp::FromRecord(StampRecord({})).Page(SIZEL{0, 0}));
}

}  // namespace
