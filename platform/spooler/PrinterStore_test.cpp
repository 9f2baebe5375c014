// Printers made through AddPrinterDriverExW and AddPrinterW, found again by name and described at
// every level with the size protocol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SpoolerTestSupport.h"
#include "winreg.h"
#include "standin/CurrentUser.h"
#include "standin/Faults.h"
#include "standin/Registry.h"
#include "standin/Spooler.h"

using namespace spooler_test;

namespace {

// Builds on the `printer`, `driver` and `handle` that the base fixture provides. Most tests open
// the printer a second time, often with fewer rights, so the fixture's own handle stays usable for
// comparison.
class SpoolerPrinterTest : public InstalledPrinterTest {
 protected:
  HANDLE OpenNamed(const std::u16string& name, DWORD access) {
    HANDLE opened = nullptr;
    // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the caller gets whatever `opened` holds, which is why callers assert
    // that it is not null before using it.
    EXPECT_TRUE(OpenWithAccess(name, access, &opened)) << GetLastError();
    return opened;
  }

  std::vector<BYTE> Info(HANDLE opened, DWORD level) {
    // The call is passed as a lambda so that `QueryWithSize` supplies buffer, size and needed
    // count itself. The records in the returned bytes hold pointers into those same bytes, so the
    // vector must outlive every record pointer read from it.
    return QueryWithSize(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return GetPrinterW(opened, level, buffer, size, needed); });
  }
};

TEST_F(SpoolerPrinterTest, OpenedPrinterAnswersEveryLevelWithItsSettings) {
  std::vector<BYTE> level1 = Info(handle, 1);
  const auto* info1 = reinterpret_cast<const PRINTER_INFO_1W*>(level1.data());
  EXPECT_EQ(std::u16string(info1->pName), printer);
  // The description joins printer name and driver name with commas. It ends in a comma because the
  // part after it is empty for this printer.
  EXPECT_EQ(std::u16string(info1->pDescription), printer + u"," + driver + u",");

  std::vector<BYTE> level2 = Info(handle, 2);
  const auto* info2 = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data());
  EXPECT_EQ(info2->pServerName, nullptr);
  EXPECT_EQ(std::u16string(info2->pPrinterName), printer);
  EXPECT_EQ(std::u16string(info2->pPortName), u"LPT1:");
  EXPECT_EQ(std::u16string(info2->pDriverName), driver);
  EXPECT_EQ(std::u16string(info2->pPrintProcessor), u"winprint");
  EXPECT_EQ(std::u16string(info2->pDatatype), u"RAW");
  // Compares the whole attribute word, so an extra bit fails as well as a missing one.
  EXPECT_EQ(info2->Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL));
  // Texts are packed into the caller's buffer, after the record.
  const BYTE* name = reinterpret_cast<const BYTE*>(info2->pPrinterName);
  // The two bounds place the start of the name inside the buffer but past the fixed record: a
  // pointer into the spooler's own memory fails one of them, and a text laid over the record fails
  // the first.
  EXPECT_GE(name, level2.data() + sizeof(PRINTER_INFO_2W));
  EXPECT_LT(name, level2.data() + level2.size());

  std::vector<BYTE> level4 = Info(handle, 4);
  const auto* info4 = reinterpret_cast<const PRINTER_INFO_4W*>(level4.data());
  EXPECT_EQ(std::u16string(info4->pPrinterName), printer);
  EXPECT_EQ(info4->pServerName, nullptr);
  EXPECT_EQ(info4->Attributes & PRINTER_ATTRIBUTE_NETWORK, 0u);

  std::vector<BYTE> level5 = Info(handle, 5);
  const auto* info5 = reinterpret_cast<const PRINTER_INFO_5W*>(level5.data());
  EXPECT_EQ(std::u16string(info5->pPortName), u"LPT1:");
}

