// The devmode the driver's model writes is whole whichever road writes it: "options --set" into the
// stored preferences, a PrintTicket through "ticket --from", and the job devmode of "print"'s
// options. Every paper of the sample model in both orientations, with every resolution, colour
// and (on the print road) copy count: the public fields the core driver reads and the private
// block's mirror of them agree with the choice, and the preferences' PrintTicket names the paper.
#include <gtest/gtest.h>
#include <printoem.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "RenderRecordTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/TOemPdev.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

// A paper of the sample model: its option name, its paper id (a built-in form's number; for a
// paper the printer has as its own form, the form's keyword and the id without that form), its
// portrait size in tenths of a millimetre and its PrintSchema option (the driver's own keyword for
// papers the schema has no name for).
struct Paper {
  const char* name;
  SHORT paperId;
  const char* formKeyword;
  SHORT width;
  SHORT length;
  const char* schemaName;
};

constexpr Paper kPapers[] = {
    {"Letter", 1, nullptr, 2159, 2794, "psk:NorthAmericaLetter"},
    {"Legal", 5, nullptr, 2159, 3556, "psk:NorthAmericaLegal"},
    {"A4", 9, nullptr, 2100, 2970, "psk:ISOA4"},
    {"Tabloid", 3, nullptr, 2794, 4318, "psk:NorthAmericaTabloid"},
    {"ANSI C", 24, nullptr, 4318, 5588, "psk:NorthAmericaCSheet"},
    {"ANSI D", 25, nullptr, 5588, 8636, "psk:NorthAmericaDSheet"},
    {"ANSI E", 26, nullptr, 8636, 11176, "psk:NorthAmericaESheet"},
    {"ANSI F", 2049, "ANSIF:QX", 7112, 10160, "ns0000:NorthAmericaFSheet"},
    {"Arch A", 2050, "ARCHA:QX", 2286, 3048, "psk:NorthAmericaArchitectureASheet"},
    {"Arch B", 2051, "ARCHB:QX", 3048, 4572, "psk:NorthAmericaArchitectureBSheet"},
    {"Arch C", 2052, "ARCHC:QX", 4572, 6096, "psk:NorthAmericaArchitectureCSheet"},
    {"Arch D", 2053, "ARCHD:QX", 6096, 9144, "psk:NorthAmericaArchitectureDSheet"},
    {"Arch E", 2054, "ARCHE:QX", 9144, 12192, "psk:NorthAmericaArchitectureESheet"},
    {"Arch E1", 2055, "ARCHE1:QX", 7620, 10668, "ns0000:NorthAmericaArchitectureE1Sheet"},
    {"Arch E2", 2056, "ARCHE2:QX", 6604, 9652, "ns0000:NorthAmericaArchitectureE2Sheet"},
    {"Arch E3", 2057, "ARCHE3:QX", 6858, 9906, "ns0000:NorthAmericaArchitectureE3Sheet"},
    {"A3", 8, nullptr, 2970, 4200, "psk:ISOA3"},
    {"A2", 66, nullptr, 4200, 5940, "psk:ISOA2"},
    {"A1", 2058, "ISOA1_VOZ:QX", 5940, 8410, "psk:ISOA1"},
    {"A0", 2059, "ISOA0_VOZ:QX", 8410, 11890, "psk:ISOA0"},
    {"B4 (ISO)", 42, nullptr, 2500, 3530, "psk:ISOB4"},
    {"B3 (ISO)", 2060, "ISOB3_VOZ:QX", 3530, 5000, "psk:ISOB3"},
    {"B2 (ISO)", 2061, "ISOB2_VOZ:QX", 5000, 7070, "psk:ISOB2"},
    {"B1 (ISO)", 2062, "ISOB1_VOZ:QX", 7070, 10000, "psk:ISOB1"},
    {"B0 (ISO)", 2063, "ISOB0_VOZ:QX", 10000, 14140, "psk:ISOB0"},
    {"B4 (JIS)", 12, nullptr, 2570, 3640, "psk:JISB4"},
    {"B3 (JIS)", 2064, "B3_VOZ:QX", 3640, 5150, "psk:JISB3"},
    {"B2 (JIS)", 2065, "B2_VOZ:QX", 5150, 7280, "psk:JISB2"},
    {"B1 (JIS)", 2066, "B1_VOZ:QX", 7280, 10300, "psk:JISB1"},
    {"B0 (JIS)", 2067, "B0_VOZ:QX", 10300, 14560, "psk:JISB0"},
    {"10 x 12 in", 2068, "10_X_12_IN:QX", 2540, 3048, "psk:NorthAmerica10x12"},
    {"10 x 15 in", 2069, "10_X_15_IN:QX", 2540, 3810, "ns0000:NorthAmerica10x15"},
    {"11 x 14 in", 2070, "11_X_14_IN:QX", 2794, 3556, "ns0000:NorthAmerica11x14"},
    {"12 x 16 in", 2071, "12_X_16_IN:QX", 3048, 4064, "ns0000:NorthAmerica12x16"},
    {"14 x 17 in", 2072, "14_X_17_IN:QX", 3556, 4318, "psk:NorthAmerica14x17"},
    {"14 x 18 in", 2073, "14_X_18_IN:QX", 3556, 4572, "ns0000:NorthAmerica14x18"},
    {"16 x 20 in", 2074, "16_X_20_IN:QX", 4064, 5080, "ns0000:NorthAmerica16x20"},
    {"18 x 22 in", 2075, "18_X_22_IN:QX", 4572, 5588, "ns0000:NorthAmerica18x22"},
    {"20 x 24 in", 2076, "20_X_24_IN:QX", 5080, 6096, "ns0000:NorthAmerica20x24"},
    {"22 x 28 in", 2077, "22_X_28_IN:QX", 5588, 7112, "ns0000:NorthAmerica22x28"},
    {"24 x 30 in", 2078, "24_X_30_IN:QX", 6096, 7620, "ns0000:NorthAmerica24x30"},
    {"30 x 40 cm", 2079, "30_X_40_IN:QX", 3000, 4000, "ns0000:OtherMetric30x40cm"},
    {"30 x 45 cm", 2080, "30_X_45_IN:QX", 3000, 4500, "ns0000:OtherMetric30x45cm"},
    {"40 x 60 cm", 2081, "40_X_60_IN:QX", 4000, 6000, "ns0000:OtherMetric40x60cm"},
    {"60 x 90 cm", 2082, "60_X_90_IN:QX", 6000, 9000, "ns0000:OtherMetric60x90cm"},
    {"50 x 76 cm", 2083, "50_X_76_IN:QX", 5000, 7600, "ns0000:OtherMetric50x76cm"},
    {"Super B", 2084, "SUPERB_A3:QX", 3302, 4826, "ns0000:NorthAmericaSuperB13x19"},
    {"Super C", 2085, "SUPERC_A2:QX", 4572, 6096, "ns0000:NorthAmericaSuperC"},
    {"Super D", 2086, "SUPERD_A1:QX", 6096, 9144, "ns0000:NorthAmericaSuperD"},
};

