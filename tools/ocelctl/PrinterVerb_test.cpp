/*
 * Runs the printer verb's actions in process and checks the exit code and the exact or partial
 * text on both streams. Arguments start at the action, since the verb is called directly; where
 * settings of other verbs matter, the whole verb table is dispatched instead. State passes between
 * the calls of a test through the system root: a printer or driver left by one call is what the
 * next one finds, so the order of calls matters. Later commands such as show and list serve to
 * read back what add, set-port, remove and install-driver did.
 */
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "products/driver/DriverPackage.h"
#include "tools/ocelctl/VerbTable.h"
#include "standin/FunctionDiscovery.h"
#include "standin/Locale.h"
#include "standin/Paths.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;

// Binds the shared helper to this verb, so the first argument is the action ("add"), not
// "printer".
Outcome RunVerb(const std::vector<std::string>& args) { return verbtest::RunVerb<PrinterVerb>(args); }

class PrinterVerbTest : public standin::testing::FreshSystemRootTest {};

// One driver serves several printers: the first add has to install it, later ones reuse it.
TEST_F(PrinterVerbTest, AddThenShowInAFreshRoot) {
  const Outcome added = RunVerb({"add", "LX44", "--port", "10.1.2.3"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  EXPECT_TRUE(Has(added.out, "driver LX44 Large Format installed from")) << added.out;
  EXPECT_TRUE(Has(added.out, "printer LX44 added on port IP_10.1.2.3 (port_tcp)")) << added.out;

  const Outcome shown = RunVerb({"show", "LX44"});
  ASSERT_EQ(shown.code, kExitOk) << shown.err;
  for (const char* line :
       {"printer: LX44\n", "driver: LX44 Large Format\n", "port: IP_10.1.2.3 (port_tcp)\n", "address: 10.1.2.3\n",
        "device page: http://10.1.2.3/\n", "local: yes\n", "  dependent     QXI41LX.INI\n",
        "  configuration ocelfilter.dll\n", "  ZORU_ZDF_CAB_FILE=QXI41LX.CAB\n", "  ZORU_UI_DLL=ocelview.dll\n",
        "data file: C:\\Windows\\Temp\\", "product data:\n", "  1=5\n", "  30=1\n"}) {
    EXPECT_TRUE(Has(shown.out, line)) << line << "\n" << shown.out;
  }
  // The second printer finds the driver installed.
  const Outcome second = RunVerb({"add", "Plotter", "--port", "USB001"});
  ASSERT_EQ(second.code, kExitOk) << second.err;
  // Without this the test would also pass if each add installed the package again.
  EXPECT_FALSE(Has(second.out, "installed from"));
  EXPECT_TRUE(Has(second.out, "(port_usbprint)"));

  // A row of the list is name, port and driver, separated by tabs.
  const Outcome listed = RunVerb({"list"});
  EXPECT_TRUE(Has(listed.out, "LX44\tIP_10.1.2.3\tLX44 Large Format\n")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "Plotter\tUSB001\tLX44 Large Format\n")) << listed.out;
  EXPECT_EQ(RunVerb({"remove", "Plotter"}).code, kExitOk);
  EXPECT_FALSE(Has(RunVerb({"list"}).out, "Plotter"));
}

// The same action reports "installed" on a root without the driver and "upgraded" once it is
// there, then names the printers on it.
TEST_F(PrinterVerbTest, InstallingTheDriverAgainUpgradesItsPrinters) {
  const Outcome first = RunVerb({"install-driver"});
  ASSERT_EQ(first.code, kExitOk) << first.err;
  EXPECT_TRUE(Has(first.out, "driver LX44 Large Format installed from")) << first.out;
  // No --port here: the upgrade has to reach a printer on the default port as well as one on a
  // named port.
  ASSERT_EQ(RunVerb({"add", "LX44"}).code, kExitOk);
  ASSERT_EQ(RunVerb({"add", "Plotter", "--port", "USB001"}).code, kExitOk);

  const Outcome again = RunVerb({"install-driver"});
  ASSERT_EQ(again.code, kExitOk) << again.err;
  for (const char* line :
       {"driver LX44 Large Format upgraded from", "printer LX44 upgraded\n", "printer Plotter upgraded\n"})
    EXPECT_TRUE(Has(again.out, line)) << line << "\n" << again.out;
  // The folder given with --from is repeated in the error, and the failure is no usage error
  // because the command itself is well formed.
  const Outcome missing = RunVerb({"install-driver", "--from", "/nonexistent"});
  EXPECT_EQ(missing.code, kExitFailure);
  EXPECT_TRUE(Has(missing.err, "cannot install the driver from /nonexistent")) << missing.err;
}

// A package that cannot make a working driver is refused whole, naming the file at fault, and every
// printer keeps working on the driver it had.
TEST_F(PrinterVerbTest, ABrokenPackageIsRefusedAndEveryPrinterKeepsItsDriver) {
  ASSERT_EQ(RunVerb({"add", "LX44"}).code, kExitOk);
  ASSERT_EQ(RunVerb({"add", "Plotter", "--port", "USB001"}).code, kExitOk);
  using Damage = std::function<void(const std::filesystem::path&)>;
  // The captures are copies: the returned function runs long after the arguments of this call are
  // gone. Truncating replaces the whole content, so "MSCF" leaves a cabinet of four bytes.
  const auto written = [](const std::string& file, const std::string& content) -> Damage {
    return [=](const std::filesystem::path& folder) { std::ofstream(folder / file, std::ios::trunc) << content; };
  };
  const auto removed = [](const std::string& file) -> Damage {
    return [=](const std::filesystem::path& folder) { std::filesystem::remove(folder / file); };
  };
  // The length must be below the file's own size, as resize_file would otherwise lengthen the file
  // with zeros and cut nothing.
  const auto cutShort = [](const std::string& file, size_t bytes) -> Damage {
    return [=](const std::filesystem::path& folder) { std::filesystem::resize_file(folder / file, bytes); };
  };
  // The printer description without its 1200 dpi option, which the product data offers.
  const Damage without1200 = [](const std::filesystem::path& folder) {
    // Read and written back whole, in binary mode, so that the option's block is the only
    // difference from the good file.
    std::string text = jobinputtest::ReadFile(folder / "QXI41LX.GPD");
    const size_t start = text.find("    *Option: Option1200");
    ASSERT_NE(start, std::string::npos);
    // The 6 is the length of the closing line, four spaces, a brace and the newline. With the
    // option at 100 and that line at 180, 86 characters go, the closing line included.
    text.erase(start, text.find("    }\n", start) + 6 - start);
    std::ofstream(folder / "QXI41LX.GPD", std::ios::trunc | std::ios::binary) << text;
  };
  // What is named, in English and under the German UI.
  struct Case {
    // Applied to a fresh copy of the package, never to the package itself.
    Damage damage;
    // The middle of the message: it stands between the folder's name and the closing words about
    // the printers, which are the same for all cases.
    std::string named;
    std::string german;
  } cases[] = {
      {written("QXI41LX.INI", "garbage\n"),
       "its file QXI41LX.INI names no ZORU_ZDF_CAB_FILE in its [ComponentFiles] section",
       "seine Datei QXI41LX.INI nennt kein ZORU_ZDF_CAB_FILE in ihrem Abschnitt [ComponentFiles]"},
      {written("QXI41LX.INI", "[ComponentFiles]\nZORU_ZDF_CAB_FILE=NOWHERE.CAB\n"),
       "the file NOWHERE.CAB that its QXI41LX.INI names as ZORU_ZDF_CAB_FILE is missing",
       "die Datei NOWHERE.CAB, die seine QXI41LX.INI als ZORU_ZDF_CAB_FILE nennt, fehlt"},
      {removed("ocelui.dll"), "its file ocelui.dll is missing", "seine Datei ocelui.dll fehlt"},
      {removed("QXI41LX.GPD"), "its file QXI41LX.GPD is missing", "seine Datei QXI41LX.GPD fehlt"},
      {cutShort("QXI41LX.CAB", 15000), "its file QXI41LX.CAB is damaged: no whole LX44.ZDF can be taken out of it",
       "seine Datei QXI41LX.CAB ist beschädigt: kein vollständiges LX44.ZDF kann daraus entpackt werden"},
      {written("QXI41LX.CAB", "MSCF"), "its file QXI41LX.CAB is damaged: no whole LX44.ZDF can be taken out of it",
       "seine Datei QXI41LX.CAB ist beschädigt: kein vollständiges LX44.ZDF kann daraus entpackt werden"},
      {without1200,
       "its printer description QXI41LX.GPD lacks the resolution 1200 x 1200 dpi that its data file LX44.ZDF offers",
       "seiner Druckerbeschreibung QXI41LX.GPD fehlt die Auflösung 1200 x 1200 dpi, die seine Datendatei LX44.ZDF "
       "anbietet"},
  };
  // The size is passed in bytes, hence sizeof and not MAX_PATH.
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  ASSERT_TRUE(
      GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory), &needed));
  const std::string driverDirectory = standin::HostPath(std::u16string(directory) + u"\\3");
  // File names with their full contents, so that a replaced, added or missing file shows up as
  // well as a changed one.
  const auto driverFiles = [&driverDirectory] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(driverDirectory)) {
      files[entry.path().filename().string()] = jobinputtest::ReadFile(entry.path());
    }
    return files;
  };
  const std::map<std::string, std::string> installed = driverFiles();
  // Two empty maps would compare equal below and prove nothing.
  ASSERT_FALSE(installed.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const std::filesystem::path broken = Root() + "/broken";
    // Damage must not add up from case to case, and copying onto files left by the case before
    // would fail.
    std::filesystem::remove_all(broken);
    std::filesystem::copy(DriverPackage::Folder(), broken, std::filesystem::copy_options::recursive);
    c.damage(broken);
    const Outcome refused = RunVerb({"install-driver", "--from", broken.string()});
    EXPECT_EQ(refused.code, kExitFailure);
    // Nothing may be reported as installed or upgraded before the refusal.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "ocelctl printer install-driver: cannot install the driver from " + broken.string() + ": " +
                               c.named + "; every printer keeps its driver\n");
    // 1031 is German. Only the text after the command's prefix is translated; the prefix stays as
    // it is.
    standin::SetUserDefaultUILanguage(1031);
    EXPECT_EQ(RunVerb({"install-driver", "--from", broken.string()}).err,
              "ocelctl printer install-driver: der Treiber kann nicht aus " + broken.string() +
                  " installiert werden: " + c.german + "; jeder Drucker behält seinen Treiber\n");
    // Back to the default before the next case, whose first message is expected in English.
    standin::ResetLocale();
    // Compared after both refusals, so neither run may have touched the installed files.
    EXPECT_TRUE(driverFiles() == installed) << "the installed driver's files are as they were";
    for (const char* printer : {"LX44", "Plotter"}) {
      const Outcome shown = RunVerb({"show", printer});
      EXPECT_EQ(shown.code, kExitOk) << shown.err;
      EXPECT_TRUE(Has(shown.out, "data file: ")) << shown.out;
    }
  }
}

