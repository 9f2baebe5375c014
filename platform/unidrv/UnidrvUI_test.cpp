// The core driver's UI side when allocations fail: what it opens, it gives back.
#include "standin/UnidrvUI.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <new>

#include "FreshSystemRootTest.h"
#include "SpoolerTestSupport.h"
#include "standin/Faults.h"

namespace {

class UnidrvUITest : public standin::testing::FreshSystemRootTest {};

constexpr char kDescription[] = R"(*MasterUnits: PAIR(1200, 1200)
*Feature: PaperSize
{
    *DefaultOption: A4
    *Option: A4
    {
        *Name: "A4"
    }
    *Option: ROLL36:QX
    {
        *Name: "Roll 36 x 48 in"
        *PageDimensions: PAIR(43200, 57600)
    }
}
)";

// The forms of a new printer come from the driver's printer description, read from its file: each
// allocation of the installation failing in turn leaves no file open.
TEST_F(UnidrvUITest, InstallingFormsClosesTheDescriptionWhateverAllocationFails) {
  const std::u16string staging = u"C:\\staging";
  spooler_test::MakeDirectory(staging);
  for (const char16_t* file : {u"UNIDRV.DLL", u"UNIDRVUI.DLL"}) {
    spooler_test::WriteTextFile(staging + u"\\" + file, "core driver file");
  }
  spooler_test::WriteTextFile(staging + u"\\QXDATA.GPD", kDescription);
  ASSERT_TRUE(spooler_test::AddDriver(u"QX Forms", staging + u"\\UNIDRV.DLL", {})) << GetLastError();
  HANDLE printer = spooler_test::AddPrinter(u"QX", u"QX Forms");
  ASSERT_NE(printer, nullptr) << GetLastError();
  bool fired = true;
  for (uint64_t nth = 1; fired; ++nth) {
    const standin::OpenCounts before = standin::CountOpen();
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    try {
      standin::UnidrvUI::InstallPrinterForms(printer);
    } catch (const std::bad_alloc&) {
      // Out of memory propagates; what was held must be given back on the way.
    }
    fired = standin::FaultFired();
    standin::DisarmFault();
    EXPECT_EQ(standin::CountOpen().DifferenceFrom(before), "") << "allocation #" << nth;
  }
  EXPECT_EQ(standin::UnidrvUI::InstallPrinterForms(printer), static_cast<DWORD>(ERROR_SUCCESS));
  ClosePrinter(printer);
}

}  // namespace
