// Every verb a user runs, under German in Germany and under English in the United States: each
// line a person reads in the UI's language, each size in the region's unit, each number with the
// region's decimal separator, and a number typed as the region writes it taken back (the region
// against the language: FormsVerb_test).
#include <gtest/gtest.h>
#include <winspool.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "standin/Locale.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/forms/UserFormStore.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunTool;

// Words of English sentences that no German line holds.
const std::regex kEnglishWords(
    R"(\b(the|of|is|are|not|and|or|with|from|printer|saved|added|written|deleted|stored|predefined|everyone|)"
    R"(yours|unknown|missing|bad|expected|cannot|width|length|inches|media|which|has|its|see|usage|)"
    R"(forms?|server|user|driver|port|local|yes|no|bin|resolution|landscape|portrait|)"
    R"(extent|smallest|largest|ready|model|reported|degrees|at most|preview|concept|typed|none|)"
    R"(set|unset|logging|enabled|disabled|cleared|loaded|records|done|passed|steps|root|folder|writable|another|)"
    R"(command|again|reports|lists|inputs?|custom|longer|read|remove|key|library|diagnostic|on|to)\b)",
    std::regex::icase);
// A number with a decimal point ("8.27"), not a version or a file's name ("1.0.0.0", "a.prn").
const std::regex kDecimalPoint(R"((^|[^\d.])\d+\.\d+($|[^\d.]))");
const std::regex kDecimalComma(R"(\d,\d)");

class UserLanguageAndRegionTest : public standin::testing::FreshSystemRootTest {
 protected:
  void TearDown() override {
    standin::ResetLocale();
    FreshSystemRootTest::TearDown();
  }

  // Files the readers refuse, each for its own reason: a picture of another format, a PDF under a
  // password, a picture wider than the limit, a page of no sensible size and a ticket with a
  // document type declaration.
  std::vector<std::string> RefusedFiles() const {
    const std::string gif = Root() + "/p.gif";
    jobinputtest::WriteFile(gif, "GIF89a\x01\x00\x01\x00\x00\x00\x00;");
    std::string locked = jobinputtest::OnePagePdf(612, 792, "");
    const std::string trailer = "/Root 1 0 R >>";
    locked.replace(locked.find(trailer), trailer.size(),
                   "/Root 1 0 R /Encrypt << /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" + std::string(64, 'A') +
                       "> /U <" + std::string(64, 'B') + "> >> /ID [<0123456789ABCDEF> " + "<0123456789ABCDEF>] >>");
    const std::string password = Root() + "/enc_pw.pdf";
    jobinputtest::WriteFile(password, locked);
    const std::string wide = Root() + "/wide.png";
    jobinputtest::WriteFile(wide, jobinputtest::EncodePng(70000, 1, jobinputtest::Plain(70000, 1, 255, 255, 255)));
    const std::string huge = Root() + "/huge.pdf";
    jobinputtest::WriteFile(huge, jobinputtest::OnePagePdf(1e9, 1e9, ""));
    const std::string ticket = Root() + "/doctype.xml";
    jobinputtest::WriteFile(ticket, "<?xml version=\"1.0\"?>\n<!DOCTYPE t [<!ENTITY x \"y\">]>\n<t>&x;</t>\n");
    return {gif, password, wide, huge, ticket};
  }

