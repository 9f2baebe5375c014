/*
 * Checks how a ticket's page colour management ends up in the selections of 4138, 4154, 4324 and
 * 4325, and what goes back out: the calibration flag and, for a printer that can take part, the
 * utility's path. The first fixture runs the feature on the fake worker without a printer, so
 * selections and refusals can be compared exactly. The second puts a printer service from the
 * simulated spooler behind the worker, because the port and the loaded media decide the outcome
 * there. Both compare whole document bodies as text, so the order of the written features counts
 * as well.
 */
#include "uiplugin/colour/CBPEFeature.h"

#include <gtest/gtest.h>
#include <winreg.h>

#include <memory>
#include <string>

#include "PrintSchemaDocumentTest.h"
#include "FailEachCall.h"
#include "HostIoTestSupport.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/RegistryKey.h"
#include "standin/Spooler.h"
#include "uiplugin/colour/CZoruPageColorManagement.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

constexpr char16_t kUtility[] = u"C:\\Program Files\\QX\\Utility.exe";

// The control feature is written in all cases, with an unnamed option. The page colour management
// follows only when a name is given, so an empty argument stands for a ticket that has the control
// but says nothing about colour management.
std::u16string ManagementTicket(const std::u16string& pageColorManagement) {
  std::u16string body = u"<psf:Feature name=\"bpe:JobBpeColorManagementControl\"><psf:Option/></psf:Feature>";
  if (!pageColorManagement.empty()) {
    body += u"<psf:Feature name=\"psk:PageColorManagement\"><psf:Option name=\"psk:" + pageColorManagement +
            u"\"/></psf:Feature>";
  }
  return body;
}

// The calibration feature of a PrintTicket.
std::u16string CalibrationDue(const char16_t* flag) {
  return u"<psf:Feature name=\"bpe:JobBPECalibrationDue\"><psf:Option><psf:ScoredProperty "
         u"name=\"bpe:CalibrationFlag\"><psf:Value xsi:type=\"xsd:boolean\">" +
         std::u16string(flag) + u"</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
}

std::u16string UtilityPath() {
  return u"<psf:Feature name=\"bpe:JobAPPrinterUtilityPath\"><psf:Option><psf:ScoredProperty "
         u"name=\"bpe:FullyQualifiedPath\"><psf:Value xsi:type=\"xsd:string\">" +
         std::u16string(kUtility) + u"</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
}

// The colour-management features of class 4138, the calibration feature and the page colour
// management's object; no printer.
class BpeTicketTest : public workertest::WorkerTest {
 protected:
  // The third argument is the feature's default, so 4138 and 4154 start on 3 and the others on 1.
  // Feature 4139 belongs to another class, 4121, which lets a test send the object of 4138 an
  // escape for a feature outside its class.
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4138, 4138, 3, {1, 2, 3});
    AddFeature(4154, 4138, 3, {1, 2, 3});
    AddFeature(4324, 4138, 1, {1, 2});
    AddFeature(4325, 4138, 1, {1, 2});
    AddFeature(4139, 4121, 1, {1, 2});
    // Asserted rather than expected, since the tests of this fixture go on to use the feature
    // through this worker.
    ASSERT_EQ(bpe.FeatureInit(worker.get(), 4274, nullptr), 0u);
    EXPECT_EQ(management.FeatureInit(worker.get(), 4138, nullptr), 0u);
    // The controller gets the bare address, so the object has to be a member that lives as long as
    // the controller does.
    controller.objects[4138] = &management;
    ticket.Open();
  }
  void TearDown() override {
    ticket.Close();
    // The product data's connection is the thread's; the test closes what the feature opened.
    Database::RemoveAndCloseConnection();
  }
  // The order is that of the expected rows: 4138, 4154, then the states 4324 and 4325.
  std::vector<DWORD> Selections() { return {Current(4138), Current(4154), Current(4324), Current(4325)}; }

  CBPEFeature bpe;
  CZoruPageColorManagement management;
  PrintSchemaDocument ticket;
};

