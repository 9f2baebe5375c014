/*
 * Tests the utility launch at two levels. The first test calls BuildArguments directly and splits
 * the result again to see what a started program would receive. The others use a fixture printer,
 * register a utility in the registry, set its type in the printer's product data and look at the
 * recorded launches.
 */
#include "common/launch/PrinterUtilityUtils.h"

#include <gtest/gtest.h>
#include <winreg.h>

#include "DataFileChangeTestSupport.h"
#include "DriverFixtureTestSupport.h"
#include "common/data/Database.h"
#include "LaunchTestSupport.h"
#include "standin/Shell.h"

namespace {

using Args = std::vector<std::u16string>;

TEST(PrinterUtilityArguments, EachKindQuotesWhatItTakesFromOutside) {
  const struct {
    int type;
    std::u16string printer;
    std::u16string argument;
    std::u16string arguments;  // as written on the command line
    Args received;             // as the utility reads them back
  } cases[] = {
      {0, u"P1", u"status", u"-printer \"P1\" -status", {u"-printer", u"P1", u"-status"}},
      {1, u"P1", u"status", u"?name=P1status", {u"?name=P1status"}},
      {0, u"Plotter 2", u"status", u"-printer \"Plotter 2\" -status", {u"-printer", u"Plotter 2", u"-status"}},
      {1, u"Plotter 2", u"status", u"\"?name=Plotter 2status\"", {u"?name=Plotter 2status"}},
      {0,
       u"P1\" -delete \"x",
       u"status",
       u"-printer \"P1\\\" -delete \\\"x\" -status",
       {u"-printer", u"P1\" -delete \"x", u"-status"}},
      {1, u"P1\" -delete", u"status", u"\"?name=P1\\\" -deletestatus\"", {u"?name=P1\" -deletestatus"}},
      {0, u"P1", u"status -x", u"-printer \"P1\" \"-status -x\"", {u"-printer", u"P1", u"-status -x"}},
      {0, u"Share\\", u"status", u"-printer \"Share\\\\\" -status", {u"-printer", u"Share\\", u"-status"}},
  };
  for (const auto& c : cases) {
    std::u16string arguments;
    ASSERT_TRUE(PrinterUtilityUtils::BuildArguments(c.type, c.printer, c.argument, arguments));
    EXPECT_EQ(arguments, c.arguments);
    // utility.exe only fills the program's place, which splitting returns first; it is removed
    // before the comparison.
    Args received = standin::SplitCommandLine(u"utility.exe " + arguments);
    received.erase(received.begin());
    EXPECT_EQ(received, c.received);
  }
  // The text would be 9 characters for -printer and its blank, 252 for the quoted name, 1 blank
  // and 7 for -status: 269, over the limit of 259. The output must then be empty, not cut.
  std::u16string tooLong;
  EXPECT_FALSE(PrinterUtilityUtils::BuildArguments(0, std::u16string(250, u'p'), u"status", tooLong));
  EXPECT_TRUE(tooLong.empty());
}

// Holds blanks, so a start without quotes could pick the C:\Program.exe that SetUp creates.
constexpr WCHAR kUtility[] = u"C:\\Program Files\\QX Utility\\QXUtility.exe";

// Gives each test an open printer P1 and the utility's program file, but no registered utility; a
// test that needs one calls RegisterUtility itself.
class PrinterUtilityLaunchTest : public driverfixture::FixtureDriverTest {
 protected:
  void SetUp() override {
    FixtureDriverTest::SetUp();
    AddPrinter(u"P1");
    printer = Open(u"P1");
    launchtest::MakeProgram(kUtility);
    launchtest::MakeProgram(u"C:\\Program.exe");
  }
  // The printer and then the database connection are closed before the base class tears down what
  // they were opened on.
  void TearDown() override {
    ClosePrinter(printer);
    Database::RemoveAndCloseConnection();
    FixtureDriverTest::TearDown();
  }
  // Registers the utility of a kind at its registry place and makes the product name that kind.
  void RegisterUtility(const std::u16string& path, int type = PrinterUtilityUtils::GeneralUtility) {
    // The two kinds differ in both key and value name, RunPU for the general utility and AppExe
    // for the large-format one, so key and value must be changed together.
    const std::u16string key = type == PrinterUtilityUtils::GeneralUtility
                                   ? u"Software\\Wow6432Node\\Corvane\\QX Printer Utility"
                                   : u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility";
    HKEY handle = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
        ERROR_SUCCESS);
    // The size is in bytes and includes the terminating null.
    RegSetValueExW(handle, type == PrinterUtilityUtils::GeneralUtility ? u"RunPU" : u"AppExe", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(path.c_str()), static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(handle);
    // Key 30 is the utility type that selects the form of the arguments, so it must match the kind
    // registered above.
    datafilechange::ChangeDataFile(
        printer, "UPDATE PRODUCT_DATA SET KeyValue = '" + std::to_string(type) + "' WHERE KeyID = 30");
  }
  HANDLE printer = nullptr;
};

// Both kinds run on the same printer. The key written for the first row is still there during the
// second, when the type in the product data has changed to 1.
TEST_F(PrinterUtilityLaunchTest, StartsTheInstalledUtilityByItsPath) {
  const struct {
    int type;
    std::u16string commandLine;
    Args arguments;
  } cases[] = {
      {PrinterUtilityUtils::LargeFormatUtility,
       std::u16string(u"\"") + kUtility + u"\" -printer \"P1\" -status",
       {u"-printer", u"P1", u"-status"}},
      {PrinterUtilityUtils::GeneralUtility,
       std::u16string(u"\"") + kUtility + u"\" ?name=P1status",
       {u"?name=P1status"}},
  };
  for (const auto& c : cases) {
    // Drops the launch of the previous row, so that exactly one is expected in each pass.
    standin::ClearShellLaunches();
    RegisterUtility(kUtility, c.type);
    PrinterUtilityUtils::launchPrinterUtility(printer, u"P1", u"status");
    const auto launches = standin::ShellLaunches();
    ASSERT_EQ(launches.size(), 1u) << c.type;
    EXPECT_EQ(launches[0].function, u"CreateProcessW");
    EXPECT_EQ(launches[0].file, kUtility);
    EXPECT_EQ(launches[0].commandLine, c.commandLine);
    // The program really started must be the utility; the command line alone would not show that
    // another file was picked.
    EXPECT_EQ(launches[0].program, kUtility);
    EXPECT_EQ(launches[0].arguments, c.arguments);
  }
}

// The order matters: the first call runs before any utility is registered, and the other two run
// after it, so that only the argument can be what stops them.
TEST_F(PrinterUtilityLaunchTest, NothingStartsWithoutUtilityOrArgument) {
  PrinterUtilityUtils::launchPrinterUtility(printer, u"P1", u"status");
  RegisterUtility(kUtility);
  PrinterUtilityUtils::launchPrinterUtility(printer, u"P1", u"");
  PrinterUtilityUtils::launchPrinterUtility(printer, u"P1", nullptr);
  // A single check at the end covers all three calls, since the records are not cleared between
  // them.
  EXPECT_TRUE(standin::ShellLaunches().empty());
}

}  // namespace
