/*
 * Checks when the printer-data values are written and when they are left alone. The fixture first
 * removes the rows and the marker, so that a test starts from an unmarked printer. Tests then
 * build the property sheets through a controller and read the values back from the spooler. They
 * cover the first opening, a printer already marked, a user with restricted rights, and the
 * machine-wide value, which is written by a direct call only.
 */
#include "uiplugin/printerkeys/CRegistryKeysCreationOnInstallation.h"

#include <gtest/gtest.h>
#include <winreg.h>
#include <winspool.h>

#include <optional>
#include <string>

#include "ControllerTestSupport.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

class RegistryKeysTest : public controllertest::SamplePrinterTest {
 protected:
  // The spooler's initialisation of the new printer built the driver's model once already; these
  // tests start from a printer the work has not reached.
  void SetUp() override {
    // The base goes first because the deletions below work on its printer.
    SamplePrinterTest::SetUp();
    for (const auto& row : CRegistryKeysCreationOnInstallation::PrinterRows) {
      // The result is ignored: a value that is already missing is just as good.
      DeletePrinterDataW(printer, const_cast<LPWSTR>(row.valueName));
    }
    DeletePrinterDataW(printer, const_cast<LPWSTR>(CRegistryKeysCreationOnInstallation::MarkerValue));
  }
  void TearDown() override {
    // A test may leave another user current, so the first one is restored before the base cleans
    // up.
    standin::SetCurrentUser(administrator);
    SamplePrinterTest::TearDown();
  }
  void BuildSheets() {
    // The controller lives only for this call, so each call stands for one separate opening.
    CZoruConfigController controller;
    EXPECT_EQ(controller.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  }
  std::optional<DWORD> PrinterDword(LPCWSTR name) {
    DWORD data = 0;
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, name, &type, reinterpret_cast<BYTE*>(&data), sizeof data, &needed) != ERROR_SUCCESS) {
      // A missing value gives nullopt and a stored 0 gives 0; the marker tests depend on that
      // difference, as EXPECT_FALSE on the optional checks presence and not the number.
      return std::nullopt;
    }
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    return data;
  }
  void PutPrinterDword(LPCWSTR name, DWORD data) {
    ASSERT_EQ(SetPrinterDataW(printer, name, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data), 0u);
  }

  // Read while the fixture is constructed, before a test body can switch the user.
  const std::u16string administrator = standin::CurrentUserName();
};

TEST_F(RegistryKeysTest, TheFirstOpeningWritesTheValuesAndMarksThePrinter) {
  ASSERT_FALSE(PrinterDword(CRegistryKeysCreationOnInstallation::MarkerValue));
  // The printer's installation made the machine-wide setting; the sheets do not make it again.
  HKEY installed = nullptr;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, CRegistryKeysCreationOnInstallation::PrintKey, 0, KEY_ALL_ACCESS, &installed),
      0);
  // Removed first, so that finding the value after BuildSheets could only mean the sheets wrote
  // it.
  RegDeleteValueW(installed, CRegistryKeysCreationOnInstallation::ManageFormsValue);
  RegCloseKey(installed);
  BuildSheets();
  for (const auto& row : CRegistryKeysCreationOnInstallation::PrinterRows) {
    // Nine characters is the length of the shortest name, HighSpeed, so the range stays inside
    // every row's name; HDICommunication shows as HDICommun.
    EXPECT_EQ(PrinterDword(row.valueName), 1u) << std::string(row.valueName, row.valueName + 9);
  }
  EXPECT_EQ(PrinterDword(CRegistryKeysCreationOnInstallation::MarkerValue), 1u);
  // The machine-wide forms right is not granted from the sheets.
  HKEY print = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, CRegistryKeysCreationOnInstallation::PrintKey, 0, KEY_READ, &print), 0);
  // No buffers are passed, as only the existence of the value matters.
  EXPECT_NE(RegQueryValueExW(print, CRegistryKeysCreationOnInstallation::ManageFormsValue, nullptr, nullptr, nullptr,
                             nullptr),
            0);
  RegCloseKey(print);
}

TEST_F(RegistryKeysTest, ALaterOpeningWritesNothingWhateverTheMarkerHolds) {
  // A marker of 0 still takes four bytes, and it is the size that CreateOptionPost looks at.
  PutPrinterDword(CRegistryKeysCreationOnInstallation::MarkerValue, 0);
  BuildSheets();
  // SetUp deleted this row, so its absence shows that the sheets skipped the writes.
  EXPECT_FALSE(PrinterDword(u"HDICommunication"));
  EXPECT_EQ(PrinterDword(CRegistryKeysCreationOnInstallation::MarkerValue), 0u);
}

TEST_F(RegistryKeysTest, ARestrictedUserLeavesTheWorkForALaterOpening) {
  // The old handle was opened with the first user's rights, so it is closed and the printer opened
  // again as the restricted user, with use access only.
  ClosePrinter(printer);
  standin::SetCurrentUser(u"alice");
  standin::SetRestrictedUser(u"alice", true);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &printer, &defaults));
  BuildSheets();
  EXPECT_FALSE(PrinterDword(u"HighSpeed"));
  // The marker could not be written either, which leaves the work open for a user who has the
  // rights.
  EXPECT_FALSE(PrinterDword(CRegistryKeysCreationOnInstallation::MarkerValue));
}

TEST_F(RegistryKeysTest, TheMachineWideRowIsWrittenOnlyWhenAskedFor) {
  ASSERT_TRUE(CRegistryKeysCreationOnInstallation::BSetRegistryKeys(
      CRegistryKeysCreationOnInstallation::PrintKey, CRegistryKeysCreationOnInstallation::ManageFormsValue,
      CRegistryKeysCreationOnInstallation::ManageFormsData));
  HKEY print = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, CRegistryKeysCreationOnInstallation::PrintKey, 0, KEY_READ, &print), 0);
  DWORD data = 0;
  DWORD size = sizeof data;
  EXPECT_EQ(RegQueryValueExW(print, CRegistryKeysCreationOnInstallation::ManageFormsValue, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&data), &size),
            0);
  EXPECT_EQ(data, 999u);
  RegCloseKey(print);
  // The key does not exist and is not created on the way, hence FALSE.
  EXPECT_FALSE(CRegistryKeysCreationOnInstallation::BSetRegistryKeys(u"SYSTEM\\NoSuchKey", u"Value", 1));
}

}  // namespace