  // The commands a user runs on a fresh printer P, each with what it must say.
  std::vector<std::vector<std::string>> Commands() const {
    const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
    const std::vector<std::string> refused = RefusedFiles();
    return {
        {"printer", "add", "P"},
        {"printer", "show", "P"},
        {"printer", "add", "P"},
        {"printer", "add", "Q", "--port", "C:\\out\\q.prn"},
        {"printer", "add", "R", "--port", "a/b"},
        {"printer", "set-port", "Q", "--port", "FILE:"},
        {"printer", "remove", "Q"},
        {"options", "P"},
        {"quickset", "list", "P"},
        {"quickset", "save", "P", "Meine"},
        {"quickset", "save", "P", "Fotos"},
        {"quickset", "list", "P"},
        {"quickset", "apply", "P", "Keine solche"},
        {"quickset", "delete", "P", "Meine"},
        {"forms", "add", "P", "Rolle", m_typedSize},
        {"forms", "list", "P"},
        {"forms", "add", "P", "Rolle", "914x3000"},
        {"forms", "add", "P", "Lang", "914x4000mm"},
        {"forms", "delete", "P", "Rolle"},
        {"devcaps", "P"},
        {"devcaps", "P", "nothing"},
        {"media", "show", "P"},
        {"preview", "P", "--png", Root() + "/preview.png"},
        {"preview", "P"},
        {"print", job, "--printer", "P", "--copies", "1000", "--output", Root() + "/c.prn"},
        {"print", job, "--printer", "P", "--copies", "none", "--output", Root() + "/c.prn"},
        {"print", job, "--printer", "P", "--store", "pin", "--pin", "0123", "--output", Root() + "/c.prn"},
        {"print", job, "--printer", "P", "--account", "a\"b", "--output", Root() + "/c.prn"},
        {"print", job},
        {"print", job, "--printer", "P", "--store", "pin", "--output", Root() + "/c.prn"},
        {"options", "P", "--pin", "12"},
        {"options", "P", "--set", "nothing"},
        {"printer", "show", "Nobody"},
        {"nothing"},
        {"printer"},
        {"printer", "show"},
        {"preferences", "P", "--png", Root() + "/sheets"},
        {"properties", "P", "--png", Root() + "/sheets"},
        {"ticket", "P", "--from", Root() + "/keines.xml"},
        {"capabilities", "Niemand"},
        {"printer", "list"},
        {"printer", "install-driver", "--from", Root() + "/keines"},
        {"media", "set", "P", "--input", "kind=roll,index=1,width=36in,id=1,name=Normalpapier"},
        {"media", "custom", "P", "--id", "{00000000-0000-0000-0000-000000000001}", "--name", "Eigenes"},
        {"media", "custom", "P", "--id", "{00000000-0000-0000-0000-000000000001}", "--remove"},
        {"media", "clear", "P"},
        {"config", "set", "LanguageID", m_language},
        {"config", "get", "LanguageID"},
        {"config", "show"},
        {"config", "unset", "LanguageID"},
        {"config", "get", "LanguageID"},
        {"config", "set", "Sprache", "1"},
        {"config", "set", "UserGeoID", "Deutschland"},
        {"log", "show"},
        {"log", "enable", "--level", "laut"},
        {"log", "enable"},
        {"log", "disable"},
        {"log", "clear"},
        {"demo"},
        // Jobs that reach the driver load its libraries, which read the log's configuration as they
        // first log in the process: after the demo, which counts what they log.
        {"print", refused[0], "--printer", "P", "--output", Root() + "/c.prn"},
        {"print", refused[1], "--printer", "P", "--output", Root() + "/c.prn"},
        {"print", refused[2], "--printer", "P", "--output", Root() + "/c.prn"},
        {"print", refused[3], "--printer", "P", "--output", Root() + "/c.prn"},
        {"ticket", "P", "--from", refused[4]},
        {"print", job, "--printer", "P", "--output", Root() + "/keiner/c.prn"},
        {"printer", "add", "N", "--port", "192.0.2.15"},
        {"print", job, "--printer", "N"},
    };
  }

  // Every line the commands write, with the command it came from.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& command : Commands()) {
      const Outcome outcome = RunTool(command);
      std::string shown;
      for (const std::string& word : command) shown += word + " ";
      std::istringstream text(outcome.out + outcome.err);
      for (std::string line; std::getline(text, line);) lines.push_back(shown + "-> " + line);
    }
    return lines;
  }

  // The part of a line a person reads: not the commands and their words, the names given on it,
  // file paths, the product data's values as the data file holds them, nor the log's records.
  static std::string Read(const std::string& line) {
    std::string read = line.substr(line.find("-> ") + 3);
    if (std::regex_search(read, std::regex(R"(^  \d+=)"))) return std::string();
    // The log's records are what the libraries wrote, shown as stored.
    if (std::regex_search(read, std::regex(R"(^\d+/\d+/\d+,)"))) return std::string();
    // The command's words: after "ocelctl", a verb's actions and the capabilities' names.
    const std::string words =
        "(help|printer|forms|options|quickset|devcaps|media|preview|print|add|show|list|set-port|remove|"
        "install-driver|delete|save|apply|config|get|set|unset|log|enable|disable|clear|demo|ticket|capabilities|"
        "properties|preferences|custom)";
    read = std::regex_replace(read, std::regex(R"(\bocelctl(\s+)" + words + ")*"), "");
    read = std::regex_replace(read, std::regex("\\(" + words + "(, " + words + ")* oder " + words + "\\)"), "");
    read = std::regex_replace(
        read, std::regex(R"(\b(papers|extents|bins|copies|collate|mediaready|orientation|mediatypes|resolutions)\b)"),
        "");
    for (const char* given :
         {"ocelctl", "\"ocelctl help", "Meine",        "Rolle", "Lang",    "Keine solche", "nothing",   "none",
          "Nobody",  "FILE:",          "LX44",         "--png", "--pin",   "--copies",     "--account", "--set",
          "--store", "FEATURE=OPTION", "WIDTHxLENGTH", "NAME",  "PRINTER", "--printer",    "--port"}) {
      for (size_t at; (at = read.find(given)) != std::string::npos;) read.erase(at, std::string(given).size());
    }
    // Paths and the printer's files are names, not words.
    return std::regex_replace(read, std::regex(R"([^ ]*[/\\][^ ]*|\S+\.(DLL|dll|ZDF|GPD|ini|INI|png|prn))"), "");
  }

  std::string m_typedSize;
  std::string m_language;
};

