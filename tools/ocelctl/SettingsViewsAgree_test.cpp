// Every view of the printing preferences tells the same settings, whichever road stored them: an
// application's devmode merged by the driver and stored with SetPrinterW level 9, "ocelctl options",
// a PrintTicket ("ticket --from") and the printing preferences' sheets. Each setting an application
// can change is set by each road and read back by the others: "options", "ticket", the devmode
// DocumentPropertiesW gives, the stored level 9 devmode and the job "print" writes.
#include <gtest/gtest.h>
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "JobStreamReadBack.h"
#include "PreferencesSheetTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/featureids/FeatureIds.h"
#include "common/printer/CPrinterService.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/TicketVerb.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

constexpr SHORT kA2 = 66;
constexpr DWORD kPhotoGlossMedia = 6;
constexpr SHORT kMonochrome = 1;  // dmColor of one colour
// The colour page of the sheets and its colour list.
constexpr WORD kColorPage = 102;
constexpr int kColorBox = 1686;

// What "options" lists as the feature's current option (the number of a feature set by number).
std::string ListedCurrent(const std::string& listing, const std::string& feature) {
  const std::string text = "\n" + listing;
  const std::string number = "\n" + feature + " = ";
  size_t at = text.find(number);
  if (at != std::string::npos) {
    at += number.size();
    return text.substr(at, text.find(' ', at) - at);
  }
  at = text.find("\n" + feature + "\n");
  if (at == std::string::npos) at = text.find("\n" + feature + " -- ");
  if (at == std::string::npos) return {};
  at = text.find('\n', at + 1) + 1;
  while (at != 0 && text.compare(at, 2, "  ") == 0) {
    const size_t end = text.find('\n', at);
    if (text.compare(at, 4, "  * ") == 0) return text.substr(at + 4, end - at - 4);
    at = end + 1;
  }
  return {};
}

// The text of a ticket's feature (its options and their values), empty when it has none.
std::string TicketFeature(const std::string& ticket, const std::string& feature) {
  const std::string open = "<psf:Feature name=\"" + feature + "\">";
  const size_t at = ticket.find(open);
  if (at == std::string::npos) return {};
  return ticket.substr(at, ticket.find("</psf:Feature>", at) - at);
}

std::string TicketParameter(const std::string& ticket, const std::string& parameter) {
  const std::string open = "<psf:ParameterInit name=\"" + parameter + "\">";
  const size_t at = ticket.find(open);
  if (at == std::string::npos) return {};
  return ticket.substr(at, ticket.find("</psf:ParameterInit>", at) - at);
}

// The preferences' ticket as an application builds one from the capabilities: without the
// driver's private settings parameter.
std::string WithoutPrivateParameter(std::string ticket) {
  const size_t start = ticket.find("<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\">");
  const std::string close = "</psf:ParameterInit>";
  const size_t end = ticket.find(close, start);
  if (start != std::string::npos && end != std::string::npos) ticket.erase(start, end + close.size() - start);
  return ticket;
}

// A setting an application can change: chosen by its name in "options", what each other view
// shows of it.
struct Setting {
  const char* feature;  // as "options" names it
  const char* option;
  std::vector<std::string> alsoSet;  // "--set" values the choice needs first (the resize mode of a scale)
  std::function<bool(const std::string& ticket)> inTicket;
  std::function<bool(const DEVMODEW& devmode)> inPublicFields;  // null: no public field tells it
  const char* jobSetting;                                       // the job's header setting; null: none
  const char* jobValue;
  bool byApplication;  // a public field the driver takes from an application
  bool bySheets;       // chosen from a list of the sheets: the settings tree's row, else the page's box
  WORD sheetPage = 0;
  int sheetBox = 0;
};