// Moving a printer to another port keeps the user's preferences, forms and QuickSets; removing it
// says what goes with it.
TEST_F(PrinterVerbTest, APrinterMovedToAnotherPortKeepsEverything) {
  // Options, forms and QuickSets belong to other verbs, so these calls go through the table and
  // their arguments begin with the verb's name.
  const auto tool = [](const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = VerbTable::Ocelctl().Dispatch(args, out, err);
    return Outcome{code, out.str(), err.str()};
  };
  ASSERT_EQ(RunVerb({"add", "Plot", "--port", "USB001"}).code, kExitOk);
  ASSERT_EQ(tool({"options", "Plot", "--set", "Paper size=A1", "--set", "Media type=Photo Gloss"}).code, kExitOk);
  ASSERT_EQ(tool({"forms", "add", "Plot", "Banner 1m", "914x1000mm"}).code, kExitOk);
  // Saved without --for-everyone, yet listed as "for everyone" below: this user may change the
  // printer's settings.
  ASSERT_EQ(tool({"quickset", "save", "Plot", "Shared set"}).code, kExitOk);

  const Outcome moved = RunVerb({"set-port", "Plot", "--port", "USB002"});
  ASSERT_EQ(moved.code, kExitOk) << moved.err;
  EXPECT_EQ(moved.out, "printer Plot moved to port USB002 (port_usbprint), its settings kept\n");
  EXPECT_TRUE(Has(RunVerb({"list"}).out, "Plot\tUSB002\tLX44 Large Format\n"));
  // Read only after the move, so the values must have survived the change of port; the star marks
  // the chosen option.
  const std::string options = tool({"options", "Plot"}).out;
  EXPECT_TRUE(Has(options, "  * A1\n")) << options;
  EXPECT_TRUE(Has(options, "  * Photo Gloss\n")) << options;
  EXPECT_TRUE(Has(tool({"forms", "list", "Plot"}).out, "  Banner 1m  "));
  EXPECT_TRUE(Has(tool({"quickset", "list", "Plot"}).out, "Shared set (for everyone)"));

  // A missing --port is a usage error, while a complete command for an unknown printer is a
  // failure.
  EXPECT_EQ(RunVerb({"set-port", "Plot"}).code, kExitUsage);
  EXPECT_EQ(RunVerb({"set-port", "Nobody", "--port", "USB002"}).code, kExitFailure);
  const Outcome removed = RunVerb({"remove", "Plot"});
  EXPECT_EQ(removed.out,
            "printer Plot removed, with its QuickSets for everyone and every user's printing preferences, forms and "
            "QuickSets of it\n");
}

