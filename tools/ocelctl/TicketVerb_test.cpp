#include "tools/ocelctl/TicketVerb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FreshSystemRootTest.h"
#include "RenderRecordTestSupport.h"
#include "tools/ocelctl/CapabilitiesVerb.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class TicketVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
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
  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Ticket() {
    const Outcome written = RunVerb<TicketVerb>({"LX44"});
    EXPECT_EQ(written.code, kExitOk) << written.err;
    return written.out;
  }

  std::filesystem::path folder;
};

TEST_F(TicketVerbTest, WritesThePreferencesAsATicket) {
  const std::string ticket = Ticket();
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
}

TEST_F(TicketVerbTest, ReadsATicketIntoThePreferencesAndNamesWhatItCouldNotApply) {
  std::string ticket = Replaced(Ticket(), "xsi:type=\"xsd:integer\">1<", "xsi:type=\"xsd:integer\">4<");
  ticket = Replaced(ticket, "</psf:PrintTicket>",
                    "<psf:Feature name=\"ns0000:QXCutter\"><psf:Option name=\"ns0000:On\"/></psf:Feature>"
                    "<psf:Feature name=\"psk:Odd&quot;]\"><psf:Option name=\"psk:x\"/></psf:Feature>"
                    "</psf:PrintTicket>");
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("ticket.xml", ticket)});
  EXPECT_EQ(read.code, kExitFailure);
  EXPECT_EQ(read.out, "printing preferences of LX44 stored\n");
  EXPECT_EQ(read.err,
            "ocelctl ticket: not applied: ns0000:QXCutter = On\n"
            "ocelctl ticket: not applied: psk:Odd\"] = x\n");
  EXPECT_TRUE(Has(Ticket(), "xsi:type=\"xsd:integer\">4<"));

  // Its own ticket applies whole.
  const Outcome again = RunVerb<TicketVerb>({"LX44", "--from", File("again.xml", "\xEF\xBB\xBF" + Ticket())});
  EXPECT_EQ(again.code, kExitOk) << again.err;
  EXPECT_EQ(again.err, "");
}

// Tickets that ask to print the document on another paper: the driver's own ticket comes back
// as it was written, an application's names the paper by its PrintSchema name, and a name no
// paper has changes nothing (it used to be read as a string object and crash the tool).
TEST_F(TicketVerbTest, ATicketsTargetPaperComesBackAndAnUnknownOneChangesNothing) {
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
  const std::string fitTo =
      "<psf:Option name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/></psf:Feature>"
      "<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">";
  ASSERT_EQ(
      RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=Print document on", "--set", "Target paper=A3"}).code,
      kExitOk);
  const std::string own = Ticket();
  EXPECT_TRUE(Has(own, fitTo + "psk:ISOA3<"));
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
    EXPECT_EQ(read.out, "printing preferences of LX44 stored\n") << read.err;
    EXPECT_TRUE(Has(Ticket(), fitTo + row.target + "<"));
  }
}

// A ticket's paper is the printer's paper of that name, also when a form of the user's has its
// size; a name no paper has finds the form by its size.
TEST_F(TicketVerbTest, AStandardPapersNameIsNotTakenForAFormOfItsSize) {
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
    std::string sized = Replaced(ticket, ">215900<", ">210000<");
    sized = Replaced(sized, ">279400<", ">297000<");
    ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("a4.xml", sized)}).out,
              "printing preferences of LX44 stored\n");
    EXPECT_TRUE(Has(Ticket(), media + row.written + "\""));
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=Letter"}).code, kExitOk);
  }
}

TEST_F(TicketVerbTest, RefusesBadTicketsAndKeepsThePreferences) {
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("copies.xml", Replaced(Ticket(), ">1<", ">2<"))}).code,
            kExitOk);
  const std::string before = Ticket();
  const std::string valueStart = "xsi:type=\"xsd:string\">";
  const size_t value = before.find(valueStart, before.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  std::string spoilt = before;
  spoilt[value + 140] = spoilt[value + 140] == 'A' ? 'B' : 'A';  // a stored checksum changes
  std::string deep;
  for (int level = 0; level < 5000; ++level) deep += "<a>";
  std::string crowded = "<a";
  for (int attribute = 0; attribute < 100000; ++attribute) crowded += " a" + std::to_string(attribute) + "=\"v\"";
  crowded += "/>";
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
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_EQ(Ticket(), before);
}

TEST_F(TicketVerbTest, ABrokenPrivateBlockIsNamedAndTheTicketsOtherSettingsStillApply) {
  const std::string before = Ticket();
  const std::string valueStart = "xsi:type=\"xsd:string\">";
  const size_t value = before.find(valueStart, before.find("PageQXPrivateDevmodeSnapshot")) + valueStart.size();
  std::string spoilt = before;
  spoilt[value + 140] = spoilt[value + 140] == 'A' ? 'B' : 'A';  // a stored checksum changes
  const struct {
    const char* name;
    std::string ticket;
  } cases[] = {
      {"bad base64", Replaced(before, valueStart, valueStart + "*")},
      {"bad checksum", spoilt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string landscape = Replaced(c.ticket, "psk:Portrait", "psk:Landscape");
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("broken.xml", landscape)});
    EXPECT_EQ(read.code, kExitFailure);
    EXPECT_EQ(read.err,
              "ocelctl ticket: not applied: ns0000:PageQXPrivateDevmodeSnapshot (not a whole block of the "
              "driver's settings; the stored ones are kept)\n");
    EXPECT_EQ(read.out, "printing preferences of LX44 stored\n");
    EXPECT_TRUE(Has(Ticket(), "<psf:Option name=\"psk:Landscape\"/>"));
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=Portrait"}).code, kExitOk);
  }
}

// A ticket's account id becomes the preferences' account, which the next ticket carries and the
// rendering plug-in's record of a job takes for the job's accounting.
TEST_F(TicketVerbTest, ATicketsAccountIdReachesThePreferencesAndTheJobsRecord) {
  const std::string account =
      "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">Bridge 7</psf:Value>"
      "</psf:ParameterInit>";
  const std::string ticket = Replaced(Ticket(), "</psf:PrintTicket>", account + "</psf:PrintTicket>");
  const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("account.xml", ticket)});
  EXPECT_EQ(read.code, kExitOk) << read.err;
  EXPECT_TRUE(Has(Ticket(), account));
  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  ASSERT_EQ(OptionsVerb::JobDevmode("LX44", {}, devmode, notKept), "");
  const _TOemPdev record = rendertest::RenderRecordOf(u"LX44", devmode);
  EXPECT_EQ(std::u16string(record.m_wszString14), u"Bridge 7");
  EXPECT_TRUE(record.m_bBool33);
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
