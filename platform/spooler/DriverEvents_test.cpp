// The driver hears of its printers' lives: a printer added and initialised, deleted after the
// driver cleared up, and upgraded when a driver of the same name is installed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SpoolerTestSupport.h"
#include "standin/Paths.h"
#include "winddiui.h"

using namespace spooler_test;

namespace {

class DriverEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = UniqueName(u"Driver");
    staging = u"C:\\staging\\" + driver;
    log = standin::HostPath(u"C:\\staging\\" + driver + u".events");
    std::filesystem::remove(log);
    setenv("OCEL_TEST_DRIVER_EVENTS", log.c_str(), 1);
    unsetenv("OCEL_TEST_DRIVER_REFUSE");
    Stage("old");
    ASSERT_TRUE(AddDriver(driver, staging + u"\\UNIDRV.DLL", {})) << GetLastError();
  }
  void TearDown() override {
    unsetenv("OCEL_TEST_DRIVER_EVENTS");
    unsetenv("OCEL_TEST_DRIVER_REFUSE");
  }

  // The driver's files in its staging folder: the recording interface library and a data file
  // holding the given text.
  void Stage(const std::string& dataText) {
    MakeDirectory(u"C:\\staging");
    MakeDirectory(staging);
    WriteTextFile(staging + u"\\UNIDRV.DLL", "core driver");
    WriteTextFile(staging + u"\\QXDATA.GPD", dataText);
    std::filesystem::copy_file(SPOOLER_TEST_DRIVER_UI, standin::HostPath(staging + u"\\UNIDRVUI.DLL"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The driver's lines since the last call.
  std::vector<std::string> Events() {
    std::vector<std::string> lines;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::filesystem::remove(log);
    return lines;
  }
  static bool Exists(const std::u16string& printer) {
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, nullptr)) return false;
    ClosePrinter(handle);
    return true;
  }
  static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

  std::u16string driver;
  std::u16string staging;
  std::string log;
};

TEST_F(DriverEventsTest, AnAddedPrinterIsInitialisedAndTheDriverClearsUpBeforeItIsDeleted) {
  const std::u16string printer = UniqueName(u"Printer");
  HANDLE handle = AddPrinter(printer, driver);
  ASSERT_NE(handle, nullptr) << GetLastError();
  EXPECT_EQ(Events(), std::vector<std::string>{"event 3 " + Narrow(printer) + " 1 -"});
  std::u16string mark = u"kept";
  ASSERT_EQ(SetPrinterDataW(handle, const_cast<LPWSTR>(u"Mark"), REG_SZ, reinterpret_cast<BYTE*>(mark.data()),
                            static_cast<DWORD>((mark.size() + 1) * sizeof(WCHAR))),
            static_cast<DWORD>(ERROR_SUCCESS));

  // The driver still finds the printer and its data; the printer goes afterwards.
  EXPECT_TRUE(DeletePrinter(handle));
  ClosePrinter(handle);
  EXPECT_EQ(Events(), std::vector<std::string>{"event 4 " + Narrow(printer) + " 1 kept"});
  EXPECT_FALSE(Exists(printer));
}

TEST_F(DriverEventsTest, APrinterItsDriverCannotInitialiseIsNotAdded) {
  setenv("OCEL_TEST_DRIVER_REFUSE", "event 3", 1);
  const std::u16string printer = UniqueName(u"Printer");
  EXPECT_EQ(AddPrinter(printer, driver), nullptr);
  EXPECT_FALSE(Exists(printer));
  unsetenv("OCEL_TEST_DRIVER_REFUSE");
  // A driver that refuses the deletion loses the printer all the same.
  setenv("OCEL_TEST_DRIVER_REFUSE", "event 4", 1);
  HANDLE handle = AddPrinter(printer, driver);
  ASSERT_NE(handle, nullptr) << GetLastError();
  EXPECT_TRUE(DeletePrinter(handle));
  ClosePrinter(handle);
  EXPECT_FALSE(Exists(printer));
}

TEST_F(DriverEventsTest, InstallingTheDriverAgainUpgradesEachOfItsPrintersWithTheOldFilesAtHand) {
  struct Case {
    const char* refused;  // the call the driver fails
    std::vector<int> levels;
  };
  const std::u16string other = UniqueName(u"OtherDriver");
  ASSERT_TRUE(AddDriver(other, staging + u"\\UNIDRV.DLL", {})) << GetLastError();
  const std::vector<std::u16string> printers{UniqueName(u"First"), UniqueName(u"Second")};
  for (const std::u16string& printer : printers) ClosePrinter(AddPrinter(printer, driver));
  ClosePrinter(AddPrinter(UniqueName(u"OfTheOther"), other));
  Events();
  std::string oldText = "old";
  for (const Case& c : {Case{"", {2}}, Case{"upgrade 2", {2, 1}}}) {
    SCOPED_TRACE(c.refused);
    setenv("OCEL_TEST_DRIVER_REFUSE", c.refused, 1);
    const std::string newText = oldText + "+";
    Stage(newText);
    ASSERT_TRUE(AddDriver(driver, staging + u"\\UNIDRV.DLL", {})) << GetLastError();
    // Each printer of the driver, the old data file in the old folder, the new one installed.
    std::vector<std::string> expected;
    for (const std::u16string& printer : printers) {
      for (int level : c.levels) {
        expected.push_back("upgrade " + std::to_string(level) + " " + Narrow(printer) + " " + oldText + " " + newText);
      }
    }
    EXPECT_EQ(Events(), expected);
    oldText = newText;
  }
  EXPECT_FALSE(std::filesystem::exists(standin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Old")));
}

}  // namespace
