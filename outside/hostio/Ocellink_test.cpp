/*
 * Exercises ocellink.dll through entry points bound by name, against simulated printers that
 * SetHostIoPrinter stores per queue. The fixture loads the library, binds its calls and routes its
 * log into g_logLines. Its tests store a printer, open a context, query it and compare results,
 * records and the journal with what was stored. The last test leaves the library out and checks
 * only that a stored printer reads back.
 */
#include <gtest/gtest.h>
#include <ocellink.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "standin/HostIo.h"
#include "standin/Resources.h"

namespace {

// Global because the log callback type takes no user pointer through which a fixture could be
// reached.
std::vector<std::string> g_logLines;
void CollectLog(DWORD level, const char* message) { g_logLines.push_back(std::to_string(level) + " " + message); }

class OcellinkTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    module = LoadLibraryW(standin::ModuleBesideProgram("ocellink.dll").c_str());
    ASSERT_NE(module, nullptr);
    create = Bind<PFN_QXDTSTAT_CreateContext>("QXDTSTAT_CreateContext");
    remove = Bind<PFN_QXDTSTAT_DeleteContext>("QXDTSTAT_DeleteContext");
    timeout = Bind<PFN_QXDTSTAT_SetContextTimeout>("QXDTSTAT_SetContextTimeout");
    media = Bind<PFN_QXDTSTAT_GetPrinterMediaStatus>("QXDTSTAT_GetPrinterMediaStatus");
    info = Bind<PFN_QXDTSTAT_GetPrinterInfo>("QXDTSTAT_GetPrinterInfo");
    release = Bind<PFN_QXDTSTAT_ReleaseMemory>("QXDTSTAT_ReleaseMemory");
    Bind<PFN_QXDTSTAT_LogRegisterCallback>("QXDTSTAT_LogRegisterCallback")(CollectLog);
    // The list outlives each test, so lines of an earlier one would otherwise satisfy the check
    // for a non-empty log.
    g_logLines.clear();
  }
  void TearDown() override {
    // The bound pointers lead into the library, so contexts have to be deleted and records
    // released before this.
    FreeLibrary(module);
    FreshSystemRootTest::TearDown();
  }
  template <typename F>
  F Bind(const char* name) {
    F function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    // EXPECT, since the ASSERT macros return without a value and cannot be used in a function that
    // returns one.
    EXPECT_NE(function, nullptr) << name;
    return function;
  }
  void* Open(const char* queue, DWORD connection = QXDTSTAT_CONNECTION_LOCAL) {
    void* context = nullptr;
    EXPECT_EQ(create("VORKCapPrinter", queue, connection, &context), 0u);
    // In microseconds: 1000000 is 1000 ms, which the 1001 ms answer in the failure test exceeds by
    // one.
    EXPECT_EQ(timeout(context, 1000000), 0u);
    return context;
  }

  HMODULE module = nullptr;
  PFN_QXDTSTAT_CreateContext create = nullptr;
  PFN_QXDTSTAT_DeleteContext remove = nullptr;
  PFN_QXDTSTAT_SetContextTimeout timeout = nullptr;
  PFN_QXDTSTAT_GetPrinterMediaStatus media = nullptr;
  PFN_QXDTSTAT_GetPrinterInfo info = nullptr;
  PFN_QXDTSTAT_ReleaseMemory release = nullptr;
};