const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {"Paper size",
       "A2",
       {},
       [](const std::string& t) {
         return TicketFeature(t, "psk:PageMediaSize").find("psk:ISOA2") != std::string::npos;
       },
       [](const DEVMODEW& d) { return d.dmPaperSize == kA2 && d.dmPaperWidth == 4200 && d.dmPaperLength == 5940; },
       "PAPERLENGTH",
       "16839",
       true,
       true},
      {"Orientation",
       "Landscape",
       {},
       [](const std::string& t) {
         return TicketFeature(t, "psk:PageOrientation").find("psk:Landscape") != std::string::npos;
       },
       [](const DEVMODEW& d) { return d.dmOrientation == DMORIENT_LANDSCAPE; },
       "PAPERWIDTH",
       "7922",
       true,
       true},
      {"Copies",
       "3",
       {},
       [](const std::string& t) {
         return TicketParameter(t, "psk:JobCopiesAllDocuments").find(">3</psf:Value>") != std::string::npos;
       },
       [](const DEVMODEW& d) { return d.dmCopies == 3; },
       "COPIES",
       "3",
       true,
       false},
      {"Scale",
       "50",
       {"Resizing options=% of actual size"},
       [](const std::string& t) {
         return TicketParameter(t, "psk:PageScalingScale").find(">50</psf:Value>") != std::string::npos;
       },
       nullptr,
       nullptr,
       nullptr,
       false,
       false},
      {"Color",
       "Grayscale",
       {},
       [](const std::string& t) {
         return TicketFeature(t, "psk:PageOutputColor").find("psk:Grayscale") != std::string::npos;
       },
       [](const DEVMODEW& d) { return d.dmColor == kMonochrome; },
       "RENDERMODE",
       "GRAYSCALE",
       false,
       true,
       kColorPage,
       kColorBox},
      {"Resolution",
       "300 dpi",
       {},
       [](const std::string& t) {
         return TicketFeature(t, "psk:PageResolution").find(">300</psf:Value>") != std::string::npos;
       },
       [](const DEVMODEW& d) { return d.dmPrintQuality == 300; },
       "RESOLUTION",
       "300",
       true,
       false},
      {"Media type",
       "Photo Gloss",
       {},
       [](const std::string& t) {
         return TicketFeature(t, "psk:PageMediaType").find("psk:PhotographicGlossy") != std::string::npos;
       },
       [](const DEVMODEW& d) { return d.dmMediaType == kPhotoGlossMedia; },
       "MEDIAID",
       "\"6\"",
       true,
       true},
  };
  return settings;
}