// Asks for the size first, then offers exactly one byte less, the closest a buffer can come to
// fitting while still being refused.
TEST_F(SpoolerPrinterTest, BufferOneByteShortIsRefusedUntouched) {
  HANDLE user = Open(PRINTER_ACCESS_USE);
  DWORD needed = 0;
  ASSERT_FALSE(GetPrinterW(user, 2, nullptr, 0, &needed));
  // Filled with a nonzero pattern so that any write shows, even one that only clears the record to
  // zero before the size is checked.
  std::vector<BYTE> buffer(needed, 0xAB);
  DWORD again = 0;
  EXPECT_FALSE(GetPrinterW(user, 2, buffer.data(), needed - 1, &again));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The refused call must still report the full size, not the size it was offered, or a caller
  // could not retry with the right buffer.
  EXPECT_EQ(again, needed);
  EXPECT_EQ(buffer, std::vector<BYTE>(needed, 0xAB));
  // The buffer is null and its size 0 here too, yet the error is the invalid level: an unknown
  // level has no size to report, so it must not look like a buffer that is too small.
  EXPECT_FALSE(GetPrinterW(user, 3, nullptr, 0, &again));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  ClosePrinter(user);
}

TEST_F(SpoolerPrinterTest, NamesAreFoundWithoutRegardToCaseAndReportedAsMade) {
  std::u16string upper = printer;
  // Upper-cases ASCII letters only, by the fixed distance of 32 between the cases: 'a' (97)
  // becomes 'A' (65), while digits and punctuation stay as they are.
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
  HANDLE opened = OpenNamed(upper, PRINTER_ACCESS_USE);
  ASSERT_NE(opened, nullptr);
  std::vector<BYTE> level1 = Info(opened, 1);
  // The name comes back in the spelling used at creation, not in the spelling the printer was
  // opened with.
  EXPECT_EQ(std::u16string(reinterpret_cast<const PRINTER_INFO_1W*>(level1.data())->pName), printer);
  ClosePrinter(opened);
}

TEST_F(SpoolerPrinterTest, UnknownAndMalformedNamesAreRefused) {
  // One name for each way to fail: a well-formed name nobody has, a server prefix with nothing
  // after it, a printer on an unknown server, and a name with a comma. They all give the same
  // error.
  for (const char16_t* name : {u"No such printer", u"\\\\", u"\\\\unknown-server\\P1", u"bad,name"}) {
    std::u16string text = name;
    // Starts as a non-null value so that the null check below proves the failing call cleared the
    // handle, rather than left it alone.
    HANDLE opened = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinterW(text.data(), &opened, nullptr)) << std::string(text.begin(), text.end());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(opened, nullptr);
  }
}

TEST_F(SpoolerPrinterTest, AddingRequiresKnownDriverPortAndNewName) {
  struct Case {
    std::u16string name, driver, port;
    DWORD error;
  };
  // Each row is wrong in one respect only and valid in the others, so the expected error can come
  // from that one check. The first row reuses the name of the fixture's printer.
  const Case cases[] = {
      {printer, driver, u"LPT1:", ERROR_PRINTER_ALREADY_EXISTS},
      {UniqueName(u"Other"), u"No such driver", u"LPT1:", ERROR_UNKNOWN_PRINTER_DRIVER},
      {UniqueName(u"Other"), driver, u"LPT9:", ERROR_UNKNOWN_PORT},
      {u"back\\slash", driver, u"LPT1:", ERROR_INVALID_PRINTER_NAME},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddPrinter(c.name, c.driver, c.port), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << std::string(c.name.begin(), c.name.end());
  }
}