// The commands run every verb of the tool: a verb added to it is added to them.
TEST_F(UserLanguageAndRegionTest, TheCommandsRunEveryVerb) {
  std::set<std::string> run;
  for (const std::vector<std::string>& command : Commands()) run.insert(command.front());
  for (const std::string& verb : VerbTable::Ocelctl().Names()) EXPECT_EQ(run.count(verb), 1u) << verb;
}

TEST_F(UserLanguageAndRegionTest, UnderGermanInGermanyEveryLineIsGermanInMillimetresWithDecimalCommas) {
  standin::SetUserDefaultUILanguage(1031);
  standin::SetUserGeoID(94);
  m_typedSize = "914,4x3000mm";
  m_language = "1031";
  const std::vector<std::string> lines = Lines();
  std::string all;
  for (const std::string& line : lines) {
    all += line + "\n";
    const std::string read = Read(line);
    std::smatch english;
    EXPECT_FALSE(std::regex_search(read, english, kEnglishWords)) << english.str() << " in: " << line;
    EXPECT_FALSE(std::regex_search(read, kDecimalPoint)) << line;
  }
  // The sizes are millimetres first, written and read with a comma.
  EXPECT_TRUE(Has(all, "* 210,00 x 297,00 mm")) << all;
  EXPECT_TRUE(Has(all, "Formular Rolle gespeichert: 914,4 x 3000,0 mm")) << all;
  EXPECT_TRUE(Has(all, "Breite mm  Länge mm  Breite Zoll  Länge Zoll")) << all;
  EXPECT_TRUE(Has(all, "Schnelleinstellung \"Meine\" gespeichert (für alle)")) << all;
  EXPECT_TRUE(Has(all, "der Drucker macht höchstens 999 Kopien, nicht 1000")) << all;
  // The driver package's reasons, the media, the configuration, the log and the demo.
  EXPECT_TRUE(Has(all, " installiert werden: es gibt keinen Ordner " + Root() +
                           "/keines; jeder Drucker behält seinen "
                           "Treiber\n"))
      << all;
  EXPECT_TRUE(Has(all, "-> Drucker P meldet 1 Zufuhr\n")) << all;
  EXPECT_TRUE(Has(all, "-> ocelctl config get: LanguageID ist nicht gesetzt\n")) << all;
  EXPECT_TRUE(Has(all, "-> ocelctl log show: kein Protokoll unter ")) << all;
  EXPECT_TRUE(Has(all, "-> Protokoll geleert\n")) << all;
  EXPECT_TRUE(Has(all, "-> == fertig: alle Schritte gelungen\n")) << all;
  EXPECT_TRUE(Has(all, "-> ocelctl print: --printer fehlt\n")) << all;
  EXPECT_TRUE(Has(all,
                  "ungültiger Wert \"a/b\" für --port: ein Dateianschluss ist ein vollständiger Pfad wie "
                  "C:\\out\\plot.prn\n"))
      << all;
  EXPECT_TRUE(Has(all, "-> ocelctl print: --store pin erfordert --pin\n")) << all;
  // The readers' reasons, the output file's and a job kept for a port without its device.
  for (const std::string& reason : std::vector<std::string>{
           "p.gif kann nicht gelesen werden: keine PDF-, PNG- oder JPEG-Datei und kein Auftrag in der Textform\n",
           "enc_pw.pdf kann nicht gelesen werden: die PDF-Datei ist durch ein Kennwort geschützt\n",
           "wide.png kann nicht gelesen werden: ein Bild von 70000 x 1 Pixeln ist größer als die Grenze von 100000000 "
           "Pixeln (65535 je Seite)\n",
           "huge.pdf kann nicht gelesen werden: PDF-Seite 1: ihre Größe ist keine sinnvolle Seitengröße\n",
           "der Auftrag ist fehlgeschlagen: " + Root() +
               "/keiner/c.prn kann nicht geschrieben werden: der Ordner "
               "existiert nicht\n",
           "doctype.xml\" ist kein wohlgeformtes XML-Dokument: eine Dokumenttypdeklaration ist nicht erlaubt\n",
           "-> ocelctl quickset save: der Treiber meldet: Dieser Name gehört einer anderen Schnelleinstellung.",
           "Bytes an Drucker N am Anschluss IP_192.0.2.15, der auf diesem Rechner kein Gerät hat: der Auftrag ist in " +
               Root() + "/drives/c/ports/IP_192.0.2.15.prn abgelegt"}) {
    EXPECT_TRUE(Has(all, reason)) << reason << "\n" << all;
  }
}

