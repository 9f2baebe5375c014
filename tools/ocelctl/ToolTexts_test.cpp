#include "tools/ocelctl/ToolTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <regex>
#include <set>

#include "FreshSystemRootTest.h"
#include "common/strings/ProgramTexts.h"
#include "products/driver/PackageTexts.h"
#include "standin/Locale.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;

// The places a text takes its words at ("%1", "%2", ...).
std::multiset<std::string> Places(const std::string& text) {
  std::multiset<std::string> places;
  const std::regex place("%[1-9]");
  for (auto at = std::sregex_iterator(text.begin(), text.end(), place); at != std::sregex_iterator(); ++at) {
    places.insert(at->str());
  }
  return places;
}

// Every text of the tool's table and of the driver package's is there in German too, a German of
// its own (a missing one would fall back to the English), and takes the same words.
TEST(ToolTextsTest, EveryTextIsInEnglishAndGermanWithTheSameWords) {
  int texts = 0;
  std::vector<unsigned> ids(1024);
  std::iota(ids.begin(), ids.end(), 0u);
  for (unsigned id = static_cast<unsigned>(PackageText::NoFolder); id < 2048; ++id) ids.push_back(id);
  for (const unsigned id : ids) {
    standin::SetUserDefaultUILanguage(1033);
    const std::string english = ProgramTexts::Text(id);
    if (english == "#" + std::to_string(id)) continue;
    ++texts;
    standin::SetUserDefaultUILanguage(1031);
    const std::string german = ProgramTexts::Text(id);
    EXPECT_NE(german, english) << id;
    std::multiset<std::string> englishPlaces = Places(english);
    std::multiset<std::string> germanPlaces = Places(german);
    // A word may be said twice in one language only.
    EXPECT_EQ(std::set<std::string>(englishPlaces.begin(), englishPlaces.end()),
              std::set<std::string>(germanPlaces.begin(), germanPlaces.end()))
        << id << ": " << english << " / " << german;
  }
  standin::ResetLocale();
  EXPECT_GT(texts, 100);
  EXPECT_EQ(PackageTexts::Text(PackageText::ResolutionMissing, {"a", "b", "c"}),
            "its printer description a lacks the resolution b that its data file c offers");
}

TEST(ToolTextsTest, WordsFillTheirPlacesAndListsAreJoinedInTheLanguage) {
  standin::SetUserDefaultUILanguage(1031);
  EXPECT_EQ(ToolTexts::Text(ToolText::Range, {"-50", "50"}), "-50 bis 50");
  EXPECT_EQ(ToolTexts::Text(ToolText::ScaledPageIs, {"125"}), "die auf 125 % skalierte Seite ist");
  EXPECT_EQ(ToolTexts::OneOf({"\"Ein\"", "\"Aus\"", "\"Auto\""}), "\"Ein\", \"Aus\" oder \"Auto\"");
  EXPECT_EQ(ToolTexts::AllOf({"A: 1", "B: 2", "C: 3"}), "A: 1 und B: 2 und C: 3");
  EXPECT_EQ(ToolTexts::ListOf({"2", "3", "5"}), "2, 3 und 5");
  // Austrian German takes the German of Germany; a language the table lacks, English.
  standin::SetUserDefaultUILanguage(3079);
  EXPECT_EQ(ToolTexts::Text(ToolText::Follows, {"Farbmanagement"}), "folgt Farbmanagement");
  standin::SetUserDefaultUILanguage(1036);
  EXPECT_EQ(ToolTexts::Text(ToolText::Follows, {"Color management"}), "follows Color management");
  EXPECT_EQ(ToolTexts::OneOf({"\"On\"", "\"Off\""}), "\"On\" or \"Off\"");
  // A place whose word is missing shows as it is.
  EXPECT_EQ(ToolTexts::Text(ToolText::Follows), "follows %1");
  standin::ResetLocale();
}

