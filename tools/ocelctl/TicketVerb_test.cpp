/*
 * Drives the ticket command end to end, next to the commands that set options, forms and printers,
 * and compares exit codes, messages and the XML that comes back. State passes between commands
 * through a printer's stored preferences: a test stores a starting point, writes a ticket file,
 * reads it with --from, then writes a new ticket or lists the options to see what was kept. SetUp
 * runs per test but not per table row, so a loop either resets the settings it depends on or
 * counts on the row before. Many messages are compared word for word, so rewording one means
 * changing it here too.
 */
#include "tools/ocelctl/TicketVerb.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FailEachCall.h"
#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "RenderRecordTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "standin/Paths.h"
#include "tools/ocelctl/CapabilitiesVerb.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/printschema/PrivateDevmodeBase64.h"
#include "uiplugin/printschema/PrivateDmJobPin.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

// Changes the first occurrence of from, so a caller must pick text whose first match in the ticket
// is the one meant. When from is missing, the test is marked failed with the text looked for, and
// the input comes back unchanged: without that check, a ticket whose form had changed would be
// read unedited and the test could pass for the wrong reason.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives a test one printer with its default preferences and a folder for its files. What a command
// stores stays for the later commands of the same test, which is what lets a test write with one
// command and look with another.
class TicketVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  // The base class comes first, because the printer is added to the system root it prepares. A
  // fatal failure here keeps the test body from running on a printer that was not added. The
  // process id in the folder name keeps test processes that run side by side apart; tests of one
  // process reuse the same name one after another, so TearDown has to remove the folder.
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
    folder = std::filesystem::temp_directory_path() / ("ocelctl-ticket-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    FreshSystemRootTest::TearDown();
  }
  // Writes a file and gives its path, ready to follow --from. Binary mode keeps the bytes as
  // given, which the tests with a byte-order mark or a stray Latin-1 byte rely on. The stream is a
  // temporary that closes at the end of its statement, so the text is written out before a command
  // opens the file. A name used again overwrites the earlier file.
  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The preferences of the fixture's printer as stored at the moment of the call; nothing is
  // cached, so a test calls it again after a change. A failing command is recorded with its
  // message but the output is still returned, since a function with a result cannot use the fatal
  // assertions.
  std::string Ticket() {
    const Outcome written = RunVerb<TicketVerb>({"LX44"});
    EXPECT_EQ(written.code, kExitOk) << written.err;
    return written.out;
  }
  // A ticket of the content, with the framework's, the keywords' and the XML schema's namespaces
  // and the others given (as attributes).
  static std::string TicketOf(const std::string& content, const std::string& namespaces) {
    // The content is inserted as it stands, without escaping, so callers pass finished XML. The
    // psk prefix is already bound here: a test that wants it bound to something else has to build
    // its own root element, as binding it twice would be a duplicate attribute and no well-formed
    // XML.
    return "<?xml version=\"1.0\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" " +
           namespaces + " version=\"1\">" + content + "</psf:PrintTicket>";
  }

  std::filesystem::path folder;
};

TEST_F(TicketVerbTest, WritesThePreferencesAsATicket) {
  const std::string ticket = Ticket();
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // prefix test: the XML declaration, one line break and the root element, with nothing before
  // them.
  EXPECT_EQ(ticket.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<psf:PrintTicket ", 0), 0u) << ticket;
  EXPECT_TRUE(Has(ticket, "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/>")) << ticket;
  EXPECT_TRUE(
      Has(ticket, "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">1<"));
  EXPECT_TRUE(Has(ticket,
                  "<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\"><psf:Value "
                  "xsi:type=\"xsd:string\">"));
  // The preferences "ocelctl options" stores are the ones written.
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=landscape"}).code, kExitOk);
  EXPECT_TRUE(Has(Ticket(), "<psf:Option name=\"psk:Landscape\"/>"));

  // A document that cannot be written out (out of memory) is said to be, never written as no text.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  {
    // The document must be released before COM is shut down for the thread, which is why it lives
    // in a block of its own that ends ahead of CoUninitialize.
    OwnedInterface<IXMLDOMDocument2> document;
    ASSERT_EQ(PrinterTickets::LoadText("<a/>", "a.xml", document), "");
    // Repeats the write while making one allocation after another fail. Three outcomes are
    // accepted: bad_alloc, no text at all, or the whole document. A shortened or empty string
    // would fail the comparison below. The run with nth 0 has to give text, which shows that the
    // write works when nothing is made to fail.
    standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
      std::optional<std::string> text;
      try {
        // Destroyed at the end of the try block, so the fault surrounds the one call under test
        // and not the assertions that follow, which may allocate too.
        const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
        text = PrinterTickets::Text(document.get());
      } catch (const std::bad_alloc&) {
        return;
      }
      if (nth == 0) {
        ASSERT_TRUE(text);
      }
      if (text) {
        EXPECT_EQ(*text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n");
      }
    });
  }
  CoUninitialize();
}

TEST_F(TicketVerbTest, ReadsATicketIntoThePreferencesAndNamesWhatItCouldNotApply) {
  // Collated copies, which print the first page first as the ticket's page order asks (uncollated
  // copies would turn the page order round).
  std::string ticket = Replaced(Ticket(), "xsi:type=\"xsd:integer\">1<", "xsi:type=\"xsd:integer\">4<");
  ticket = Replaced(ticket, "psk:Uncollated", "psk:Collated");
  // Two features with no setting behind them. The second one's name holds a quote and a closing
  // bracket, characters that would break a lookup which pasted the name into a quoted expression.
  // The parser turns the entity into a plain quote, and that is how the message has to show it.
  ticket = Replaced(ticket, "</psf:PrintTicket>",
                    "<psf:Feature name=\"ns0000:QXCutter\"><psf:Option name=\"ns0000:On\"/></psf:Feature>"
                    "<psf:Feature name=\"psk:Odd&quot;]\"><psf:Option name=\"psk:x\"/></psf:Feature>"
                    "</psf:PrintTicket>");
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("ticket.xml", ticket)});
  // One refused setting makes the command fail, yet the rest of the ticket is stored all the same:
  // the exit code tells of something left out, not of preferences left untouched. The output line
  // and the copy count read back below show the other half.
  EXPECT_EQ(read.code, kExitFailure);
  EXPECT_EQ(read.out, "printing preferences of LX44 stored\n");
  EXPECT_EQ(read.err,
            "ocelctl ticket: not applied: ns0000:QXCutter = On (the printer has no setting of that name; its "
            "PrintCapabilities name its settings)\n"
            "ocelctl ticket: not applied: psk:Odd\"] = x (the printer has no setting of that name; its "
            "PrintCapabilities name its settings)\n");
  EXPECT_TRUE(Has(Ticket(), "xsi:type=\"xsd:integer\">4<"));

  // Its own ticket applies whole.
  const Outcome again = RunVerb<TicketVerb>({"LX44", "--from", File("again.xml", "\xEF\xBB\xBF" + Ticket())});
  // The file read here starts with a UTF-8 byte-order mark (EF BB BF) ahead of the XML
  // declaration, so a reader that took the mark for text before the prolog would refuse the
  // driver's own ticket.
  EXPECT_EQ(again.code, kExitOk) << again.err;
  EXPECT_EQ(again.err, "");
}

// A paper the driver does not know, named without its two sizes, is not applied and leaves the
// stored paper (it never falls back to Letter).
TEST_F(TicketVerbTest, AnUnknownPaperWithoutBothSizesKeepsTheStoredPaper) {
  // 215900 micrometres is 215.9 mm, the width of Letter. Should one side be enough for a match, or
  // a failed match fall back to Letter, the stored A3 would be replaced and the last check of the
  // loop would show it.
  const std::string size =
      "<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">"
      "215900</psf:Value></psf:ScoredProperty>";
  const struct {
    const char* name;
    std::string option;
    std::string why;
  } rows[] = {
      {"no size", "<psf:Option name=\"psk:NorthAmericaNoSuchSheet\"/>",
       "the printer has no paper of that name; its PrintCapabilities name its papers"},
      {"one size", "<psf:Option name=\"psk:NorthAmericaNoSuchSheet\">" + size + "</psf:Option>",
       "the printer has no paper of that name, and a paper is matched by its size only with both MediaSizeWidth and "
       "MediaSizeHeight"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A3 is stored anew for each row, so the paper found afterwards is one this row had to keep,
    // whatever the row before did.
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A3"}).code, kExitOk);
    const std::string ticket =
        "<?xml version=\"1.0\"?><psf:PrintTicket "
        "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
        "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "version=\"1\"><psf:Feature name=\"psk:PageMediaSize\">" +
        row.option + "</psf:Feature></psf:PrintTicket>";
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("unknown.xml", ticket)});
    EXPECT_EQ(read.code, kExitFailure);
    EXPECT_EQ(read.err, "ocelctl ticket: not applied: psk:PageMediaSize = NorthAmericaNoSuchSheet (" + row.why + ")\n");
    EXPECT_TRUE(Has(Ticket(), "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA3\">"));
  }
}

