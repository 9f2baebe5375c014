/*
 * Exercises the paper size feature on a hand-made model: capability answers, reported ids, option
 * sizes, oversize twins, escapes and print ticket conversion. SetUp opens the printer, service,
 * database and worker in turn and reads the paper table. Every test but the last then calls Build,
 * which fills the snapshot, creates the feature and lets it add its own options. Tests call the
 * feature and read the effect back through the worker, an output buffer or an XML document. The
 * last test checks static margin arithmetic on plain values and needs no Build.
 */
#include "uiplugin/features/CZoruPaperSizeFeature.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/printer/CPrinterService.h"
#include "DriverTestSupport.h"
#include "PrintSchemaDocumentTest.h"
#include "ZLogTestSupport.h"
#include "uiplugin/printschema/CPageImageablePTHandler.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CPageSizePTHandler.h"
#include "WorkerTestSupport.h"

namespace {

// Serves both as the feature id and as the id of the class that owns the feature, so the two
// arguments are often the same in the calls below.
constexpr DWORD kPaperSizeId = 4114;
// Expected together with handled set to 1. Its top bit is clear, so SUCCEEDED holds for it just as
// for S_OK, which the extent queries return with handled left at 0.
constexpr HRESULT kPluginAnswersWhole = 0x0004DC01;

// A PrintTicket document of the tests.
class PaperTicketDocument : public PrintSchemaDocumentTest {
 public:
  // The base is a GoogleTest fixture, whose TestBody is pure virtual; an empty one lets the tests
  // create this class as a plain object.
  void TestBody() override {}
  // GoogleTest does not run this object as a test, so SetUp is called by hand here and Close has
  // to be called for the matching TearDown. A failed load ends only this method, not the calling
  // test.
  void Open(const std::u16string& body, const std::u16string& root = u"PrintTicket") {
    SetUp();
    ASSERT_TRUE(Load(u"<psf:" + root + Declarations() + u">" + body + u"</psf:" + root + u">"));
  }
  void Close() { TearDown(); }
  IXMLDOMDocument2* get() { return m_document.get(); }
  std::u16string Text() { return Xml(m_document.get()); }
};

// The paper size of the sample printer over a snapshot made from its paper table: each paper an
// option of category 0 named as the table names it, a few with their PrintSchema names, the
// "more" entry 99999, and the oversize feature when asked for.
class PaperSizeFeatureTest : public drivertest::DriverPackageTest {
 protected:
  // The order matters: the service needs the open printer, the database path comes from the
  // initialized service, and the worker is given a controller that already points to the service.
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"LX44");
    printer = Open(u"LX44");
    service = std::make_unique<CPrinterService>(printer);
    ASSERT_TRUE(service->Initialize());
    WCHAR dataFile[MAX_PATH] = {};
    ASSERT_EQ(service->DWGetZDFPath(dataFile), 0u);
    ASSERT_EQ(Database::GetInstance()->zorudb_open(dataFile), 0);
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    papers = CZoruPaperSizeTicketMgr(printer).GetPaperDetailsList();
    // The array tests rest on this number: 49 entries without the oversize feature, 98 with it,
    // and each twin 49 places after its paper. A fatal failure here skips the test body, but
    // TearDown still runs.
    ASSERT_EQ(papers.size(), 49u);
  }
  // Releases in the reverse order of use: the feature was initialized with the worker's pointer,
  // so it goes first, and the database and printer are closed after both.
  void TearDown() override {
    feature.reset();
    worker.reset();
    Database::RemoveAndCloseConnection();
    ClosePrinter(printer);
    DriverPackageTest::TearDown();
  }

  // Enters a feature, its UI record and its options into the snapshot, then notes the owning class
  // in the controller. Several features may share a class: the oversize and margins layout mode
  // features both use 4121.
  void AddFeature(DWORD featureId, DWORD classId, DWORD defaultOption, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller.snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"x"), 1), 0u);
    }
    controller.owners[featureId] = classId;
  }
  void AddPaperOption(DWORD optionId, const std::u16string& name, DWORD category, const std::u16string& nameSpace,
                      const std::u16string& vocabMap) {
    _ZORU_OPTION* option = snapshottest::OptionRecord(kPaperSizeId, name);
    option->dwCategory = category;
    // u16string::copy writes no terminating null, so both texts must be shorter than the arrays of
    // the record that receive them.
    nameSpace.copy(option->wchVocabNameSpace, nameSpace.size());
    vocabMap.copy(option->wchVocabMap, vocabMap.size());
    ASSERT_EQ(controller.snapshot.AddOption(kPaperSizeId, optionId, option, 1), 0u);
  }
  // Builds the model and the feature object as the controller does.
  void Build(bool oversize) {
    // Option 1, Letter, is the default paper; later checks of the fallback, the ready paper and
    // the previous paper all come back to it.
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(kPaperSizeId, 1, 3, kPaperSizeId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(kPaperSizeId, snapshottest::UIRecord(kPaperSizeId)), 0u);
    // Only papers 1, 3 and 8 can be found by a schema name. The others carry the text "0" in both
    // fields, and form 1000, which has the same "0", is refused by escape 30 below.
    const std::map<DWORD, std::pair<std::u16string, std::u16string>> schemaNames = {
        {1, {u"psk:", u"NorthAmericaLetter"}}, {3, {u"psk:", u"ISOA4"}}, {8, {u"ns0000:", u"NorthAmericaFSheet"}}};
    for (const auto& [optionId, paper] : papers) {
      const auto named = schemaNames.find(optionId);
      AddPaperOption(optionId, paper.wszName, 0, named != schemaNames.end() ? named->second.first : u"0",
                     named != schemaNames.end() ? named->second.second : u"0");
    }
    // Categories set these two entries apart from the table's papers, which have category 0.
    // Neither is counted in the paper arrays, and neither gets a twin.
    AddPaperOption(99999, u"More", 8, u"0", u"0");
    AddPaperOption(1000, u"My form", 2, u"0", u"0");
    controller.owners[kPaperSizeId] = kPaperSizeId;
    // Must come before the feature is created and asked for its options, because the presence of
    // this feature decides whether twins are added.
    if (oversize) AddFeature(CZoruPaperSizeFeature::OversizeFeature, 4121, 1, {1, 2});
    AddFeature(TARNU_FEATURE_PAPER_SOURCE, 4117, 257, {257, 258});
    AddFeature(kFeatureMarginsLayoutMode, 4121, 1, {1, 2});
    AddFeature(kFeatureMarginsLayoutOptions, 4122, 1, {1, 2});
    feature = std::make_unique<CZoruPaperSizeFeature>();
    controller.objects[kPaperSizeId] = feature.get();
    ASSERT_EQ(feature->FeatureInit(worker.get(), kPaperSizeId, nullptr), 0u);
    // ZORU_FAILURE is the expected answer of a model without the oversize feature, not a broken
    // setup; CreateOptionPost still succeeds afterwards.
    EXPECT_EQ(feature->AddOptionsByFeature(nullptr), oversize ? 0u : ZORU_FAILURE);
    EXPECT_EQ(feature->CreateOptionPost(), 0u);
  }

  struct Answer {
    HRESULT status;
    DWORD result;
    int handled;
  };
  Answer Capability(WORD capability, void* output) {
    // The result starts at 0xDEAD so that a query which writes no result shows it, as the DC_BINS
    // case expects.
    Answer answer{0, 0xDEAD, 0};
    answer.status = static_cast<HRESULT>(feature->OnDeviceCapabilities(printer, u"LX44", capability, output, nullptr,
                                                                       nullptr, 0, &answer.result, &answer.handled));
    return answer;
  }

  HANDLE printer = nullptr;
  std::unique_ptr<CPrinterService> service;
  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  std::unique_ptr<CZoruPaperSizeFeature> feature;
  // Keyed by option id, so iteration runs in ascending id, the same order in which the feature
  // must list the standard papers.
  std::map<DWORD, _PAPERDETAILS> papers;
};

