/*
 * Checks how CHstIOQuery opens a context and reads the model and the media, and how CHstIOWrapper
 * behaves when that does not work. A test sets the printer's answers with SetHostIoPrinter, runs
 * the query or the wrapper, then looks at what came back, at the log, or at the journal kept under
 * the queue name. The fixture supplies the printer service, and a test that needs another queue
 * adds the printer and calls OpenService first. Log checks call TakeProcessLog before the step
 * under test to drop earlier lines.
 */
#include "common/hostio/CHstIOQuery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOWrapper.h"
#include "HostIoTestSupport.h"
#include "standin/Paths.h"
#include "standin/Spooler.h"

namespace {

using hostiotest::HostIoTest;

// Shows the release order the query needs: the chain goes back while its context lives, and the
// context is deleted before the library that holds the calls is unloaded.
TEST_F(HostIoTest, TheQueryReadsTheModelAndTheMediaChain) {
  CHstIOQuery query(service.get());
  void* context = nullptr;
  ASSERT_TRUE(query.initQuery(&context));
  EXPECT_EQ(query.LastPortType(), port_file);
  char model[CHstIOQuery::ModelNameBytes] = {};
  EXPECT_TRUE(query.getPrinterInfo(context, 1, model));
  EXPECT_STREQ(model, "LX44");
  QXDTSTAT_MEDIA_STATUS* chain = nullptr;
  DWORD count = 0;
  ASSERT_TRUE(query.getMediaInfo(context, &chain, &count));
  EXPECT_EQ(count, 4u);
  query.ReleaseMemory(context, chain);
  query.DeleteContext(context);
  query.UnloadLibrary();
  EXPECT_FALSE(query.IsLoaded());
}

TEST_F(HostIoTest, AModelNameLongerThanItsFieldIsCut) {
  // The field has 260 bytes, so 259 characters and the terminator just fit, while names of 260 and
  // 300 characters both come back as 259.
  for (const size_t length : {259u, 260u, 300u}) {
    standin::HostIoPrinter state = hostiotest::LoadedPrinter();
    state.model = std::u16string(length, u'M');
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", state));
    CHstIOQuery query(service.get());
    void* context = nullptr;
    ASSERT_TRUE(query.initQuery(&context));
    // One byte larger than the field and filled with 'x', so that a write at index 260 would show.
    char model[CHstIOQuery::ModelNameBytes + 1];
    std::memset(model, 'x', sizeof(model));
    EXPECT_TRUE(query.getPrinterInfo(context, 1, model)) << length;
    EXPECT_EQ(std::string(model), std::string(259, 'M')) << length;
    EXPECT_EQ(model[CHstIOQuery::ModelNameBytes], 'x') << length;  // nothing written past the field
    query.DeleteContext(context);
    query.UnloadLibrary();
  }
}

// The journal is looked up by the wide queue name, so the first case passes only if its non-ASCII
// letter survives the way through 8-bit text. A queue with a server in its name must be opened as
// a remote connection.
TEST_F(HostIoTest, TheQueueNameDecidesTheConnectionAndTravelsAsUtf8) {
  const struct {
    std::u16string printer;
    std::u16string server;
    std::u16string queue;  // the name the library is given
    DWORD connection;
  } cases[] = {
      {u"Pl\u00f6tter 5", u"", u"Pl\u00f6tter 5", QXDTSTAT_CONNECTION_LOCAL},
      {u"P3", u"srv", u"\\\\srv\\P3", QXDTSTAT_CONNECTION_REMOTE},
  };
  for (const auto& c : cases) {
    AddPrinter(c.printer, u"FILE:", c.server);
    ASSERT_TRUE(standin::SetHostIoPrinter(c.queue, hostiotest::LoadedPrinter()));
    OpenService(c.queue);
    CHstIOQuery query(service.get());
    void* context = nullptr;
    zlogtest::TakeProcessLog();
    ASSERT_TRUE(query.initQuery(&context)) << c.connection;
    query.DeleteContext(context);
    query.UnloadLibrary();
    const standin::HostIoJournal journal = standin::HostIoJournalOf(c.queue);
    EXPECT_EQ(journal.contexts, 1u);
    EXPECT_EQ(journal.connection, c.connection);
    const std::u16string creating = u"Creating HostIO context for " +
                                    std::u16string(c.connection == QXDTSTAT_CONNECTION_REMOTE ? u"remote" : u"local") +
                                    u" printer. Data protocol = VORKCapPrinter. Queue Name WCHAR = " + c.queue + u".";
    std::vector<std::u16string> lines;
    for (const auto& record : zlogtest::TakeProcessLog()) {
      // Other methods may log during the same call, so only initQuery's own lines are compared, in
      // their order.
      if (record.classAndMethod == u"CHstIOQuery::initQuery")
        lines.push_back(record.categories + u" | " + record.message);
    }
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Performance/Bidi | Entering", u"Bidi/General | " + creating,
                                                  u"Performance/Bidi | Exiting"}));
  }
}