// A paper the driver does not know by its name but by its two sizes is the paper of that size: the
// command says which and counts it applied. A copy count the printer does not make is named with
// the most it makes.
TEST_F(TicketVerbTest, APaperMatchedByItsSizeIsNamedAndARefusedCopyCountNamesTheMost) {
  // Starting from A3 makes the match visible: A2 can be in the ticket afterwards only if the
  // ticket read here put it there.
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A3"}).code, kExitOk);
  const auto ticket = [](const std::string& content) {
    return "<?xml version=\"1.0\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "version=\"1\">" +
           content + "</psf:PrintTicket>";
  };
  // Sizes in a ticket are micrometres, so 420000 by 594000 in the call below is 420 x 594 mm, the
  // size of A2. The side is joined to MediaSize to give the property's name, MediaSizeWidth or
  // MediaSizeHeight.
  const auto size = [](const char* side, const char* micrometres) {
    return std::string("<psf:ScoredProperty name=\"psk:MediaSize") + side + "\"><psf:Value xsi:type=\"xsd:integer\">" +
           micrometres + "</psf:Value></psf:ScoredProperty>";
  };
  const Outcome matched = RunVerb<TicketVerb>(
      {"LX44", "--from",
       File("matched.xml",
            ticket("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:FooBar\">" +
                   size("Width", "420000") + size("Height", "594000") + "</psf:Option></psf:Feature>"))});
  EXPECT_EQ(matched.code, kExitOk) << matched.err;
  // A match by size is reported on the error stream although the command succeeds, so error text
  // alone does not mean that something was refused.
  EXPECT_EQ(matched.err, "ocelctl ticket: psk:PageMediaSize = FooBar matched by its size: ISOA2\n");
  EXPECT_TRUE(Has(Ticket(), "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA2\">"));

  const Outcome copies = RunVerb<TicketVerb>(
      {"LX44", "--from",
       File("copies.xml", ticket("<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
                                 "xsi:type=\"xsd:integer\">100000</psf:Value></psf:ParameterInit>"))});
  EXPECT_EQ(copies.code, kExitFailure);
  // The upper limit in the message is asked of the model instead of being written down, so this
  // check follows the printer's own limit. An empty string from Open means success.
  PreferencesModel model("LX44");
  ASSERT_EQ(model.Open(), "");
  EXPECT_EQ(copies.err, "ocelctl ticket: not applied: psk:JobCopiesAllDocuments = 100000 (the printer makes 1 to " +
                            std::to_string(model.MaxCopies()) + " copies)\n");
}

// What the command says of each setting of a ticket the read-back does not show as written: taken
// all the same (a paper by its size or its name, a resolution by one side, an account id emptied),
// or refused with why and what the driver expects.
TEST_F(TicketVerbTest, EachSettingNotTakenAsWrittenIsExplained) {
  const auto option = [](const char* feature, const std::string& content) {
    return std::string("<psf:Feature name=\"") + feature + "\">" + content + "</psf:Feature>";
  };
  // Sizes are passed as text in micrometres, width first. The row for the size across passes
  // 594000 by 420000: the printer has A2 as 420 x 594 mm, but the order of the sides is part of
  // the match, so the paper is refused and the upright sizes are named.
  const auto paper = [&option](const char* name, const char* width, const char* height) {
    return option("psk:PageMediaSize",
                  std::string("<psf:Option name=\"") + name +
                      "\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">" +
                      width +
                      "</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
                      "xsi:type=\"xsd:integer\">" +
                      height + "</psf:Value></psf:ScoredProperty></psf:Option>");
  };
  // The parameter alone, without an option that refers to it. The first row uses it this way
  // beside an option that lacks the reference, to show that neither half is taken by itself:
  // option and parameter are refused in a line apiece.
  const std::string scaleInit =
      "<psf:ParameterInit name=\"psk:PageScalingScale\"><psf:Value xsi:type=\"xsd:integer\">150</psf:Value>"
      "</psf:ParameterInit>";
  // The complete form the driver takes: an option whose Scale property refers to the parameter,
  // and the parameter with the percentage. Replaced puts value in place of 150, digits that
  // scaleInit holds in one place. It is text and not a number so that rows can ask for abc, +300
  // or a leading blank.
  const auto customScale = [&](const std::string& value) {
    return option("psk:PageScaling",
                  "<psf:Option name=\"psk:CustomSquare\"><psf:ScoredProperty name=\"psk:Scale\"><psf:ParameterRef "
                  "name=\"psk:PageScalingScale\"/></psf:ScoredProperty></psf:Option>") +
           Replaced(scaleInit, "150", value);
  };
  // Takes text so that a row can pass a count that is not plain digits. Copies are read more
  // strictly than a scale: +3 copies is refused, while a scale of +300 is taken as 300.
  const auto copiesInit = [](const std::string& value) {
    return "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">" + value +
           "</psf:Value></psf:ParameterInit>";
  };
  // Each row is one ticket read into Letter at actual size. err is the whole error text, empty
  // when the setting was taken without remark, and kept is a piece of the ticket written
  // afterwards, so a row states what is said as well as what is stored. The scales are worth
  // following: 10 is raised to 25, the lower end; abc is read as 0 and so ends at 25 too; 150x
  // stops at the letter and gives 150. These succeed with a remark, where kExitFailure means that
  // at least one setting was refused.
  const struct {
    const char* name;
    std::string content;
    int code;
    std::string err;
    std::string kept;  // in the ticket of the stored preferences
  } rows[] = {
      {"scale without its reference", option("psk:PageScaling", "<psf:Option name=\"psk:CustomSquare\"/>") + scaleInit,
       kExitFailure,
       "ocelctl ticket: not applied: psk:PageScaling = CustomSquare (the driver takes a scale written as the "
       "option's ScoredProperty psk:Scale holding a ParameterRef to psk:PageScalingScale, whose ParameterInit gives "
       "the percentage (25 to 1000))\nocelctl ticket: not applied: psk:PageScalingScale = 150 (the driver takes a "
       "scale only with psk:PageScaling = psk:CustomSquare whose ScoredProperty psk:Scale holds a ParameterRef to "
       "it)\n",
       "<psf:Option name=\"psk:None\"/>"},
      {"scale with its reference", customScale("150"), kExitOk, "",
       "<psf:Value xsi:type=\"xsd:integer\">150</psf:Value>"},
      {"fit without its paper",
       option("psk:PageScaling", "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/>"), kExitFailure,
       "ocelctl ticket: not applied: psk:PageScaling = FitApplicationMediaSizeToPageImageableSize (the driver fits "
       "the page to the paper its private property QXPDOPaperName (of the driver's namespace, at the ticket's top) "
       "names, as a PageMediaSize option name; the ticket has none)\n",
       "<psf:Option name=\"psk:None\"/>"},
      {"unknown size", paper("ns0000:Square500", "500000", "500000"), kExitFailure,
       "ocelctl ticket: not applied: psk:PageMediaSize = Square500 (the printer has no paper of that name nor of "
       "500.0 x 500.0 mm; \"ocelctl forms add\" makes a custom paper of that size)\n",
       "<psf:Option name=\"psk:NorthAmericaLetter\">"},
      {"size across", paper("ns0000:A2Across", "594000", "420000"), kExitFailure,
       "ocelctl ticket: not applied: psk:PageMediaSize = A2Across (its sizes are given across (594.0 x 420.0 mm); "
       "the driver matches a paper by its upright sizes, MediaSizeWidth the shorter side: A2 is 420.0 x 594.0 mm)\n",
       "<psf:Option name=\"psk:NorthAmericaLetter\">"},
      {"the paper's own size", paper("ns0000:FooBar", "215900", "279400"), kExitOk,
       "ocelctl ticket: psk:PageMediaSize = FooBar matched by its size: NorthAmericaLetter\n",
       "<psf:Option name=\"psk:NorthAmericaLetter\">"},
      {"a paper by its name in the driver's namespace",
       option("psk:PageMediaSize", "<psf:Option name=\"ns0000:ISOA2\"/>"), kExitOk,
       "ocelctl ticket: psk:PageMediaSize = ISOA2 matched by its name: ISOA2\n", "<psf:Option name=\"psk:ISOA2\">"},
      {"two papers",
       option("psk:PageMediaSize", "<psf:Option name=\"psk:ISOA3\"/>") +
           option("psk:PageMediaSize", "<psf:Option name=\"psk:ISOA1\"/>"),
       kExitFailure,
       "ocelctl ticket: not applied: psk:PageMediaSize = ISOA1 (the ticket names another paper, which the driver "
       "took)\n",
       "<psf:Option name=\"psk:ISOA3\">"},
      {"a resolution by one side",
       option("psk:PageResolution",
              "<psf:Option><psf:ScoredProperty name=\"psk:ResolutionX\"><psf:Value xsi:type=\"xsd:integer\">1200"
              "</psf:Value></psf:ScoredProperty></psf:Option>"),
       kExitOk, "", "<psf:Option name=\"ns0000:QX_1200\">"},
      {"an account id emptied",
       "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\"></psf:Value>"
       "</psf:ParameterInit>",
       kExitOk, "", "<psf:Feature name=\"psk:PageMediaSize\">"},
      // A choice the driver's rules refuse is named with the reason "ocelctl options" gives.
      {"the tray on backlit film",
       option("psk:PageMediaType", "<psf:Option name=\"psk:BackPrintFilm\"/>") +
           option("psk:JobInputBin", "<psf:Option name=\"psk:Tray\"/>"),
       kExitFailure,
       "ocelctl ticket: not applied: psk:JobInputBin = Tray (it is not available with Media type: Backlit Display "
       "Film)\n",
       "<psf:Option name=\"psk:BackPrintFilm\"/>"},
      {"automatic rotation on the port FILE:", option("ns0000:PageAllowAutorotate", "<psf:Option name=\"psk:On\"/>"),
       kExitFailure,
       "ocelctl ticket: not applied: ns0000:PageAllowAutorotate = On (it is not available on the port FILE:)\n",
       "<psf:Feature name=\"ns0000:PageAllowAutorotate\"><psf:Option name=\"psk:Off\"/>"},
      {"a printing orientation the printer lacks",
       "<psf:Property name=\"ns0000:PrintingOrientationOption\"><psf:Value xsi:type=\"xsd:integer\">2</psf:Value>"
       "</psf:Property>",
       kExitFailure,
       "ocelctl ticket: not applied: PrintingOrientationOption = 2 (the printer's automatic rotation takes 0 (off) "
       "and 1 (on) only; it reads back as 0)\n",
       "<psf:Feature name=\"ns0000:PageAllowAutorotate\"><psf:Option name=\"psk:Off\"/>"},
      // A scale beyond its range is taken at its end, and said to be.
      {"a scale below its range", customScale("10"), kExitOk,
       "ocelctl ticket: psk:PageScalingScale = 10 taken as 25 (the scale runs from 25 to 1000)\n",
       "<psf:Value xsi:type=\"xsd:integer\">25</psf:Value>"},
      // A scale is read as the driver reads an integer: what it took is said.
      {"a scale that is no number", customScale("abc"), kExitOk,
       "ocelctl ticket: psk:PageScalingScale = abc taken as 25: it holds no number, so the driver reads it as 0 (the "
       "scale runs from 25 to 1000)\n",
       "<psf:Value xsi:type=\"xsd:integer\">25</psf:Value>"},
      {"a scale with a sign", customScale("+300"), kExitOk,
       "ocelctl ticket: psk:PageScalingScale = +300 taken as 300\n",
       "<psf:Value xsi:type=\"xsd:integer\">300</psf:Value>"},
      {"a scale after blanks", customScale(" 200"), kExitOk,
       "ocelctl ticket: psk:PageScalingScale =  200 taken as 200\n",
       "<psf:Value xsi:type=\"xsd:integer\">200</psf:Value>"},
      {"a scale with a letter after it", customScale("150x"), kExitOk,
       "ocelctl ticket: psk:PageScalingScale = 150x taken as 150\n",
       "<psf:Value xsi:type=\"xsd:integer\">150</psf:Value>"},
      // A copy count the driver does not read as one keeps the stored count, with the rule said.
      {"copies with a sign", copiesInit("+3"), kExitFailure,
       "ocelctl ticket: not applied: psk:JobCopiesAllDocuments = +3 (the driver reads a copy count written in "
       "decimal digits only, 1 to 999)\n",
       "<psf:Feature name=\"psk:PageMediaSize\">"},
      {"no copies", copiesInit("0"), kExitFailure,
       "ocelctl ticket: not applied: psk:JobCopiesAllDocuments = 0 (the printer makes 1 to 999 copies)\n",
       "<psf:Feature name=\"psk:PageMediaSize\">"},
      // A ticket of its own prefixes: the driver matches a prefixed name as written.
      {"a medium under another prefix", option("k:PageMediaType", "<psf:Option name=\"k:PhotographicGlossy\"/>"),
       kExitFailure,
       "ocelctl ticket: not applied: k:PageMediaType = PhotographicGlossy (the driver reads it as psk:PageMediaType "
       "only; the ticket names it k:PageMediaType)\n",
       "<psf:Feature name=\"psk:PageMediaType\">"},
      {"an account id under another prefix",
       "<psf:ParameterInit name=\"p:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">ACME</psf:Value>"
       "</psf:ParameterInit>",
       kExitFailure,
       "ocelctl ticket: not applied: p:JobAccountID = ACME (the driver reads it as ns0000:JobAccountID only; the "
       "ticket names it p:JobAccountID)\n",
       "<psf:Feature name=\"psk:PageMediaSize\">"},
      {"two account ids",
       "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">AAAA</psf:Value>"
       "</psf:ParameterInit><psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">B"
       "</psf:Value></psf:ParameterInit>",
       kExitFailure,
       "ocelctl ticket: not applied: ns0000:JobAccountID = B (the ticket gives ns0000:JobAccountID more than once; "
       "the driver takes the first, AAAA)\n",
       "<psf:Value xsi:type=\"xsd:string\">AAAA</psf:Value>"},
      // A fit refused names what stands in its way.
      {"a fit onto the paper itself",
       option("psk:PageMediaSize", "<psf:Option name=\"psk:ISOA3\"/>") +
           option("psk:PageScaling", "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/>") +
           "<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">ISOA3</psf:Value>"
           "</psf:Property>",
       kExitFailure,
       "ocelctl ticket: not applied: psk:PageScaling = FitApplicationMediaSizeToPageImageableSize (the target paper "
       "is the paper itself: the driver prints the page at its actual size)\n",
       "<psf:Option name=\"psk:None\"/>"},
      {"a fit onto no paper",
       option("psk:PageScaling", "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/>") +
           "<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">Nope</psf:Value>"
           "</psf:Property>",
       kExitFailure,
       "ocelctl ticket: not applied: psk:PageScaling = FitApplicationMediaSizeToPageImageableSize (QXPDOPaperName "
       "names no paper of the printer: Nope)\n",
       "<psf:Option name=\"psk:None\"/>"},
      {"a fit to a paper by its shown name",
       option("psk:PageScaling", "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/>") +
           "<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">A2</psf:Value>"
           "</psf:Property>",
       kExitFailure,
       "ocelctl ticket: not applied: psk:PageScaling = FitApplicationMediaSizeToPageImageableSize (QXPDOPaperName "
       "names the paper by its PageMediaSize option name: ISOA2, not A2)\n",
       "<psf:Option name=\"psk:None\"/>"},
      {"a custom size by its parameters",
       option("psk:PageMediaSize",
              "<psf:Option name=\"psk:CustomMediaSize\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\">"
              "<psf:ParameterRef name=\"psk:PageMediaSizeMediaSizeWidth\"/></psf:ScoredProperty><psf:ScoredProperty "
              "name=\"psk:MediaSizeHeight\"><psf:ParameterRef name=\"psk:PageMediaSizeMediaSizeHeight\"/>"
              "</psf:ScoredProperty></psf:Option>") +
           "<psf:ParameterInit name=\"psk:PageMediaSizeMediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">600000"
           "</psf:Value></psf:ParameterInit><psf:ParameterInit name=\"psk:PageMediaSizeMediaSizeHeight\"><psf:Value "
           "xsi:type=\"xsd:integer\">900000</psf:Value></psf:ParameterInit>",
       kExitOk, "ocelctl ticket: psk:PageMediaSize = CustomMediaSize matched by its size: QX_UserForm_1000\n",
       "<psf:Option name=\"ns0000:QX_UserForm_1000\">"},
  };
  // The custom paper of the last row.
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "Poster", "600x900mm"}).code, kExitOk);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Paper and scaling are put back before each row, because a stored A2 or 150 percent would
    // otherwise show in the kept text of the next. Other settings are not put back: the film and
    // the account id that some rows store can still be there for the rows after them, so a new row
    // should not count on their defaults.
    ASSERT_EQ(
        RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=Letter", "--set", "Resizing options=Actual size"}).code,
        kExitOk);
    // ns0000 and p are bound to the same namespace, and k to the one TicketOf binds psk to. A row
    // refused for its prefix is therefore refused for the prefix alone: by namespace,
    // k:PageMediaType and psk:PageMediaType would be the same name, but the driver compares them
    // as written.
    const std::string ticket =
        TicketOf(row.content,
                 "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" "
                 "xmlns:p=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" "
                 "xmlns:k=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\"");
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("asked.xml", ticket)});
    EXPECT_EQ(read.code, row.code);
    EXPECT_EQ(read.err, row.err);
    EXPECT_TRUE(Has(Ticket(), row.kept)) << Ticket();
  }
}