TEST_F(UserLanguageAndRegionTest, UnderEnglishInTheUnitedStatesSizesAreInchesWithDecimalPoints) {
  standin::SetUserDefaultUILanguage(1033);
  standin::SetUserGeoID(244);
  m_typedSize = "914.4x3000mm";
  m_language = "1033";
  std::string all;
  for (const std::string& line : Lines()) {
    all += line + "\n";
    EXPECT_FALSE(std::regex_search(Read(line), kDecimalComma)) << line;
  }
  EXPECT_TRUE(Has(all, "* 8.50 x 11.00 in")) << all;
  EXPECT_TRUE(Has(all, "form Rolle stored: 914.4 x 3000.0 mm")) << all;
  EXPECT_TRUE(Has(all, "width in  length in  width mm  length mm")) << all;
  EXPECT_TRUE(Has(all, "QuickSet \"Meine\" saved (for everyone)")) << all;
}

// A number typed where the region writes a decimal comma, with a lone point followed by exactly
// three digits ("1.100": 1100 there, 1.1 elsewhere), is refused on every road that reads a typed
// number, as a usage error whose words say how to write either reading, and nothing changes; a
// number whose comma or second point says what its points do is read so, and a name that looks
// like such a number stays a name.
class AmbiguousNumberRoadsTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunTool({"printer", "add", "LX44"}).code, kExitOk);
  }
  void TearDown() override {
    standin::ResetLocale();
    FreshSystemRootTest::TearDown();
  }

  // The user's forms as stored, read back from the printer's store.
  static std::string StoredForms() {
    std::u16string name = u"LX44";
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return "(not opened)";
    std::string text;
    for (const UserFormStore::Form& form : UserFormStore(printer).Forms()) {
      text += WideToUtf8(form.name) + " " + std::to_string(form.width) + "x" + std::to_string(form.length) + ";";
    }
    ClosePrinter(printer);
    return text;
  }

  // What the commands may change: the stored forms, the preferences, the device's reported media
  // and the files a job or a preview writes.
  std::string State() const {
    return StoredForms() + "\n" + RunTool({"options", "LX44"}).out + RunTool({"media", "show", "LX44"}).out +
           (std::filesystem::exists(Out()) ? "job written" : "") +
           (std::filesystem::exists(Png()) ? "preview written" : "");
  }
  std::string Out() const { return Root() + "/job.prn"; }
  std::string Png() const { return Root() + "/preview.png"; }

  // Each road refused with its words, under the region and language given, and nothing changed.
  void EachRoadIsRefused(const std::string& copies, const std::string& words) {
    const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
    const std::string input = "kind=roll,index=1,width=1.100mm,id=1,name=Rolle";
    const struct {
      std::vector<std::string> command;
      std::string what;
      std::string value;
      std::string number;
    } roads[] = {
        {{"forms", "add", "LX44", "T1", "1.100x3000mm"}, "SIZE", "1.100x3000mm", "1.100"},
        {{"forms", "add", "LX44", "T1", "1100x3.000mm"}, "SIZE", "1100x3.000mm", "3.000"},
        {{"media", "set", "LX44", "--input", input}, "--input", input, "1.100"},
        {{"media", "set", "LX44", "--answer-ms", "1.000"}, "--answer-ms", "1.000", "1.000"},
        {{"options", "LX44", "--set", copies + "=1.000"}, "--set", copies + "=1.000", "1.000"},
        {{"print", job, "--printer", "LX44", "--copies", "1.000", "--output", Out()}, "--copies", "1.000", "1.000"},
        {{"print", job, "--printer", "LX44", "--scale", "1.100", "--output", Out()}, "--scale", "1.100", "1.100"},
        {{"preview", "LX44", "--scale", "1.100", "--png", Png()}, "--scale", "1.100", "1.100"},
        {{"preview", "LX44", "--set", copies + "=1.000", "--png", Png()}, "--set", copies + "=1.000", "1.000"},
    };
    const std::string before = State();
    for (const auto& road : roads) {
      SCOPED_TRACE(road.command[0] + " " + road.value);
      const Outcome outcome = RunTool(road.command);
      EXPECT_EQ(outcome.code, kExitUsage) << outcome.out << outcome.err;
      std::string whole = road.number;
      whole.erase(whole.find('.'), 1);
      std::string decimal = road.number;
      decimal[decimal.find('.')] = ',';
      std::string expected = words;
      for (const auto& [mark, text] : std::vector<std::pair<std::string, std::string>>{{"VALUE", road.value},
                                                                                       {"WHAT", road.what},
                                                                                       {"NUMBER", road.number},
                                                                                       {"WHOLE", whole},
                                                                                       {"DECIMAL", decimal}}) {
        expected.replace(expected.find(mark), mark.size(), text);
      }
      EXPECT_TRUE(Has(outcome.err, ": " + expected + "\n")) << outcome.err;
      EXPECT_EQ(State(), before);
    }
  }
};

