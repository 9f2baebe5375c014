// The paper fix-up after a forwarded document-property call, with the driver's settings and without.
#include "filterui/PaperFixUp.h"

#include <gtest/gtest.h>

#include "common/settings/CTarnuSettingsManager.h"

namespace {

// A real settings manager holding just the keys the fix-up reads. The key numbers are written out,
// so a changed constant in the code under test makes the vectors fail.
class PaperSettingsStore : public CTarnuSettingsManager {
 public:
  PaperSettingsStore(DWORD paper, DWORD heightMicrons, DWORD widthMicrons, DWORD flags) {
    EXPECT_TRUE(Init(this, nullptr, nullptr));
    EXPECT_TRUE(SetDword(329, paper));
    EXPECT_TRUE(SetDword(320, heightMicrons));
    EXPECT_TRUE(SetDword(321, widthMicrons));
    EXPECT_TRUE(SetDword(0, flags));
  }
};

DEVMODEW Devmode(TPaperFields paper) {
  DEVMODEW devmode{};
  // A dmSize of 0 would count as too small for the paper fields, and the fix-up would return
  // without doing anything.
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmPaperSize = paper.size;
  devmode.dmPaperLength = paper.length;
  devmode.dmPaperWidth = paper.width;
  return devmode;
}

// The header has no printer handle, so the queue's default is letter (1) in each test and never
// equals the settings' paper 9.
TPaperFields FixedUp(TPaperFields input, TPaperFields output, ITarnuSettingsManager* settings) {
  DEVMODEW in = Devmode(input);
  DEVMODEW out = Devmode(output);
  DOCUMENTPROPERTYHEADER header{};
  header.pdmIn = &in;
  header.pdmOut = &out;
  header.cbOut = sizeof(out);
  VFixUpPaperFields(header, settings);
  return {out.dmPaperSize, out.dmPaperLength, out.dmPaperWidth};
}

TEST(PaperFixUpTest, Vectors) {
  struct Case {
    // Width comes before height here, while PaperSettingsStore takes the height first.
    const char* what;
    TPaperFields input;
    TPaperFields output;
    bool withSettings;
    DWORD widthMicrons;
    DWORD heightMicrons;
    DWORD flags;
    TPaperFields expected;
  };
  const Case cases[] = {
      {"letter without length takes the settings' paper",
       {1, 0, 0},
       {1, 2794, 2159},
       true,
       210000,
       297000,
       0,
       {9, 2970, 2100}},
      {"micrometres round up", {1, 0, 0}, {1, 2794, 2159}, true, 210001, 297000, 0, {9, 2970, 2101}},
      {"a roll length beyond 16 bits stops at 32767",
       {1, 0, 0},
       {1, 2794, 2159},
       true,
       914000,
       50000000,
       0,
       {9, 32767, 9140}},
      {"a paper the core driver changed goes back", {5, 1000, 800}, {9, 2970, 2100}, false, 0, 0, 0, {5, 1000, 800}},
      {"without settings nothing beyond the input's paper",
       {1, 0, 0},
       {1, 2794, 2159},
       false,
       0,
       0,
       0,
       {1, 2794, 2159}},
      {"user-defined output and settings' paper other than the queue's",
       {256, 1000, 800},
       {256, 1000, 800},
       true,
       210000,
       297000,
       0,
       {9, 2970, 2100}},
      {"flag 0x100 follows the settings' paper",
       {1, 2794, 2159},
       {1, 2794, 2159},
       true,
       210000,
       297000,
       0x100,
       {9, 2970, 2100}},
      {"without the flag the letter stays", {1, 2794, 2159}, {1, 2794, 2159}, true, 210000, 297000, 0, {1, 2794, 2159}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // The store is built for each case, but those without settings pass null and so see only the
    // restoring of the input's paper.
    PaperSettingsStore settings(9, test.heightMicrons, test.widthMicrons, test.flags);
    EXPECT_EQ(FixedUp(test.input, test.output, test.withSettings ? &settings : nullptr), test.expected);
  }
}

TEST(PaperFixUpTest, OutputTooSmallForItsPaperFieldsIsLeftAlone) {
  PaperSettingsStore settings(9, 297000, 210000, 0);
  DEVMODEW in = Devmode({1, 0, 0});
  DEVMODEW out = Devmode({1, 2794, 2159});
  DOCUMENTPROPERTYHEADER header{};
  header.pdmIn = &in;
  header.pdmOut = &out;
  // dmPaperSize ends at byte 80, but length and width run on to 84, so a buffer of 80 bytes cannot
  // hold all three. Without the check the letter without length would become paper 9.
  header.cbOut = 80;
  VFixUpPaperFields(header, &settings);
  EXPECT_EQ(out.dmPaperSize, 1);
  header.cbOut = sizeof(out);
  // With cbOut whole again, only the input is too small: 64 bytes cover no more than the device
  // name.
  in.dmSize = 64;
  VFixUpPaperFields(header, &settings);
  EXPECT_EQ(out.dmPaperSize, 1);
}

TEST(PaperFixUpTest, MicronsToDevmodeLength) {
  EXPECT_EQ(MicronsToDevmodeLength(0), 0);
  // A started tenth counts in full, so 1 and 100 micrometres both give 1.
  EXPECT_EQ(MicronsToDevmodeLength(1), 1);
  EXPECT_EQ(MicronsToDevmodeLength(100), 1);
  EXPECT_EQ(MicronsToDevmodeLength(3276700), 32767);
  // One micrometre more would round up to 32768, the first value beyond a SHORT, and is held at
  // 32767.
  EXPECT_EQ(MicronsToDevmodeLength(3276701), 32767);
  EXPECT_EQ(MicronsToDevmodeLength(0xFFFFFFFF), 32767);
}

}  // namespace