// The tool's own words under the German UI: the notes, refusals and reports of "options", "print"
// and "ticket" are German, beside the driver's German names, and every decimal has a comma.
class GermanUiTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    standin::SetUserDefaultUILanguage(1031);
    standin::SetUserGeoID(94);
    ASSERT_EQ(verbtest::RunTool({"printer", "add", "P", "--port", "USB001"}).code, kExitOk);
  }
  void TearDown() override {
    standin::ResetLocale();
    FreshSystemRootTest::TearDown();
  }
  // A file of the root's folder with that text.
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(GermanUiTest, TheToolSpeaksGermanWithDecimalCommas) {
  const std::string samples = OCEL_SAMPLE_JOBS_DIR;
  const std::string across =
      File("quer.xml",
           "<?xml version=\"1.0\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:ns0000=\"http://schemas.example.com/ocel\" version=\"1\"><psf:Feature name=\"psk:PageMediaSize\">"
           "<psf:Option name=\"ns0000:A2Quer\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value "
           "xsi:type=\"xsd:integer\">594000</psf:Value></psf:ScoredProperty><psf:ScoredProperty "
           "name=\"psk:MediaSizeHeight\"><psf:Value xsi:type=\"xsd:integer\">420000</psf:Value></psf:ScoredProperty>"
           "</psf:Option></psf:Feature></psf:PrintTicket>");
  const struct {
    std::vector<std::string> command;
    int code;
    std::vector<std::string> said;  // on either stream
  } rows[] = {
      {{"options", "P"},
       kExitOk,
       {"Helligkeit = 0 (-50 bis 50) -- wartet auf Erweiterte Farbanpassung: Ein\n", " (nicht verfügbar)\n",
        "Kalibrierung aktiv -- folgt Farbmanagement, für Drucktickets; der Auftrag nimmt Farbmanagement\n",
        "der Auftrag dreht Seiten nach Drehung\n"}},
      {{"options", "P", "--set", "Erweiterte Farbanpassung=Ein"},
       kExitOk,
       {"Erweiterte Farbanpassung: Ein\n", "Druckeinstellungen von P gespeichert\n"}},
      {{"options", "P", "--set", "Randlos drucken=Ein"},
       kExitFailure,
       {"Randlos drucken: Ein wurde abgelehnt: es ist mit Medientyp: Normalpapier nicht verfügbar; Randlos drucken "
        "bleibt Aus\n"}},
      {{"options", "P", "--set", "Erweiterte Farbanpassung=Vielleicht"},
       kExitFailure,
       {"unbekannte Option \"Vielleicht\" von Erweiterte Farbanpassung; die Optionen sind \"Ein\" oder \"Aus\"\n"}},
      {{"print", samples + "/text-page.txt", "--printer", "P", "--paper", "Arch E", "--rotate", "90"},
       kExitFailure,
       {"die Seite ist, wie sie zum Drucken gedreht wird, 1219,2 mm breit; das breiteste Papier des Druckers ist "
        "1117,6 mm (44,0 Zoll)\n"}},
      // The driver's own refusal of a scale, as its page says it, beside the tool's line.
      {{"print", samples + "/text-page.txt", "--printer", "P", "--paper", "Arch E", "--scale", "125"},
       kExitFailure,
       {"Es passen Skalierungen von 25 bis 122 %", "Skalierung: 125 wurde nicht beibehalten; Skalierung bleibt 100\n"}},
      {{"print", samples + "/cad-roll.pdf", "--printer", "P", "--paper", "A4", "--output", "/dev/null"},
       kExitOk,
       {"Seite 1 (914 x 1200 mm) wird auf 20 % verkleinert, damit sie auf das Papier (210 x 297 mm) passt\n",
        "1 Seite gedruckt, "}},
      // A page at its size larger than the part of the paper that prints, and a scale that takes the
      // paper out of the printer's range.
      {{"print", File("seite.txt", "units mm\npage 200 290\n"), "--printer", "P", "--paper", "A4", "--output",
        "/dev/null"},
       kExitOk,
       {"Seite 1 (200 x 290 mm) ist größer als der Teil des Papiers, der gedruckt wird (180 x 267 mm): ihre Kanten "
        "fallen unter die Ränder des Druckers und werden nicht gedruckt\n"}},
      {{"print", samples + "/text-page.txt", "--printer", "P", "--paper", "A3", "--scale", "25"},
       kExitFailure,
       {"das Papier (297,0 x 420,0 mm) ist bei 25 % 74,2 x 105,0 mm groß, außerhalb der Papiere, die der Drucker "
        "nimmt (76,2 x 139,7 mm bis 1117,6 x 3276,7 mm); Skalierungen von 34 bis 376 % halten es darin\n"}},
      {{"ticket", "P", "--from", across},
       kExitFailure,
       {"ocelctl ticket: nicht übernommen: psk:PageMediaSize = A2Quer (seine Größen sind quer angegeben (594,0 x "
        "420,0 mm); der Treiber ordnet ein Papier nach seinen aufrechten Größen zu, MediaSizeWidth die kürzere "
        "Seite: A2 ist 420,0 x 594,0 mm)\n",
        "Druckeinstellungen von P gespeichert\n"}},
      {{"forms", "add", "P", "Server", "600x900mm", "--server"}, kExitOk, {"Serverformular Server hinzugefügt: "}},
      {{"forms", "add", "P", "Server", "600x900mm", "--server"},
       kExitFailure,
       {"ocelctl forms add: der Druckserver hat das Formular \"Server\" nicht hinzugefügt: ein Formular dieses "
        "Namens ist vorhanden\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command[0] + " " + row.command.back());
    const Outcome outcome = verbtest::RunTool(row.command);
    EXPECT_EQ(outcome.code, row.code) << outcome.out << outcome.err;
    for (const std::string& text : row.said) {
      EXPECT_TRUE(Has(outcome.out + outcome.err, text)) << text << "\nin:\n" << outcome.out << outcome.err;
    }
  }
}

}  // namespace