// The driver matches a name that carries a prefix as written, whatever namespace the ticket binds
// the prefix to: each setting is judged by the name the driver reads, and every refusal says why.
TEST_F(TicketVerbTest, ASettingIsJudgedByTheNameTheDriverReadsAndEveryRefusalSaysWhy) {
  const std::string keywords = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
  const std::string driver = "http://schemas.corvane.com/ocel/2006/printschema/keywords";
  // The feature's prefix is fixed to psk while the option's is the caller's choice, so a row can
  // vary the name that is looked up among the printer's media.
  const auto medium = [](const std::string& option) {
    return "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"" + option + "\"/></psf:Feature>";
  };
  const auto accountId = [](const std::string& prefix, const std::string& value) {
    return "<psf:ParameterInit name=\"" + prefix + ":JobAccountID\"><psf:Value xsi:type=\"xsd:string\">" + value +
           "</psf:Value></psf:ParameterInit>";
  };
  // Shared by two rows that differ in the namespace psk is bound to: the reason has to stay the
  // missing option in both, and must not turn into a remark about the binding.
  const std::string noSuchMedium =
      "ocelctl ticket: not applied: psk:PageMediaType = NoSuchMedium (the printer has no option of that name for "
      "psk:PageMediaType; its PrintCapabilities name the options)\n";
  // The media type and the account id are found by their prefixed name, so a foreign namespace
  // behind the prefix does not matter to them. The copy count and the paper are looked up by
  // namespace, so the same binding makes them refused, with the bound and the expected namespace
  // in the message. An empty first account id still counts as the first: B after it is refused as
  // a repeat.
  const struct {
    const char* name;
    std::string psk;     // the namespace the ticket binds psk to
    std::string ns0000;  // and ns0000
    std::string content;
    int code;
    std::string err;
    std::string kept;  // in the ticket of the stored preferences
  } rows[] = {
      {"psk bound to another namespace", "urn:not-the-keywords", driver, medium("psk:PhotographicGlossy"), kExitOk, "",
       "<psf:Option name=\"psk:PhotographicGlossy\"/>"},
      {"ns0000 bound to another namespace", keywords, "urn:other", accountId("ns0000", "ACME"), kExitOk, "",
       "<psf:Value xsi:type=\"xsd:string\">ACME</psf:Value>"},
      {"both bound to the driver's namespaces", keywords, driver,
       medium("psk:PhotographicGlossy") + accountId("ns0000", "ACME"), kExitOk, "",
       "<psf:Value xsi:type=\"xsd:string\">ACME</psf:Value>"},
      {"an option in the driver's other namespace", keywords, driver, medium("ns0000:PhotographicGlossy"), kExitOk,
       "ocelctl ticket: psk:PageMediaType = PhotographicGlossy matched by its name: PhotographicGlossy\n",
       "<psf:Option name=\"psk:PhotographicGlossy\"/>"},
      // A setting the driver reads by its namespace is not taken under another one.
      {"a copy count, psk bound elsewhere", "urn:not-the-keywords", driver,
       "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">3</psf:Value>"
       "</psf:ParameterInit>",
       kExitFailure,
       "ocelctl ticket: not applied: psk:JobCopiesAllDocuments = 3 (the ticket binds psk to urn:not-the-keywords, "
       "and the driver reads psk:JobCopiesAllDocuments in the namespace " +
           keywords + " only)\n",
       "<psf:Value xsi:type=\"xsd:integer\">1</psf:Value>"},
      {"a paper, psk bound elsewhere", "urn:not-the-keywords", driver,
       "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA3\"/></psf:Feature>", kExitFailure,
       "ocelctl ticket: not applied: psk:PageMediaSize = ISOA3 (the ticket binds psk to urn:not-the-keywords, and "
       "the driver reads psk:PageMediaSize in the namespace " +
           keywords + " only)\n",
       "<psf:Option name=\"psk:NorthAmericaLetter\">"},
      {"an option the printer lacks", keywords, driver, medium("psk:NoSuchMedium"), kExitFailure, noSuchMedium,
       "<psf:Option name=\"psk:Plain\"/>"},
      {"an option the printer lacks, psk bound elsewhere", "urn:not-the-keywords", driver, medium("psk:NoSuchMedium"),
       kExitFailure, noSuchMedium, "<psf:Option name=\"psk:Plain\"/>"},
      {"a setting the printer lacks, ns0000 bound elsewhere", keywords, "urn:other",
       "<psf:Feature name=\"ns0000:QXCutter\"><psf:Option name=\"ns0000:On\"/></psf:Feature>", kExitFailure,
       "ocelctl ticket: not applied: ns0000:QXCutter = On (the printer has no setting of that name; its "
       "PrintCapabilities name its settings)\n",
       "<psf:Option name=\"psk:Plain\"/>"},
      {"an empty account id given first", keywords, driver, accountId("ns0000", "") + accountId("ns0000", "B"),
       kExitFailure,
       "ocelctl ticket: not applied: ns0000:JobAccountID = B (the ticket gives ns0000:JobAccountID more than once; "
       "the driver takes the first, \"\")\n",
       "<psf:Option name=\"psk:Plain\"/>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Restores the four settings the rows read back: plain paper, no account (an empty value
    // clears it), Letter and one copy. Without it, the glossy medium the first row stores would
    // make the later checks for Plain fail.
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Plain Paper", "--set", "Account ID=", "--set",
                                    "Paper size=Letter", "--set", "Copies=1"})
                  .code,
              kExitOk);
    // Built here and not with TicketOf, which binds psk itself; the rows need both prefixes free
    // to bind.
    const std::string ticket =
        "<?xml version=\"1.0\"?><psf:PrintTicket "
        "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" xmlns:psk=\"" +
        row.psk + "\" xmlns:ns0000=\"" + row.ns0000 +
        "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "version=\"1\">" +
        row.content + "</psf:PrintTicket>";
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("named.xml", ticket)});
    EXPECT_EQ(read.code, row.code);
    EXPECT_EQ(read.err, row.err);
    EXPECT_TRUE(Has(Ticket(), row.kept)) << Ticket();
  }
}

