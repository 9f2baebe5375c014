/*
 * Opens the About dialog on freshly added printers and checks its lines, its ways of closing and
 * its logo. AddPrinter stages the driver files and registers a driver and a printer; Show then
 * builds the service, localizer and widget the dialog draws on, and a handler reads the controls
 * and ends the dialog. That handler must be registered before the dialog opens, because the
 * opening call blocks until it ends. The later tests bypass Show to read version data directly, to
 * enter through the page's About callback, or to take the activation context away.
 */
#include "presentation/about/AboutDialog.h"

#include <gtest/gtest.h>
#include <compstui.h>
#include <winspool.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DriverFixtureTestSupport.h"
#include "SpoolerTestSupport.h"
#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "ZLogTestSupport.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/frames/LibraryActivation.h"
#include "presentation/widgets/CZoruCPSUITreeView.h"
#include "presentation/widgets/CZoruWidgetFactory.h"
#include "presentation/widgets/WidgetTypes.h"
#include "standin/ActivationContexts.h"
#include "standin/ModalDialogs.h"
#include "standin/Paths.h"
#include "standin/Resources.h"

namespace {

using usertest::WindowRobot;

// Must match the name AddPrinter writes into the INI and gives the staged copy, since CreationDate
// looks for the installed file under it.
constexpr WCHAR kPluginFile[] = u"OCELPLUG.DLL";

// The UI plug-in's callbacks with a printer service.
class AboutCallbacks : public widgettest::RecordingCallbacks {
 public:
  using RecordingCallbacks::RecordingCallbacks;
  CPrinterService* GetPrinterService() override { return service; }
  // Not owned: Show points it at a local service and sets it back to null before that service
  // goes. While null, the dialog fills its title and logo but no printer lines.
  CPrinterService* service = nullptr;
};

// The widget's owner with the driver's strings.
class AboutOwner : public widgettest::TestPresentation {
 public:
  using TestPresentation::TestPresentation;
  CStringLocalize* GetStringLocalizer() override { return localizer; }
  CStringLocalize* localizer = nullptr;
};

// Cuts each 16-bit unit to one char, so it is meant for ASCII names like the driver files here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::u16string TextOf(HWND dialog, int id) {
  WCHAR text[512] = {};
  GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

class AboutDialogTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    library = LoadLibraryW(standin::ModuleBesideProgram("ocelview.dll").c_str());
    ASSERT_NE(library, nullptr);
    // The dialog code takes its activation context from this module; with null, ShowAboutDialog
    // returns without opening anything.
    SetPresentationModule(library);
    zlogtest::TakeProcessLog();
  }
  void TearDown() override {
    // Withdrawn before the library is unloaded, so that no later activation refers to a module
    // that is gone.
    SetPresentationModule(nullptr);
    FreeLibrary(library);
    WidgetPageTest::TearDown();
  }

  // A printer of a driver whose core driver file is named `coreName`, with the tests' driver files
  // and the plug-in file named in the INI under "OEMFiles". Both files carry the version resource
  // of the resource library.
  HANDLE AddPrinter(const std::u16string& coreName) {
    // Printers and drivers stay in the program's system root from test to test.
    static int printers = 0;
    // The first call gives "abouta", the second "aboutb", and so on, keeping the staging folders,
    // drivers and printers of different calls apart.
    const std::u16string tag = u"about" + std::u16string(1, static_cast<char16_t>(u'a' + printers));
    const std::u16string staging = u"C:\\staging\\" + tag;
    const std::filesystem::path folder = standin::HostPath(staging);
    std::filesystem::create_directories(folder);
    const std::filesystem::path fixture = driverfixture::Folder();
    for (const char* file : {"QXI40FX.CAB", "FXSTRINGS.DLL", "QXDATA.GPD", "UNIDRVUI.DLL"}) {
      std::filesystem::copy_file(fixture / file, folder / file, std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::copy_file(fixture / "QXI40FX.INI", folder / "QXI40FX.INI",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path versioned = standin::HostPath(standin::ModuleBesideProgram("ocelres.dll"));
    std::filesystem::copy_file(versioned, folder / Narrow(coreName), std::filesystem::copy_options::overwrite_existing);
    // The INI was just copied afresh, so the section is appended once even when the folder remains
    // from an earlier run. The leading newline makes the section header start its own line, and
    // the temporary stream closes at the end of the statement, before the driver is added.
    std::ofstream(folder / "QXI40FX.INI", std::ios::app) << "\n[OEMFiles]\nOEMDriverFile1=OCELPLUG.DLL\n";
    std::filesystem::copy_file(versioned, folder / "OCELPLUG.DLL", std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::u16string> files = {staging + u"\\QXI40FX.INI", staging + u"\\QXI40FX.CAB",
                                               staging + u"\\FXSTRINGS.DLL", staging + u"\\" + kPluginFile};
    const std::u16string driver = u"About driver " + tag;
    // An EXPECT rather than an ASSERT, because fatal assertions need a function returning void.
    // Callers check the returned handle instead.
    EXPECT_TRUE(spooler_test::AddDriver(driver, staging + u"\\" + coreName, files)) << GetLastError();
    ++printers;
    printerName = u"About printer " + tag;
    return spooler_test::AddPrinter(printerName, driver, u"FILE:");
  }

  // The dialog's lines, read when it opens, and how it was ended.
  std::vector<std::u16string> Show(HANDLE printer, std::function<void(HWND)> end) {
    CPrinterService service(printer);
    EXPECT_TRUE(service.Initialize());
    aboutCallbacks.service = &service;
    CStringLocalize strings(standin::ModuleBesideProgram("QXSTRINGS.DLL").c_str());
    owner.localizer = &strings;
    CZoruWidgetFactory factory;
    std::unique_ptr<CZoruWidget> widget = factory.CreateWidget(*widgettest::Record({1210, 0, 4999, 19}));
    widget->SetNotifier(&owner);
    std::vector<std::u16string> lines;
    // The handler runs inside ShowAboutDialog, so the locals and the caller's function it captures
    // by reference are still alive.
    standin::ExpectDialog(929, [&](const standin::ModalDialog& dialog) {
      WCHAR title[100] = {};
      GetWindowTextW(dialog.window, title, 100);
      lines.push_back(title);
      // The title is already at index 0, so control id lands at index id - 1662: the printer name,
      // 1663, at 1 and the core version, 1668, at 6.
      for (int id = 1663; id <= 1669; ++id) lines.push_back(TextOf(dialog.window, id));
      end(dialog.window);
    });
    ShowAboutDialog(nullptr, widget.get());
    // Nothing left pending shows that the expected dialog really opened.
    EXPECT_EQ(standin::PendingDialogs(), 0u);
    aboutCallbacks.service = nullptr;
    return lines;
  }

  // The creation date of the plug-in file as the dialog shows it: day/month/year.
  static std::u16string CreationDate(HANDLE printer) {
    CPrinterService service(printer);
    WCHAR directory[MAX_PATH] = {};
    DWORD needed = 0;
    GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof(directory), &needed);
    const std::u16string path = std::u16string(directory) + u"\\3\\" + kPluginFile;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME created{};
    FILETIME local{};
    SYSTEMTIME date{};
    GetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    FileTimeToLocalFileTime(&created, &local);
    FileTimeToSystemTime(&local, &date);
    // Unpadded numbers, as the dialog's %d prints them: 5 March 2024 becomes "5/3/2024".
    const std::string text =
        std::to_string(date.wDay) + "/" + std::to_string(date.wMonth) + "/" + std::to_string(date.wYear);
    return std::u16string(text.begin(), text.end());
  }

  HMODULE library = nullptr;
  std::u16string printerName;
  // Declared before owner, which is built from it; members are initialised in order of
  // declaration.
  AboutCallbacks aboutCallbacks{resources.Get()};
  AboutOwner owner{controller, &snapshot, aboutCallbacks};
};

TEST_F(AboutDialogTest, TheDialogNamesThePrinterThePluginAndTheCoreDriver) {
  HANDLE printer = AddPrinter(u"UNIDRV.DLL");
  ASSERT_NE(printer, nullptr);
  const std::vector<std::u16string> lines = Show(printer, [](HWND dialog) { WindowRobot::Click(dialog, 1662); });
  // One title and seven controls. The fatal check keeps the indexing below within bounds if the
  // dialog never opened.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], u"About the driver");
  EXPECT_EQ(lines[1], printerName);
  EXPECT_EQ(lines[2], u"Version: " + CreationDate(printer) + u", 1.0.0.0");
  EXPECT_EQ(lines[3], u"The date and version above are the driver's.");
  EXPECT_EQ(lines[4], u"All rights reserved.");
  EXPECT_EQ(lines[5], u"Driver UI resources");
  EXPECT_EQ(lines[6], u"Version: 1.0.0.0");
  EXPECT_EQ(lines[7], u"The core printer driver is part of the operating system. All rights reserved.");
  EXPECT_TRUE(standin::ModalFaults().empty());
  ClosePrinter(printer);
}

// The version resource is the same in each case, so the file name alone decides the line.
// PSCRIPT5.DLL puts 5.2 in front and the version in brackets, lower case matches as well, and an
// unrecognised name leaves the line empty.
TEST_F(AboutDialogTest, TheCoreDriversVersionLineFollowsItsFileName) {
  struct Case {
    std::u16string core;
    std::u16string line;
  } cases[] = {{u"UNIDRV.DLL", u"Version: 1.0.0.0"},
               {u"PSCRIPT5.DLL", u"Version: 5.2 (1.0.0.0)"},
               {u"unidrv.dll", u"Version: 1.0.0.0"},
               {u"OTHERDRV.DLL", u""}};
  for (const Case& c : cases) {
    HANDLE printer = AddPrinter(c.core);
    ASSERT_NE(printer, nullptr);
    const std::vector<std::u16string> lines =
        Show(printer, [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], c.line) << Narrow(c.core);
    ClosePrinter(printer);
  }
}

TEST_F(AboutDialogTest, EveryWayOutEndsTheDialogWithZero) {
  HANDLE printer = AddPrinter(u"UNIDRV.DLL");
  // The three ways reach different branches of the dialog procedure: the button sends WM_COMMAND
  // with 1662, Escape becomes IDCANCEL, and the close box arrives as WM_SYSCOMMAND.
  struct Case {
    const char* way;
    std::function<void(HWND)> end;
  } cases[] = {{"ok", [](HWND dialog) { WindowRobot::Click(dialog, 1662); }},
               {"esc", [](HWND dialog) { WindowRobot::Key(dialog, VK_ESCAPE); }},
               {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }}};
  for (const Case& c : cases) {
    // Drops the previous turn's record, so that exactly one run is found below.
    standin::ClearModalDialogs();
    Show(printer, c.end);
    const std::vector<standin::ModalRun> runs = standin::ModalRuns();
    ASSERT_EQ(runs.size(), 1u) << c.way;
    EXPECT_TRUE(runs[0].ended) << c.way;
    EXPECT_EQ(runs[0].result, 0) << c.way;
  }
  ClosePrinter(printer);
}

// The logo fills the owner-drawn control; its white pixels (if any) leave what was under them.
TEST_F(AboutDialogTest, TheLogoIsDrawnOverItsControl) {
  HANDLE printer = AddPrinter(u"UNIDRV.DLL");
  ASSERT_NE(printer, nullptr);
  constexpr int kSide = 56;  // the logo's own size: drawn without stretching
  // Fills the surface beforehand, so a pixel still holding this colour counts as not painted.
  constexpr COLORREF kUnder = RGB(1, 2, 3);
  widgettest::MemorySurface surface(kSide, kUnder);
  Show(printer, [&](HWND dialog) {
    // The draw request is made by hand and sent directly, so the logo lands on the memory surface
    // and the test does not depend on the window being painted. It has to come before the click,
    // since closing the dialog releases the logo.
    DRAWITEMSTRUCT item = surface.Item(ODT_STATIC, 0, GetDlgItem(dialog, 1661));
    item.CtlID = 1661;
    SendMessageW(dialog, WM_DRAWITEM, 1661, reinterpret_cast<LPARAM>(&item));
    WindowRobot::Click(dialog, 1662);
  });
  // A second copy of the same resource to compare with, as the dialog's own copy went when it
  // closed.
  HBITMAP logo = LoadBitmapW(resources.Get(), MAKEINTRESOURCEW(164));
  ASSERT_NE(logo, nullptr);
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(source, logo);
  int mismatches = 0;
  int covered = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const COLORREF drawn = GetPixel(source, x, y);
      if (surface.Pixel(x, y) != kUnder) ++covered;
      // A white logo pixel must leave the fill colour in place, while any other must arrive
      // unchanged: RGB(200, 0, 0) in the logo is expected as RGB(200, 0, 0) on the surface.
      if (surface.Pixel(x, y) != (drawn == RGB(255, 255, 255) ? kUnder : drawn)) ++mismatches;
    }
  }
  // The bitmap is selected out before the DC and the bitmap are deleted; GDI does not delete a
  // bitmap still selected into a DC.
  SelectObject(source, previous);
  DeleteDC(source);
  ReleaseDC(nullptr, screen);
  DeleteObject(logo);
  // Without this, an all-white logo would pass with no mismatches although nothing had been drawn.
  EXPECT_GT(covered, 0);
  EXPECT_EQ(mismatches, 0);
  ClosePrinter(printer);
}