class SettingsViewsAgreeTest : public sheettest::PreferencesSheetTest {
 protected:
  // The printing preferences taken away: the next road starts from the driver's defaults.
  static void ForgetPreferences() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, u"LX44");
    RegCloseKey(key);
  }

  std::vector<BYTE> UsersDevmode() {
    const LONG size = DocumentPropertiesW(nullptr, printer, sheettest::kPrinter, nullptr, nullptr, 0);
    std::vector<BYTE> devmode(size > 0 ? static_cast<size_t>(size) : 0);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, sheettest::kPrinter, reinterpret_cast<DEVMODEW*>(devmode.data()),
                                  nullptr, DM_OUT_BUFFER),
              IDOK);
    return devmode;
  }

  std::vector<BYTE> LevelNine() {
    DWORD needed = 0;
    GetPrinterW(printer, 9, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed == 0 || !GetPrinterW(printer, 9, info.data(), needed, &needed)) return {};
    const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_9W*>(info.data())->pDevMode;
    if (stored == nullptr) return {};
    const auto* bytes = reinterpret_cast<const BYTE*>(stored);
    return std::vector<BYTE>(bytes, bytes + stored->dmSize + stored->dmDriverExtra);
  }

  void StoreLevelNine(std::vector<BYTE>& devmode) {
    PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
    ASSERT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();
  }

  // The user's preferences with the application's changes (the fields it names in dmFields), merged
  // by the driver (DocumentPropertiesW with both buffers) and stored with SetPrinterW level 9.
  void StoreAsAnApplication(const std::function<void(DEVMODEW&)>& change) {
    std::vector<BYTE> application = UsersDevmode();
    ASSERT_FALSE(application.empty());
    auto* publicPart = reinterpret_cast<DEVMODEW*>(application.data());
    publicPart->dmFields = 0;
    change(*publicPart);
    std::vector<BYTE> merged(application.size());
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, sheettest::kPrinter, reinterpret_cast<DEVMODEW*>(merged.data()),
                                  publicPart, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    StoreLevelNine(merged);
  }

  // The sheets opened on the user's preferences, the setting's option picked (on its row of the
  // settings tree, else in its box of its page), Apply and OK; what they give back stored as the
  // preferences.
  void StoreWithTheSheets(const Setting& setting) {
    std::vector<BYTE> preferences = UsersDevmode();
    const std::string feature = setting.feature;
    const std::u16string option(setting.option, setting.option + std::strlen(setting.option));
    bool shown = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      shown = true;
      if (setting.sheetPage != 0) {
        const HWND page = sheettest::ChoosePage(sheet, setting.sheetPage);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(usertest::WindowRobot::PickItem(GetDlgItem(page, setting.sheetBox), option));
      } else {
        standin::TreeViewPage* tree = sheettest::SettingsTree(sheet);
        ASSERT_NE(tree, nullptr);
        const std::u16string prefix = std::u16string(feature.begin(), feature.end()) + u": ";
        std::u16string row;
        for (const std::u16string& each : tree->Rows()) {
          if (each.rfind(prefix, 0) == 0) row = each;
        }
        ASSERT_FALSE(row.empty()) << feature;
        ChooseOnTree(*tree, row, option);
      }
      ApplyAndClose(sheet);
    });
    LONG answer = 0;
    std::vector<BYTE> chosen = Prompt(preferences, &answer);
    ASSERT_TRUE(shown);
    ASSERT_EQ(answer, IDOK);
    StoreLevelNine(chosen);
  }

  // The job "print" writes with the preferences, its identity masked.
  std::string PrintedJob() {
    const std::string output = Root() + "/views.prn";
    const Outcome printed = RunVerb<PrintVerb>({JobFile(), "--printer", "LX44", "--output", output});
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return streamread::WithJobIdentityMasked(sheettest::FileText(output));
  }

  // Every view of the stored preferences against the setting; the job against the one the
  // options road printed.
  void ExpectEveryViewTells(const Setting& setting, const std::string& optionsJob) {
    EXPECT_EQ(ListedCurrent(RunVerb<OptionsVerb>({"LX44"}).out, setting.feature), setting.option) << "options";
    const Outcome ticket = RunVerb<TicketVerb>({"LX44"});
    EXPECT_TRUE(setting.inTicket(ticket.out)) << "ticket";
    if (setting.inPublicFields) {
      const std::vector<BYTE> users = UsersDevmode();
      const std::vector<BYTE> stored = LevelNine();
      ASSERT_FALSE(users.empty() || stored.empty());
      EXPECT_TRUE(setting.inPublicFields(*reinterpret_cast<const DEVMODEW*>(users.data()))) << "DocumentPropertiesW";
      EXPECT_TRUE(setting.inPublicFields(*reinterpret_cast<const DEVMODEW*>(stored.data()))) << "level 9";
    }
    const std::string job = PrintedJob();
    if (setting.jobSetting != nullptr) {
      EXPECT_EQ(streamread::ReadJobStream(job).Setting(setting.jobSetting).value_or("none"), setting.jobValue) << "job";
    }
    if (!optionsJob.empty()) {
      EXPECT_EQ(job, optionsJob) << "the job of the options road";
    }
  }
};