// Each row holds a ticket body and the four selections it should leave. With "None", 4138 and 4154
// go from 3 to 1 and 4325 from 2 to 1, while 4324 ends on 2. With "Driver" they go to 2, 4324
// drops to 1 and 4325 ends on 2.
TEST_F(BpeTicketTest, TheTicketsPageColourManagementSetsTheFeaturesAndTheirStates) {
  struct Row {
    std::u16string body;
    std::vector<DWORD> selections;  // 4138, 4154, 4324, 4325
  };
  const Row rows[] = {
      {ManagementTicket(u"None"), {1, 1, 2, 1}},
      {ManagementTicket(u"Driver"), {2, 2, 1, 2}},
      // Without the page colour management the states still follow 4138.
      {ManagementTicket(u""), {3, 3, 1, 1}},
      // Without the control feature nothing changes.
      {u"<psf:Feature name=\"psk:PageColorManagement\"><psf:Option name=\"psk:None\"/></psf:Feature>", {3, 3, 2, 2}},
  };
  for (const Row& row : rows) {
    // The selections are put back before each row, so no row inherits the result of the one
    // before. Starting at 3 and 2 makes the last row telling: {3, 3, 2, 2} can come out only if
    // the conversion left all four alone.
    for (DWORD feature : {4138u, 4154u}) {
      const DWORD option = 3;
      ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4138, &feature, &option), 0u);
    }
    for (DWORD feature : {4324u, 4325u}) {
      const DWORD option = 2;
      ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4138, &feature, &option), 0u);
    }
    ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", row.body));
    EXPECT_EQ(bpe.OnPrintTicketToDevmodeConversion(ticket.Get()), 0u);
    EXPECT_EQ(Selections(), row.selections);
  }
}

// Read while memory runs out at each allocation in turn: the ticket's colour management is chosen,
// or the conversion fails; a read that ran out of memory is no ticket without it.
TEST_F(BpeTicketTest, ATicketReadShortOfMemoryIsChosenOrFails) {
  ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", ManagementTicket(u"None")));
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    // Back to 2 before each attempt. The ticket asks for 1, so an answer of success that skipped
    // the colour management would show up as a leftover 2.
    for (DWORD feature : {4138u, 4154u}) {
      const DWORD option = 2;
      ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4138, &feature, &option), 0u);
    }
    const DWORD answer = standin::testing::AnswerWithFault(standin::FaultKind::kAllocation, nth, ZORU_FAILURE, [&] {
      return bpe.OnPrintTicketToDevmodeConversion(ticket.Get());
    });
    // The attempt numbered 0 has to succeed; otherwise the loop could pass on failures alone
    // without the selections being compared once.
    if (nth == 0) {
      ASSERT_EQ(answer, 0u);
    }
    // A failed conversion is an accepted outcome, so the selections are compared only after a
    // success.
    if (answer == 0) {
      EXPECT_EQ(Selections(), (std::vector<DWORD>{1, 1, 2, 1}));
    }
  });
}

// The rows give the escape, the feature, the option and whether it goes through. 43 is the
// selecting escape, and here it is refused for 4138 and 4154 as well as for 4139 of the other
// class.
TEST_F(BpeTicketTest, AfterATicketWithoutColourManagementNoSelectionGoesThrough) {
  ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", ManagementTicket(u"None")));
  ASSERT_EQ(bpe.OnPrintTicketToDevmodeConversion(ticket.Get()), 0u);
  ExpectEscapes(management, 4138, {{43, 4138, 2, false}, {43, 4139, 2, false}, {43, 4154, 3, false}});
}

// With no printer the utility's path is left out, and the calibration flag is still written, as
// "false". The capabilities conversion accepts a null ticket beside the document it completes.
TEST_F(BpeTicketTest, WithoutAPrinterOnlyTheCalibrationGoesOut) {
  ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", u""));
  EXPECT_EQ(bpe.OnDevmodeToPrintTicketConversion(ticket.Get()), 0u);
  EXPECT_EQ(ticket.Body(), CalibrationDue(u"false"));
  ASSERT_TRUE(ticket.LoadBody(u"PrintCapabilities", u""));
  EXPECT_EQ(bpe.OnCompletePrintCapabilities(nullptr, ticket.Get()), 0u);
  const std::u16string body = ticket.Body();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. Whatever stands between the feature's opening tag and its option is left open; the next
  // check looks for the option alone.
  EXPECT_EQ(body.rfind(u"<psf:Feature name=\"bpe:JobBPECalibrationDue\">", 0), 0u);
  EXPECT_NE(body.find(u"<psf:Option><psf:ScoredProperty name=\"bpe:CalibrationFlag\"><psf:Value "
                      u"xsi:type=\"xsd:boolean\">false</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>"),
            std::u16string::npos);
}

TEST_F(BpeTicketTest, RefusalsAreLoggedAndChangeNothing) {
  // Empties the log of what the set-up wrote, so that the list below holds just the messages of
  // these calls.
  zlogtest::TakeProcessLog();
  EXPECT_EQ(bpe.OnPrintTicketToDevmodeConversion(nullptr), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(bpe.OnDevmodeToPrintTicketConversion(nullptr), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(bpe.OnCompletePrintCapabilities(nullptr, nullptr), ZORU_FAILURE);
  // A second object whose initialisation is refused for want of a worker. It is then asked to
  // complete capabilities, which has to fail too.
  CBPEFeature lone;
  EXPECT_EQ(lone.FeatureInit(nullptr, 4274, nullptr), ZORU_FAILURE);
  EXPECT_EQ(lone.OnCompletePrintCapabilities(nullptr, ticket.Get()), ZORU_FAILURE);
  std::vector<std::u16string> messages;
  for (const auto& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
  // Five calls are made and four messages expected, in the order of the calls.
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"printTicket is NULL", u"pPrintTicket is NULL",
                                                   u"pCapabilities is NULL", u"m_pConfigWorker is NULL"}));
}