// Fails the first allocation inside `AddPrinterW`, then the second, and so on, until a pass ends
// without the fault firing. If the call made 5 allocations, passes 1 to 5 would each lose one and
// pass 6 would run undisturbed and end the loop.
TEST_F(SpoolerPrinterTest, AddingIsWholeOrNothingWhicheverAllocationFails) {
  std::u16string port = u"LPT1:";
  std::u16string processor = u"winprint";
  bool fired = true;
  for (uint64_t nth = 1; fired; ++nth) {
    SCOPED_TRACE("allocation #" + std::to_string(nth));
    // A new name for every pass, so that a printer left behind by one pass cannot be taken for the
    // result of the next.
    std::u16string name = UniqueName(u"Faulted") + u"-" + Wide(std::to_string(nth));
    PRINTER_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pDriverName = driver.data();
    info.pPortName = port.data();
    info.pPrintProcessor = processor.data();
    // Counted right before the fault is armed, after the texts and the record are built, so that
    // the difference at the end of the pass covers the call and its cleanup.
    const standin::OpenCounts before = standin::CountOpen();
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    // Read before the fault helpers and the reopening run, as any of them could replace the last
    // error.
    const DWORD error = GetLastError();
    // The order matters: the fired flag is read while the fault is still armed, and the fault is
    // disarmed before the printer is looked up, so that the checks below cannot be hit by it.
    fired = standin::FaultFired();
    standin::DisarmFault();
    HANDLE found = nullptr;
    const BOOL listed = OpenWithAccess(name, PRINTER_ALL_ACCESS, &found);
    // The branch goes by the result and not by `fired`, because a call may survive a failed
    // allocation and still succeed. A null handle must come with a memory error and no printer to
    // be found; any other handle must mean a complete printer.
    if (added == nullptr) {
      EXPECT_TRUE(error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) << error;
      EXPECT_FALSE(listed);
    } else {
      ASSERT_TRUE(listed) << GetLastError();
      std::vector<BYTE> level2 = Info(found, 2);
      const auto* read = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data());
      EXPECT_EQ(std::u16string(read->pPortName), port);
      EXPECT_EQ(std::u16string(read->pDriverName), driver);
      EXPECT_TRUE(ClosePrinter(added));
      // Deletes through the second handle after the first is closed, so that a successful pass
      // leaves no printer behind either.
      EXPECT_TRUE(DeletePrinter(found));
    }
    if (found != nullptr) ClosePrinter(found);
    // An empty difference means that nothing opened during the pass is still open, whether the
    // printer was added or not. Both handles must be closed before this point.
    EXPECT_EQ(standin::CountOpen().DifferenceFrom(before), "");
  }
}

TEST_F(SpoolerPrinterTest, DeletedPrinterIsGoneAndNeedsDeleteRight) {
  // A handle opened for use only: the refusal has to come from its access, as the same printer is
  // then deleted through the fixture's handle.
  HANDLE user = Open(PRINTER_ACCESS_USE);
  EXPECT_FALSE(DeletePrinter(user));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);

  ASSERT_TRUE(DeletePrinter(handle));
  std::u16string text = printer;
  HANDLE opened = nullptr;
  EXPECT_FALSE(OpenPrinterW(text.data(), &opened, nullptr));
  // The raw registry key went with it.
  HKEY key = nullptr;
  // Looks below the spooler interface, since a failed open alone would not show that the stored
  // key had been removed.
  EXPECT_EQ(
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, (u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer).c_str(), 0,
                    KEY_READ, &key),
      ERROR_FILE_NOT_FOUND);
}