// Integer division after adding 99 rounds up to the next tenth of a millimetre: 215900 gives
// 215999 / 100 = 2159, while 215901 would give 216000 / 100 = 2160.
LONG TenthsRoundedUp(DWORD micrometres) { return static_cast<LONG>((micrometres + 99) / 100); }

// The three paper arrays of the sample model, standard papers in ascending option id first and
// their oversize twins after them when the model has the oversize feature; count queries first.
class PaperArraysTest : public PaperSizeFeatureTest, public testing::WithParamInterface<bool> {};

TEST_P(PaperArraysTest, ListTheTableAndItsTwins) {
  const bool oversize = GetParam();
  Build(oversize);
  const DWORD count = oversize ? 98 : 49;
  // With no output buffer each query returns just the number of entries, which a caller needs to
  // size its buffers; all three must agree.
  for (const WORD capability : {DC_PAPERS, DC_PAPERSIZE, DC_PAPERNAMES}) {
    const Answer counted = Capability(capability, nullptr);
    EXPECT_EQ(counted.status, kPluginAnswersWhole);
    EXPECT_EQ(counted.result, count);
    EXPECT_EQ(counted.handled, 1);
  }
  // Each buffer has room for one entry more than the answer, filled with a marker. DC_PAPERSIZE
  // takes two LONGs per paper and DC_PAPERNAMES a fixed slot of 64 characters, hence the factors 2
  // and 64.
  std::vector<WORD> ids(count + 1, 0xFFFF);
  std::vector<LONG> sizes(2 * count + 2, -1);
  std::vector<WCHAR> names(64 * count + 64, u'#');
  for (const auto& [capability, output] : std::vector<std::pair<WORD, void*>>{
           {DC_PAPERS, ids.data()}, {DC_PAPERSIZE, sizes.data()}, {DC_PAPERNAMES, names.data()}}) {
    const Answer answer = Capability(capability, output);
    EXPECT_EQ(answer.status, kPluginAnswersWhole);
    EXPECT_EQ(answer.result, count);
  }
  DWORD position = 0;
  for (const auto& [optionId, paper] : papers) {
    SCOPED_TRACE(optionId);
    EXPECT_EQ(ids[position], static_cast<WORD>(paper.dwPaperId));
    EXPECT_EQ(sizes[2 * position], TenthsRoundedUp(paper.dwWidth));
    EXPECT_EQ(sizes[2 * position + 1], TenthsRoundedUp(paper.dwLength));
    // The string is read up to its null, so a name written without a terminator would run on into
    // the '#' filling and fail the comparison.
    EXPECT_EQ(std::u16string(names.data() + 64 * position), paper.wszName);
    if (oversize) {
      const DWORD twin = 49 + position;
      // A twin's reported id is its paper's option id with bit 0x2000 set and bit 0x400 cleared:
      // option 3 gives 0x2003. It derives from the option id, not from dwPaperId as the standard
      // entry does.
      EXPECT_EQ(ids[twin], static_cast<WORD>((optionId | 0x2000) & ~0x400u));
      EXPECT_EQ(sizes[2 * twin], TenthsRoundedUp(paper.dwWidth));
      EXPECT_EQ(sizes[2 * twin + 1], TenthsRoundedUp(paper.dwLength));
      EXPECT_EQ(std::u16string(names.data() + 64 * twin), u"Oversize: " + std::u16string(paper.wszName));
    }
    ++position;
  }
  // Nothing past the answer is written.
  EXPECT_EQ(ids[count], 0xFFFF);
  EXPECT_EQ(sizes[2 * count], -1);
  EXPECT_EQ(names[64 * count], u'#');
}

