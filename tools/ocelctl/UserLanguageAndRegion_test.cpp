// Every verb a user runs, under German in Germany and under English in the United States: each
// line a person reads in the UI's language, each size in the region's unit, each number with the
// region's decimal separator, and a number typed as the region writes it taken back (the region
// against the language: FormsVerb_test).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "standin/Locale.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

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

}  // namespace