constexpr struct {
  const char* name;
  SHORT dpi;
} kResolutions[] = {{"300 dpi", 300}, {"600 dpi", 600}, {"1200 dpi", 1200}};

constexpr struct {
  const char* name;
  SHORT dmColor;
} kColours[] = {{"Color", 2}, {"Grayscale", 1}, {"Black and white", 1}};

constexpr struct {
  const char* name;
  SHORT dmOrientation;
} kOrientations[] = {{"Portrait", 1}, {"Landscape", 2}};

// One row: a paper in one orientation, with the resolution, colour and copy count that the row's
// number picks, so that every value of each comes round.
struct Choice {
  const Paper* paper;
  size_t orientation;
  size_t resolution;
  size_t colour;
  SHORT copies;
};

std::vector<Choice> Choices() {
  std::vector<Choice> choices;
  for (const Paper& paper : kPapers) {
    for (size_t orientation = 0; orientation < std::size(kOrientations); ++orientation) {
      const size_t row = choices.size();
      choices.push_back({&paper, orientation, row % std::size(kResolutions), (row / 3) % std::size(kColours),
                         static_cast<SHORT>(1 + row % 3)});
    }
  }
  return choices;
}

std::string Describe(const Choice& choice) {
  return std::string(choice.paper->name) + ", " + kOrientations[choice.orientation].name + ", " +
         kResolutions[choice.resolution].name + ", " + kColours[choice.colour].name + ", " +
         std::to_string(choice.copies) + " copies";
}

class DevmodeRoadsTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }

  // The paper id a devmode carries for the paper: the printer's own form of that keyword has its
  // position in the spooler's form list. The list is read once a test: the printer's forms stay.
  SHORT PaperId(const Paper& paper) {
    if (paper.formKeyword == nullptr) return paper.paperId;
    if (!formPositions_) formPositions_ = PrinterFormPositions();
    const auto found = formPositions_->find(paper.formKeyword);
    return found != formPositions_->end() ? found->second : paper.paperId;
  }

  // The printer's own forms by keyword, each with its position (from 1) in the spooler's list.
  static std::map<std::string, SHORT> PrinterFormPositions() {
    std::map<std::string, SHORT> positions;
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &printer, nullptr));
    DWORD needed = 0;
    DWORD count = 0;
    EnumFormsW(printer, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed != 0 && EnumFormsW(printer, 2, buffer.data(), needed, &needed, &count)) {
      const auto* forms = reinterpret_cast<const FORM_INFO_2W*>(buffer.data());
      for (DWORD position = 0; position < count; ++position) {
        if ((forms[position].Flags & FORM_PRINTER) != 0 && forms[position].pKeyword != nullptr) {
          positions.emplace(forms[position].pKeyword, static_cast<SHORT>(position + 1));
        }
      }
    }
    ClosePrinter(printer);
    return positions;
  }

  static std::vector<std::string> SetArguments(const Choice& choice) {
    return {"LX44",
            "--set",
            std::string("Paper size=") + choice.paper->name,
            "--set",
            std::string("Orientation=") + kOrientations[choice.orientation].name,
            "--set",
            std::string("Resolution=") + kResolutions[choice.resolution].name,
            "--set",
            std::string("Color=") + kColours[choice.colour].name};
  }

  static std::vector<BYTE> StoredPreferences() {
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    return tickets.Preferences();
  }

  static std::string PreferencesTicket() {
    const Outcome ticket = RunVerb<TicketVerb>({"LX44"});
    EXPECT_EQ(ticket.code, kExitOk) << ticket.err;
    return ticket.out;
  }

  // The public fields and the block's mirror of them.
  void ExpectDevmode(const std::vector<BYTE>& bytes, const Choice& choice, SHORT copies) {
    ASSERT_GE(bytes.size(), sizeof(DEVMODEW));
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    ASSERT_TRUE(IsPrivateDevmodeValid(devmode));
    const _TPrivateDm* block = PrivateDmOfDevmode(devmode);
    const SHORT paperId = PaperId(*choice.paper);
    const DWORD fields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION | DM_PRINTQUALITY |
                         DM_YRESOLUTION | DM_COPIES | DM_COLLATE | DM_COLOR;
    EXPECT_EQ(devmode->dmFields & fields, fields);
    EXPECT_EQ(devmode->dmPaperSize, paperId);
    EXPECT_EQ(devmode->dmPaperWidth, choice.paper->width);
    EXPECT_EQ(devmode->dmPaperLength, choice.paper->length);
    EXPECT_EQ(devmode->dmOrientation, kOrientations[choice.orientation].dmOrientation);
    EXPECT_EQ(devmode->dmPrintQuality, kResolutions[choice.resolution].dpi);
    EXPECT_EQ(devmode->dmYResolution, kResolutions[choice.resolution].dpi);
    EXPECT_EQ(devmode->dmCopies, copies);
    EXPECT_EQ(devmode->dmCollate, 0);
    EXPECT_EQ(devmode->dmColor, kColours[choice.colour].dmColor);
    EXPECT_EQ(block->lPublicPaperSize, paperId);
    EXPECT_EQ(block->lPublicOrientation, kOrientations[choice.orientation].dmOrientation);
    EXPECT_EQ(block->lPublicPrintQuality, kResolutions[choice.resolution].dpi);
    EXPECT_EQ(block->lPublicCopies, copies);
    EXPECT_EQ(block->dwCollate, 0u);
  }

  // The paper the preferences' PrintTicket names, with its size in micrometres.
  static std::string TicketPaper(const Paper& paper) {
    const auto size = [](const char* name, SHORT tenths) {
      return "<psf:ScoredProperty name=\"psk:" + std::string(name) + "\"><psf:Value xsi:type=\"xsd:integer\">" +
             std::to_string(tenths * 100) + "</psf:Value></psf:ScoredProperty>";
    };
    return "<psf:Option name=\"" + std::string(paper.schemaName) + "\">" + size("MediaSizeWidth", paper.width) +
           size("MediaSizeHeight", paper.length) + "</psf:Option>";
  }
  static void ExpectTicketNamesThePaper(const std::string& ticket, const Paper& paper) {
    const size_t feature = ticket.find("<psf:Feature name=\"psk:PageMediaSize\">");
    ASSERT_NE(feature, std::string::npos) << ticket;
    const std::string option = TicketPaper(paper);
    EXPECT_EQ(ticket.find(option, feature), feature + std::string("<psf:Feature name=\"psk:PageMediaSize\">").size())
        << ticket.substr(feature, 200);
  }

 private:
  std::optional<std::map<std::string, SHORT>> formPositions_;
};

