#include "uiplugin/parameters/CZoruAccountFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "PrintSchemaDocumentTest.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/features/CAccountIDConf.h"

namespace {

constexpr WCHAR kAccountFile[] = u"C:\\ProgramData\\QX\\AccountIDs.csv";

// The account list 4295 of class 4288 and the free-text field 5941 of class 4286, on printer P1
// whose account-ID file location is stored.
class AccountFeatureTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"P1");
    printer = Open(u"P1");
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(CAccountIDConf(CAccountIDConf::RelativeFileName, printer).GetAccountIDFilename(), 0u);
    service = std::make_unique<CPrinterService>(printer);
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    Add(4295, 4288, {1});
    Add(5941, 4286, {1});
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(4295, workertest::SchemaNames(u"ns0000:", u"JobAccountID")), 0u);
    EXPECT_EQ(account.FeatureInit(worker.get(), 4288, nullptr), 0u);
    EXPECT_EQ(account.AddFeatureID(4295), 0u);
    controller.objects[4288] = &account;
    document.Open();
  }
  void TearDown() override {
    document.Close();
    // The question for the job's text encoding made the thread's data-file connection, which the
    // library's thread detach closes in a driver.
    Database::RemoveAndCloseConnection();
    worker.reset();
    service.reset();
    if (printer != nullptr) ClosePrinter(printer);
    DriverPackageTest::TearDown();
  }
  void Add(DWORD featureId, DWORD classId, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(featureId, 1, 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller.snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"None"), 1),
                0u);
    }
    controller.owners[featureId] = classId;
  }
  static void WriteFile(const std::string& bytes) { zlogtest::WriteTextFile(kAccountFile, bytes); }
  std::vector<std::u16string> Options() {
    std::vector<std::u16string> names;
    for (DWORD position = 0; position < worker->GetOptionCount(4295); ++position) {
      DWORD id = 0;
      WCHAR name[MAX_PATH] = {};
      EXPECT_EQ(worker->GetOptionInfo(position, 4295, &id, name, nullptr, nullptr, nullptr), 0u);
      _ZORU_OPTION record{};
      EXPECT_EQ(worker->GetOptionInfo(4295, id, &record), 0u);
      names.push_back(std::u16string(record.wchDisplayName) + u"#" + static_cast<char16_t>(u'0' + id));
    }
    return names;
  }
  DWORD Shown(DWORD featureId) { return controller.snapshot.GetAssociatedCurrentControlState(featureId); }

  HANDLE printer = nullptr;
  std::unique_ptr<CPrinterService> service;
  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CZoruAccountFeature account;
  PrintSchemaDocument document;
};

TEST_F(AccountFeatureTest, TheFilesIdsAreTheListsOptionsInFileOrder) {
  WriteFile("A1;B2;C3\nA1;;B2;\r\nD4\n\nE5\n");
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(Options(), (std::vector<std::u16string>{u"A1#1", u"B2#2", u"C3#3", u"A1#4", u"#5", u"B2#6", u"D4#7"}));
  EXPECT_EQ(account.CreateOptionPost(), 0u);
  EXPECT_EQ(Shown(4295), 3u);
  EXPECT_EQ(Shown(5941), 0u);
  // The chosen id is the ticket's parameter.
  DWORD feature = 4295;
  const DWORD chosen = 3;
  ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4288, &feature, &chosen), 0u);
  ASSERT_TRUE(document.LoadBody(u"PrintTicket", u""));
  EXPECT_EQ(account.OnDevmodeToPrintTicketConversion(document.Get()), 0u);
  EXPECT_EQ(document.Body(), PrintSchemaDocument::StringParameterInit(u"ns0000:JobAccountID", u"C3"));
  // The account field, which the job carries, takes the chosen id.
  EXPECT_EQ(account.OnNotify(4295), 0u);
  _ZORU_OPTION text{};
  ASSERT_EQ(worker->GetOptionInfo(5941, 1, &text), 0u);
  EXPECT_EQ(std::u16string(text.wchDisplayName), u"C3");
}