TEST_F(SpoolerPrinterTest, PrinterOfAPrintServerIsANetworkPrinter) {
  const std::u16string server = u"\\\\" + UniqueName(u"srv");
  const std::u16string remote = UniqueName(u"Remote");
  // The printer is added by its bare name with the server given apart; further down it is opened
  // and reported as server, backslash and name.
  HANDLE added = AddPrinter(remote, driver, u"LPT1:", server);
  ASSERT_NE(added, nullptr) << GetLastError();
  ClosePrinter(added);

  HANDLE opened = OpenNamed(server + u"\\" + remote, PRINTER_ACCESS_USE);
  ASSERT_NE(opened, nullptr);
  std::vector<BYTE> level4 = Info(opened, 4);
  const auto* info4 = reinterpret_cast<const PRINTER_INFO_4W*>(level4.data());
  EXPECT_EQ(std::u16string(info4->pPrinterName), server + u"\\" + remote);
  EXPECT_EQ(std::u16string(info4->pServerName), server);
  // Masking both bits and comparing with one of them checks two things at once: the network bit is
  // set and the local bit is clear.
  EXPECT_EQ(info4->Attributes & (PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_LOCAL),
            static_cast<DWORD>(PRINTER_ATTRIBUTE_NETWORK));
  ClosePrinter(opened);

  // Not a printer of this machine.
  std::u16string local = remote;
  HANDLE none = nullptr;
  EXPECT_FALSE(OpenPrinterW(local.data(), &none, nullptr));
}

// The devmode has two parts, the public structure of `dmSize` bytes and the driver's private bytes
// counted by `dmDriverExtra`, here 8. Both must be stored, so the test compares the full `dmSize +
// dmDriverExtra` bytes.
TEST_F(SpoolerPrinterTest, DevmodeGivenAtCreationIsTheDefaultDevmode) {
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 8, 0);
  auto* fields = reinterpret_cast<DEVMODEW*>(devmode.data());
  fields->dmSize = sizeof(DEVMODEW);
  fields->dmDriverExtra = 8;
  fields->dmPaperSize = 9;
  // Gives the private bytes the distinct values 0xA0 to 0xA7, so that a lost, shifted or zeroed
  // tail shows in the comparison.
  for (size_t i = 0; i < 8; ++i) devmode[sizeof(DEVMODEW) + i] = static_cast<BYTE>(0xA0 + i);
  HANDLE added = AddPrinter(UniqueName(u"WithDevmode"), driver, u"LPT1:", u"", fields);
  ASSERT_NE(added, nullptr) << GetLastError();

  std::vector<BYTE> level2 = Info(added, 2);
  const auto* read = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data());
  ASSERT_NE(read->pDevMode, nullptr);
  // Texts of varying length share the buffer with the devmode, so its place must be rounded up to
  // a multiple of 8 instead of following the last text directly.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(read->pDevMode) % 8, 0u);
  EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<const BYTE*>(read->pDevMode),
                              reinterpret_cast<const BYTE*>(read->pDevMode) + devmode.size()),
            devmode);
  ClosePrinter(added);

  // Without one, there is none.
  std::vector<BYTE> plain = Info(handle, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(plain.data())->pDevMode, nullptr);
}

TEST_F(SpoolerPrinterTest, StateIsSeenAfreshAsByAnotherProcess) {
  // Closed after the fixture has made the printer, so the open and the driver query below must
  // work on state that outlived the closing.
  standin::CloseRegistryStore();
  HANDLE opened = OpenNamed(printer, PRINTER_ACCESS_USE);
  ASSERT_NE(opened, nullptr);
  std::vector<BYTE> driverInfo = QueryWithSize([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetPrinterDriverW(opened, nullptr, 1, buffer, size, needed);
  });
  EXPECT_EQ(std::u16string(reinterpret_cast<const DRIVER_INFO_1W*>(driverInfo.data())->pName), driver);
  ClosePrinter(opened);
}

TEST_F(SpoolerPrinterTest, ClosedHandleIsInvalid) {
  HANDLE user = Open(PRINTER_ACCESS_USE);
  ASSERT_TRUE(ClosePrinter(user));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(user, 2, nullptr, 0, &needed));
  // The null buffer would otherwise give a size error; an invalid handle has to be reported
  // instead. The second `ClosePrinter` must likewise fail, not release the printer twice.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ClosePrinter(user));
}