TEST_F(AboutDialogTest, AFileWithoutVersionLeavesItsLinesAndIsLogged) {
  // Reading version data needs a file path but no printer, so one service without a handle serves
  // the file checks and the last, printerless one.
  CPrinterService service(static_cast<HANDLE>(nullptr));
  WCHAR out[MAX_PATH] = {};
  const std::u16string empty = driverfixture::FolderFile(u"UNIDRVUI.DLL");
  EXPECT_FALSE(service.GetVersionStringFileInfo(empty.c_str(), u"ProductVersion", out, MAX_PATH));
  EXPECT_TRUE(
      widgettest::Logged(u"CPrinterService::GetVersionStringFileInfo", u"GetFileVersionInfoSize failed ;error="));
  EXPECT_FALSE(service.GetVersionStringFileInfo(nullptr, u"ProductVersion", out, MAX_PATH));
  EXPECT_TRUE(
      widgettest::Logged(u"CPrinterService::GetVersionStringFileInfo",
                         u"pwscFilePath or pwscStringFileInfoKey or pwscInfo or uInfoLength is NULL or Invalid"));
  const std::u16string versioned = standin::ModuleBesideProgram("ocelres.dll");
  // A key the file does not have, and one whose name does not fit the sub-block's 50 characters.
  EXPECT_FALSE(service.GetVersionStringFileInfo(versioned.c_str(), u"NoSuchKey", out, MAX_PATH));
  EXPECT_TRUE(widgettest::Logged(u"CPrinterService::GetVersionStringFileInfo", u"VerQueryValue failed ;error="));
  // The usual "\StringFileInfo\", eight language digits and a backslash take 25 characters, so
  // this key makes 65 and is too long, while "NoSuchKey" makes 34 and gets as far as the query.
  const std::u16string longKey(40, u'K');
  EXPECT_FALSE(service.GetVersionStringFileInfo(versioned.c_str(), longKey.c_str(), out, MAX_PATH));
  EXPECT_TRUE(widgettest::Logged(u"CPrinterService::GetVersionStringFileInfo", u"StringCchPrintf failed"));
  // A short buffer gets the value cut and terminated.
  WCHAR shortBuffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_TRUE(service.GetVersionStringFileInfo(versioned.c_str(), u"ProductVersion", shortBuffer, 4));
  EXPECT_EQ(std::u16string(shortBuffer), u"1.0");
  // Without a printer the core driver's lines cannot be made.
  EXPECT_FALSE(AboutFillCoreDriverLine(nullptr, &service));
  EXPECT_TRUE(widgettest::Logged(u"CPrinterService::getDriverInfo3Struct", u"m_hPrinter is NULL"));
}