// On a port that allows the automatic rotation, the driver maps every PrintingOrientationOption
// value but 0, 2 and 3 onto it: the value is said to be taken as what it reads back as.
TEST_F(TicketVerbTest, APrintingOrientationTheDriverMapsIsSaidTakenAsItReadsBack) {
  // The fixture's printer is added without a port and refuses the rotation as being on FILE:, so
  // these rows need a second printer, on a USB port.
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 USB", "--port", "USB001"}).code, kExitOk);
  // The rows run without a reset, so what one stores is the start of the next. The last shows why
  // that matters: rotation is on from the row before, the value 2 is refused, and still the
  // rotation ends up off, as the message says with its reading of 0. A refusal here is thus not
  // the same as keeping the old value.
  const struct {
    const char* value;
    int code;
    std::string err;
    const char* kept;
  } rows[] = {
      {"7", kExitOk, "ocelctl ticket: PrintingOrientationOption = 7 taken as 1\n", "psk:On"},
      {"0", kExitOk, "", "psk:Off"},
      {"-1", kExitOk, "ocelctl ticket: PrintingOrientationOption = -1 taken as 1\n", "psk:On"},
      {"1", kExitOk, "", "psk:On"},
      {"2", kExitFailure,
       "ocelctl ticket: not applied: PrintingOrientationOption = 2 (the printer's automatic rotation takes 0 (off) "
       "and 1 (on) only; it reads back as 0)\n",
       "psk:Off"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const std::string ticket = TicketOf(
        std::string("<psf:Property name=\"ns0000:PrintingOrientationOption\"><psf:Value xsi:type=\"xsd:integer\">") +
            row.value + "</psf:Value></psf:Property>",
        "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\"");
    const Outcome read = RunVerb<TicketVerb>({"LX44 USB", "--from", File("orientation.xml", ticket)});
    EXPECT_EQ(read.code, row.code);
    EXPECT_EQ(read.err, row.err);
    // Ticket() asks the fixture's printer, so the command is run here with the name of the other
    // one.
    const Outcome written = RunVerb<TicketVerb>({"LX44 USB"});
    EXPECT_TRUE(Has(written.out, std::string("<psf:Feature name=\"ns0000:PageAllowAutorotate\"><psf:Option name=\"") +
                                     row.kept + "\"/>"))
        << written.out;
  }
}

// A ticket under the colour-management control of the bpe namespace: the driver takes its page
// colour management ("None" the driver's, any other the application's) and the command says so;
// without the control the page colour management is not the driver's to take.
TEST_F(TicketVerbTest, ABpeTicketIsAppliedAndSaidToBe) {
  // The control is an option without a name or a value: what the rows vary is whether the ticket
  // holds it.
  const std::string control = "<psf:Feature name=\"bpe:JobBpeColorManagementControl\"><psf:Option/></psf:Feature>";
  const auto management = [](const char* option) {
    return std::string("<psf:Feature name=\"psk:PageColorManagement\"><psf:Option name=\"psk:") + option +
           "\"/></psf:Feature>";
  };
  // The order of the rows matters. The second brings the choice back to Driver, and the third
  // starts from there: if its System were taken without the control, the list would show
  // Application again, as after the first row.
  const struct {
    const char* name;
    std::string features;
    int code;
    const char* err;
    const char* listed;  // the color management options as "ocelctl options" lists them
  } rows[] = {
      {"control and System", control + management("System"), kExitOk, "", "    Printer\n  * Application\n    Driver\n"},
      {"control and None", control + management("None"), kExitOk, "", "    Printer\n    Application\n  * Driver\n"},
      {"no control", management("System"), kExitFailure,
       "ocelctl ticket: not applied: psk:PageColorManagement = System (the driver takes it only under the bpe "
       "namespace's JobBpeColorManagementControl)\n",
       "    Printer\n    Application\n  * Driver\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string ticket =
        TicketOf(row.features, "xmlns:bpe=\"http://schemas.corvane.com/ocel/2006/printschema/bpe\"");
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("bpe.xml", ticket)});
    EXPECT_EQ(read.code, row.code);
    EXPECT_EQ(read.err, row.err);
    // The heading is matched with the line breaks around it and the options right below it, star
    // included, so another feature with options of the same names cannot satisfy the check.
    EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, std::string("\nColor management\n") + row.listed));
  }
}

// A ticket marks the preferences as coming from a PrintTicket (the block's flag and the settings'
// paper lock); preferences a person stores with "options --set" are the person's again.
TEST_F(TicketVerbTest, OptionsSetClearsTheMarksATicketLeaves) {
  // Reads both marks from the preferences as stored now, through a fresh PrinterTickets per call:
  // first the flag bit in the private block, then the boolean the rendering side finds under the
  // key. block points into devmode, so the vector must outlive its use. The lambda returns a
  // value, which rules out the fatal assertions; a failed Open is recorded with EXPECT_EQ.
  const auto marks = [] {
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    const std::vector<BYTE> devmode = tickets.Preferences();
    const auto* block = PrivateDmOfDevmode(reinterpret_cast<const DEVMODEW*>(devmode.data()));
    return std::pair{(block->dwFlags & PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT) != 0,
                     rendertest::RenderBoolOf(u"LX44", devmode, DevmodeModelBridge::FromPrintTicketKey)};
  };
  // The ticket is the printer's own and asks for nothing new, so the marks come from having read a
  // ticket and not from a changed setting.
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("own.xml", Ticket())}).code, kExitOk);
  EXPECT_EQ(marks(), std::pair(true, true));
  // One stored option has to be enough to clear both marks, even one that has nothing to do with
  // the paper.
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=Landscape"}).code, kExitOk);
  EXPECT_EQ(marks(), std::pair(false, false));
}

