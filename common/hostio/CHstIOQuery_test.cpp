#include "hostio/CHstIOQuery.h"

#include <gtest/gtest.h>

#include "diagnostics/ZLogTestSupport.h"
#include "hostio/CHstIOWrapper.h"
#include "hostio/HostIoTestSupport.h"
#include "standin/Spooler.h"

namespace {

using hostiotest::HostIoTest;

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
    timedOut |= record.message ==
                u"(QXIHstIO callback) Loglevel: Warning; Message: Printer did not answer within the time-out";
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
    wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.InitBidi();
    FILETIME fail = {};
    wrapper.GetBidiTimestamp(&fail, CHstIOWrapper::TimestampFail);
    EXPECT_NE(fail.dwLowDateTime | fail.dwHighDateTime, 0u);
    EXPECT_EQ(wrapper.MediaCount(), 9u);
  }
  EXPECT_EQ(standin::HostIoJournalOf(u"P2").contexts, 0u);
}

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
  ASSERT_TRUE(DeleteFileW(drivertest::DriverDirectoryFile(u"ocellink.dll").c_str()));
  CHstIOQuery query(service.get());
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(query.LoadTellmar());
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().message.rfind(u"Fail to load HostIO library (error=", 0), 0u);
}

TEST(CHstIOQueryLogger, TheLibrarysLevelsBecomeLogLevels) {
  const struct {
    DWORD level;
    std::u16string name;
  } cases[] = {{0, u"Verbose"}, {30, u"Warning"}, {50, u"Error"}, {80, u"Exception"}, {10, u"General"}};
  for (const auto& c : cases) {
    zlogtest::TakeProcessLog();
    CHstIOQuery::CHstIOQueryLoggerCallback(c.level, "m\xc3\xa9" "dia");
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, u"(QXIHstIO callback) Loglevel: " + c.name + u"; Message: m\u00e9dia");
  }
}

}  // namespace
