// The core driver's UI side when allocations fail: what it opens, it gives back.
#include "standin/UnidrvUI.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <new>
#include <string>
#include <vector>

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

// A description whose core features answer the paper sources, collation and the landscape turn.
constexpr char kSourcesDescription[] = R"(*MasterUnits: PAIR(1200, 1200)
*Feature: PaperSize
{
    *DefaultOption: A4
    *Option: A4
    {
        *Name: "A4"
    }
}
*Feature: InputBin
{
    *DefaultOption: AUTO
    *Option: AUTO
    {
        *Name: "Automatically select"
    }
    *Option: MANUAL
    {
    }
    *Option: ROLL1
    {
        *Name: "Roll 1 on the lower spindle, front"
    }
}
*Feature: Collate
{
    *Option: ON
    {
    }
    *Option: OFF
    {
    }
}
*Feature: Orientation
{
    *Option: PORTRAIT
    {
    }
    *Option: LANDSCAPE_CC270
    {
    }
}
)";

// The driver UI of a printer whose driver has only the given printer description.
std::unique_ptr<standin::UnidrvUI> DriverOf(const std::u16string& name, const char* description) {
  const std::u16string staging = u"C:\\staging-" + name;
  spooler_test::MakeDirectory(staging);
  for (const char16_t* file : {u"UNIDRV.DLL", u"UNIDRVUI.DLL"}) {
    spooler_test::WriteTextFile(staging + u"\\" + file, "core driver file");
  }
  spooler_test::WriteTextFile(staging + u"\\QXDATA.GPD", description);
  EXPECT_TRUE(spooler_test::AddDriver(name, staging + u"\\UNIDRV.DLL", {})) << GetLastError();
  HANDLE printer = spooler_test::AddPrinter(name, name);
  if (printer == nullptr) return nullptr;
  ClosePrinter(printer);
  return standin::UnidrvUI::Open(name);
}

// The core driver's own answers, without plug-ins: the sources by keyword (the others numbered from
// DMBIN_USER by position), their names cut to the 24 characters of a bin name, collation when the
// description has it, and the turn of its landscape option; a description without them answers 0.
TEST_F(UnidrvUITest, TheCoreDriverAnswersSourcesCollationAndTurnFromItsDescription) {
  std::unique_ptr<standin::UnidrvUI> driver = DriverOf(u"QX Sources", kSourcesDescription);
  ASSERT_TRUE(driver) << GetLastError();
  ASSERT_EQ(driver->DeviceCapabilities(DC_BINS, nullptr, nullptr), 3u);
  std::vector<WORD> bins(3);
  EXPECT_EQ(driver->DeviceCapabilities(DC_BINS, bins.data(), nullptr), 3u);
  EXPECT_EQ(bins, (std::vector<WORD>{DMBIN_AUTO, DMBIN_MANUAL, DMBIN_USER + 2}));
  std::vector<WCHAR> names(3 * 24, u'#');
  EXPECT_EQ(driver->DeviceCapabilities(DC_BINNAMES, names.data(), nullptr), 3u);
  EXPECT_EQ(std::u16string(names.data()), u"Automatically select");
  EXPECT_EQ(std::u16string(names.data() + 24), u"MANUAL");
  EXPECT_EQ(std::u16string(names.data() + 48), u"Roll 1 on the lower spi");
  EXPECT_EQ(driver->DeviceCapabilities(DC_COLLATE, nullptr, nullptr), 1u);
  EXPECT_EQ(driver->DeviceCapabilities(DC_ORIENTATION, nullptr, nullptr), 270u);
  driver = DriverOf(u"QX Plain", kDescription);
  ASSERT_TRUE(driver) << GetLastError();
  for (WORD capability : {DC_BINS, DC_BINNAMES, DC_COLLATE, DC_ORIENTATION}) {
    EXPECT_EQ(driver->DeviceCapabilities(capability, nullptr, nullptr), 0u) << capability;
  }
}

}  // namespace