// Runs the test twice, with false for 49 entries and true for 98.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutOversize, PaperArraysTest, testing::Bool());

TEST_F(PaperSizeFeatureTest, ExtentsReadyPaperAndOtherCapabilities) {
  Build(false);
  // The product's 8.3 by 5.5 inches and 44 by 57.32 inches, in tenths of a millimetre.
  const struct {
    WORD capability;
    HRESULT status;
    DWORD result;
    int handled;
  } cases[] = {
      {DC_MINEXTENT, S_OK, (1397u << 16) | 2108u, 0},
      {DC_MAXEXTENT, S_OK, (14559u << 16) | 11176u, 0},
      {DC_MEDIAREADY, kPluginAnswersWhole, 1, 1},
      {DC_BINS, E_FAIL, 0xDEAD, 0},
  };
  // The extents pack the length into the high word and the width into the low word, with fractions
  // cut off: 5.5 inches are 139.7 mm, so 1397, and 8.3 inches are 210.82 mm, so 2108. They leave
  // handled at 0, while an unsupported capability also leaves the result unwritten.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capability);
    const Answer answer = Capability(c.capability, nullptr);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.result, c.result);
    EXPECT_EQ(answer.handled, c.handled);
  }
  WCHAR ready[64];
  std::fill(std::begin(ready), std::end(ready), u'#');
  const Answer answer = Capability(DC_MEDIAREADY, ready);
  EXPECT_EQ(answer.status, kPluginAnswersWhole);
  EXPECT_EQ(answer.result, 1u);
  // The fixture's model has no localized names: the default paper's name cannot be had.
  EXPECT_EQ(std::u16string(ready), u"Letter");
  // The refusal does not depend on the buffer: DC_BINS fails with one just as it did without.
  EXPECT_EQ(Capability(DC_BINS, ready).status, E_FAIL);
}