TEST_F(DevmodeRoadsTest, OptionsSetStoresAWholeDevmodeAndTheTicketNamesThePaper) {
  for (const Choice& choice : Choices()) {
    SCOPED_TRACE(Describe(choice));
    const Outcome set = RunVerb<OptionsVerb>(SetArguments(choice));
    ASSERT_EQ(set.code, kExitOk) << set.err;
    ExpectDevmode(StoredPreferences(), choice, 1);
    ExpectTicketNamesThePaper(PreferencesTicket(), *choice.paper);
  }
}

// The choices in shards, each shard a test of its own.
constexpr int kChoiceShards = 8;

class DevmodeRoadsChoicesTest : public DevmodeRoadsTest, public ::testing::WithParamInterface<int> {};

TEST_P(DevmodeRoadsChoicesTest, APrintTicketStoresAWholeDevmodeAndATicketTripKeepsThePaper) {
  const std::string file = Root() + "/ticket.xml";
  for (const Choice& choice : verbtest::Shard(Choices(), GetParam(), kChoiceShards)) {
    SCOPED_TRACE(Describe(choice));
    ASSERT_EQ(RunVerb<OptionsVerb>(SetArguments(choice)).code, kExitOk);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << PreferencesTicket();
    // Other preferences in between; the ticket brings the choice back.
    const Choice other{&kPapers[(choice.paper - kPapers + 7) % std::size(kPapers)], 1 - choice.orientation,
                       (choice.resolution + 1) % std::size(kResolutions), (choice.colour + 1) % std::size(kColours), 1};
    ASSERT_EQ(RunVerb<OptionsVerb>(SetArguments(other)).code, kExitOk);
    const Outcome from = RunVerb<TicketVerb>({"LX44", "--from", file});
    ASSERT_EQ(from.code, kExitOk) << from.err;
    ExpectDevmode(StoredPreferences(), choice, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, DevmodeRoadsChoicesTest, ::testing::Range(0, kChoiceShards));

// Preferences stored before the mirror was kept (its paper 0): the ticket falls back to the paper
// the block's settings hold.
TEST_F(DevmodeRoadsTest, ATicketOfABlockWithoutAPaperMirrorNamesTheStoredPaper) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A3"}).code, kExitOk);
  std::vector<BYTE> stored = StoredPreferences();
  PrivateDmOfDevmode(reinterpret_cast<DEVMODEW*>(stored.data()))->lPublicPaperSize = 0;
  ASSERT_TRUE(OptionsVerb::StorePreferences("LX44", stored));
  const std::string ticket = PreferencesTicket();
  const Paper* a3 = nullptr;
  for (const Paper& paper : kPapers) {
    if (std::string(paper.name) == "A3") a3 = &paper;
  }
  ASSERT_NE(a3, nullptr);
  EXPECT_NE(ticket.find("<psf:Feature name=\"psk:PageMediaSize\">" + TicketPaper(*a3)), std::string::npos) << ticket;
}

// A ticket from elsewhere names the paper only by its PrintSchema option, the driver's own keyword
// for papers the schema has no name for; no private block carries it.
TEST_F(DevmodeRoadsTest, APaperNamedOnlyByItsSchemaOptionIsSelected) {
  const std::string file = Root() + "/paper-only.xml";
  for (const Paper& paper : kPapers) {
    SCOPED_TRACE(paper.name);
    const Paper& other = std::string(paper.name) == "A4" ? kPapers[0] : kPapers[2];
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", std::string("Paper size=") + other.name}).code, kExitOk);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">"
           "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\""
        << paper.schemaName << "\"/></psf:Feature></psf:PrintTicket>";
    const Outcome from = RunVerb<TicketVerb>({"LX44", "--from", file});
    ASSERT_EQ(from.code, kExitOk) << from.err;
    const std::vector<BYTE> stored = StoredPreferences();
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(stored.data());
    EXPECT_EQ(devmode->dmPaperSize, PaperId(paper));
    EXPECT_EQ(devmode->dmPaperWidth, paper.width);
    EXPECT_EQ(devmode->dmPaperLength, paper.length);
  }
}

// The option "ocelctl options" lists as current of a feature; empty when it lists none.
// An option's line of the listing without what the listing says beside its name.
std::string WithoutNote(const std::string& option) { return option.substr(0, option.find(" -- ")); }

std::string ListedCurrent(const std::string& listing, const std::string& feature) {
  size_t at = listing.find("\n" + feature + "\n");
  if (at == std::string::npos) return {};
  at += feature.size() + 2;
  while (at < listing.size() && listing.compare(at, 2, "  ") == 0) {
    const size_t end = listing.find('\n', at);
    if (listing.compare(at, 4, "  * ") == 0) return WithoutNote(listing.substr(at + 4, end - at - 4));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

// Every resolution with every print quality goes into the preferences' PrintTicket (a ticket brings
// each resolution back: the choices test above); a ticket that names only a quality chooses it.
TEST_F(DevmodeRoadsTest, TheResolutionAndTheQualityGoIntoTheTicketAndATicketsQualityIsChosen) {
  constexpr struct {
    const char* name;
    const char* ticketName;
  } kQualities[] = {{"Fast", "Draft"}, {"Normal", "Normal"}, {"Best", "High"}};
  const std::string file = Root() + "/quality.xml";
  for (size_t resolution = 0; resolution < std::size(kResolutions); ++resolution) {
    for (size_t quality = 0; quality < std::size(kQualities); ++quality) {
      SCOPED_TRACE(std::string(kResolutions[resolution].name) + ", " + kQualities[quality].name);
      // The quality and the resolution chosen together.
      const auto set = [](size_t r, const char* q) {
        return RunVerb<OptionsVerb>({"LX44", "--set", std::string("Print quality=") + q, "--set",
                                     std::string("Resolution=") + kResolutions[r].name});
      };
      const Outcome chosen = set(resolution, kQualities[quality].name);
      ASSERT_EQ(chosen.code, kExitOk) << chosen.err;
      const std::string ticket = PreferencesTicket();
      EXPECT_NE(ticket.find("<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"ns0000:QX_" +
                            std::to_string(kResolutions[resolution].dpi) + "\">"),
                std::string::npos)
          << ticket;
      EXPECT_NE(ticket.find(std::string("<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:") +
                            kQualities[quality].ticketName + "\""),
                std::string::npos)
          << ticket;
      // Another quality named by a ticket alone.
      const size_t other = (quality + 1) % std::size(kQualities);
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<psf:PrintTicket "
             "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
             "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" version=\"1\">"
             "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:"
          << kQualities[other].ticketName << "\"/></psf:Feature></psf:PrintTicket>";
      ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", file}).code, kExitOk);
      EXPECT_EQ(ListedCurrent(RunVerb<OptionsVerb>({"LX44"}).out, "Print quality"), kQualities[other].name);
    }
  }
}

// The options "ocelctl options" lists of a feature that can be chosen now.
std::vector<std::string> ListedOptions(const std::string& listing, const std::string& feature) {
  std::vector<std::string> options;
  size_t at = listing.find("\n" + feature + "\n");
  if (at == std::string::npos) return options;
  at += feature.size() + 2;
  constexpr char kUnavailable[] = " (unavailable)";
  while (at < listing.size() && listing.compare(at, 2, "  ") == 0) {
    const size_t end = std::min(listing.find('\n', at), listing.size());
    const std::string option = WithoutNote(listing.substr(at + 4, end - at - 4));
    if (option.size() < sizeof(kUnavailable) - 1 ||
        option.compare(option.size() - (sizeof(kUnavailable) - 1), std::string::npos, kUnavailable) != 0) {
      options.push_back(option);
    }
    at = end + 1;
  }
  return options;
}

// The ticket an application builds from the PrintCapabilities: the preferences' ticket without
// the driver's private settings parameter.
std::string WithoutPrivateParameter(std::string ticket) {
  const size_t start = ticket.find("<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\">");
  const std::string close = "</psf:ParameterInit>";
  const size_t end = ticket.find(close, start);
  EXPECT_NE(end, std::string::npos) << ticket;
  if (end != std::string::npos) ticket.erase(start, end + close.size() - start);
  return ticket;
}

// The everyday features, each a row of its own: every option they offer, chosen and written as a
// ticket, the private parameter taken out, another option chosen, the ticket read back.
class TicketWithoutThePrivateParameterTest : public DevmodeRoadsTest,
                                             public ::testing::WithParamInterface<const char*> {};

TEST_P(TicketWithoutThePrivateParameterTest, BringsBackEveryOption) {
  const std::string feature = GetParam();
  const std::string file = Root() + "/application.xml";
  const std::vector<std::string> options = ListedOptions(RunVerb<OptionsVerb>({"LX44"}).out, feature);
  ASSERT_GE(options.size(), 2u) << feature;
  const auto choose = [&feature](const std::string& option) {
    return RunVerb<OptionsVerb>({"LX44", "--set", feature + "=" + option}).code == kExitOk;
  };
  for (size_t index = 0; index < options.size(); ++index) {
    SCOPED_TRACE(feature + "=" + options[index]);
    // An option the last one rules out is chosen from the feature's first option (listed last).
    ASSERT_TRUE(choose(options[index]) || (choose(options.back()) && choose(options[index])));
    const std::string ticket = PreferencesTicket();
    ASSERT_NE(ticket.find("PageQXPrivateDevmodeSnapshot"), std::string::npos);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << WithoutPrivateParameter(ticket);
    // Another option the other settings allow.
    size_t other = 1;
    while (other < options.size() && !choose(options[(index + other) % options.size()])) ++other;
    ASSERT_LT(other, options.size());
    const Outcome from = RunVerb<TicketVerb>({"LX44", "--from", file});
    EXPECT_EQ(from.code, kExitOk) << from.err;
    EXPECT_EQ(ListedCurrent(RunVerb<OptionsVerb>({"LX44"}).out, feature), options[index]);
  }
}

INSTANTIATE_TEST_SUITE_P(Feature, TicketWithoutThePrivateParameterTest,
                         ::testing::Values("Print quality", "Media type", "Paper source", "Orientation", "Resolution",
                                           "Color", "Page order", "Collate"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST_F(DevmodeRoadsTest, PrintsOptionsMakeAWholeJobDevmode) {
  for (const Choice& choice : Choices()) {
    SCOPED_TRACE(Describe(choice));
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    const std::vector<std::pair<DWORD, std::string>> options = {
        {TARNU_FEATURE_PAPERSIZE, choice.paper->name},
        {TARNU_FEATURE_ORIENTATION, kOrientations[choice.orientation].name},
        {4123, kResolutions[choice.resolution].name},
        {4136, kColours[choice.colour].name}};
    ASSERT_EQ(OptionsVerb::JobDevmode("LX44", options, devmode, notKept, choice.copies), "");
    EXPECT_TRUE(notKept.empty());
    ExpectDevmode(devmode, choice, choice.copies);
    // The copies the rendering plug-in reads from the block: the job header's copy command.
    EXPECT_EQ(rendertest::RenderRecordOf(u"LX44", devmode).m_dwCopies, static_cast<DWORD>(choice.copies));
  }
}

}  // namespace