TEST_F(SpoolerPrinterTest, OpenPrinter2WBoundFromTheSpoolerLibraryByNameOpensThePrinter) {
  // The system's spooler module, by the name the system loads it by.
  HMODULE library = LoadLibraryW(u"Winspool.drv");
  ASSERT_NE(library, nullptr) << GetLastError();
  using OpenPrinter2 = BOOL(WINAPI*)(LPCWSTR, HANDLE*, LPPRINTER_DEFAULTSW, PPRINTER_OPTIONSW);
  // `GetProcAddress` gives an untyped function pointer, so the cast must match the exported
  // signature exactly, including the options argument that `OpenPrinterW` lacks.
  auto open = reinterpret_cast<OpenPrinter2>(GetProcAddress(library, "OpenPrinter2W"));
  ASSERT_NE(open, nullptr);
  EXPECT_NE(GetProcAddress(library, "GetPrintExecutionData"), nullptr);
  HANDLE opened = nullptr;
  ASSERT_TRUE(open(printer.c_str(), &opened, nullptr, nullptr)) << GetLastError();
  DWORD model = 0;
  DWORD needed = 0;
  // `GetPrinterDataW` returns its error directly rather than through the last error. A value that
  // was never set answers "file not found", which also shows that the handle from the loaded
  // function works with the functions linked in here.
  EXPECT_EQ(
      GetPrinterDataW(opened, u"UpdateNowModelId", nullptr, reinterpret_cast<LPBYTE>(&model), sizeof(model), &needed),
      static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ClosePrinter(opened);
  FreeLibrary(library);
}

TEST(SpoolerExecutionData, AnswersTheApplicationUnlessSetOtherwise) {
  PRINT_EXECUTION_DATA data{};
  ASSERT_TRUE(GetPrintExecutionData(&data));
  EXPECT_EQ(data.context, PRINT_EXECUTION_CONTEXT_APPLICATION);
  EXPECT_EQ(data.clientAppPID, GetCurrentProcessId());
  standin::SetPrintExecutionData(PRINT_EXECUTION_CONTEXT_WOW64, 4242);
  ASSERT_TRUE(GetPrintExecutionData(&data));
  EXPECT_EQ(data.context, PRINT_EXECUTION_CONTEXT_WOW64);
  EXPECT_EQ(data.clientAppPID, 4242u);
  // Set back so that a later test in this process is not answered with the WOW64 context and
  // process 4242.
  standin::SetPrintExecutionData(PRINT_EXECUTION_CONTEXT_APPLICATION, 0);
}

}  // namespace

namespace {

// Covers `SetPrinterW`: each change is read back with `GetPrinterW`, and refused requests are
// checked for their error code.
class SpoolerSetPrinterTest : public InstalledPrinterTest {
 protected:
  std::vector<BYTE> Info(HANDLE opened, DWORD level) {
    return QueryWithSize(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return GetPrinterW(opened, level, buffer, size, needed); });
  }
};