// The list's first id is chosen without any change: it is the account field's text once the list
// is made, and again after settings are loaded that carry another text; an empty list gives none.
TEST_F(AccountFeatureTest, TheChosenIdIsTheJobsTextWithoutAChange) {
  const auto text = [&] {
    _ZORU_OPTION record{};
    EXPECT_EQ(worker->GetOptionInfo(5941, 1, &record), 0u);
    return std::u16string(record.wchDisplayName);
  };
  const auto typeText = [&](const std::u16string& typed) {
    _ZORU_OPTION record{};
    ASSERT_EQ(worker->GetOptionInfo(5941, 1, &record), 0u);
    std::fill(std::begin(record.wchDisplayName), std::end(record.wchDisplayName), u'\0');
    typed.copy(record.wchDisplayName, ZORU_TEXT_CHARS - 1);
    ASSERT_EQ(worker->SetOptionInfo(4286, 5941, 1, &record), 0u);
  };
  WriteFile("A1;B2\n");
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(account.CreateOptionPost(), 0u);
  EXPECT_EQ(text(), u"A1");
  typeText(u"typed before the list");
  DWORD feature = 4295;
  EXPECT_EQ(account.OnSnapshotUpdateFromDevmode(&feature), 0u);
  EXPECT_EQ(text(), u"A1");
}

// The data file's own entry of an empty list is no id: the account field keeps its text.
TEST_F(AccountFeatureTest, AnEmptyListGivesTheFieldNoId) {
  _ZORU_OPTION record{};
  ASSERT_EQ(worker->GetOptionInfo(5941, 1, &record), 0u);
  std::fill(std::begin(record.wchDisplayName), std::end(record.wchDisplayName), u'\0');
  ASSERT_EQ(worker->SetOptionInfo(4286, 5941, 1, &record), 0u);
  WriteFile("\nA1;B2\n");
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(account.CreateOptionPost(), 0u);
  DWORD feature = 4295;
  EXPECT_EQ(account.OnSnapshotUpdateFromDevmode(&feature), 0u);
  ASSERT_EQ(worker->GetOptionInfo(5941, 1, &record), 0u);
  EXPECT_EQ(std::u16string(record.wchDisplayName), u"");
}

// An id longer than the promised length could not be kept with the job's settings: it is left out.
TEST_F(AccountFeatureTest, AnIdLongerThanThePromiseIsLeftOut) {
  const std::string longest(CPTPCParameter::MaxLength, 'L');
  WriteFile(longest + ";" + longest + "X;Z9\n");
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(Options(), (std::vector<std::u16string>{std::u16string(longest.begin(), longest.end()) + u"#1", u"Z9#2"}));
}

// An id with a character the job cannot carry as it is (the sample's job text is UTF-8 of the
// printer's table, which leaves "/" out) is left out too, and the log names it and the character.
TEST_F(AccountFeatureTest, AnIdTheJobCannotCarryIsLeftOutAndNamed) {
  WriteFile("Bridge/7;Caf\xC3\xA9 7;Proj\xF0\x9F\x98\x80;\xE2\x88\x80x\n");
  zlogtest::TakeProcessLog();
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(Options(), (std::vector<std::u16string>{u"Caf\u00E9 7#1"}));
  const std::vector<std::u16string> logged = zlogtest::TakeProcessLogMessages();
  for (const std::u16string& line : std::vector<std::u16string>{
           u"The account id \"Bridge/7\" of the account-ID list is left out: the job cannot carry its character "
           u"\"/\" (U+002F)",
           u"The account id \"Proj\U0001F600\" of the account-ID list is left out: the job cannot carry its character "
           u"\"\U0001F600\" (U+1F600)",
           u"The account id \"\u2200x\" of the account-ID list is left out: the job cannot carry its character "
           u"\"\u2200\" (U+2200)"}) {
    EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << std::string(line.begin(), line.end());
  }
}

TEST_F(AccountFeatureTest, AnEmptyFirstLineGivesAnEmptyListThatIsStillShown) {
  WriteFile("\nA1;B2\n");
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_EQ(Options(), (std::vector<std::u16string>{u"None#1"}));
  EXPECT_EQ(account.CreateOptionPost(), 0u);
  EXPECT_TRUE(account.FileAvailable());
  EXPECT_EQ(Shown(4295), 3u);
  EXPECT_EQ(Shown(5941), 0u);
}

TEST_F(AccountFeatureTest, WithoutTheFileTheFreeTextFieldIsShown) {
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), ZORU_FAILURE);
  EXPECT_FALSE(account.FileAvailable());
  EXPECT_EQ(account.CreateOptionPost(), 0u);
  EXPECT_EQ(Shown(4295), 0u);
  EXPECT_EQ(Shown(5941), 3u);
  // The flag does not come back within the object's life.
  WriteFile("A1\n");
  EXPECT_EQ(account.AddOptionsByFeature(nullptr), 0u);
  EXPECT_FALSE(account.FileAvailable());
}

}  // namespace