TEST_F(SettingsViewsAgreeTest, EachSettingSetByOneRoadReadsTheSameOnEveryOther) {
  for (const Setting& setting : Settings()) {
    SCOPED_TRACE(std::string(setting.feature) + "=" + setting.option);
    ForgetPreferences();
    std::vector<std::string> arguments = {"LX44"};
    for (const std::string& first : setting.alsoSet) arguments.insert(arguments.end(), {"--set", first});
    arguments.insert(arguments.end(), {"--set", std::string(setting.feature) + "=" + setting.option});
    {
      SCOPED_TRACE("set with options");
      const Outcome set = RunVerb<OptionsVerb>(arguments);
      ASSERT_EQ(set.code, kExitOk) << set.err;
      ExpectEveryViewTells(setting, "");
    }
    const std::string optionsJob = PrintedJob();
    const std::string ticketFile = Root() + "/views.xml";
    {
      SCOPED_TRACE("set with a ticket");
      std::ofstream(ticketFile, std::ios::binary | std::ios::trunc)
          << WithoutPrivateParameter(RunVerb<TicketVerb>({"LX44"}).out);
      ForgetPreferences();
      const Outcome from = RunVerb<TicketVerb>({"LX44", "--from", ticketFile});
      ASSERT_EQ(from.code, kExitOk) << from.err;
      ExpectEveryViewTells(setting, optionsJob);
    }
    if (setting.byApplication) {
      SCOPED_TRACE("set by an application");
      // The application's devmode with the public field the options road writes for the setting.
      ForgetPreferences();
      ASSERT_EQ(RunVerb<OptionsVerb>(arguments).code, kExitOk);
      const std::vector<BYTE> wanted = UsersDevmode();
      ASSERT_FALSE(wanted.empty());
      ForgetPreferences();
      const auto& field = *reinterpret_cast<const DEVMODEW*>(wanted.data());
      StoreAsAnApplication([&](DEVMODEW& devmode) {
        const std::string feature = setting.feature;
        if (feature == "Paper size") {
          devmode.dmPaperSize = field.dmPaperSize;
          devmode.dmFields |= DM_PAPERSIZE;
        } else if (feature == "Orientation") {
          devmode.dmOrientation = field.dmOrientation;
          devmode.dmFields |= DM_ORIENTATION;
        } else if (feature == "Copies") {
          devmode.dmCopies = field.dmCopies;
          devmode.dmFields |= DM_COPIES;
        } else if (feature == "Resolution") {
          devmode.dmPrintQuality = field.dmPrintQuality;
          devmode.dmYResolution = field.dmYResolution;
          devmode.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        } else if (feature == "Media type") {
          devmode.dmMediaType = field.dmMediaType;
          devmode.dmFields |= DM_MEDIATYPE;
        }
      });
      ExpectEveryViewTells(setting, optionsJob);
    }
    if (setting.bySheets) {
      SCOPED_TRACE("set with the sheets");
      ForgetPreferences();
      StoreWithTheSheets(setting);
      ExpectEveryViewTells(setting, optionsJob);
    }
  }
}

// The application's A2 landscape over the user's A1 and three copies: the merge answers, stores
// and prints A2 landscape, three copies, and every view agrees.
TEST_F(SettingsViewsAgreeTest, AnApplicationsMergedChoicePrintsAsEveryViewTellsIt) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A1", "--set", "Copies=3"}).code, kExitOk);
  StoreAsAnApplication([](DEVMODEW& devmode) {
    devmode.dmPaperSize = kA2;
    devmode.dmOrientation = DMORIENT_LANDSCAPE;
    devmode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  });
  const std::vector<BYTE> stored = LevelNine();
  ASSERT_FALSE(stored.empty());
  const auto& publicPart = *reinterpret_cast<const DEVMODEW*>(stored.data());
  EXPECT_EQ(publicPart.dmPaperSize, kA2);
  EXPECT_EQ(publicPart.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(publicPart.dmCopies, 3);
  const _TPrivateDm* block = PrivateDmOfDevmode(&publicPart);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->lPublicPaperSize, kA2);
  EXPECT_EQ(block->lPublicOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(block->lPublicCopies, 3);
  const std::string listing = RunVerb<OptionsVerb>({"LX44"}).out;
  EXPECT_EQ(ListedCurrent(listing, "Paper size"), "A2");
  EXPECT_EQ(ListedCurrent(listing, "Orientation"), "Landscape");
  EXPECT_EQ(ListedCurrent(listing, "Copies"), "3");
  const std::string ticket = RunVerb<TicketVerb>({"LX44"}).out;
  EXPECT_NE(TicketFeature(ticket, "psk:PageMediaSize").find("psk:ISOA2"), std::string::npos);
  EXPECT_NE(TicketFeature(ticket, "psk:PageOrientation").find("psk:Landscape"), std::string::npos);
  const streamread::JobStreamReadBack job = streamread::ReadJobStream(PrintedJob());
  EXPECT_EQ(job.Setting("PAPERWIDTH").value_or("none"), "16839");
  EXPECT_EQ(job.Setting("PAPERLENGTH").value_or("none"), "11907");
  EXPECT_EQ(job.Setting("COPIES").value_or("none"), "3");
}