// Tickets that ask to print the document on another paper: the driver's own ticket comes back
// as it was written, an application's names the paper by its PrintSchema name, and a name no
// paper has changes nothing (it used to be read as a string object and crash the tool).
TEST_F(TicketVerbTest, ATicketsTargetPaperComesBackAndAnUnknownOneChangesNothing) {
  // Written the way another program might: no XML declaration, line breaks between the elements,
  // and no private block, so the target paper can come from the QXPDOPaperName property alone.
  // PAPER marks the spot that Replaced fills for a row.
  const std::string application =
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">\n"
      "<psf:Feature name=\"psk:PageScaling\">\n"
      "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/>\n"
      "</psf:Feature>\n"
      "<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">PAPER</psf:Value>"
      "</psf:Property>\n"
      "</psf:PrintTicket>\n";
  // The driver's own layout: option, end of feature and property follow one another without white
  // space, unlike the application's ticket above. Looked for with a paper's name behind it, this
  // text ties the target paper to the fit option.
  const std::string fitTo =
      "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/></psf:Feature>"
      "<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">";
  ASSERT_EQ(
      RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=Print document on", "--set", "Target paper=A3"}).code,
      kExitOk);
  const std::string own = Ticket();
  EXPECT_TRUE(Has(own, fitTo + "psk:ISOA3<"));
  // The rows build on one another: the third asks for a paper that does not exist, and the ISOA2
  // it expects is the target the second row stored. Reordering them would change what the third
  // has to find.
  const struct {
    const char* name;
    std::string ticket;
    const char* target;  // the paper the written ticket names afterwards
  } rows[] = {
      {"the driver's own ticket", own, "psk:ISOA3"},
      {"an application's, A2", Replaced(application, "PAPER", "psk:ISOA2"), "psk:ISOA2"},
      {"an application's, a name no paper has", Replaced(application, "PAPER", "AAAAAA"), "psk:ISOA2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("fit.xml", row.ticket)});
    // The stored line is printed even when a setting of the ticket was refused, so it fits the
    // known papers and the unknown one alike; the exit code is left out of the check.
    EXPECT_EQ(read.out, "printing preferences of LX44 stored\n") << read.err;
    EXPECT_TRUE(Has(Ticket(), fitTo + row.target + "<"));
  }
}

// A ticket's paper is the printer's paper of that name, also when a form of the user's has its
// size; a name no paper has finds the form by its size.
TEST_F(TicketVerbTest, AStandardPapersNameIsNotTakenForAFormOfItsSize) {
  // 210 x 297 mm is exactly A4, so the printer now has two papers of one size, and the size alone
  // cannot decide between them.
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "My A4", "210x297mm"}).code, kExitOk);
  const std::string media = "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"";
  const struct {
    const char* ticketName;
    const char* written;
  } rows[] = {
      {"psk:ISOA4", "psk:ISOA4"},
      {"psk:CustomMediaSize", "ns0000:QX_UserForm_1000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ticketName);
    const std::string ticket = Replaced(Ticket(), media + "psk:NorthAmericaLetter", media + row.ticketName);
    // The new name alone is not enough: the ticket still gives Letter's sizes, 215900 by 279400
    // micrometres, so they are changed to A4's, 210000 by 297000, one side after the other. The
    // search text takes in the tag brackets on both sides so that it matches a whole number.
    std::string sized = Replaced(ticket, ">215900<", ">210000<");
    sized = Replaced(sized, ">279400<", ">297000<");
    ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("a4.xml", sized)}).out,
              "printing preferences of LX44 stored\n");
    EXPECT_TRUE(Has(Ticket(), media + row.written + "\""));
    // The next row looks for NorthAmericaLetter in a newly written ticket, and Replaced would not
    // find it while A4 or the form is stored.
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=Letter"}).code, kExitOk);
  }
}

TEST_F(TicketVerbTest, RefusesBadTicketsAndKeepsThePreferences) {
  // Two collated copies are stored first. The preferences then differ from the defaults, so the
  // comparison at the end would notice a bad ticket that reset them as well as one that was partly
  // applied.
  ASSERT_EQ(RunVerb<TicketVerb>(
                {"LX44", "--from",
                 File("copies.xml", Replaced(Replaced(Ticket(), ">1<", ">2<"), "psk:Uncollated", "psk:Collated"))})
                .code,
            kExitOk);
  const std::string before = Ticket();
  const std::string valueStart = "xsi:type=\"xsd:string\">";
  const size_t value = before.find(valueStart, before.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  std::string spoilt = before;
  spoilt[value + 140] = spoilt[value + 140] == 'A' ? 'B' : 'A';  // a stored checksum changes
  // 5000 elements opened inside one another and none closed. The command has to come back with an
  // ordinary message in spite of the depth, not run out of stack on the way.
  std::string deep;
  for (int level = 0; level < 5000; ++level) deep += "<a>";
  // The attribute names a0 to a99999 are distinct, as a repeated name would be an error of its
  // own. The element is otherwise well-formed, so the limit of 1024 attributes is what must refuse
  // it.
  std::string crowded = "<a";
  for (int attribute = 0; attribute < 100000; ++attribute) crowded += " a" + std::to_string(attribute) + "=\"v\"";
  crowded += "/>";
  // error is a part of the message, not the whole. In the Latin-1 row, the byte E4 would open a
  // three-byte sequence in UTF-8 but is followed by a plain letter, so the text cannot be decoded.
  // The large file is 5 << 20, that is 5242880, blanks, and the message expected is about its
  // size, not its XML.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {"missing file", {"LX44", "--from", (folder / "none.xml").string()}, "cannot read"},
      {"not XML", {"LX44", "--from", File("text.xml", "copies=3")}, "is not a well-formed XML document"},
      {"deep nesting", {"LX44", "--from", File("deep.xml", deep)}, "is not a well-formed XML document"},
      {"a name that is not UTF-8",
       {"LX44", "--from", File("latin1.xml", Replaced(before, "psk:Portrait", "psk:Portr\xE4it"))},
       "is not UTF-8 text"},
      {"crowded element",
       {"LX44", "--from", File("crowded.xml", crowded)},
       "is not a well-formed XML document: line 1: an element carries more than 1024 attributes"},
      {"too large", {"LX44", "--from", File("large.xml", std::string(5u << 20, ' '))}, "is larger than"},
      {"unknown printer", {"NOPE"}, "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome refused = RunVerb<TicketVerb>(c.args);
    EXPECT_EQ(refused.code, kExitFailure);
    EXPECT_TRUE(Has(refused.err, "ocelctl ticket: ")) << refused.err;
    EXPECT_TRUE(Has(refused.err, c.error)) << refused.err;
    // A ticket refused as a whole prints nothing on the output stream, in contrast to one with
    // single settings refused, which still ends with the stored line.
    EXPECT_EQ(refused.out, "");
  }
  // Compared once, after the loop: a case that stored something would show here, though not which
  // one it was.
  EXPECT_EQ(Ticket(), before);
}

TEST_F(TicketVerbTest, ABrokenPrivateBlockIsNamedAndTheTicketsOtherSettingsStillApply) {
  const std::string before = Ticket();
  const std::string valueStart = "xsi:type=\"xsd:string\">";
  // Finds the first character of the encoded block: the inner find goes to the parameter's name,
  // the outer one to the first string value behind it, and the length of valueStart steps over the
  // tag. Searching from the start of the ticket could stop at another string value.
  const size_t value = before.find(valueStart, before.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  std::string spoilt = before;
  // Four base64 characters carry three bytes, so character 140 opens group 35 and falls in byte 35
  // x 3 = 105 of the block, counted from 0. One letter is swapped for another of the alphabet, so
  // the text still decodes to the same length and it is left to the checksum to tell.
  spoilt[value + 140] = spoilt[value + 140] == 'A' ? 'B' : 'A';  // a stored checksum changes
  // The star is not a base64 character, so the first block fails at decoding and the second one
  // after it. The command gives the same message for both.
  const struct {
    const char* name;
    std::string ticket;
  } cases[] = {
      {"bad base64", Replaced(before, valueStart, valueStart + "*")},
      {"bad checksum", spoilt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A second change beside the broken block, in a public feature. Finding Landscape stored
    // afterwards proves that the command went on past the block.
    const std::string landscape = Replaced(c.ticket, "psk:Portrait", "psk:Landscape");
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("broken.xml", landscape)});
    EXPECT_EQ(read.code, kExitFailure);
    EXPECT_EQ(read.err,
              "ocelctl ticket: not applied: ns0000:PageQXPrivateDevmodeSnapshot (not a whole block of the "
              "driver's settings; the stored ones are kept)\n");
    EXPECT_EQ(read.out, "printing preferences of LX44 stored\n");
    EXPECT_TRUE(Has(Ticket(), "<psf:Option name=\"psk:Landscape\"/>"));
    // Back to Portrait, or the second case would find the Landscape left by the first and pass
    // without having applied its own ticket.
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=Portrait"}).code, kExitOk);
  }
}

// The ticket's private block, decoded, changed by a step and encoded again with its checksums
// made sound: a block of another settings version, say, which only the settings store can tell.
std::string WithChangedBlock(const std::string& ticket, const std::function<void(_TPrivateDm&)>& change) {
  const std::string valueStart = "xsi:type=\"xsd:string\">";
  const size_t value = ticket.find(valueStart, ticket.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  // The encoded text ends at the opening bracket of the next tag, a character base64 does not use.
  const size_t end = ticket.find('<', value);
  _TPrivateDm block{};
  // Decode returns a byte count, which has to be that of the whole structure: change works on a
  // full block, and a short one would leave zeros from the initialiser in its tail.
  EXPECT_EQ(
      PrivateDevmodeBase64::Decode(ticket.substr(value, end - value), reinterpret_cast<BYTE*>(&block), sizeof(block)),
      sizeof(block));
  change(block);
  // Has to come after the change, since the checksums must fit the changed bytes. Stored earlier
  // they would be wrong, the block would be refused for that, and the test would not reach the
  // check of the settings it is about.
  StorePrivateDmChecksum(&block);
  std::string changed = ticket;
  changed.replace(value, end - value,
                  PrivateDevmodeBase64::Encode(reinterpret_cast<const BYTE*>(&block), sizeof(block)));
  return changed;
}

// A block whose checksums hold but whose settings the store cannot read (another settings version,
// no settings at all, a data area of another size) keeps the stored settings, takes the ticket's
// other features on top and is named as not applied: it never resets the settings to the defaults.
TEST_F(TicketVerbTest, ABlockTheSettingsStoreCannotReadKeepsTheStoredSettings) {
  // Three settings to recognise afterwards: the paper by its name, the copies by their count, the
  // medium by its star in the options list. Had the unreadable block reset the settings, the
  // defaults would show up in their place.
  ASSERT_EQ(
      RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Coated Paper", "--set", "Paper size=A2", "--set", "Copies=2"})
          .code,
      kExitOk);
  const std::string stored = Ticket();
  // Each step changes one thing the store depends on: the version of the vocabulary, the size of
  // the payload (0 for none), or the size of its data, made 4 bytes larger than it was. The block
  // keeps its overall length, so it still decodes as a whole.
  const struct {
    const char* name;
    std::function<void(_TPrivateDm&)> change;
  } cases[] = {
      {"another settings version", [](_TPrivateDm& block) { block.tPayload.dwVocabularyVersion += 1; }},
      {"no settings", [](_TPrivateDm& block) { block.cbPayload = 0; }},
      {"a data area of another size", [](_TPrivateDm& block) { block.tPayload.cbData += 4; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string landscape = Replaced(WithChangedBlock(stored, c.change), "psk:Portrait", "psk:Landscape");
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("unreadable.xml", landscape)});
    EXPECT_EQ(read.code, kExitFailure);
    EXPECT_EQ(read.err,
              "ocelctl ticket: not applied: ns0000:PageQXPrivateDevmodeSnapshot (not a whole block of the "
              "driver's settings; the stored ones are kept)\n");
    const std::string after = Ticket();
    EXPECT_TRUE(Has(after, "<psf:Option name=\"psk:Landscape\"/>")) << after;
    EXPECT_TRUE(Has(after, "psk:ISOA2")) << after;
    EXPECT_TRUE(Has(after, "xsi:type=\"xsd:integer\">2<")) << after;
    EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "  * Coated Paper\n"));
    // Orientation is the setting the ticket changed, so putting it back gives the next case the
    // state that stored was written from.
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=Portrait"}).code, kExitOk);
  }
}