// A handler that cannot be made over the document (a ticket's root where capabilities are
// expected, and the other way round) fails the conversion and writes nothing.
TEST_F(BpeTicketTest, ADocumentOfTheOtherKindFailsTheConversion) {
  // The root has to fit the conversion: a ticket conversion needs a PrintTicket root, the
  // completion a PrintCapabilities root. The body is read after each refusal to show that nothing
  // was added first.
  ASSERT_TRUE(ticket.LoadBody(u"PrintCapabilities", u""));
  EXPECT_EQ(bpe.OnDevmodeToPrintTicketConversion(ticket.Get()), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(ticket.Body(), u"");
  ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", u""));
  EXPECT_EQ(bpe.OnCompletePrintCapabilities(nullptr, ticket.Get()), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(ticket.Body(), u"");
}

// The simulated printer P1 on FILE: with a sheet due for calibration, and U1 on a USB port.
class BpePrinterTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    ticket.Open();
  }
  void TearDown() override {
    // The worker was built on the controller, which holds a bare pointer to the base's printer
    // service, so it goes before the base takes that service down.
    worker.reset();
    ticket.Close();
    HostIoTest::TearDown();
  }
  // Changes the printer in mid-test. The old worker is dropped before the service is replaced, the
  // controller then gets the new service's address, and the feature is initialised again because
  // its former worker is gone.
  void Use(const std::u16string& name) {
    worker.reset();
    OpenService(name);
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    ASSERT_EQ(bpe.FeatureInit(worker.get(), 4274, nullptr), 0u);
  }
  static void RegisterUtility() {
    for (auto [key, value] :
         {std::pair<LPCWSTR, LPCWSTR>{u"Software\\Wow6432Node\\Corvane\\QX Printer Utility", u"RunPU"},
          {u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility", u"AppExe"}}) {
      RegistryKey opened;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, opened.put(), nullptr),
                static_cast<LONG>(ERROR_SUCCESS));
      // The size of a REG_SZ value is given in bytes and includes the terminator. The path has 31
      // characters, so sizeof gives 32 times 2, or 64 bytes.
      ASSERT_EQ(
          RegSetValueExW(opened.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(kUtility), sizeof kUtility),
          static_cast<LONG>(ERROR_SUCCESS));
    }
  }
  // Loads an empty ticket on each call, so the body returned holds the output of one conversion
  // and nothing from an earlier one.
  std::u16string TicketBody() {
    EXPECT_TRUE(ticket.LoadBody(u"PrintTicket", u""));
    EXPECT_EQ(bpe.OnDevmodeToPrintTicketConversion(ticket.Get()), 0u);
    return ticket.Body();
  }

  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CBPEFeature bpe;
  PrintSchemaDocument ticket;
};

TEST_F(BpePrinterTest, TheLoadedMediaSaysWhetherCalibrationIsDue) {
  // Registered before the first ticket, so the path missing from P1's ticket is down to the
  // printer's port and not to a missing utility.
  RegisterUtility();
  Use(u"P1");
  // A printer on FILE: takes no part in the utility's colour calibration.
  EXPECT_FALSE(bpe.IsBpeAvailable());
  EXPECT_EQ(TicketBody(), CalibrationDue(u"true"));
  standin::HostIoPrinter calibrated = hostiotest::LoadedPrinter();
  // Zero on all inputs means no loaded media is due, which turns the flag from "true" to "false".
  for (standin::HostIoInput& input : calibrated.inputs) input.calibration = 0;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", calibrated));
  ASSERT_TRUE(standin::SetHostIoPrinter(u"U1", calibrated));
  standin::SpoolerPort port;
  port.name = u"USB001";
  port.monitorName = u"USB Monitor";
  port.description = u"Virtual printer port for USB";
  // The port is made known to the spooler before the printer that names it is added.
  ASSERT_TRUE(standin::AddSpoolerPort(port));
  AddPrinter(u"U1", u"USB001");
  Use(u"U1");
  EXPECT_TRUE(bpe.IsBpeAvailable());
  // The path stands before the calibration feature; the comparison fails if the two change places.
  EXPECT_EQ(TicketBody(), UtilityPath() + CalibrationDue(u"false"));
}

}  // namespace
