/*
 * Checks how paths become application names and flags, first with paths given directly and then
 * through the process's own image path. Each case uses a new object, so no name or flags carry
 * over from the case before. The first test also compares the log messages that a rejected path
 * leaves.
 */
#include "common/identity/CTarnuAppFlags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZLogTestSupport.h"
#include "standin/Process.h"

namespace {

// Only the last extension is cut, so winword.exe.bak becomes WINWORD.EXE and matches no row. A dot
// in a folder does not count as an extension: Office.16\WINWORD is rejected.
TEST(CTarnuAppFlagsTest, NamesAndFlagsFromPaths) {
  struct Case {
    const char16_t* path;
    BOOL named;
    std::u16string name;
    LONG flags;
    const char16_t* log;
  } cases[] = {
      {u"C:\\Program Files\\Office\\WINWORD.EXE", TRUE, u"WINWORD", 0x8, nullptr},
      {u"C:\\Program Files\\Reader\\acrord32.exe", TRUE, u"ACRORD32", 0x9, nullptr},
      {u"D:\\apps\\QuarkXPress Passport.exe", TRUE, u"QUARKXPRESS PASSPORT", 0x20, nullptr},
      {u"C:\\Tools\\Illustra.exe", TRUE, u"ILLUSTRA", 0x10020, nullptr},
      {u"C:\\Adobe\\Illustrator.exe", TRUE, u"ILLUSTRATOR", 0x10, nullptr},
      {u"C:\\Windows\\notepad.exe", TRUE, u"NOTEPAD", 0, nullptr},
      {u"C:\\apps\\winword.exe.bak", TRUE, u"WINWORD.EXE", 0, nullptr},
      {u"WINWORD.EXE", FALSE, u"", 0, u"BackSlash charecter not found in strFullAppPathName"},
      {u"", FALSE, u"", 0, u"BackSlash charecter not found in strFullAppPathName"},
      {u"C:\\Office.16\\WINWORD", FALSE, u"", 0, u"Dot (.) charecter not found in strAppNameWithExtn"},
  };
  for (const Case& c : cases) {
    CTarnuAppFlags appFlags;
    EXPECT_EQ(appFlags.Flags(), CTarnuAppFlags::FlagsNotLookedUp);
    // Empties the log so that the messages compared below come from this case alone.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(appFlags.BSetAppName(c.path), c.named) << std::string(c.path, c.path + std::u16string(c.path).size());
    EXPECT_EQ(appFlags.AppName(), c.name);
    EXPECT_EQ(appFlags.GetAppFlags(), c.flags);
    EXPECT_EQ(appFlags.Flags(), c.flags);
    EXPECT_EQ(zlogtest::TakeProcessLogMessages(),
              c.log ? std::vector<std::u16string>{c.log} : std::vector<std::u16string>{});
  }
}

TEST(CTarnuAppFlagsTest, InitNamesTheCallingProcess) {
  struct Case {
    const char16_t* image;
    BOOL named;
    std::u16string name;
    LONG flags;
  } cases[] = {
      {u"C:\\Program Files\\Reader\\AcroRd64.exe", TRUE, u"ACRORD64", 0x9},
      {u"C:\\Windows\\System32\\dllhost.exe", TRUE, u"DLLHOST", 0},
      // The spooler itself is no application: nothing to name, no flags.
      {u"C:\\Windows\\System32\\spoolsv.exe", FALSE, u"", 0},
  };
  // The image path is shared by the whole test process, so it is put back after the loop.
  const std::u16string original = standin::ProcessImagePath();
  for (const Case& c : cases) {
    standin::SetProcessImagePath(c.image);
    CTarnuAppFlags appFlags;
    EXPECT_EQ(appFlags.Init(), c.named);
    EXPECT_EQ(appFlags.AppName(), c.name);
    EXPECT_EQ(appFlags.GetAppFlags(), c.flags);
  }
  standin::SetProcessImagePath(original);
}

}  // namespace
