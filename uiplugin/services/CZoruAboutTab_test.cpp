/*
 * Runs the about page on a simulated printer and reads the results back as option texts from the
 * worker and as printer data. The fixture registers the three features without options, since the
 * page fills only empty lists. Tests that depend on dates fix the process time zone first, because
 * stored UTC dates are shown in local time. The version and date helpers are static and are also
 * called directly.
 */
#include "uiplugin/services/CZoruAboutTab.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

// The time zone of the process for one test (a POSIX zone text), the host's again afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The value is copied because setenv may invalidate the pointer from getenv. The comma puts
    // both assignments under the condition.
    if (const char* old = std::getenv("TZ")) saved_ = old, hadZone_ = true;
    setenv("TZ", zone, 1);
    // Makes the C library take up the changed TZ; the destructor needs it for the same reason.
    tzset();
  }
  ~TimeZone() {
    if (hadZone_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  // Tells a TZ that was unset from one set to empty text, so that each is restored as it was.
  bool hadZone_ = false;
};

// The about page's three list features, empty, on the tests' driver's printer P1.
class AboutTabTest : public hostiotest::HostIoTest {
 protected:
  // The base set-up runs first because it provides the service handed to the controller.
  void SetUp() override {
    HostIoTest::SetUp();
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    for (DWORD feature : {6054u, 6055u, 6056u}) {
      ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(feature, 1, 3, 4231)), 0u);
      ASSERT_EQ(controller.snapshot.AddInfoToFeature(feature, snapshottest::UIRecord(feature)), 0u);
      controller.owners[feature] = 4231;
    }
    ASSERT_EQ(about.FeatureInit(worker.get(), 4231, nullptr), 0u);
  }
  // The worker goes before the base fixture is torn down, since it was built on a controller that
  // points to the base's service.
  void TearDown() override {
    worker.reset();
    HostIoTest::TearDown();
  }
  // Relies on the ids running from 1 to the count without gaps, as AddLine assigns them.
  std::vector<std::u16string> Lines(DWORD feature) {
    std::vector<std::u16string> lines;
    for (DWORD option = 1; option <= worker->GetOptionCount(feature); ++option) {
      _ZORU_OPTION record{};
      EXPECT_EQ(worker->GetOptionInfo(feature, option, &record), 0u);
      lines.push_back(record.wchDisplayName);
    }
    return lines;
  }
  // The size is in bytes and includes the terminator, two bytes per character.
  void StoreDate(LPCWSTR value, const std::u16string& date) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(value), REG_SZ,
                              reinterpret_cast<BYTE*>(const_cast<char16_t*>(date.c_str())),
                              static_cast<DWORD>((date.size() + 1) * 2)),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // The last change of a driver file, as the platform reports it, month first.
  static std::u16string LastChange(const std::u16string& name) {
    // Read at run time because the fixture files' dates are not fixed. The numbers have no leading
    // zeros, to match FileDate.
    const std::u16string path = driverfixture::DriverDirectoryFile(name);
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME written{};
    SYSTEMTIME day{};
    GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    FileTimeToSystemTime(&written, &day);
    const std::string text =
        std::to_string(day.wMonth) + "." + std::to_string(day.wDay) + "." + std::to_string(day.wYear);
    // The text holds only digits and dots, so widening each character is enough.
    return std::u16string(text.begin(), text.end());
  }

  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CZoruAboutTab about;
};

TEST_F(AboutTabTest, TheListsShowTheDriverItsFilesAndTheInstallDate) {
  TimeZone utc("UTC0");
  StoreDate(u"InstallDate", u"12/31/2024:23:30:00");
  ASSERT_EQ(about.CreateOptionPost(), 0u);
  // The tests' driver names no UI plug-in in its INI file: the title has no version.
  EXPECT_EQ(Lines(6054), (std::vector<std::u16string>{u"Fixture Driver  ()"}));
  // The order is that of VFillDriverFileList: the data, driver and config files come before the
  // dependent ones. Only FXSTRINGS.DLL shows a version; the others fall back to their date.
  EXPECT_EQ(Lines(6055), (std::vector<std::u16string>{
                             u"QXDATA.GPD  \t\t" + LastChange(u"QXDATA.GPD"),
                             u"UNIDRV.DLL  \t\t" + LastChange(u"UNIDRV.DLL"),
                             u"UNIDRVUI.DLL\t\t" + LastChange(u"UNIDRVUI.DLL"),
                             u"QXI40FX.INI \t\t" + LastChange(u"QXI40FX.INI"),
                             u"QXIHLFX.CAB \t\t" + LastChange(u"QXIHLFX.CAB"),
                             u"QXI40FX.CAB \t\t" + LastChange(u"QXI40FX.CAB"),
                             u"FXSTRINGS.DLL\t\t2.3.4.5",
                         }));
  EXPECT_EQ(Lines(6056),
            (std::vector<std::u16string>{u"Last updated: 12/31/2024", u"The printer could not be reached."}));
  // A second model build keeps the lines.
  ASSERT_EQ(about.CreateOptionPost(), 0u);
  // Seven and not fourteen: a list that already has lines is not filled again.
  EXPECT_EQ(worker->GetOptionCount(6055), 7u);
}