TEST_F(PaperSizeFeatureTest, ReportedValuesAndSizeDataOfOptions) {
  Build(true);
  const struct {
    DWORD option;
    DWORD status;
    LONG reported;
  } cases[] = {
      {1, 0, static_cast<LONG>(papers.at(1).dwPaperId)},
      {13, 0, static_cast<LONG>(papers.at(13).dwPaperId)},
      {1 | 0x2000, 0, 0x2001},
      {13 | 0x2000, 0, 0x200D},
      {99999, ZORU_FAILURE, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // The start value -7 shows that the failing entry 99999 leaves the output alone.
    LONG reported = -7;
    EXPECT_EQ(feature->GetReportedIndexFromOptionId(kPaperSizeId, c.option, &reported), c.status);
    EXPECT_EQ(reported, c.reported);
    if (c.status != 0) continue;
    // Each reported value must lead back to the option it came from; for twin 13 that is 0x200D
    // both ways.
    DWORD back = 0;
    EXPECT_EQ(feature->GetOptionIdFromReportedIndex(kPaperSizeId, reported, &back), 0u);
    EXPECT_EQ(back, c.option);
  }
  // An unknown reported value fails and still hands out option 1, the default paper, so a caller
  // has to look at the status to tell this from a real match.
  DWORD fallback = 0;
  EXPECT_EQ(feature->GetOptionIdFromReportedIndex(kPaperSizeId, 0x7777, &fallback), ZORU_FAILURE);
  EXPECT_EQ(fallback, 1u);

  void* data = nullptr;
  ASSERT_EQ(feature->GetDataFromOptionID(kPaperSizeId, 1, &data), 0u);
  ASSERT_NE(data, nullptr);
  // The data starts with width and length in tenths of a millimetre: Letter's 215900 by 279400
  // micrometres become 2159 by 2794.
  EXPECT_EQ(static_cast<LONG*>(data)[0], 2159);
  EXPECT_EQ(static_cast<LONG*>(data)[1], 2794);
  EXPECT_EQ(feature->FreeData(kPaperSizeId, &data), 0u);
  ASSERT_EQ(feature->GetDataFromOptionID(kPaperSizeId, 3 | 0x2000, &data), 0u);
  ASSERT_NE(data, nullptr);
  // The twin 0x2003 yields the width of its own paper, A4, with nothing added for the oversize.
  EXPECT_EQ(static_cast<LONG*>(data)[0], 2100);
  EXPECT_EQ(feature->FreeData(kPaperSizeId, &data), 0u);
  // For a custom form the call succeeds but leaves the pointer as it was, so success alone does
  // not mean that there is data to use or free.
  void* untouched = &fallback;
  EXPECT_EQ(feature->GetDataFromOptionID(kPaperSizeId, 1000, &untouched), 0u);
  EXPECT_EQ(untouched, &fallback);
}

TEST_F(PaperSizeFeatureTest, TwinsJoinTheModelHiddenWithTheirNames) {
  Build(true);
  _ZORU_OPTION twin{};
  ASSERT_EQ(worker->GetOptionInfo(kPaperSizeId, 3 | 0x2000, &twin), 0u);
  EXPECT_EQ(twin.dwCategory, 4u);
  EXPECT_EQ(twin.dwOptionState, 3u);
  EXPECT_EQ(twin.dwStringID, 0u);
  EXPECT_EQ(std::u16string(twin.wchVocabNameSpace), u"ns0000:");
  // The twin's schema name is a prefix put before the paper's own name. Its namespace is ns0000:
  // although A4 itself is under psk:.
  EXPECT_EQ(std::u16string(twin.wchVocabMap), u"QX_OVERSIZE_ISOA4");
  EXPECT_EQ(std::u16string(twin.wchOptionName), u"Oversize: " + std::u16string(papers.at(3).wszName));
  EXPECT_EQ(twin.pCustomData, nullptr);
  // Custom forms and the "more" entry have no twin.
  DWORD present = 1;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(worker->IsOptionPresentInFeature(kPaperSizeId, 1000 | 0x2000, &present));
  // The value began at 1, so this 0 was written by the call: option 1000 + 8192 = 9192 does not
  // exist.
  EXPECT_EQ(present, 0u);
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(worker->IsOptionPresentInFeature(kPaperSizeId, 99999 | 0x2000, &present));
  EXPECT_EQ(present, 0u);
}

TEST_F(PaperSizeFeatureTest, DimensionNameAndSchemaEscapes) {
  Build(false);
  struct Dimension {
    DWORD option;
    DWORD status;
    LONG width;
    LONG length;
  };
  for (const Dimension& c : std::vector<Dimension>{{3, 0, 210000, 297000},
                                                   {99999, 0, 215900, 279400},  // the previous paper: Letter
                                                   {1000, ZORU_FAILURE, -1, -1},
                                                   {4242, ZORU_FAILURE, -1, -1}}) {
    // Both escapes must give the same size, in micrometres. On failure the size keeps its -1
    // marks.
    for (const DWORD escape : {10u, 29u}) {
      SCOPED_TRACE(testing::Message() << c.option << " escape " << escape);
      DWORD option = c.option;
      LONG size[2] = {-1, -1};
      EXPECT_EQ(feature->FeatureEscape(kPaperSizeId, escape, &option, size), c.status);
      EXPECT_EQ(size[0], c.width);
      EXPECT_EQ(size[1], c.length);
    }
  }
  // Null pointers are answered with a failure status.
  EXPECT_EQ(feature->FeatureEscape(kPaperSizeId, 10, nullptr, nullptr), ZORU_FAILURE);

  const struct {
    const char16_t* name;
    DWORD status;
    DWORD option;
  } names[] = {{u"ISOA4", 0, 3},
               {u"psk:ISOA4", 0, 3},
               {u"ns0000:ISOA4", 0, 3},
               {u"ns0000:NorthAmericaFSheet", 0, 8},
               {u"isoa4", ZORU_FAILURE, 0},
               {u"", ZORU_FAILURE, 0}};
  // Escape 19 finds an option by schema name. The prefix does not decide the match, as A4 is
  // stored under psk: yet also found with ns0000: or with none, but letter case does. A failed
  // search leaves the option at 0.
  for (const auto& c : names) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    DWORD option = 0;
    EXPECT_EQ(feature->FeatureEscape(kPaperSizeId, 19, const_cast<char16_t*>(c.name), &option), c.status);
    EXPECT_EQ(option, c.option);
  }

  WCHAR schemaName[64] = {};
  // Escape 30 goes the other way and joins namespace and name into one text, "psk:ISOA4" for
  // option 3.
  DWORD option = 3;
  EXPECT_EQ(feature->FeatureEscape(kPaperSizeId, 30, &option, schemaName), 0u);
  EXPECT_EQ(std::u16string(schemaName), u"psk:ISOA4");
  option = 1000;
  EXPECT_EQ(feature->FeatureEscape(kPaperSizeId, 30, &option, schemaName), ZORU_FAILURE);
  EXPECT_EQ(feature->FeatureEscape(kPaperSizeId, 77, &option, schemaName), ZORU_FAILURE);
}

