/*
 * Runs both launch functions of BrowserUtils through one table of cases. Each row lays out program
 * files, registry defaults and a shell refusal, makes a single call, then compares the return
 * value and the recorded launches, failed attempts included. The setup has to come before the
 * call, because the registry and the program files are looked up during it. The rows cover the
 * direct start, the fall-backs from one way of starting to the next, and the URLs that must start
 * nothing.
 */
#include "common/launch/BrowserUtils.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <cctype>

#include "FreshSystemRootTest.h"
#include "LaunchTestSupport.h"

namespace {

using Lines = std::vector<std::u16string>;

// Has to equal the path that RegisteredBrowserCommand joins from its three pieces. If the two
// drift apart, the key is not found there and the rows with a command end up in the default
// browser.
constexpr WCHAR kCommandKey[] = u"SOFTWARE\\Clients\\StartMenuInternet\\IEXPLORE.EXE\\shell\\open\\command";
// Consulted only when the command key does not open, so a row that tests this value leaves command
// empty.
constexpr WCHAR kAppPathKey[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";
// The blank in the folder name matters: cut at that blank, the path would name C:\Program.exe,
// which the test also creates.
constexpr WCHAR kBrowser[] = u"C:\\Program Files\\Internet Explorer\\iexplore.exe";

// One row of the table; an empty command or appPath leaves that key out altogether, which is
// different from a key with an empty default value.
struct BrowserCase {
  const char* what;
  LPCWSTR url;
  bool registeredBrowser;  // LaunchInInterNetExplorer, else LaunchInDefaultBrowser
  std::u16string command;  // StartMenuInternet command, empty: no key
  std::u16string appPath;  // App Paths value, empty: no key
  bool browserInstalled;   // the browser's program file exists
  // The refusal is set for this URL alone, so the second ShellExecuteW call, which opens
  // rundll32.exe, can still succeed.
  bool shellRefusesUrl;    // ShellExecute answers SE_ERR_ACCESSDENIED for the URL
  int result;
  // In the text form of StartedLaunches and in call order; a fall-back after a failed attempt
  // therefore gives two lines.
  Lines launches;
};

// Each row runs as a test of its own with a new fixture object, and the body sets only what its
// row asks for.
class BrowserUtilsTest : public standin::testing::FreshSystemRootTest,
                         public ::testing::WithParamInterface<BrowserCase> {};

TEST_P(BrowserUtilsTest, StartsTheBrowserWithTheUrlAsOneArgument) {
  const BrowserCase& c = GetParam();
  launchtest::MakeProgram(u"C:\\Windows\\System32\\rundll32.exe");
  // A program that an unquoted path with blanks would start instead of the browser.
  launchtest::MakeProgram(u"C:\\Program.exe");
  // Without the file the registered command still yields a program name, but CreateProcessW fails
  // and the call goes on to the default browser.
  if (c.browserInstalled) launchtest::MakeProgram(kBrowser);
  if (!c.command.empty()) launchtest::SetMachineDefault(kCommandKey, c.command);
  if (!c.appPath.empty()) launchtest::SetMachineDefault(kAppPathKey, c.appPath);
  if (c.shellRefusesUrl) standin::SetShellLaunchAnswer(c.url, SE_ERR_ACCESSDENIED);

  const int result =
      c.registeredBrowser ? BrowserUtils::LaunchInInterNetExplorer(c.url) : BrowserUtils::LaunchInDefaultBrowser(c.url);
  EXPECT_EQ(result, c.result);
  // Comparing the whole list also shows that nothing else ran: a start of C:\Program.exe would
  // change a line, and refused URLs must leave the list empty.
  EXPECT_EQ(launchtest::StartedLaunches(), c.launches);
}

// ProgramOfCommand takes the text between these quotes, so the blank stays part of the path and a
// tail such as -private %1 is dropped.
const std::u16string kQuotedBrowser = std::u16string(u"\"") + kBrowser + u"\"";

// The refused URLs with registeredBrowser set expect 0 and no launches: a refusal ends the call
// and does not fall back to the default browser, unlike a missing key or program.
INSTANTIATE_TEST_SUITE_P(
    Launches, BrowserUtilsTest,
    ::testing::Values(
        BrowserCase{"default browser",
                    u"http://10.0.0.5/info",
                    false,
                    u"",
                    u"",
                    false,
                    false,
                    1,
                    {u"ShellExecuteW http://10.0.0.5/info"}},
        BrowserCase{"device URL",
                    u"qxpudcs://BIDI~USB001~80/info",
                    false,
                    u"",
                    u"",
                    false,
                    false,
                    1,
                    {u"ShellExecuteW qxpudcs://BIDI~USB001~80/info"}},
        BrowserCase{"empty URL", u"", false, u"", u"", false, false, 0, {}},
        BrowserCase{"access denied: URL handler",
                    u"https://h/p?q=1",
                    false,
                    u"",
                    u"",
                    false,
                    true,
                    1,
                    {u"ShellExecuteW failed https://h/p?q=1",
                     u"ShellExecuteW C:\\Windows\\System32\\rundll32.exe | url.dll,FileProtocolHandler | "
                     u"https://h/p?q=1"}},
        BrowserCase{"registered browser",
                    u"http://h/p",
                    true,
                    kQuotedBrowser,
                    u"",
                    true,
                    false,
                    1,
                    {std::u16string(u"CreateProcessW ") + kBrowser + u" | http://h/p"}},
        BrowserCase{"extra arguments of the command dropped",
                    u"http://h/p",
                    true,
                    kQuotedBrowser + u" -private %1",
                    u"",
                    true,
                    false,
                    1,
                    {std::u16string(u"CreateProcessW ") + kBrowser + u" | http://h/p"}},
        BrowserCase{"unquoted App Paths value",
                    u"http://h/p",
                    true,
                    u"",
                    kBrowser,
                    true,
                    false,
                    1,
                    {std::u16string(u"CreateProcessW ") + kBrowser + u" | http://h/p"}},
        BrowserCase{"no browser keys: default browser",
                    u"http://h/p",
                    true,
                    u"",
                    u"",
                    false,
                    false,
                    1,
                    {u"ShellExecuteW http://h/p"}},
        BrowserCase{"browser missing: default browser",
                    u"http://h/p",
                    true,
                    kQuotedBrowser,
                    u"",
                    false,
                    false,
                    1,
                    {u"CreateProcessW failed " + std::u16string(kBrowser), u"ShellExecuteW http://h/p"}},
        BrowserCase{"program path refused", u"C:\\Windows\\System32\\cmd.exe", false, u"", u"", false, false, 0, {}},
        BrowserCase{
            "file URL refused", u"file:///C:/Windows/System32/cmd.exe", true, kQuotedBrowser, u"", true, false, 0, {}},
        BrowserCase{"argument in the URL refused",
                    u"http://h/\" -new-window \"x",
                    true,
                    kQuotedBrowser,
                    u"",
                    true,
                    false,
                    0,
                    {}},
        BrowserCase{"blank in the URL refused", u"http://h/a b", false, u"", u"", false, false, 0, {}}),
    [](const ::testing::TestParamInfo<BrowserCase>& info) {
      // Test names may hold only letters, digits and underscores and must differ between rows;
      // "empty URL" becomes empty_URL, so two texts that differ only in punctuation would collide.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