TEST_F(SpoolerSetPrinterTest, Level2ChangesThePrintProcessorAndKeepsTheRest) {
  std::vector<BYTE> level2 = Info(handle, 2);
  // Changes a record that was just read, so the fields left alone go back with their current
  // values. They point into `level2`, and the new text lives in `processor`; both must stay alive
  // until `SetPrinterW` returns.
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(level2.data());
  std::u16string processor = u"QXPRNPROC";
  info->pPrintProcessor = processor.data();
  ASSERT_TRUE(SetPrinterW(handle, 2, level2.data(), 0)) << GetLastError();

  std::vector<BYTE> changed = Info(handle, 2);
  const auto* after = reinterpret_cast<const PRINTER_INFO_2W*>(changed.data());
  EXPECT_EQ(std::u16string(after->pPrintProcessor), u"QXPRNPROC");
  EXPECT_EQ(std::u16string(after->pPrinterName), printer);
  EXPECT_EQ(std::u16string(after->pPortName), u"LPT1:");
  EXPECT_EQ(std::u16string(after->pDriverName), driver);
  EXPECT_EQ(std::u16string(after->pDatatype), u"RAW");

  // Refusals: no administer access, no print processor, another name, an unknown level or command.
  struct Refusal {
    HANDLE opened;
    std::u16string processor;
    std::u16string name;
    DWORD level;
    DWORD command;
    DWORD error;
  };
  HANDLE user = Open(PRINTER_ACCESS_USE);
  const std::u16string other = printer + u"X";
  // Each request departs from an acceptable one in a single respect: the handle's access, an empty
  // processor, a changed name, level 3, or command 1.
  for (const Refusal& refusal : {Refusal{user, u"A", printer, 2, 0, ERROR_ACCESS_DENIED},
                                 Refusal{handle, u"", printer, 2, 0, ERROR_INVALID_PARAMETER},
                                 Refusal{handle, u"A", other, 2, 0, ERROR_INVALID_PARAMETER},
                                 Refusal{handle, u"A", printer, 3, 0, ERROR_INVALID_LEVEL},
                                 Refusal{handle, u"A", printer, 2, 1, ERROR_INVALID_PARAMETER}}) {
    // Read anew for every refusal, as the pointers patched in below refer to texts that end with
    // this pass.
    std::vector<BYTE> copy = Info(handle, 2);
    auto* request = reinterpret_cast<PRINTER_INFO_2W*>(copy.data());
    std::u16string text = refusal.processor;
    std::u16string name = refusal.name;
    request->pPrintProcessor = text.data();
    request->pPrinterName = name.data();
    // Cleared so that the error checked afterwards must come from this call and not from the
    // refusal before it.
    SetLastError(0);
    EXPECT_FALSE(SetPrinterW(refusal.opened, refusal.level, copy.data(), refusal.command));
    EXPECT_EQ(GetLastError(), refusal.error) << refusal.level << " " << refusal.command;
  }
  ClosePrinter(user);
  std::vector<BYTE> kept = Info(handle, 2);
  // Still the processor set at the start and not the "A" of the refused requests, so no refusal
  // was applied in part.
  EXPECT_EQ(std::u16string(reinterpret_cast<const PRINTER_INFO_2W*>(kept.data())->pPrintProcessor), u"QXPRNPROC");
}