// PrintTicket paper both ways: by name, by size only, an oversize twin, a size no paper has.
TEST_F(PaperSizeFeatureTest, TicketPaperSelectsByNameThenBySize) {
  Build(true);
  // Builds the PageMediaSize part of a ticket with the option name and both sizes in micrometres.
  // The digits are plain ASCII, so widening them one by one is enough.
  const auto media = [](const std::u16string& option, int width, int height) {
    return u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"" + option +
           u"\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">" +
           std::u16string(std::u16string(u"") +
                          [&] {
                            const std::string digits = std::to_string(width);
                            return std::u16string(digits.begin(), digits.end());
                          }()) +
           u"</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
           u"xsi:type=\"xsd:integer\">" +
           [&] {
             const std::string digits = std::to_string(height);
             return std::u16string(digits.begin(), digits.end());
           }() +
           u"</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
  };
  // The rows run in order on one feature, and the selection carries over. The fourth row selects
  // the twin 3 | 0x2000 = 8195, and the later rows expect just that value because their tickets
  // change nothing; moving a row changes what the others must expect.
  const struct {
    std::u16string body;
    DWORD selected;
  } cases[] = {
      // The name wins over a size that does not fit it.
      {media(u"psk:ISOA4", 1000, 1000), 3},
      // A name no paper has: the first paper of the size.
      {media(u"psk:ISOA3Extra", 297000, 420000), 17},
      {media(u"ns0000:NorthAmericaFSheet", 711200, 1016000), 8},
      {media(u"ns0000:QX_OVERSIZE_ISOA4", 210000, 297000), 3 | 0x2000},
      // A size no paper has keeps the paper.
      {media(u"psk:Nothing", 123400, 567800), 3 | 0x2000},
      // No paper in the ticket keeps it too.
      {u"", 3 | 0x2000},
      // So does a name no paper has without both sizes: a size the ticket lacks is no size.
      {u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:Nothing\"/></psf:Feature>", 3 | 0x2000},
      {u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:Nothing\"><psf:ScoredProperty "
       u"name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">215900</psf:Value></psf:ScoredProperty>"
       u"</psf:Option></psf:Feature>",
       3 | 0x2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    PaperTicketDocument ticket;
    ticket.Open(c.body);
    // The conversion returns 0 even when the ticket names no usable paper; only the selection
    // tells the cases apart.
    EXPECT_EQ(feature->OnPrintTicketToDevmodeConversion(ticket.get()), 0u);
    DWORD current = 0;
    EXPECT_EQ(worker->GetCurrentSelectedOption(kPaperSizeId, &current, nullptr), 0u);
    EXPECT_EQ(current, c.selected);
    ticket.Close();
  }
  // A missing document is the one case here that yields E_FAIL.
  EXPECT_EQ(feature->OnPrintTicketToDevmodeConversion(nullptr), static_cast<DWORD>(E_FAIL));
}

// The capabilities' walk over the papers reads each position with its name: no warning per paper.
TEST_F(PaperSizeFeatureTest, TheCapabilitiesWalkThePapersWithoutAWarningEach) {
  Build(false);
  ASSERT_EQ(controller.snapshot.AddInfoToFeature(kPaperSizeId, workertest::SchemaNames(u"psk:", u"PageMediaSize")), 0u);
  PaperTicketDocument capabilities;
  capabilities.Open(u"", u"PrintCapabilities");
  // Taken once and dropped, so that messages logged while building the model do not enter the
  // count.
  zlogtest::TakeProcessLog();
  EXPECT_EQ(feature->OnCompletePrintCapabilities(nullptr, capabilities.get()), 0u);
  size_t warnings = 0;
  for (const std::u16string& message : zlogtest::TakeProcessLogMessages()) {
    // The message is found by its text, so this string has to follow any change of that wording.
    if (message.find(u"Option String is not allocated") != std::u16string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 0u);
  // Shows that the papers were really written, since a walk over nothing would log no warnings
  // either.
  EXPECT_NE(capabilities.Text().find(u"<psf:Option name=\"psk:ISOA4\">"), std::u16string::npos);
  capabilities.Close();
}

TEST_F(PaperSizeFeatureTest, TicketCarriesThePaperAndItsImageableAreaWithinTheMargins) {
  Build(false);
  for (const DWORD option : {1u, 3u, 8u, 13u}) {
    SCOPED_TRACE(option);
    DWORD featureId = kPaperSizeId;
    DWORD chosen = option;
    ASSERT_EQ(worker->SetCurrentSelectedOption(kPaperSizeId, &featureId, &chosen, 2, 0, 0, 1), 0u);
    PaperTicketDocument ticket;
    ticket.Open(u"");
    EXPECT_EQ(feature->OnDevmodeToPrintTicketConversion(ticket.get()), static_cast<DWORD>(S_OK));
    PageMediaSizeData media;
    // The ticket is read back with the handler class, in micrometres and without rounding.
    ASSERT_EQ(CPageSizePTHandler(ticket.get()).GetData(&media), S_OK);
    EXPECT_EQ(media.pageWidth, static_cast<LONG>(papers.at(option).dwWidth));
    EXPECT_EQ(media.pageHeight, static_cast<LONG>(papers.at(option).dwLength));
    PageImageableData imageable;
    ASSERT_EQ(CPageImageablePTHandler(ticket.get()).GetData(&imageable), S_OK);
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
    feature->Margins(&top, &bottom, &left, &right);
    // With a margin of zero the comparisons below could not show that the margins are taken off.
    EXPECT_GT(left, 0.0f);
    // Without a page resize the page prints on its own paper: the area is the paper less the margins.
    EXPECT_EQ(imageable.imageableSizeWidth, media.pageWidth);
    EXPECT_EQ(imageable.imageableSizeHeight, media.pageHeight);
    // The two margins are added as floats and cut to a whole number once: with 5000 on each side,
    // a 215900 wide paper would leave 205900.
    EXPECT_EQ(imageable.extentWidth, media.pageWidth - static_cast<LONG>(left + right));
    EXPECT_EQ(imageable.extentHeight, media.pageHeight - static_cast<LONG>(top + bottom));
    EXPECT_EQ(imageable.originWidth, static_cast<LONG>(left));
    EXPECT_EQ(imageable.originHeight, static_cast<LONG>(top));
    ticket.Close();
  }
  // A custom form is written by the custom-forms class.
  DWORD featureId = kPaperSizeId;
  DWORD custom = 1000;
  ASSERT_EQ(worker->SetCurrentSelectedOption(kPaperSizeId, &featureId, &custom, 2, 0, 0, 1), 0u);
  PaperTicketDocument ticket;
  ticket.Open(u"");
  EXPECT_EQ(feature->OnDevmodeToPrintTicketConversion(ticket.get()), static_cast<DWORD>(S_OK));
  PageMediaSizeData media;
  // The conversion reports success for form 1000, yet this class writes no media size, so nothing
  // can be read back.
  EXPECT_NE(CPageSizePTHandler(ticket.get()).GetData(&media), S_OK);
  ticket.Close();
}

// Each margin is multiplied by paper size over target size: 5000 * 215900 / 107950 = 10000. When
// either size is zero the margins stay as they are.
TEST_F(PaperSizeFeatureTest, MarginsScaleWithTheTargetAndNeverDivideByZero) {
  using Values = CZoruPaperSizeFeature::LayoutSettings;
  const struct {
    Values in;
    DWORD left;
  } cases[] = {
      {{215900, 279400, 107950, 139700, 5000, 5000, 5000, 5000}, 10000},  // half size: doubled
      {{215900, 279400, 215900, 279400, 5000, 5000, 5000, 5000}, 5000},   // same size: kept
      {{0, 0, 100, 100, 5000, 5000, 5000, 5000}, 5000},                   // no paper size: kept
      {{215900, 279400, 0, 0, 5000, 5000, 5000, 5000}, 5000},             // no target size: kept
  };
  for (const auto& c : cases) {
    // The function changes its argument in place, so it works on a copy of the constant row.
    Values values = c.in;
    CZoruPaperSizeFeature::ScaleMarginsToPaper(&values);
    EXPECT_EQ(values.leftMargin, c.left);
    // Width and length have the same ratio in the scaled row, 2, so one expected value serves both
    // the left and the bottom margin.
    EXPECT_EQ(values.bottomMargin, c.left);
  }
}

}  // namespace