// An install date is stored too, so the test also shows that the notify date wins once it exists.
// CreateOptionPost has to come first, as it fetches the handle that the stamp is written through.
TEST_F(AboutTabTest, ApplyStampsTheNotifyDateAndTheListShowsIt) {
  TimeZone utc("UTC0");
  StoreDate(u"InstallDate", u"01/05/2025:08:00:00");
  ASSERT_EQ(about.CreateOptionPost(), 0u);
  ASSERT_EQ(about.OnApplySettings(), 0u);
  // The tests' clock stands at 2 March 2026, 10:00 UTC.
  EXPECT_EQ(PrinterText(printer, u"NotifyDate"), u"03/02/2026:10:00:00");
  EXPECT_EQ(Lines(6056), (std::vector<std::u16string>{u"Last updated: 03/02/2026", u"No updates are available."}));
}

TEST_F(AboutTabTest, AStoredDateIsShownInLocalTime) {
  struct Row {
    const char* zone;
    const char16_t* stored;
    const char16_t* shown;
  };
  // POSIX zones count westward: CET-1 is one hour ahead of UTC, so 23:30 becomes 00:30 on the next
  // day, and EST5 is five behind, so 03:00 becomes 22:00 on the day before. In the last row month
  // 13 fails both the conversion and the formatting.
  const Row rows[] = {
      {"UTC0", u"12/31/2024:23:30:00", u"12/31/2024"},
      {"CET-1", u"12/31/2024:23:30:00", u"01/01/2025"},
      {"EST5", u"01/01/2025:03:00:00", u"12/31/2024"},
      {"UTC0", u"3/7/2024", u"03/07/2024"},
      // Text that is no date is shown as it is.
      {"UTC0", u"soon", u"soon"},
      {"UTC0", u"13/40/2024:99:00:00", u"13/40/2024:99:00:00"},
  };
  for (const Row& row : rows) {
    TimeZone zone(row.zone);
    WCHAR shown[CZoruAboutTab::TextChars] = {};
    CZoruAboutTab::VGetDateFormatForNotification(row.stored, shown);
    EXPECT_EQ(std::u16string(shown), row.shown) << row.zone;
  }
}

TEST_F(AboutTabTest, AFileVersionInEitherFormAndRefusals) {
  const std::u16string strings = driverfixture::DriverDirectoryFile(u"FXSTRINGS.DLL");
  WCHAR text[CZoruAboutTab::TextChars] = {};
  // Neither 0 nor 1, so the later check for 1 proves that the call wrote it.
  int hasVersion = 7;
  ASSERT_TRUE(CZoruAboutTab::BGetFileVersion(strings.c_str(), text, &hasVersion, CZoruAboutTab::ProductVersion));
  // The file's product and file versions differ, so a mix-up of the two forms would show.
  EXPECT_EQ(std::u16string(text), u"6.7.8.9");
  EXPECT_EQ(hasVersion, 1);
  ASSERT_TRUE(CZoruAboutTab::BGetFileVersion(strings.c_str(), text, &hasVersion, CZoruAboutTab::FileVersion));
  EXPECT_EQ(std::u16string(text), u"2.3.4.5");
  EXPECT_FALSE(CZoruAboutTab::BGetFileVersion(u"C:\\nowhere.dll", text, &hasVersion, CZoruAboutTab::FileVersion));
  EXPECT_EQ(std::u16string(text), u"0");
  EXPECT_EQ(hasVersion, 0);
  // Empties the log, so that the count below covers only the call with the null path.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CZoruAboutTab::BGetFileVersion(nullptr, text, &hasVersion, CZoruAboutTab::FileVersion));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, u"pSrcPath/pDest is NULL");
}

// FeatureInit is not called on this object, so it has neither worker nor printer handle. Building
// the lists fails, while Apply still reports success and stores nothing.
TEST_F(AboutTabTest, WithoutAPrinterNothingIsListedOrStamped) {
  CZoruAboutTab lone;
  EXPECT_EQ(lone.CreateOptionPost(), ZORU_FAILURE);
  EXPECT_EQ(lone.OnApplySettings(), 0u);
  EXPECT_EQ(lone.ReservedAboutHook(), 0u);
  EXPECT_EQ(PrinterText(printer, u"NotifyDate"), u"");
}

}  // namespace
