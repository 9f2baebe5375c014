/*
 * Checks paper lookup by size and by option, the ids taken from printer forms, the roll widths and
 * the custom limits. The fixture opens the product data file and holds a manager without a
 * printer, which loads its papers at the first paper question. A test can therefore still switch
 * to a made file before asking. The forms test creates its own manager on a print server handle,
 * because the handle is fixed at construction.
 */
#include "common/tickets/CZoruPaperSizeTicketMgr.h"

#include <winspool.h>

#include "common/tickets/TicketTestFiles.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

using tickettest::MakeDataFile;
using tickettest::ProductDataFile;
using tickettest::TicketTest;

class PaperSizeTest : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    Open(ProductDataFile());
  }
  // With a null handle no forms are read, so papers with a keyword show their fallback ids.
  CZoruPaperSizeTicketMgr m_papers{nullptr};
};

TEST_F(PaperSizeTest, PaperNamesByDimensions) {
  // A null name marks a size that must match nothing; its paperId is then not compared.
  struct Case {
    DWORD width;
    DWORD length;
    DWORD status;
    const char16_t* name;
    DWORD paperId;
  };
  const Case cases[] = {
      {210500, 296100, ZORU_SUCCESS, u"A4", 9},          // within the window, upright
      {297000, 210000, ZORU_SUCCESS, u"A4 Rotated", 9},  // turned by 90 degrees
      {209001, 297999, ZORU_SUCCESS, u"A4", 9},          // just inside on both sides
      {211000, 297000, ZORU_FAILURE, nullptr, 0},        // 1000 away is outside
      {210000, 298000, ZORU_FAILURE, nullptr, 0},
      {215900, 279400, ZORU_SUCCESS, u"Letter", 1},
      {457200, 609600, ZORU_SUCCESS, u"Arch C", 2052},  // option 11 before the equal option 48
      {609600, 457200, ZORU_SUCCESS, u"Arch C Rotated", 2052},
      {5000, 5000, ZORU_FAILURE, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
    WCHAR name[MAX_PATH] = u"untouched";
    // The 77 and the preset text reveal any write made by a call that finds no paper.
    _PAPERDETAILS details = {77, 0, 0, u"untouched"};
    EXPECT_EQ(m_papers.GetPaperNameForDimensions(c.width, c.length, name, &details), c.status);
    if (c.name == nullptr) {
      EXPECT_EQ(std::u16string(name), u"untouched");
      EXPECT_EQ(details.dwPaperId, 77u);
      continue;
    }
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(details.dwPaperId, c.paperId);
    // The record carries the paper as it stands, with its plain name.
    EXPECT_EQ(std::u16string(details.wszName), std::u16string(c.name).substr(0, std::u16string(c.name).find(u" Rot")));
  }
}

TEST_F(PaperSizeTest, NullNameIsRefused) {
  // Cleared so that the error read below must come from the call. The size is a valid A4 and the
  // record is present, which leaves the null name as the only reason to refuse.
  SetLastError(0);
  _PAPERDETAILS details = {};
  EXPECT_EQ(m_papers.GetPaperNameForDimensions(210000, 297000, nullptr, &details), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(PaperSizeTest, OnlyStandardOptionsOfTheDataFileAreOffered) {
  // The file is changed before m_papers has loaded anything; after a load that found papers, the
  // stored ones would be returned instead. Options 60 and 99999 lie beyond the 49 standard papers,
  // and the row of 4116 belongs to another feature.
  Open(MakeDataFile("papers-3-9-60",
                    "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER);"
                    "INSERT INTO CAP_OPTIONS_INFO VALUES (4114, 3), (4114, 9), (4114, 60),"
                    " (4114, 99999), (4116, 5);"));
  const std::map<DWORD, _PAPERDETAILS> papers = m_papers.GetPaperDetailsList();
  ASSERT_EQ(papers.size(), 2u);
  // Option 3 is the third table entry, which has the fixed id 9 and no keyword.
  EXPECT_EQ(papers.at(3).dwPaperId, 9u);
  EXPECT_EQ(papers.at(9).dwPaperId, 2050u) << "no printer forms: the fallback id";
  EXPECT_EQ(papers.at(9).dwWidth, 228600u);
  EXPECT_EQ(papers.at(9).dwLength, 304800u);
  EXPECT_EQ(std::u16string(papers.at(3).wszName), u"A4");
  EXPECT_EQ(papers.at(9).wszName[0], u'\0') << "a paper without text keeps an empty name";

  // Option 60 is in the file but not offered, so the record keeps its 5. The same record is then
  // overwritten by option 3.
  _PAPERDETAILS details = {5, 6, 7, u"kept"};
  m_papers.GetPaperDetails(60, &details);
  EXPECT_EQ(details.dwPaperId, 5u);
  m_papers.GetPaperDetails(3, &details);
  EXPECT_EQ(details.dwWidth, 210000u);
  EXPECT_EQ(details.dwLength, 297000u);
}

// The printer's own forms give the paper ids of the keyword papers: a form's position in the forms
// list. Only forms marked as the printer's count, and a keyword keeps its first position.
TEST_F(PaperSizeTest, PrinterFormsGiveThePaperIdsOfKeywordPapers) {
  HANDLE server = nullptr;
  // A null printer name opens the local print server.
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  DWORD needed = 0;
  DWORD before = 0;
  // Only the number of existing forms is wanted, so level 1 is enough. This first call fetches the
  // buffer size and the second the count.
  EnumFormsW(server, 1, nullptr, 0, &needed, &before);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumFormsW(server, 1, buffer.data(), needed, &needed, &before));
  struct Form {
    const char16_t* name;
    const char* keyword;
    DWORD flags;
  };
  // Added in this order, the forms take the positions before + 1, before + 2 and before + 3. The
  // first is skipped as a user form, and the third repeats a keyword already recorded.
  const Form forms[] = {{u"Arch C (user)", "ARCHC:QX", FORM_USER},
                        {u"Arch D (printer)", "ARCHD:QX", FORM_PRINTER},
                        {u"Arch D (again)", "ARCHD:QX", FORM_PRINTER}};
  for (const Form& form : forms) {
    std::u16string name = form.name;
    FORM_INFO_2W info = {};
    info.Flags = form.flags;
    info.pName = name.c_str();
    info.Size = {609600, 914400};
    info.ImageableArea = {0, 0, 609600, 914400};
    info.pKeyword = form.keyword;
    ASSERT_TRUE(AddFormW(server, 2, reinterpret_cast<LPBYTE>(&info))) << GetLastError();
  }

  CZoruPaperSizeTicketMgr papers(server);
  _PAPERDETAILS details = {};
  papers.GetPaperDetails(12, &details);
  EXPECT_EQ(details.dwPaperId, before + 2) << "position of the first printer form of ARCHD:QX";
  papers.GetPaperDetails(11, &details);
  EXPECT_EQ(details.dwPaperId, 2052u) << "a user form does not count";
  // Option 3 has no keyword, so the printer's forms do not change its id.
  papers.GetPaperDetails(3, &details);
  EXPECT_EQ(details.dwPaperId, 9u);
  ClosePrinter(server);
}

TEST_F(PaperSizeTest, RollWidthOfOption) {
  // Starts at 5 to prove that option 1 really writes its width of 0. Options 19 and 0 are out of
  // range and must leave the 1016000 of option 18 in place.
  DWORD width = 5;
  m_papers.getRollWidthFromOptionID(&width, 1);
  EXPECT_EQ(width, 0u);
  m_papers.getRollWidthFromOptionID(&width, 8);
  EXPECT_EQ(width, 1117600u);
  m_papers.getRollWidthFromOptionID(&width, 18);
  EXPECT_EQ(width, 1016000u);
  m_papers.getRollWidthFromOptionID(&width, 19);
  EXPECT_EQ(width, 1016000u);
  m_papers.getRollWidthFromOptionID(&width, 0);
  EXPECT_EQ(width, 1016000u);
}

TEST_F(PaperSizeTest, RollWidthsThatFitTheWidestRoll) {
  DWORD widths[CZoruPaperSizeTicketMgr::RollWidthCount] = {};
  DWORD count = 0;
  m_papers.GetRollWidthsForMaxWidth(widths, &count);
  // The four widths from 1270000 to 1625600 are missing because they exceed this product's widest
  // roll. The two leading zeros are index 0 and option 1.
  const std::vector<DWORD> expected = {0,       0,      431800, 457200, 609600, 762000,  914400, 1066800,
                                       1117600, 841000, 594000, 420000, 728000, 1030000, 1016000};
  EXPECT_EQ(std::vector<DWORD>(widths, widths + count), expected);

  // Without the product data only the two empty entries fit.
  Open(MakeDataFile("no-product", "CREATE TABLE OTHER (Id INTEGER);"));
  // Reset because the method appends at the current count. Old widths remain in the array, so only
  // the count is compared.
  count = 0;
  m_papers.GetRollWidthsForMaxWidth(widths, &count);
  EXPECT_EQ(count, 2u);
}

// The minimums come from constants and the maximums from the product data file.
TEST_F(PaperSizeTest, CustomPaperLimits) {
  DWORD limits[4] = {};
  m_papers.GetCustomPaperLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  EXPECT_EQ(limits[0], 76200u);
  EXPECT_EQ(limits[1], 140000u);
  EXPECT_EQ(limits[2], 1117600u);
  EXPECT_EQ(limits[3], 91440000u);

  Open(MakeDataFile("no-limits", "CREATE TABLE OTHER (Id INTEGER);"));
  // Four different values show which outputs are written: without the PRODUCT_DATA table the
  // minimums are replaced, while the maximums keep 3 and 4.
  DWORD kept[4] = {1, 2, 3, 4};
  m_papers.GetCustomPaperLimits(&kept[0], &kept[1], &kept[2], &kept[3]);
  EXPECT_EQ(kept[0], 76200u);
  EXPECT_EQ(kept[1], 140000u);
  EXPECT_EQ(kept[2], 3u);
  EXPECT_EQ(kept[3], 4u);
}

}  // namespace