// A ticket's account id becomes the preferences' account, which the next ticket carries and the
// rendering plug-in's record of a job takes for the job's accounting.
TEST_F(TicketVerbTest, ATicketsAccountIdReachesThePreferencesAndTheJobsRecord) {
  // The same text serves twice: it is put into the ticket that is read and looked for in the
  // ticket written afterwards, so the id has to come back in the same element and with its blank
  // intact.
  const std::string account =
      "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">Bridge 7</psf:Value>"
      "</psf:ParameterInit>";
  const std::string ticket = Replaced(Ticket(), "</psf:PrintTicket>", account + "</psf:PrintTicket>");
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("account.xml", ticket)});
  EXPECT_EQ(read.code, kExitOk) << read.err;
  EXPECT_TRUE(Has(Ticket(), account));
  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  // The empty option list asks for the devmode of a job that changes nothing, so the account in it
  // comes from the preferences. Trouble is reported in the returned string; an empty one is
  // success.
  ASSERT_EQ(OptionsVerb::JobDevmode("LX44", {}, devmode, notKept), "");
  const _TOemPdev record = rendertest::RenderRecordOf(u"LX44", devmode);
  // Reads the field up to its terminating zero. The flag beside it is checked as well, because the
  // record keeps whether an id is present apart from its text.
  EXPECT_EQ(std::u16string(record.m_wszJobAccountId), u"Bridge 7");
  EXPECT_TRUE(record.m_bJobAccountIdPresent);
}

// A stored job's PIN is a secret: the ticket carries it in no form, and reading that ticket back
// keeps the stored PIN, so the job printed afterwards is still locked under it.
TEST_F(TicketVerbTest, TheStoredPinStaysOutOfTheTicketAndSurvivesItsRoundTrip) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN", "--pin", "7391"}).code, kExitOk);
  const std::string ticket = Ticket();
  // This looks at the text of the ticket. The private block is base64 there, so digits inside it
  // would not show; that is why the decoded bytes are searched below.
  EXPECT_FALSE(Has(ticket, "7391"));
  const std::string valueStart = "<psf:Value xsi:type=\"xsd:string\">";
  const size_t value = ticket.find(valueStart, ticket.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  // The buffer is as large as a block and is then cut to the count Decode returns, so a decode
  // that failed or came out short is caught by the size check and not searched as if it were the
  // block.
  std::vector<BYTE> carried(sizeof(_TPrivateDm));
  carried.resize(PrivateDevmodeBase64::Decode(ticket.substr(value, ticket.find('<', value) - value), carried.data(),
                                              carried.size()));
  ASSERT_EQ(carried.size(), sizeof(_TPrivateDm));
  // A string built from iterators keeps zero bytes, so the searches below are not cut off at the
  // first zero in the block.
  const std::string bytes(carried.begin(), carried.end());
  EXPECT_FALSE(Has(bytes, "7391"));
  // The PIN as UTF-16 text, with a zero byte after each digit. The literal is split because an
  // octal digit right after the zero escape would be read as part of it, and the length 8 is given
  // because the constructor would otherwise stop at the first zero.
  EXPECT_FALSE(Has(bytes, std::string("7\0"
                                      "3\0"
                                      "9\0"
                                      "1\0",
                                      8)));

  // The ticket holds no PIN, yet reading it has to succeed: a missing PIN means keep the stored
  // one, not clear it.
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("pin.xml", ticket)});
  EXPECT_EQ(read.code, kExitOk) << read.err;
  const std::string job = File("hello.txt", "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n");
  const std::string output = (folder / "hello.prn").string();
  const Outcome printed = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  // The print stream itself is the proof: it must ask for PIN protection and name the PIN, which
  // was given neither in the ticket nor on the print command line and so comes from the stored
  // preferences.
  const std::string stream = jobinputtest::ReadFile(output);
  EXPECT_TRUE(Has(stream, "@PJL SET PRIVACYLEVEL = PIN\r\n@PJL SET PRIVACYPIN = 7391\r\n"));
}

// A PIN the rule refuses ("0123", as an earlier model kept them) is no PIN: a ticket carrying one is
// told it was not applied and the preferences keep theirs; preferences that hold one make the print
// say what is wrong and how to mend it, and nothing is sent.
TEST_F(TicketVerbTest, APinTheRuleRefusesIsRefusedAtTheTicketAndNamedAtThePrint) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN", "--pin", "7391"}).code, kExitOk);
  const std::string ticket = Ticket();
  const std::string valueStart = "<psf:Value xsi:type=\"xsd:string\">";
  const size_t value = ticket.find(valueStart, ticket.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  const std::string encoded = ticket.substr(value, ticket.find('<', value) - value);
  _TPrivateDm block;
  ASSERT_TRUE(PrivateDevmodeBase64::DecodeBlock(encoded, &block));
  // Write takes a PIN that the rule refuses and reports success, which is what lets the test build
  // such a block. The refusal then has to come from the command that reads the ticket.
  ASSERT_TRUE(PrivateDmJobPin::Write(&block, u"0123"));
  const std::string refused = PrivateDevmodeBase64::Encode(reinterpret_cast<const BYTE*>(&block), sizeof(block));

  // Swaps the encoded block and leaves the rest of the ticket as written, so the PIN is the one
  // thing the command can object to.
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("pin0123.xml", Replaced(ticket, encoded, refused))});
  EXPECT_EQ(read.code, kExitFailure);
  EXPECT_TRUE(Has(read.err,
                  "PageQXPrivateDevmodeSnapshot (its stored job's PIN is not one the printer takes: 4 "
                  "digits, the first not 0;"))
      << read.err;
  const std::string job = File("hello.txt", "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n");
  const std::string output = (folder / "hello.prn").string();
  // Printing is how the kept PIN is seen, since a ticket does not show it: the stream has to name
  // the earlier PIN and not the refused one.
  const Outcome kept = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
  ASSERT_EQ(kept.code, kExitOk) << kept.err;
  const std::string stream = jobinputtest::ReadFile(output);
  EXPECT_TRUE(Has(stream, "@PJL SET PRIVACYPIN = 7391\r\n"));

  // Preferences an earlier build stored with such a PIN.
  PrinterTickets tickets("LX44");
  ASSERT_EQ(tickets.Open(), "");
  std::vector<BYTE> devmode = tickets.Preferences();
  // PrivateDmOfDevmode gives a pointer into the vector, so the PIN is written into the same bytes
  // that StorePreferences stores next. This goes round the check made when a ticket is read, and
  // so gets such a PIN into the preferences.
  ASSERT_TRUE(PrivateDmJobPin::Write(PrivateDmOfDevmode(reinterpret_cast<DEVMODEW*>(devmode.data())), u"0123"));
  ASSERT_TRUE(tickets.StorePreferences(devmode));
  // The first print left a file of this name. It has to go, or the last check of the test could
  // not tell whether this print wrote anything.
  std::filesystem::remove(output);
  const Outcome printed = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
  EXPECT_EQ(printed.code, kExitFailure);
  EXPECT_TRUE(Has(printed.err,
                  "the PIN kept in the printing preferences is not one the printer takes (4 digits, the "
                  "first not 0): give one with --pin, or keep a new one with \"ocelctl options LX44 "
                  "--set 'Job storage=Store with PIN' --pin NNNN\"; nothing was printed"))
      << printed.err;
  // The message says what is wrong and how to mend it, but must not repeat the stored PIN.
  EXPECT_FALSE(Has(printed.err, "0123"));
  EXPECT_FALSE(std::filesystem::exists(output));
}

// The options a PrintCapabilities' feature lists, in order.
std::vector<std::string> CapabilityOptions(const std::string& capabilities, const std::string& feature) {
  std::vector<std::string> options;
  const size_t start = capabilities.find("<psf:Feature name=\"" + feature + "\">");
  // A missing feature gives an empty list, which the comparison in the caller then reports with
  // the feature's name.
  if (start == std::string::npos) return options;
  const size_t end = capabilities.find("</psf:Feature>", start);
  const std::string option = "<psf:Option name=\"";
  // Walks from option to option until the feature ends. With none left, find gives npos, the
  // largest size_t, so the condition is false then too, even if end is npos itself. Searching on
  // from at + 1 keeps the loop from finding the same option again. The first closing tag ends the
  // range, which supposes that features are not nested.
  for (size_t at = capabilities.find(option, start); at < end; at = capabilities.find(option, at + 1)) {
    const size_t first = at + option.size();
    options.push_back(capabilities.substr(first, capabilities.find('"', first) - first));
  }
  return options;
}