TEST_F(OcellinkTest, AnswersTheLoadedMediaAsAChainOfRecords) {
  standin::HostIoPrinter printer;
  printer.model = u"LX44";
  // The first input carries both texts and index -1; the second has empty texts, which must come
  // back as null pointers.
  printer.inputs = {{3, -1, 0x22, u"12", u"Papier \u00e9", 914400, 0, 2}, {1, 1, 0x40, u"", u"", 0, 0, 0}};
  ASSERT_TRUE(standin::SetHostIoPrinter(u"\\\\srv\\P1", printer));

  void* context = Open("\\\\srv\\P1", QXDTSTAT_CONNECTION_REMOTE);
  QXDTSTAT_MEDIA_STATUS* first = nullptr;
  DWORD count = 0;
  ASSERT_EQ(media(context, &first, &count, 0, 0), 0u);
  ASSERT_EQ(count, 2u);
  const auto* bytes = reinterpret_cast<const BYTE*>(first);
  DWORD word = 0;
  // Read by byte offset rather than by field name, so the record's layout is checked too: status
  // at 20, input index at 32.
  std::memcpy(&word, bytes + 20, 4);
  EXPECT_EQ(word, 0x22u);
  LONG index = 0;
  std::memcpy(&index, bytes + 32, 4);
  EXPECT_EQ(index, -1);
  EXPECT_STREQ(first->pszMediaId, "12");
  // The one UTF-16 unit 00E9 becomes the two UTF-8 bytes C3 A9.
  EXPECT_STREQ(first->pszName, "Papier \xc3\xa9");
  EXPECT_EQ(first->dwWidth, 914400u);
  EXPECT_EQ(first->dwCalibrationState, 2u);
  ASSERT_NE(first->pNext, nullptr);
  EXPECT_EQ(first->pNext->pszMediaId, nullptr);
  EXPECT_EQ(first->pNext->pszName, nullptr);
  EXPECT_EQ(first->pNext->pNext, nullptr);
  // Only the head of the chain is handed back; the second record is not released by itself.
  EXPECT_EQ(release(context, first), 0u);

  QXDTSTAT_PRINTER_INFO* model = nullptr;
  ASSERT_EQ(info(context, &model, &count, 0, 0), 0u);
  EXPECT_STREQ(model->pszModelName, "LX44");
  release(context, model);
  EXPECT_EQ(remove(context), 0u);

  // Read after the context is deleted, so the journal has to outlive it. The counts match the
  // single create, media and info calls above.
  const standin::HostIoJournal journal = standin::HostIoJournalOf(u"\\\\srv\\P1");
  EXPECT_EQ(journal.contexts, 1u);
  EXPECT_EQ(journal.mediaQueries, 1u);
  EXPECT_EQ(journal.infoQueries, 1u);
  EXPECT_EQ(journal.protocol, u"VORKCapPrinter");
  EXPECT_EQ(journal.connection, 10u);
  EXPECT_EQ(journal.timeout, 1000000u);
  EXPECT_FALSE(g_logLines.empty());
}

TEST_F(OcellinkTest, FailuresTimeOutsAndUnknownQueues) {
  standin::HostIoPrinter printer;
  // Only the media query fails; the info query on the same context must still succeed.
  printer.failingCalls = standin::HostIoMediaStatus;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", printer));
  void* context = Open("P1");
  QXDTSTAT_MEDIA_STATUS* first = nullptr;
  DWORD count = 0;
  EXPECT_EQ(media(context, &first, &count, 0, 0), static_cast<DWORD>(QXDTSTAT_ERROR_DEVICE));
  QXDTSTAT_PRINTER_INFO* model = nullptr;
  ASSERT_EQ(info(context, &model, &count, 0, 0), 0u);
  release(context, model);

  printer.failingCalls = 0;
  printer.answerMilliseconds = 1001;  // beyond the one-second time-out
  // The open context is used again, so the changed printer must take effect without a new context.
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", printer));
  EXPECT_EQ(media(context, &first, &count, 0, 0), static_cast<DWORD>(QXDTSTAT_ERROR_TIMEOUT));
  remove(context);

  // Opening a context for an unknown queue succeeds; the missing printer shows only at the query.
  context = Open("nobody");
  EXPECT_EQ(media(context, &first, &count, 0, 0), static_cast<DWORD>(QXDTSTAT_ERROR_NO_PRINTER));
  EXPECT_EQ(first, nullptr);
  remove(context);

  printer.failingCalls = standin::HostIoCreateContext;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", printer));
  void* refused = nullptr;
  EXPECT_NE(create("SNMPCapPrinter", "P1", QXDTSTAT_CONNECTION_LOCAL, &refused), 0u);
  EXPECT_EQ(refused, nullptr);
}

TEST(HostIoControl, PrinterStateRoundTrips) {
  standin::HostIoPrinter printer;
  printer.model = u"LX44";
  // Merely stored here: no library call is made that it could fail.
  printer.failingCalls = standin::HostIoPrinterInfo;
  printer.answerMilliseconds = 5;
  printer.inputs = {{2, 1, 2, u"{GUID}", u"Gloss", 210000, 297000, 1}};
  ASSERT_TRUE(standin::SetHostIoPrinter(u"Q", printer));
  auto found = standin::FindHostIoPrinter(u"Q");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->model, u"LX44");
  EXPECT_EQ(found->failingCalls, printer.failingCalls);
  EXPECT_EQ(found->answerMilliseconds, 5u);
  ASSERT_EQ(found->inputs.size(), 1u);
  EXPECT_EQ(found->inputs[0].mediaId, u"{GUID}");
  EXPECT_EQ(found->inputs[0].length, 297000u);
  EXPECT_TRUE(standin::RemoveHostIoPrinter(u"Q"));
  EXPECT_FALSE(standin::FindHostIoPrinter(u"Q").has_value());
}

}  // namespace
