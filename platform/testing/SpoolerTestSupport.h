// What the spooler's tests set up through the platform's own calls: a driver with files, a
// printer on a port, and names unique to the running test (a test program shares one root).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows.h"
#include "winspool.h"

namespace spooler_test {

inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// "<prefix>-<test name>", different in every test.
inline std::u16string UniqueName(const std::u16string& prefix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return prefix + u"-" + Wide(std::string(test->test_suite_name()) + "." + test->name());
}

inline void WriteTextFile(const std::u16string& path, const std::string& content) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
  CloseHandle(file);
}

inline void MakeDirectory(const std::u16string& path) {
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
}

// Adds a driver at the given level (3 unless said); the dependent files are given as a list.
inline BOOL AddDriver(const std::u16string& driverName, const std::u16string& driverPath,
                      const std::vector<std::u16string>& dependentFiles, const std::u16string& environment = u"",
                      DWORD level = 3) {
  std::u16string name = driverName;
  std::u16string path = driverPath;
  std::u16string dataFile = u"QXDATA.GPD";
  std::u16string configFile = u"UNIDRVUI.DLL";
  std::u16string datatype = u"RAW";
  std::u16string env = environment;
  std::u16string dependents;
  for (const std::u16string& file : dependentFiles) dependents += file + u'\0';
  dependents += u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pEnvironment = env.empty() ? nullptr : env.data();
  info.pDriverPath = path.data();
  info.pDataFile = dataFile.data();
  info.pConfigFile = configFile.data();
  info.pDependentFiles = dependents.data();
  info.pDefaultDataType = datatype.data();
  return AddPrinterDriverExW(nullptr, level, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES);
}

// Installs a driver whose files are staged under "C:\staging\<name>\": the core driver, its UI
// and data files, and two dependent files (an INI by name, a cabinet by path).
inline void InstallDriver(const std::u16string& driverName) {
  const std::u16string staging = u"C:\\staging\\" + driverName;
  MakeDirectory(u"C:\\staging");
  MakeDirectory(staging);
  for (const char16_t* file : {u"UNIDRV.DLL", u"UNIDRVUI.DLL", u"QXDATA.GPD", u"QXI40.INI", u"QXDATA.CAB"}) {
    WriteTextFile(staging + u"\\" + file,
                  "contents of " + std::string(std::u16string_view(file).begin(), std::u16string_view(file).end()));
  }
  ASSERT_TRUE(AddDriver(driverName, staging + u"\\UNIDRV.DLL", {u"QXI40.INI", staging + u"\\QXDATA.CAB"}))
      << GetLastError();
}

// Adds a printer (local, or of the print server given as "\\srv") and answers its full-access
// handle, which the caller closes.
inline HANDLE AddPrinter(const std::u16string& printerName, const std::u16string& driverName,
                         const std::u16string& portName = u"LPT1:", const std::u16string& server = u"",
                         DEVMODEW* devmode = nullptr) {
  std::u16string name = printerName;
  std::u16string driver = driverName;
  std::u16string port = portName;
  std::u16string processor = u"winprint";
  std::u16string serverName = server;
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  info.pPrintProcessor = processor.data();
  info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
  info.pDevMode = devmode;
  return AddPrinterW(serverName.empty() ? nullptr : serverName.data(), 2, reinterpret_cast<LPBYTE>(&info));
}

// Changes the printer's level-2 record as the change says; the handle needs administer access.
template <typename Change>
void ChangePrinter(HANDLE printer, Change&& change) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, info.data(), needed, &needed)) << GetLastError();
  change(*reinterpret_cast<PRINTER_INFO_2W*>(info.data()));
  ASSERT_TRUE(SetPrinterW(printer, 2, info.data(), 0)) << GetLastError();
}

// Makes the printer keep the spool files of printed jobs (PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS), so
// that a test reads back what a job sent to the port; the handle needs administer access.
inline void KeepPrintedJobs(HANDLE printer) {
  ChangePrinter(printer, [](PRINTER_INFO_2W& info) { info.Attributes |= PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS; });
}

// The printer's count of jobs still spooling (cJobs of its level-2 information); ~0 when it cannot
// be read.
inline DWORD JobCount(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(printer, 2, info.data(), needed, &needed)) return ~0u;
  return reinterpret_cast<PRINTER_INFO_2W*>(info.data())->cJobs;
}

// Puts the printer on another existing port, spooling its jobs or printing directly; the handle
// needs administer access.
inline void MoveToPort(HANDLE printer, std::u16string port, bool printsDirectly = false) {
  ChangePrinter(printer, [&](PRINTER_INFO_2W& info) {
    info.pPortName = port.data();
    if (printsDirectly) {
      info.Attributes |= PRINTER_ATTRIBUTE_DIRECT;
    } else {
      info.Attributes &= ~static_cast<DWORD>(PRINTER_ATTRIBUTE_DIRECT);
    }
  });
}

inline BOOL OpenWithAccess(const std::u16string& name, DWORD access, HANDLE* handle) {
  std::u16string text = name;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  return OpenPrinterW(text.data(), handle, &defaults);
}

// A test on a fresh driver and a printer of this machine on "LPT1:", with a full-access handle.
class InstalledPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = UniqueName(u"Driver");
    printer = UniqueName(u"Printer");
    InstallDriver(driver);
    handle = AddPrinter(printer, driver);
    ASSERT_NE(handle, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (handle) ClosePrinter(handle);
  }

  HANDLE Open(DWORD access = PRINTER_ALL_ACCESS) {
    HANDLE opened = nullptr;
    EXPECT_TRUE(OpenWithAccess(printer, access, &opened)) << GetLastError();
    return opened;
  }

  std::u16string driver;
  std::u16string printer;
  HANDLE handle = nullptr;
};

// The size protocol of a spooler query: a first call without buffer must fail with
// ERROR_INSUFFICIENT_BUFFER and say the size, the second must fill it.
template <typename Query>
std::vector<BYTE> QueryWithSize(Query&& query) {
  DWORD needed = 0;
  EXPECT_FALSE(query(nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(needed, 0u);
  std::vector<BYTE> buffer(needed);
  DWORD again = 0;
  EXPECT_TRUE(query(buffer.data(), needed, &again)) << GetLastError();
  EXPECT_EQ(again, needed);
  return buffer;
}

}  // namespace spooler_test
