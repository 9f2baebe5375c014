// Test support, included only by test programs: a printer whose driver is the core driver with the
// tests' journaling rendering plug-in and a printer description of the test's choosing.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "JournalRenderPlugin.h"
#include "SpoolerTestSupport.h"
#include "standin/Paths.h"
#include "standin/UnidrvUI.h"

namespace journal_test {

constexpr char kPluginFile[] = "unidrvrender_testplugin.dll";

// Installs a driver of that name and description (its INI with the sections of `moreIni` besides)
// and adds the printer on the port with the forms of the description's own papers, as the core
// driver adds them to a new printer. Answers the plug-in as loaded from the driver directory (the
// caller frees it), so that its journal outlives the host.
inline HMODULE InstallJournalPrinter(const std::u16string& printer, const std::u16string& driver,
                                     const std::string& description, const std::u16string& port,
                                     const std::string& moreIni = "") {
  const std::u16string staging = u"C:\\staging";
  spooler_test::MakeDirectory(staging);
  spooler_test::WriteTextFile(staging + u"\\JOURNAL.INI",
                              std::string("[OEMFiles]\nOEMDriverFile1=") + kPluginFile + "\n" + moreIni);
  for (const char16_t* file : {u"UNIDRV.DLL", u"UNIDRVUI.DLL"}) {
    spooler_test::WriteTextFile(staging + u"\\" + file, "core driver file");
  }
  spooler_test::WriteTextFile(staging + u"\\QXDATA.GPD", description);
  EXPECT_TRUE(spooler_test::AddDriver(driver, staging + u"\\UNIDRV.DLL",
                                      {staging + u"\\JOURNAL.INI", standin::WindowsPath(OCEL_JOURNAL_PLUGIN)}))
      << GetLastError();
  HANDLE handle = spooler_test::AddPrinter(printer, driver, port);
  EXPECT_NE(handle, nullptr) << GetLastError();
  if (handle == nullptr) return nullptr;
  EXPECT_EQ(standin::UnidrvUI::InstallPrinterForms(handle), static_cast<DWORD>(ERROR_SUCCESS));
  // The tests read back what each job sent to the port.
  spooler_test::KeepPrintedJobs(handle);
  ClosePrinter(handle);
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  EXPECT_TRUE(
      GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory), &needed));
  HMODULE module = LoadLibraryW((std::u16string(directory) + u"\\3\\" + spooler_test::Wide(kPluginFile)).c_str());
  EXPECT_NE(module, nullptr);
  if (module != nullptr) reinterpret_cast<void (*)()>(GetProcAddress(module, "JournalRenderPluginClear"))();
  return module;
}

// A devmode of the journaling plug-in's layout: the public part (portrait, one copy) and its part.
inline std::vector<BYTE> JournalDevmodeBytes(const JournalDevmode& part) {
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + sizeof(JournalDevmode));
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = sizeof(DEVMODEW);
  devmode->dmDriverExtra = sizeof(JournalDevmode);
  devmode->dmFields = DM_ORIENTATION | DM_COPIES;
  devmode->dmOrientation = DMORIENT_PORTRAIT;
  devmode->dmCopies = 1;
  std::memcpy(bytes.data() + sizeof(DEVMODEW), &part, sizeof(part));
  return bytes;
}

// The model's way of writing the paper and resolution: the paper's id with its portrait width and
// length (tenths of a millimetre), the orientation and the resolution in dots per inch.
inline void WritePaper(std::vector<BYTE>& devmode, short paperSize, short width, short length, short orientation,
                       short dpiX, short dpiY) {
  auto* fields = reinterpret_cast<DEVMODEW*>(devmode.data());
  fields->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION | DM_PRINTQUALITY | DM_YRESOLUTION;
  fields->dmPaperSize = paperSize;
  fields->dmPaperWidth = width;
  fields->dmPaperLength = length;
  fields->dmOrientation = orientation;
  fields->dmPrintQuality = dpiX;
  fields->dmYResolution = dpiY;
}

}  // namespace journal_test