// Every option of the everyday features has a PrintSchema name in the capabilities: the schema's
// own where it has one, the driver's keyword otherwise.
TEST_F(TicketVerbTest, TheCapabilitiesNameEveryOptionOfTheEverydayFeatures) {
  const Outcome written = RunVerb<CapabilitiesVerb>({"LX44"});
  ASSERT_EQ(written.code, kExitOk) << written.err;
  using Names = std::vector<std::string>;
  // The lists are compared whole and in order, so an option added, dropped, renamed or moved in
  // what the driver offers has to be changed here too.
  const struct {
    const char* feature;
    Names options;
  } rows[] = {
      {"psk:PageMediaType",
       {"psk:Plain", "psk:Bond", "ns0000:CoatedPaper", "ns0000:HeavyweightCoatedPaper", "ns0000:SuperHeavyweightMatte",
        "psk:PhotographicGlossy", "psk:PhotographicSatin", "psk:TransparencyFilm", "ns0000:NaturalTracingPaper",
        "ns0000:Vellum", "psk:BackPrintFilm", "ns0000:RecycledBond", "ns0000:Canvas"}},
      {"psk:JobInputBin",
       {"psk:AutoSelect", "psk:Manual", "psk:Tray", "psk:Roll", "ns0000:Roll2", "ns0000:Roll3", "ns0000:Roll4",
        "ns0000:Roll5", "ns0000:Roll6"}},
      {"psk:PageOutputQuality", {"psk:Draft", "psk:Normal", "psk:High", "ns0000:Custom", "ns0000:MaximumDetail"}},
      {"psk:PageResolution", {"ns0000:QX_300", "ns0000:QX_600", "ns0000:QX_1200"}},
      {"psk:JobPageOrder", {"psk:Standard", "psk:Reverse"}},
      {"psk:PageScaling", {"psk:None", "psk:FitApplicationMediaSizeToPageImageableSize", "psk:CustomSquare"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CapabilityOptions(written.out, row.feature), row.options) << row.feature;
  }
  // The custom scale takes the scale parameter, which the capabilities describe once.
  EXPECT_TRUE(Has(written.out,
                  "<psf:Option name=\"psk:CustomSquare\"><psf:Property name=\"psk:DisplayName\"><psf:Value "
                  "xsi:type=\"xsd:string\">Scale</psf:Value></psf:Property><psf:ScoredProperty name=\"psk:Scale\">"
                  "<psf:ParameterRef name=\"psk:PageScalingScale\"/></psf:ScoredProperty></psf:Option></psf:Feature>"))
      << written.out;
  const std::string scale = "<psf:ParameterDef name=\"psk:PageScalingScale\">";
  // The same place from find and rfind means a single occurrence. Both would give npos, and so
  // agree, if the text were missing, which is why its presence is checked first.
  EXPECT_NE(written.out.find(scale), std::string::npos);
  EXPECT_EQ(written.out.find(scale), written.out.rfind(scale));
}

// The capabilities promise the account ids the preferences carry; a longer one is refused and
// said to be, and the preferences keep the account they had.
TEST_F(TicketVerbTest, AnAccountIdIsCarriedUpToTheLengthTheCapabilitiesPromise) {
  EXPECT_TRUE(Has(RunVerb<CapabilitiesVerb>({"LX44"}).out,
                  "<psf:ParameterDef name=\"ns0000:JobAccountID\"><psf:Property name=\"psf:DataType\"><psf:Value "
                  "xsi:type=\"xsd:QName\">xsd:string</psf:Value></psf:Property><psf:Property "
                  "name=\"psf:DefaultValue\"><psf:Value xsi:type=\"xsd:string\"/></psf:Property>"
                  "<psf:Property name=\"psf:MaxLength\"><psf:Value xsi:type=\"xsd:integer\">100</psf:Value>"));
  const auto account = [](const std::string& id) {
    return "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">" + id +
           "</psf:Value></psf:ParameterInit>";
  };
  // One id of the greatest length and one that is a character longer. They use different letters,
  // so a long id cut down to 100 characters would not pass for the one that was kept.
  const std::string longest(100, 'L');
  const std::string tooLong(101, 'T');
  // The rows share the stored account. The refused id of 101 characters must leave the one the
  // first row stored, and the short id after it must replace all 100 characters, with none of them
  // left behind it.
  const struct {
    std::string id;
    int code;
    std::string carried;
  } rows[] = {{longest, kExitOk, longest}, {tooLong, kExitFailure, longest}, {"Bridge 7", kExitOk, "Bridge 7"}};
  for (const auto& row : rows) {
    // The length is enough to tell the rows apart and keeps a hundred repeated letters out of the
    // failure text.
    SCOPED_TRACE(row.id.size());
    // An application's ticket, without the driver's private block.
    const std::string ticket =
        "<?xml version=\"1.0\"?><psf:PrintTicket "
        "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">" +
        account(row.id) + "</psf:PrintTicket>";
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("account.xml", ticket)});
    EXPECT_EQ(read.code, row.code) << read.err;
    // Comparing with the condition makes the check work both ways: the refusal has to be there
    // when the id is too long and must be absent when the id is taken.
    EXPECT_EQ(Has(read.err, "not applied: ns0000:JobAccountID = "), row.code != kExitOk) << read.err;
    // A refusal names the account id's limit.
    EXPECT_EQ(Has(read.err, "(an account id takes 1 to 100 characters"), row.code != kExitOk) << read.err;
    EXPECT_TRUE(Has(Ticket(), account(row.carried)));
  }
}

// With an account-ID list the id chosen there is the ticket's account, and a ticket's account
// chooses among the list's ids; another id is not taken, and said why.
TEST_F(TicketVerbTest, TheAccountListsChoiceIsTheTicketsAccount) {
  // HostPath turns the Windows path into the place where the test environment keeps that file. The
  // list has to be written before the first Ticket call below, which is expected to see it
  // already. An output stream creates no folders, so they are made first.
  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << "A1;B2\n";
  const auto account = [](const std::string& id) {
    return "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">" + id +
           "</psf:Value></psf:ParameterInit>";
  };
  // Nobody has chosen an id yet, and still the ticket names A1: with a list, its first id counts
  // as the account until another is picked.
  EXPECT_TRUE(Has(Ticket(), account("A1")));
  EXPECT_TRUE(Has(RunVerb<CapabilitiesVerb>({"LX44"}).out, "<psf:ParameterDef name=\"ns0000:JobAccountID\">"));
  const auto read = [&](const std::string& id) {
    const std::string ticket =
        "<?xml version=\"1.0\"?><psf:PrintTicket "
        "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">" +
        account(id) + "</psf:PrintTicket>";
    return RunVerb<TicketVerb>({"LX44", "--from", File("listed.xml", ticket)});
  };
  EXPECT_EQ(read("B2").code, kExitOk);
  EXPECT_TRUE(Has(Ticket(), account("B2")));
  const Outcome other = read("C3");
  EXPECT_EQ(other.code, kExitFailure);
  EXPECT_TRUE(Has(other.err,
                  "not applied: ns0000:JobAccountID = C3 (unknown option \"C3\" of Account ID; the "
                  "options are \"A1\" or \"B2\")\n"))
      << other.err;
  // B2 is still there: an id outside the list leaves the earlier choice and does not fall back to
  // A1, the first one.
  EXPECT_TRUE(Has(Ticket(), account("B2")));
}

TEST_F(TicketVerbTest, WritesTheCapabilities) {
  const Outcome written = RunVerb<CapabilitiesVerb>({"LX44"});
  ASSERT_EQ(written.code, kExitOk) << written.err;
  EXPECT_EQ(written.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<psf:PrintCapabilities ", 0), 0u);
  EXPECT_TRUE(Has(written.out, "<psf:Feature name=\"psk:PageOrientation\">"));
  EXPECT_TRUE(Has(written.out, "<psf:Option name=\"psk:Landscape\"><psf:Property name=\"psk:DisplayName\">"));
  EXPECT_TRUE(Has(written.out, "<psf:Feature name=\"psk:PageMediaSize\">"));
  EXPECT_TRUE(Has(written.out, "<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\">"));
  EXPECT_TRUE(Has(written.out, "<psf:ParameterDef name=\"ns0000:PageQXPrivateDevmodeSnapshot\">"));
  // Of the calibration features only whether the loaded media is due: the printer is on no network port.
  EXPECT_TRUE(Has(written.out, "<psf:Feature name=\"bpe:JobBPECalibrationDue\">"));
  EXPECT_FALSE(Has(written.out, "name=\"bpe:JobAPPrinterUtilityPath\""));
  const Outcome missing = RunVerb<CapabilitiesVerb>({"NOPE"});
  EXPECT_EQ(missing.code, kExitFailure);
  EXPECT_TRUE(Has(missing.err, "ocelctl capabilities: ")) << missing.err;
}

}  // namespace