TEST_F(SpoolerSetPrinterTest, Level8IsThePrintersGlobalDevmodeForTheAdministrator) {
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 12, 0);
  auto* public_part = reinterpret_cast<DEVMODEW*>(devmode.data());
  public_part->dmSize = sizeof(DEVMODEW);
  public_part->dmDriverExtra = 12;
  public_part->dmCopies = 4;
  // Marks the last of the 12 private bytes, so that a copy cut short anywhere in the tail fails
  // the comparison.
  devmode.back() = 0x5A;
  PRINTER_INFO_8W info{public_part};
  HANDLE user = Open(PRINTER_ACCESS_USE);
  SetLastError(0);
  EXPECT_FALSE(SetPrinterW(user, 8, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
  ASSERT_TRUE(SetPrinterW(handle, 8, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();

  // The same devmode is level 2's.
  for (DWORD level : {8u, 2u}) {
    std::vector<BYTE> stored = Info(handle, level);
    const DEVMODEW* read = level == 8 ? reinterpret_cast<const PRINTER_INFO_8W*>(stored.data())->pDevMode
                                      : reinterpret_cast<const PRINTER_INFO_2W*>(stored.data())->pDevMode;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(
        std::vector<BYTE>(reinterpret_cast<const BYTE*>(read), reinterpret_cast<const BYTE*>(read) + devmode.size()),
        devmode);
  }
  info.pDevMode = nullptr;
  // Level 8 refuses a null devmode, whereas at level 9 null is a valid request that removes the
  // user's own.
  EXPECT_FALSE(SetPrinterW(handle, 8, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SpoolerSetPrinterTest, Level9KeepsTheUsersOwnDevmodeUnderHisPrintersKey) {
  std::vector<BYTE> none = Info(handle, 9);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(none.data())->pDevMode, nullptr);

  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 12, 0);
  auto* public_part = reinterpret_cast<DEVMODEW*>(devmode.data());
  public_part->dmSize = sizeof(DEVMODEW);
  public_part->dmDriverExtra = 12;
  public_part->dmCopies = 3;
  devmode.back() = 0x5A;
  // Use access is enough here, unlike at level 8, because the devmode belongs to the user and not
  // to the printer.
  HANDLE user = Open(PRINTER_ACCESS_USE);
  PRINTER_INFO_9W info{public_part};
  ASSERT_TRUE(SetPrinterW(user, 9, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();

  std::vector<BYTE> stored = Info(user, 9);
  const DEVMODEW* read = reinterpret_cast<const PRINTER_INFO_9W*>(stored.data())->pDevMode;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(
      std::vector<BYTE>(reinterpret_cast<const BYTE*>(read), reinterpret_cast<const BYTE*>(read) + devmode.size()),
      devmode);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\DevModePerUser", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  DWORD size = 0;
  // With no data buffer the query only reports the size. The value is named after the printer and
  // must be as long as the whole devmode, private bytes included.
  EXPECT_EQ(RegQueryValueExW(key, printer.c_str(), nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, devmode.size());
  RegCloseKey(key);

  info.pDevMode = nullptr;
  // A null devmode deletes the user's choice, and level 9 then answers null again, as it did
  // before anything was set.
  ASSERT_TRUE(SetPrinterW(user, 9, reinterpret_cast<BYTE*>(&info), 0));
  std::vector<BYTE> removed = Info(user, 9);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(removed.data())->pDevMode, nullptr);
  ClosePrinter(user);
}

// The users' own devmodes go with the printer: one added again under its name starts from its
// defaults for every user, not from what a user chose for the printer that was removed.
TEST_F(SpoolerSetPrinterTest, ARemovedPrinterTakesEveryUsersOwnDevmodeWithIt) {
  std::vector<BYTE> devmode(sizeof(DEVMODEW), 0);
  auto* public_part = reinterpret_cast<DEVMODEW*>(devmode.data());
  public_part->dmSize = sizeof(DEVMODEW);
  public_part->dmCopies = 2;
  PRINTER_INFO_9W info{public_part};
  // Remembered because the test changes the current user for the whole process; it is restored
  // before the deletion and again at the end.
  const std::u16string administrator = standin::CurrentUserName();
  const std::u16string users[] = {administrator, UniqueName(u"other")};
  for (const std::u16string& user : users) {
    standin::SetCurrentUser(user);
    HANDLE opened = Open(PRINTER_ACCESS_USE);
    // Stores a devmode for each user in turn, so that the deletion has one to remove beyond that
    // of the user who performs it.
    ASSERT_TRUE(SetPrinterW(opened, 9, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();
    ClosePrinter(opened);
  }
  standin::SetCurrentUser(administrator);
  ASSERT_TRUE(DeletePrinter(handle)) << GetLastError();
  ClosePrinter(handle);
  // Kept in the fixture's `handle`, replacing the one just closed. The printer has the same name
  // as before, so any leftover devmode stored under that name would turn up again in the loop
  // below.
  handle = AddPrinter(printer, driver);
  ASSERT_NE(handle, nullptr) << GetLastError();
  for (const std::u16string& user : users) {
    SCOPED_TRACE(std::string(user.begin(), user.end()));
    standin::SetCurrentUser(user);
    HANDLE opened = Open(PRINTER_ACCESS_USE);
    const std::vector<BYTE> stored = Info(opened, 9);
    EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(stored.data())->pDevMode, nullptr);
    ClosePrinter(opened);
  }
  standin::SetCurrentUser(administrator);
}

}  // namespace