// German in Germany, and English (the tool has no French) in France.
TEST_F(AmbiguousNumberRoadsTest, EachRoadRefusesItInTheUsersLanguage) {
  const struct {
    LANGID language;
    GEOID nation;
    std::string copies;  // the copy count's name in the language
    // The refusal, with the value, the option, the number and its two writings named.
    std::string words;
  } users[] = {
      {1031, 94, "Kopien",
       "ungültiger Wert \"VALUE\" für WHAT: \"NUMBER\" ist mehrdeutig: schreiben Sie WHOLE für eine ganze Zahl oder "
       "DECIMAL für eine Dezimalzahl (hier trennt ein Komma die Dezimalstellen)"},
      {1036, 84, "Copies",
       "bad value \"VALUE\" for WHAT: \"NUMBER\" is ambiguous: write WHOLE for a whole number or DECIMAL for a "
       "decimal (here a comma marks the decimals)"},
  };
  for (const auto& user : users) {
    SCOPED_TRACE(user.language);
    standin::SetUserDefaultUILanguage(user.language);
    standin::SetUserGeoID(user.nation);
    EachRoadIsRefused(user.copies, user.words);
  }
}

// A comma or a second point says the points group thousands; a name is not a number; where a
// point marks the decimals it is read as one.
TEST_F(AmbiguousNumberRoadsTest, WhatIsPlainIsTaken) {
  standin::SetUserGeoID(94);
  Outcome outcome = RunTool({"forms", "add", "LX44", "T1", "1.100,5x3.000,0mm"});
  EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
  outcome = RunTool({"forms", "add", "LX44", "1.100", "900x1.100,25mm"});
  EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
  EXPECT_EQ(StoredForms(), "T1 1100500x3000000;1.100 900000x1100250;");
  outcome = RunTool({"media", "set", "LX44", "--input", "kind=roll,index=1,width=1.100.000um,id=1,name=Rolle 1.100"});
  EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
  outcome = RunTool({"media", "show", "LX44"});
  EXPECT_TRUE(Has(outcome.out, "1100,00 mm")) << outcome.out;
  outcome = RunTool({"options", "LX44", "--set", "Paper size=1.100"});
  EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
  standin::SetUserGeoID(244);
  outcome = RunTool({"forms", "add", "LX44", "T2", "3.500x48in"});
  EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
  EXPECT_TRUE(Has(StoredForms(), "T2 88900x1219200;")) << StoredForms();
}

}  // namespace