// Only the value 1 gives VORKCapPrinter here; 0, 3 and a missing row give SNMPCapPrinter. The rows
// run in order on one data file, and the DELETE stands last because an UPDATE after it would find
// no row to change.
TEST_F(HostIoTest, TheDataFileChoosesTheProtocol) {
  const struct {
    const char* change;
    std::u16string protocol;
  } cases[] = {
      {"UPDATE PRODUCT_DATA SET KeyValue = '1' WHERE KeyID = 2", u"VORKCapPrinter"},
      {"UPDATE PRODUCT_DATA SET KeyValue = '0' WHERE KeyID = 2", u"SNMPCapPrinter"},
      {"UPDATE PRODUCT_DATA SET KeyValue = '3' WHERE KeyID = 2", u"SNMPCapPrinter"},
      {"DELETE FROM PRODUCT_DATA WHERE KeyID = 2", u"SNMPCapPrinter"},
  };
  WCHAR dataFile[MAX_PATH] = {};
  ASSERT_EQ(service->DWGetZDFPath(dataFile), ZORU_SUCCESS);
  for (const auto& c : cases) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(standin::HostPath(dataFile).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.change, nullptr, nullptr, nullptr), SQLITE_OK);
    // The statement ran outside a transaction, so SQLite has already committed it when the query
    // reads the file.
    sqlite3_close(db);
    CHstIOQuery query(service.get());
    void* context = nullptr;
    ASSERT_TRUE(query.initQuery(&context));
    query.DeleteContext(context);
    query.UnloadLibrary();
    EXPECT_EQ(standin::HostIoJournalOf(u"P1").protocol, c.protocol) << c.change;
  }
}

// In the second case the context is created and only its time-out fails, yet the caller must still
// receive null.
TEST_F(HostIoTest, AContextThatCannotBeSetUpIsNotHandedOut) {
  const struct {
    DWORD failingCall;
    std::u16string logged;
  } cases[] = {
      {standin::HostIoCreateContext, u"Unable to create HOSTIO context"},
      {standin::HostIoSetTimeout, u"Unable to set context timeout"},
  };
  for (const auto& c : cases) {
    standin::HostIoPrinter state = hostiotest::LoadedPrinter();
    state.failingCalls = c.failingCall;
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", state));
    CHstIOQuery query(service.get());
    // A non-null start value proves that initQuery clears the pointer itself on failure.
    void* context = reinterpret_cast<void*>(1);
    zlogtest::TakeProcessLog();
    EXPECT_FALSE(query.initQuery(&context));
    EXPECT_EQ(context, nullptr);
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_FALSE(log.empty());
    // The failure has to be the last line logged, so no "Exiting" line follows it.
    EXPECT_EQ(log.back().message, c.logged);
    EXPECT_EQ(log.back().categories, u"Bidi/Error");
    query.UnloadLibrary();
  }
}