// An application's copy count and scale, merged over the user's three copies: the merge answers the
// count the job carries (held to 1 to 999 as the driver holds it; a negative count is no choice, as
// in a document event, and leaves the user's) and no scale, which the driver does not print, and the
// stored answer reads the same in every view.
TEST_F(SettingsViewsAgreeTest, AMergeAnswersTheCopiesAndScaleTheJobCarries) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Copies=3"}).code, kExitOk);
  const std::vector<BYTE> before = UsersDevmode();
  ASSERT_FALSE(before.empty());
  const std::string threeCopies = PrintedJob();
  const struct {
    SHORT asked;
    SHORT printed;
  } cases[] = {{0, 1}, {-5, 3}, {1, 1}, {7, 7}, {999, 999}, {1000, 999}, {5000, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Copies=3"}).code, kExitOk);
    StoreAsAnApplication([&](DEVMODEW& devmode) {
      devmode.dmCopies = c.asked;
      devmode.dmFields = DM_COPIES;
    });
    const std::vector<BYTE> merged = LevelNine();
    const std::vector<BYTE> users = UsersDevmode();
    ASSERT_FALSE(merged.empty() || users.empty());
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(merged.data())->dmCopies, c.printed) << "the merge's answer";
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(users.data())->dmCopies, c.printed) << "DocumentPropertiesW";
    EXPECT_EQ(ListedCurrent(RunVerb<OptionsVerb>({"LX44"}).out, "Copies"), std::to_string(c.printed));
    EXPECT_NE(TicketParameter(RunVerb<TicketVerb>({"LX44"}).out, "psk:JobCopiesAllDocuments")
                  .find(">" + std::to_string(c.printed) + "</psf:Value>"),
              std::string::npos);
    EXPECT_EQ(streamread::ReadJobStream(PrintedJob()).Setting("COPIES").value_or("1"), std::to_string(c.printed));
  }

  // A scale is not answered as taken, neither merged nor stored as an application stores it: the
  // answer's scale is the driver's default one, and the job is the one without it.
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Copies=3"}).code, kExitOk);
  StoreAsAnApplication([](DEVMODEW& devmode) {
    devmode.dmScale = 50;
    devmode.dmFields = DM_SCALE;
  });
  std::vector<BYTE> scaled = LevelNine();
  ASSERT_FALSE(scaled.empty());
  const auto* answer = reinterpret_cast<const DEVMODEW*>(scaled.data());
  const auto* unscaled = reinterpret_cast<const DEVMODEW*>(before.data());
  EXPECT_EQ(answer->dmFields & DM_SCALE, 0u);
  EXPECT_EQ(answer->dmScale, unscaled->dmScale);
  EXPECT_EQ(PrintedJob(), threeCopies);
  reinterpret_cast<DEVMODEW*>(scaled.data())->dmScale = 50;
  reinterpret_cast<DEVMODEW*>(scaled.data())->dmFields |= DM_SCALE;
  StoreLevelNine(scaled);
  const std::vector<BYTE> users = UsersDevmode();
  ASSERT_FALSE(users.empty());
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(users.data())->dmFields & DM_SCALE, 0u);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(users.data())->dmScale, unscaled->dmScale);
  EXPECT_EQ(ListedCurrent(RunVerb<OptionsVerb>({"LX44"}).out, "Scale"), "100");
  EXPECT_EQ(PrintedJob(), threeCopies);
}

// "Bidirectional communication" is a device setting: chosen with "options" it is kept where the
// driver reads it before it asks the printer, as the device settings' OK keeps it.
TEST_F(SettingsViewsAgreeTest, ADeviceSettingChosenWithOptionsIsKeptWhereTheDriverReadsIt) {
  constexpr DWORD kBidirectional = 4175;
  const auto stored = [] {
    DWORD option = 0;
    CPrinterService(u"LX44").GetStoredFeatureOption(kBidirectional, &option);
    return option;
  };
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Bidirectional communication=Off"}).code, kExitOk);
  EXPECT_EQ(stored(), 2u);
  EXPECT_EQ(ListedCurrent(RunVerb<OptionsVerb>({"LX44"}).out, "Bidirectional communication"), "Off");
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Bidirectional communication=On"}).code, kExitOk);
  EXPECT_NE(stored(), 2u);
}

}  // namespace