TEST_F(AboutDialogTest, ThePagesAboutButtonOpensTheDialogUnderTheLibrarysManifest) {
  CZoruWidgetFactory factory;
  std::unique_ptr<CZoruWidget> item =
      factory.CreateWidget(*widgettest::Record({1, 0, 4999, WidgetType::CPSUITreeView}));
  ASSERT_NE(item, nullptr);
  item->SetNotifier(&owner);
  // The opener is set on the class rather than on this widget, so it is taken back below to keep
  // it from reaching other tests.
  CZoruCPSUITreeView::SetAboutOpener(&ShowAboutDialog);
  std::string manifest;
  standin::ExpectDialog(929, [&](const standin::ModalDialog& dialog) {
    // Read while the dialog is open, because the activation ends when ShowAboutDialog returns.
    manifest = standin::ActiveManifest();
    SendMessageW(dialog.window, WM_COMMAND, IDCANCEL, 0);
  });
  _OPTITEM option{};
  _CPSUICBPARAM parameters{};
  EXPECT_EQ(item->OnCPSUICallback(&option, CPSUICB_REASON_ABOUT, &parameters), CPSUICB_ACTION_NONE);
  CZoruCPSUITreeView::SetAboutOpener(nullptr);
  EXPECT_EQ(standin::PendingDialogs(), 0u);
  EXPECT_NE(manifest.find("Common-Controls"), std::string::npos);
  EXPECT_TRUE(standin::ModalFaults().empty());
}

TEST_F(AboutDialogTest, WithoutTheLibrarysContextTheDialogIsNotShown) {
  // Undoes that part of SetUp. The widget still has its owner and callbacks, so the missing
  // activation context is what keeps the dialog from opening.
  SetPresentationModule(nullptr);
  CZoruWidgetFactory factory;
  std::unique_ptr<CZoruWidget> widget = factory.CreateWidget(*widgettest::Record({1210, 0, 4999, 19}));
  widget->SetNotifier(&owner);
  ShowAboutDialog(nullptr, widget.get());
  EXPECT_TRUE(standin::ModalRuns().empty());
}

}  // namespace