namespace {

// A ticket in public PrintSchema terms only, holding the given features.
std::string PublicTicket(const std::string& features) {
  // Neither ns0000 nor bpe is bound here, so a test that needs one of the driver's names has to
  // add the namespace, as the oversize test does. There is no private block either, so what such a
  // ticket leaves out can only come from what is already stored.
  return "<?xml version=\"1.0\"?><psf:PrintTicket "
         "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
         "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "version=\"1\">" +
         features + "</psf:PrintTicket>";
}

// A ticket that does not name automatic rotation leaves it as stored, as every other feature.
// (On the port FILE: the driver keeps it off: the printer here prints on a USB port.)
TEST_F(TicketVerbTest, ATicketThatDoesNotNameAutorotateLeavesIt) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "Roll", "--port", "USB001"}).code, kExitOk);
  const std::string landscape =
      "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>";
  // Both stored values are tried, since a ticket that reset the rotation to some default would go
  // unnoticed with the value that equals it.
  for (const std::string stored : {"Off", "On"}) {
    ASSERT_EQ(RunVerb<OptionsVerb>({"Roll", "--set", "Autorotate=" + stored}).code, kExitOk);
    // The empty ticket names nothing at all; the other names a different feature, which shows that
    // applying something does not touch the rotation as a side effect.
    for (const std::string& features : {std::string(), landscape}) {
      SCOPED_TRACE(stored + (features.empty() ? ", an empty ticket" : ", a public ticket"));
      const Outcome read = RunVerb<TicketVerb>({"Roll", "--from", File("public.xml", PublicTicket(features))});
      EXPECT_EQ(read.code, kExitOk) << read.err;
      // The feature's line (with what it does after it), then its options.
      const std::string listing = RunVerb<OptionsVerb>({"Roll"}).out;
      const size_t feature = listing.find("\nAutorotate");
      ASSERT_NE(feature, std::string::npos) << listing;
      // feature is the position of the line break before the heading, so the search for the end of
      // that line begins one further on; otherwise it would find the same break again. options
      // then starts at the first line below the heading, and the check for position 0 demands that
      // the two choices stand right there.
      const std::string options = listing.substr(listing.find('\n', feature + 1) + 1);
      EXPECT_EQ(0u, options.find(stored == "On" ? "  * On\n    Off\n" : "    On\n  * Off\n")) << listing;
    }
  }
}

// A ticket that leaves a borderless custom form gives the user's own borderless choice back,
// unless it names one of its own.
TEST_F(TicketVerbTest, ATicketLeavingABorderlessFormGivesTheUsersChoiceBack) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "Roll", "--port", "USB001"}).code, kExitOk);
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "Roll", "BL", "600x800mm", "--borderless"}).code, kExitOk);
  ASSERT_EQ(RunVerb<OptionsVerb>({"Roll", "--set", "Media type=Photo Gloss"}).code, kExitOk);
  const std::string a4 = "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/></psf:Feature>";
  const std::string borderless =
      "<psf:Feature name=\"psk:PageBorderless\"><psf:Option name=\"psk:Borderless\"/></psf:Feature>";
  // Borderless printing is not set by the user in this test, so Off is the choice to give back in
  // the first row. The second ticket names Borderless as well as the paper, and its own wish has
  // to win over what is given back.
  const struct {
    std::string features;
    const char* listed;  // the borderless options as "ocelctl options" lists them
  } rows[] = {
      {a4, "    On\n  * Off\n"},
      {borderless + a4, "  * On\n    Off\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.features);
    // The form is chosen again before each ticket, since the first row ends on A4 and the second
    // would otherwise have no form to leave.
    ASSERT_EQ(RunVerb<OptionsVerb>({"Roll", "--set", "Paper size=BL"}).code, kExitOk);
    const Outcome read = RunVerb<TicketVerb>({"Roll", "--from", File("a4.xml", PublicTicket(row.features))});
    EXPECT_EQ(read.code, kExitOk) << read.err;
    EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"Roll"}).out, std::string("\nBorderless printing\n") + row.listed));
  }
}

// The imageable area a ticket gives for the same settings does not depend on whether the user has
// custom forms: the paper's area, also when the page is printed at a percentage.
TEST_F(TicketVerbTest, TheImageableAreaIsTheSameWithOrWithoutCustomForms) {
  // A scale of 50 percent given as a value right inside the Scale property, without a parameter to
  // refer to; the command takes this form too.
  const std::string halfSize = PublicTicket(
      "<psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"psk:CustomSquare\"><psf:ScoredProperty "
      "name=\"psk:Scale\"><psf:Value xsi:type=\"xsd:integer\">50</psf:Value></psf:ScoredProperty></psf:Option>"
      "</psf:Feature>");
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("half.xml", halfSize)}).code, kExitOk);
  // Cuts from the feature's name to the end of the value of ExtentHeight, so the whole stretch can
  // be compared as one string. A ticket without the feature gives an empty string.
  const auto imageable = [this] {
    const std::string ticket = Ticket();
    const size_t at = ticket.find("PageImageableSize\"");
    if (at == std::string::npos) return std::string();
    return ticket.substr(at, ticket.find("</psf:Value>", ticket.find("ExtentHeight", at)) - at);
  };
  const std::string withoutForms = imageable();
  // 215900 by 279400 is Letter at full size, not scaled by the 50 percent. The two checks also
  // make sure there is something to compare, as two empty strings would be equal too.
  EXPECT_TRUE(Has(withoutForms, "ImageableSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">215900<")) << withoutForms;
  EXPECT_TRUE(Has(withoutForms, "ImageableSizeHeight\"><psf:Value xsi:type=\"xsd:integer\">279400<")) << withoutForms;
  // The form is made but not chosen: its mere existence must not change the area of the stored
  // paper.
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "Other", "500x700mm"}).code, kExitOk);
  EXPECT_EQ(imageable(), withoutForms);
}

// An oversize paper is printed without margins, its margins lying outside the page: the ticket's
// imageable area is the whole paper, as the job's is. A standard paper keeps its margins.
TEST_F(TicketVerbTest, TheImageableAreaOfAnOversizePaperIsTheWholePaper) {
  // Stores the paper through a ticket and returns the stretch of the new ticket from
  // PageImageableSize to the end of the value of ExtentHeight. The + 1 takes in the first
  // character of the closing tag, which the strings made by value end with; without it the check
  // of that last number would fail.
  const auto area = [this](const std::string& paper) {
    const std::string ticket =
        PublicTicket("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"" + paper + "\"/></psf:Feature>");
    // PublicTicket does not bind the prefix of the oversize paper's name, so the declaration is
    // slipped in before the version attribute. The XML declaration says 1.0, so the first match
    // for a quoted 1 alone is in the root element.
    const std::string declared = Replaced(ticket, "version=\"1\"",
                                          "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" "
                                          "version=\"1\"");
    EXPECT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("paper.xml", declared)}).code, kExitOk);
    const std::string written = Ticket();
    const size_t at = written.find("PageImageableSize\"");
    return at == std::string::npos
               ? std::string()
               : written.substr(at, written.find("</psf:Value>", written.find("ExtentHeight", at)) + 1 - at);
  };
  const auto value = [](const std::string& name, const char* number) {
    return name + "\"><psf:Value xsi:type=\"xsd:integer\">" + number + "<";
  };
  // Origin 0 and an extent of 210000 by 297000 micrometres make up the whole of A4, 210 x 297 mm.
  const std::string oversize = area("ns0000:QX_OVERSIZE_ISOA4");
  EXPECT_TRUE(Has(oversize, value("OriginWidth", "0"))) << oversize;
  EXPECT_TRUE(Has(oversize, value("OriginHeight", "0"))) << oversize;
  EXPECT_TRUE(Has(oversize, value("ExtentWidth", "210000"))) << oversize;
  EXPECT_TRUE(Has(oversize, value("ExtentHeight", "297000"))) << oversize;
  // Under its standard name A4 keeps 15 mm before the printed area, and 210 - 2 x 15 leaves the
  // 180 mm of the extent.
  const std::string standard = area("psk:ISOA4");
  EXPECT_TRUE(Has(standard, value("OriginWidth", "15000"))) << standard;
  EXPECT_TRUE(Has(standard, value("ExtentWidth", "180000"))) << standard;
}

// A resolution given in the schema's own terms, by its sizes without an option name of the
// driver's, chooses the model's resolution of those sizes or the nearest one, and the command says
// which.
TEST_F(TicketVerbTest, AResolutionInPublicTermsChoosesTheNearestTheModelHas) {
  const auto resolution = [](int x, int y) {
    return PublicTicket(
        "<psf:Feature name=\"psk:PageResolution\"><psf:Option><psf:ScoredProperty "
        "name=\"psk:ResolutionX\"><psf:Value xsi:type=\"xsd:integer\">" +
        std::to_string(x) +
        "</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:ResolutionY\"><psf:Value "
        "xsi:type=\"xsd:integer\">" +
        std::to_string(y) + "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>");
  };
  // 700 is 100 away from 600 but 500 away from 1200, so 600 is chosen; 2400 x 1200 goes beyond
  // what the model has and ends at 1200 x 1200. Neighbouring rows choose different resolutions, so
  // from the second row on a ticket without effect would be noticed.
  const struct {
    int x;
    int y;
    const char* chosen;  // as "ocelctl options" lists the resolutions
    const char* said;
  } rows[] = {
      {1200, 1200, "  * 1200 dpi\n    600 dpi\n    300 dpi\n", ""},
      {300, 300, "    1200 dpi\n    600 dpi\n  * 300 dpi\n", ""},
      {700, 700, "    1200 dpi\n  * 600 dpi\n    300 dpi\n",
       "psk:PageResolution = 700 x 700 dpi: the printer's nearest, 600 x 600 dpi, is chosen\n"},
      {2400, 1200, "  * 1200 dpi\n    600 dpi\n    300 dpi\n",
       "psk:PageResolution = 2400 x 1200 dpi: the printer's nearest, 1200 x 1200 dpi, is chosen\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.x) + " x " + std::to_string(row.y));
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("dpi.xml", resolution(row.x, row.y))});
    EXPECT_EQ(read.code, kExitOk);
    // The choice of a nearest resolution is told on the output stream, ahead of the stored line,
    // with nothing on the error stream. A paper matched by its size is told on the error stream
    // instead, so whoever looks for remarks has to read both.
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(read.out, std::string(row.said) + "printing preferences of LX44 stored\n");
    EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, std::string("\nResolution\n") + row.chosen));
  }
}

}  // namespace
