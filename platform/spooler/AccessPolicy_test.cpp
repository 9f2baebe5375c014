// A restricted user prints but may not administer; a use-access handle may not write.
#include <gtest/gtest.h>

#include "SpoolerTestSupport.h"
#include "winreg.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"

using namespace spooler_test;

namespace {

// Checks that writing printer data needs both a handle with administrative access and a current
// user who is not restricted, while printing needs neither. The fixture remembers the user it
// started as, and tests switch to a freshly named restricted user when they need one. That switch
// outlives a test body, so teardown undoes it.
class SpoolerAccessTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    administrator = standin::CurrentUserName();
    InstalledPrinterTest::SetUp();
  }
  void TearDown() override {
    // Comes before the base teardown, which would otherwise run as the restricted user.
    standin::SetCurrentUser(administrator);
    InstalledPrinterTest::TearDown();
  }

  void BecomeRestrictedUser() {
    const std::u16string user = UniqueName(u"user");
    // A new name alone is not enough: a user without an entry in the restricted list reads as 0,
    // unrestricted.
    standin::SetRestrictedUser(user, true);
    standin::SetCurrentUser(user);
  }

  BOOL OpenAs(DWORD access, HANDLE* opened) { return OpenWithAccess(printer, access, opened); }

  static DWORD WriteDummy(HANDLE target) {
    DWORD zero = 0;
    std::u16string name = u"QXDUMMY";
    return SetPrinterDataW(target, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&zero), sizeof(zero));
  }

  std::u16string administrator;
};

TEST_F(SpoolerAccessTest, UseAccessHandleReadsButCannotWritePrinterData) {
  EXPECT_EQ(WriteDummy(handle), static_cast<DWORD>(ERROR_SUCCESS));

  // Access 0 is granted as PRINTER_ACCESS_USE and GENERIC_READ as PRINTER_READ, so none of the
  // three carries PRINTER_ACCESS_ADMINISTER.
  for (DWORD access : {DWORD{PRINTER_ACCESS_USE}, DWORD{0}, DWORD{GENERIC_READ}}) {
    HANDLE user = nullptr;
    ASSERT_TRUE(OpenAs(access, &user));
    EXPECT_EQ(WriteDummy(user), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << access;
    EXPECT_EQ(DeletePrinterDataExW(user, u"PrinterDriverData", u"QXDUMMY"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(DeletePrinterKeyW(user, u"PrinterDriverData"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Starts at 7 so that the 0 expected below must come from the stored value, which also shows
    // the refused deletes left it there.
    DWORD value = 7;
    DWORD needed = 0;
    std::u16string name = u"QXDUMMY";
    EXPECT_EQ(GetPrinterDataW(user, name.data(), nullptr, reinterpret_cast<LPBYTE>(&value), sizeof(value), &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(value, 0u);
    ClosePrinter(user);
  }
}

TEST_F(SpoolerAccessTest, RestrictedUserIsDeniedAdministrationButMayPrint) {
  BecomeRestrictedUser();
  HANDLE user = nullptr;
  // PRINTER_ALL_ACCESS includes PRINTER_ACCESS_ADMINISTER, so the open itself is refused rather
  // than granted with fewer rights.
  EXPECT_FALSE(OpenAs(PRINTER_ALL_ACCESS, &user));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(user, nullptr);

  ASSERT_TRUE(OpenAs(PRINTER_ACCESS_USE, &user));
  EXPECT_EQ(WriteDummy(user), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  std::u16string document = u"allowed";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  DWORD job = StartDocPrinterW(user, 1, reinterpret_cast<LPBYTE>(&doc));
  EXPECT_NE(job, 0u);
  EXPECT_TRUE(EndDocPrinter(user));
  ClosePrinter(user);

  EXPECT_EQ(AddPrinter(UniqueName(u"Another"), driver), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(SpoolerAccessTest, HandleOpenedBeforeTheSwitchStillCannotWriteForARestrictedUser) {
  BecomeRestrictedUser();
  // The first test writes through this same fixture handle successfully, so the refusal here
  // follows the user at the time of the call.
  EXPECT_EQ(WriteDummy(handle), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(SpoolerAccessTest, RestrictionIsKeptInTheRegistryAndCanBeLifted) {
  const std::u16string user = UniqueName(u"user");
  EXPECT_FALSE(standin::IsRestrictedUser(user));
  standin::SetRestrictedUser(user, true);
  EXPECT_TRUE(standin::IsRestrictedUser(user));
  // Lifting deletes the user's value, and a missing value reads as unrestricted again.
  standin::SetRestrictedUser(user, false);
  EXPECT_FALSE(standin::IsRestrictedUser(user));
}

}  // namespace