// Checks what the pause rests on: the slow answer leaves a fail time stamp, which
// RefreshMediaCache compares with its 60 s window.
TEST_F(HostIoTest, AFailingPrinterIsNotAskedAgainForAMinute) {
  standin::HostIoPrinter state = hostiotest::LoadedPrinter();
  state.answerMilliseconds = 5000;  // longer than the query's time-out
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", state));
  CHstIOWrapper wrapper(service.get());
  zlogtest::TakeProcessLog();
  wrapper.InitBidi();
  EXPECT_FALSE(wrapper.IsUpdated());
  bool warned = false;
  bool timedOut = false;
  for (const auto& record : zlogtest::TakeProcessLog()) {
    warned |= record.message == u"Unable to get printer media status";
    timedOut |=
        record.message == u"(QXIHstIO callback) Loglevel: Warning; Message: Printer did not answer within the time-out";
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(timedOut);
  FILETIME fail = {};
  wrapper.GetBidiTimestamp(&fail, CHstIOWrapper::TimestampFail);
  EXPECT_NE(fail.dwLowDateTime | fail.dwHighDateTime, 0u);
}

TEST_F(HostIoTest, APortOfNoKnownKindNeverReachesThePrinter) {
  standin::SpoolerPort port;
  port.name = u"CUSTOM7";
  port.monitorName = u"Other Monitor";
  port.description = u"Other port";
  ASSERT_TRUE(standin::AddSpoolerPort(port));
  AddPrinter(u"P2", u"CUSTOM7");
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P2", hostiotest::LoadedPrinter()));
  OpenService(u"P2");
  for (int refresh = 0; refresh < 2; ++refresh) {
    CHstIOWrapper wrapper(service.get());
    // Sets both stamps to zero; otherwise the fail stamp of the first pass would hold back the
    // second, which would then prove nothing about the port.
    wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.InitBidi();
    FILETIME fail = {};
    wrapper.GetBidiTimestamp(&fail, CHstIOWrapper::TimestampFail);
    EXPECT_NE(fail.dwLowDateTime | fail.dwHighDateTime, 0u);
    // The nine entries come from the data file, which fills the list before the printer is tried.
    EXPECT_EQ(wrapper.MediaCount(), 9u);
  }
  EXPECT_EQ(standin::HostIoJournalOf(u"P2").contexts, 0u);
}

// One unbound call is enough to refuse the library, and the wrapper then ends without having
// created a context.
TEST_F(HostIoTest, ALibraryLackingOneCallIsNotQueried) {
  InstallHostIoLibrary("ocellink_noinfo.dll");
  CHstIOQuery query(service.get());
  EXPECT_FALSE(query.LoadTellmar());
  query.UnloadLibrary();
  CHstIOWrapper wrapper(service.get());
  wrapper.InitBidi();
  EXPECT_FALSE(wrapper.IsUpdated());
  EXPECT_EQ(standin::HostIoJournalOf(u"P1").contexts, 0u);
}

TEST_F(HostIoTest, AMissingLibraryIsLoggedWithTheError) {
  ASSERT_TRUE(DeleteFileW(driverfixture::DriverDirectoryFile(u"ocellink.dll").c_str()));
  CHstIOQuery query(service.get());
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(query.LoadTellmar());
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // Searching backwards from position 0 tests for a prefix, since the error number that follows is
  // not fixed.
  EXPECT_EQ(log.back().message.rfind(u"Fail to load HostIO library (error=", 0), 0u);
}

// Level 10 has no name of its own and shows the fallback, "General". The callback is static, so
// the test needs no printer.
TEST(CHstIOQueryLogger, TheLibrarysLevelsBecomeLogLevels) {
  const struct {
    DWORD level;
    std::u16string name;
  } cases[] = {{0, u"Verbose"}, {30, u"Warning"}, {50, u"Error"}, {80, u"Exception"}, {10, u"General"}};
  for (const auto& c : cases) {
    zlogtest::TakeProcessLog();
    // The literal is split because the 'd' would otherwise be read as a further digit of the hex
    // escape before it.
    CHstIOQuery::CHstIOQueryLoggerCallback(c.level,
                                           "m\xc3\xa9"
                                           "dia");
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, u"(QXIHstIO callback) Loglevel: " + c.name + u"; Message: m\u00e9dia");
  }
}

}  // namespace
