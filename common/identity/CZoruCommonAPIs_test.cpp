#include "common/identity/CZoruCommonAPIs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <winuser.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/FontEnumRequest.h"
#include "standin/Paths.h"
#include "standin/Process.h"
#include "standin/Resources.h"

namespace {

std::string Narrow(const std::u16string& text) {
  char buffer[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

TEST(CZoruCommonAPIsTest, AppNameFromPath) {
  const std::string name24(20, 'N');  // with ".exe": 24 characters
  // 21 + 4 = 25 characters would need a 26th byte for the terminator, so this is the shortest
  // refused name; name24 with its terminator fills the 25 bytes exactly.
  const std::string name25(21, 'N');
  struct Case {
    const char* path;
    DWORD result;
    std::string name;
  } cases[] = {
      {"C:\\Program Files\\Office\\WINWORD.EXE", 0, "WINWORD.EXE"},
      {"C:\\apps\\tool,v2,app.exe", 0, "app.exe"},
      {"plain.exe", 0, "plain.exe"},
      {nullptr, ZORU_FAILURE, ""},
  };
  for (const Case& c : cases) {
    // Zeroed for each case, so the null path reads back as an empty name and not as the name of
    // the case before it.
    char out[CZoruCommonAPIs::AppNameBytes] = {};
    EXPECT_EQ(CZoruCommonAPIs::GetAppNameFromPath(c.path, out), c.result);
    EXPECT_EQ(std::string(out), c.name);
  }
  char out[CZoruCommonAPIs::AppNameBytes] = {};
  // The concatenated path is a temporary that lives until the end of the full expression, so its
  // c_str() stays valid during the call.
  EXPECT_EQ(CZoruCommonAPIs::GetAppNameFromPath(("C:\\x\\" + name24 + ".exe").c_str(), out), 0u);
  EXPECT_EQ(std::string(out), name24 + ".exe");
  EXPECT_EQ(CZoruCommonAPIs::GetAppNameFromPath(("C:\\x\\" + name25 + ".exe").c_str(), out),
            static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // A null buffer is reported as one without room, unlike the null path above, which gives
  // ZORU_FAILURE.
  EXPECT_EQ(CZoruCommonAPIs::GetAppNameFromPath("C:\\x\\a.exe", nullptr),
            static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The last backslash and the last dot decide: "C:\a.b\excel.app.exe" loses only ".exe" and gives
// "EXCEL.APP". The dot of the folder "a.b" does not stand in for a missing extension, so
// "C:\a.b\excel" fails.
TEST(CZoruCommonAPIsTest, TrimFilePath) {
  struct Case {
    const char* path;
    BOOL result;
    std::string name;
    const char16_t* log;
  } cases[] = {
      {"C:\\Program Files\\Adobe\\Photoshop.exe", TRUE, "PHOTOSHOP", nullptr},
      {"C:\\a.b\\excel.app.exe", TRUE, "EXCEL.APP", nullptr},
      {"excel.exe", FALSE, "", u"BackSlash charecter not found in strFullAppPathName"},
      {"C:\\a.b\\excel", FALSE, "", u"Dot (.) charecter not found in strAppNameWithExtn"},
  };
  for (const Case& c : cases) {
    // Drains messages left by earlier calls, since the comparison below expects exactly this
    // case's messages.
    zlogtest::TakeProcessLog();
    // A non-empty start value shows that a failed call empties the name and does not leave the old
    // one.
    std::string name = "previous";
    EXPECT_EQ(CZoruCommonAPIs::trimFilePath(c.path, name), c.result) << c.path;
    EXPECT_EQ(name, c.name);
    // A successful case must log nothing, hence the empty list when c.log is null.
    EXPECT_EQ(zlogtest::TakeProcessLogMessages(),
              c.log ? std::vector<std::u16string>{c.log} : std::vector<std::u16string>{});
  }
}

// The first dot is required, digits before it are not: "v.2" succeeds with 0, while "12" fails
// although it is a number.
TEST(CZoruCommonAPIsTest, MajorVersion) {
  struct Case {
    const char* version;
    BOOL result;
    int major;
  } cases[] = {
      {"61.172.21112.200", TRUE, 61},
      {"Version 14.0.6129", TRUE, 14},
      {"v.2", TRUE, 0},
      {"12", FALSE, -1},
  };
  for (const Case& c : cases) {
    // -1 is a value no successful case expects, so the "12" row proves that a failure leaves the
    // caller's number alone.
    int major = -1;
    EXPECT_EQ(CZoruCommonAPIs::getMajorVersion(c.version, major), c.result) << c.version;
    EXPECT_EQ(major, c.major) << c.version;
  }
}

TEST(CZoruCommonAPIsTest, AppInfoReadsTheFileVersion) {
  struct Case {
    const char* module;
    BOOL found;
    std::u16string version;
  } cases[] = {
      {"rsrc_fixture.dll", TRUE, u"61.172.21112.200"},           // table of its first translation, 040904e4
      {"rsrc_fixture_notrans.dll", TRUE, u"Version 14.0.6129"},  // no translation list: 040904e4
      {"QXSTRINGS.DLL", TRUE, u"1.0.0.0"},                       // first translation 1033/1200: 040904b0
      {"missing.dll", FALSE, u""},
  };
  for (const Case& c : cases) {
    WCHAR info[CZoruCommonAPIs::AppInfoChars] = {};
    const std::u16string path = standin::ModuleBesideProgram(c.module);
    // Both sides are reduced to a truth value because GetAppInfo promises only non-zero when
    // found, not TRUE itself.
    EXPECT_EQ(CZoruCommonAPIs::GetAppInfo(reinterpret_cast<LPCWSTR>(path.c_str()), info) != FALSE, c.found != FALSE)
        << c.module;
    EXPECT_EQ(std::u16string(info), c.version) << c.module;
  }
}

TEST(CZoruCommonAPIsTest, AppVersion) {
  std::string version;
  EXPECT_TRUE(
      CZoruCommonAPIs::getAppVersion(Narrow(standin::ModuleBesideProgram("rsrc_fixture.dll")).c_str(), version));
  EXPECT_EQ(version, "61.172.21112.200");
  // Feeds the text just read into getMajorVersion, the two steps that lead from an application's
  // path to its major version.
  int major = 0;
  EXPECT_TRUE(CZoruCommonAPIs::getMajorVersion(version.c_str(), major));
  EXPECT_EQ(major, 61);

  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CZoruCommonAPIs::getAppVersion("", version));
  EXPECT_FALSE(CZoruCommonAPIs::getAppVersion("C:\\missing\\app.exe", version));
  // One message for each refused call, in call order: the empty path is rejected as a name, the
  // missing file only when its version is looked up.
  EXPECT_EQ(zlogtest::TakeProcessLogMessages(), (std::vector<std::u16string>{u"appName is not retrieved properly",
                                                                             u"appVersion is not retrieved properly"}));
}

TEST(CZoruCommonAPIsTest, ApplicationPathOfTheProcess) {
  // The image path holds for the whole process, so it is kept here and put back after the loop.
  // The loop uses EXPECT, which continues after a failure, so the restoring line is still reached.
  const std::u16string original = standin::ProcessImagePath();
  struct Case {
    const char16_t* image;
    DWORD capacity;
    DWORD status;
    std::string path;
  } cases[] = {
      {u"C:\\Program Files\\Office\\WINWORD.EXE", CZoruCommonAPIs::AppPathBytes, 0,
       "C:\\Program Files\\Office\\WINWORD.EXE"},
      {u"C:\\Windows\\System32\\DllHost.exe", CZoruCommonAPIs::AppPathBytes, 0, "C:\\Windows\\System32\\DllHost.exe"},
      {u"C:\\Windows\\System32\\SPOOLSV.EXE", CZoruCommonAPIs::AppPathBytes, 0, "untouched"},
      // A path the caller's buffer cannot hold whole is not handed over cut.
      {u"C:\\Program Files\\Office\\WINWORD.EXE", 16, ERROR_INSUFFICIENT_BUFFER, ""},
      {u"C:\\Windows\\System32\\DllHost.exe", 16, ERROR_INSUFFICIENT_BUFFER, ""},
  };
  for (const Case& c : cases) {
    standin::SetProcessImagePath(c.image);
    // The start text tells two outcomes apart: the spooler case returns 0 and leaves it, while a
    // capacity that is too small must leave an empty string.
    char out[CZoruCommonAPIs::AppPathBytes] = "untouched";
    // The buffer is 260 bytes in every case; only the stated capacity shrinks to 16, so the
    // 35-character WINWORD path must be refused on the strength of the parameter.
    EXPECT_EQ(CZoruCommonAPIs::GetApplicationNameWithPath(out, c.capacity), c.status) << c.capacity;
    EXPECT_EQ(std::string(out), c.path);
  }
  standin::SetProcessImagePath(original);
  EXPECT_EQ(CZoruCommonAPIs::GetApplicationNameWithPath(nullptr), ZORU_FAILURE);
}

// The machine's fonts as the screen offers them.
std::vector<ENUMLOGFONTEXW> ScreenFonts() {
  std::vector<ENUMLOGFONTEXW> fonts;
  // A null window gives the device context of the whole screen, which has to be handed back with
  // ReleaseDC.
  HDC screen = GetDC(nullptr);
  // With a null family name the enumeration offers one font of each family. The vector travels
  // through the LPARAM, and returning 1 keeps the enumeration going.
  EnumFontFamiliesW(
      screen, nullptr,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM out) -> int {
        reinterpret_cast<std::vector<ENUMLOGFONTEXW>*>(out)->push_back(*reinterpret_cast<const ENUMLOGFONTEXW*>(font));
        return 1;
      },
      reinterpret_cast<LPARAM>(&fonts));
  ReleaseDC(nullptr, screen);
  return fonts;
}

// Copies at most 32 characters (LF_FACESIZE). A shorter name is terminated by the zeroed
// structure, while a name of 32 fills the field without a terminator, which the callback test
// relies on.
ENUMLOGFONTEXW FontNamed(const std::u16string& face) {
  ENUMLOGFONTEXW font{};
  std::memcpy(font.elfLogFont.lfFaceName, face.c_str(), (std::min<size_t>(face.size(), LF_FACESIZE)) * sizeof(WCHAR));
  return font;
}

// Calls the callback directly in the enumeration's place, so a test can choose the type bits
// freely. The metrics are null, so these tests hold only while the callback does without them.
int Offer(const ENUMLOGFONTEXW& font, DWORD fontType, FontEnumRequest& request) {
  return CZoruCommonAPIs::EnumFontTypeCallback(&font.elfLogFont, nullptr, fontType, reinterpret_cast<LPARAM>(&request));
}

TEST(CZoruCommonAPIsTest, FontCallbackTakesWantedTypesAndFittingNames) {
  std::set<std::u16string> taken;
  // A font needs a wanted bit and no excluded one. "Both Kinds" carries 2 | 4 = 6: it passes the
  // wanted test through bit 2 and is still skipped because of bit 4.
  FontEnumRequest printerFonts{DEVICE_FONTTYPE, TRUETYPE_FONTTYPE, &taken};
  struct Case {
    std::u16string face;
    DWORD type;
  } cases[] = {
      {u"Printer Sans", DEVICE_FONTTYPE},
      {u"Printer Sans", DEVICE_FONTTYPE},                    // no duplicates
      {u"Outline Font", TRUETYPE_FONTTYPE},                  // not wanted
      {u"Both Kinds", DEVICE_FONTTYPE | TRUETYPE_FONTTYPE},  // excluded bit
      {u"Raster Font", RASTER_FONTTYPE},                     // not wanted
      {std::u16string(31, u'L'), DEVICE_FONTTYPE},           // longest name that fits
      {std::u16string(32, u'M'), DEVICE_FONTTYPE},           // no room for a terminator
      {u"", DEVICE_FONTTYPE},
  };
  // Skipped fonts must give 1 as well, because 0 would end the enumeration and lose the fonts
  // after them.
  for (const Case& c : cases) EXPECT_EQ(Offer(FontNamed(c.face), c.type, printerFonts), 1);
  EXPECT_EQ(taken, (std::set<std::u16string>{u"Printer Sans", std::u16string(31, u'L')}));
}

TEST(CZoruCommonAPIsTest, FontCallbackRefusesMissingArguments) {
  zlogtest::TakeProcessLog();
  const ENUMLOGFONTEXW font = FontNamed(u"Printer Sans");
  // Cleared before each call, so the error code checked afterwards can only come from that call.
  SetLastError(0);
  EXPECT_EQ(CZoruCommonAPIs::EnumFontTypeCallback(&font.elfLogFont, nullptr, DEVICE_FONTTYPE, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  std::set<std::u16string> taken;
  FontEnumRequest request{DEVICE_FONTTYPE, 0, &taken};
  SetLastError(0);
  EXPECT_EQ(
      CZoruCommonAPIs::EnumFontTypeCallback(nullptr, nullptr, DEVICE_FONTTYPE, reinterpret_cast<LPARAM>(&request)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(zlogtest::TakeProcessLogMessages(),
            (std::vector<std::u16string>{u"lParam is invalid", u"lpelf is invalid"}));
}

TEST(CZoruCommonAPIsTest, ScreenTestSkipsFontsTheScreenOffers) {
  const std::vector<ENUMLOGFONTEXW> screenFonts = ScreenFonts();
  // Has to end the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(screenFonts.empty()) << "the machine has no fonts";
  ENUMLOGFONTEXW onScreen = screenFonts.front();
  onScreen.elfLogFont.lfHeight += 7;  // height and width are not compared
  // Differs from the screen font in weight, which IsSameFont does compare, so the screen test must
  // let it through.
  ENUMLOGFONTEXW heavier = onScreen;
  heavier.elfLogFont.lfWeight += 100;

  std::set<std::u16string> taken;
  // FontEnumSkipScreenFonts (8) lies beside the type bits 1, 2 and 4 in the same mask, and here it
  // is the only reason to skip a font.
  FontEnumRequest notOnScreen{TRUETYPE_FONTTYPE, FontEnumSkipScreenFonts, &taken};
  EXPECT_EQ(Offer(onScreen, TRUETYPE_FONTTYPE, notOnScreen), 1);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(Offer(heavier, TRUETYPE_FONTTYPE, notOnScreen), 1);
  EXPECT_EQ(taken.size(), 1u);

  // Without the screen test the same font is taken.
  std::set<std::u16string> all;
  // Serves as the control: the name and type are acceptable, so the refusal of onScreen above came
  // from the screen test alone.
  FontEnumRequest screenFontsRequest{TRUETYPE_FONTTYPE, 0, &all};
  EXPECT_EQ(Offer(onScreen, TRUETYPE_FONTTYPE, screenFontsRequest), 1);
  EXPECT_EQ(all.size(), 1u);
}

TEST(CZoruCommonAPIsTest, IsSameFontIgnoresSizeAndNameCase) {
  ENUMLOGFONTW first{};
  // The counts include the terminator: 4 + 1 for "Sans", 9 + 1 for "Sans Bold".
  std::memcpy(first.elfLogFont.lfFaceName, u"Sans", 5 * sizeof(WCHAR));
  std::memcpy(first.elfFullName, u"Sans Bold", 10 * sizeof(WCHAR));
  std::memcpy(first.elfStyle, u"Bold", 5 * sizeof(WCHAR));
  first.elfLogFont.lfWeight = FW_BOLD;
  ENUMLOGFONTW second = first;
  second.elfLogFont.lfHeight = 40;
  second.elfLogFont.lfWidth = 12;
  std::memcpy(second.elfLogFont.lfFaceName, u"SANS", 5 * sizeof(WCHAR));
  EXPECT_TRUE(CZoruCommonAPIs::IsSameFont(&first, &second));
  second.elfLogFont.lfItalic = 1;
  EXPECT_FALSE(CZoruCommonAPIs::IsSameFont(&first, &second));
  // Starts again from an equal font, so the style is the only difference left. "Bolder" begins
  // with "Bold", so comparing only a prefix would wrongly find them equal.
  second = first;
  std::memcpy(second.elfStyle, u"Bolder", 7 * sizeof(WCHAR));
  EXPECT_FALSE(CZoruCommonAPIs::IsSameFont(&first, &second));
}

// A data file with upgrade rows for feature 4116.
class OptionUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::u16string path = u"C:\\ZDF\\upgrade.zdf";
    const std::string hostPath = standin::HostPath(path);
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    // A file left by an earlier run would already hold the table and make CREATE TABLE fail.
    std::filesystem::remove(hostPath);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(hostPath.c_str(), &db), SQLITE_OK);
    // The rows for option 10 are inserted with NewVersion 3 before 2, so a lookup relying on
    // insertion order would end at 20 and not 30. The row of feature 4117 shares option 10 and has
    // OldVersion 9, so ignoring the feature would turn up 99 for a stored version of 6.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE UPGRADE_OPTION_INFO (FeatureID INTEGER, OldVersion INTEGER, "
                           "OldOptionID INTEGER, NewVersion INTEGER, NewOptionID INTEGER);"
                           "INSERT INTO UPGRADE_OPTION_INFO VALUES (4116, 5, 10, 3, 30), (4116, 5, 10, 2, 20),"
                           " (4116, 3, 11, 4, 41), (4116, 3, 11, 1, 21), (4117, 9, 10, 2, 99);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(Database::GetInstance()->zorudb_open(reinterpret_cast<LPCWSTR>(path.c_str())), 0);
  }
  // Closes the connection so that the next test does not find this data file still open.
  void TearDown() override { Database::RemoveAndCloseConnection(); }
};

// Rows count when their OldVersion is at least the stored version, and they are walked by rising
// NewVersion with the last one winning. For option 11 the row with NewVersion 1 sets 21 and stops
// the walk, so 41 is never reached.
TEST_F(OptionUpgradeTest, TranslatesStoredOptionIds) {
  struct Case {
    LONG feature;
    LONG option;
    LONG version;
    LONG expected;
  } cases[] = {
      {4116, 10, 4, 30},  // rows by NewVersion: 20, then 30
      {4116, 10, 5, 30},  // OldVersion counts when at least the stored version
      {4116, 10, 6, 10},  // stored by a newer driver than any row
      {4116, 11, 2, 21},  // a row with NewVersion 1 ends the walk
      {4116, 12, 1, 12},  // no row for the option
      {4118, 10, 1, 10},  // no row for the feature
  };
  for (const Case& c : cases) {
    // The id is rewritten in place and nothing is returned, so an unchanged value is the only sign
    // that no row applied.
    LONG option = c.option;
    CZoruCommonAPIs::updateNewOptionIdForFeature(c.feature, &option, c.version);
    EXPECT_EQ(option, c.expected) << c.feature << "/" << c.option << "/" << c.version;
  }
}

// Stays outside the fixture on purpose, so that no data file has been opened for the lookup.
TEST(OptionUpgradeWithoutFileTest, LeavesTheOptionAlone) {
  LONG option = 10;
  CZoruCommonAPIs::updateNewOptionIdForFeature(4116, &option, 1);
  EXPECT_EQ(option, 10);
  Database::RemoveAndCloseConnection();
}

}  // namespace