// Spaces around a printer's name are no part of it.
TEST_F(PrinterVerbTest, SpacesAroundANameAreTrimmed) {
  // The space inside the name stays, and without --port the printer goes to FILE:.
  const Outcome added = RunVerb({"add", "  Spaces around  "});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  EXPECT_TRUE(Has(added.out, "printer Spaces around added on port FILE:")) << added.out;
  // rfind with position 0 matches only at the very start, so a leading space left in the name
  // would fail here.
  EXPECT_EQ(RunVerb({"list"}).out.rfind("Spaces around\tFILE:\t", 0), 0u) << RunVerb({"list"}).out;
  EXPECT_EQ(RunVerb({"show", "Spaces around"}).code, kExitOk);
  // Trimming leaves nothing of a name made of spaces and a tab, which then counts as no name
  // given.
  EXPECT_EQ(RunVerb({"add", " \t "}).code, kExitUsage);
}

// The name of a WSD port does not tell where the device is, so the address has to come separately.
TEST_F(PrinterVerbTest, WsdPortsNeedTheirAddress) {
  const std::string port = "WSD-0a1b2c3d-1111-2222-3333-444455556666.0065";
  const Outcome refused = RunVerb({"add", "W", "--port", port});
  EXPECT_EQ(refused.code, kExitUsage);
  EXPECT_TRUE(Has(refused.err, "ocelctl printer add: a WSD port needs the device's --address\n"));
  ASSERT_EQ(RunVerb({"add", "W", "--port", port, "--address", "fe80::5"}).code, kExitOk);
  // An IPv6 address needs brackets in a URL, or its colons would read as the start of a port
  // number.
  EXPECT_TRUE(Has(RunVerb({"show", "W"}).out, "device page: http://[fe80::5]/\n"));
}

TEST_F(PrinterVerbTest, ErrorsGoToStderrWithTheirExitCodes) {
  // In order: no action, an action without its printer (twice), an option without its value, an
  // unknown action.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{}, {"add"}, {"show"}, {"add", "X", "--port"}, {"frobnicate", "X"}}) {
    const Outcome bad = RunVerb(args);
    EXPECT_EQ(bad.code, kExitUsage);
    // Output stays empty on a usage error, so a script reading it never takes the message for
    // data.
    EXPECT_TRUE(bad.out.empty());
    EXPECT_FALSE(bad.err.empty());
  }
  const Outcome missing = RunVerb({"show", "Nobody"});
  EXPECT_EQ(missing.code, kExitFailure);
  EXPECT_EQ(missing.err, "ocelctl printer show: printer \"Nobody\" not found\n");
  EXPECT_EQ(RunVerb({"remove", "Nobody"}).code, kExitFailure);
}

}  // namespace
