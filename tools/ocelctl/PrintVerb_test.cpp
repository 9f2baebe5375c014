#include "tools/ocelctl/PrintVerb.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>
#include <thread>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "standin/Clock.h"
#include "standin/CurrentUser.h"
#include "standin/Faults.h"
#include "standin/Paths.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

Outcome Print(const std::vector<std::string>& args) { return verbtest::RunVerb<PrintVerb>(args); }

class PrintVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  std::string Job(const std::string& name, const std::string& content) const {
    const std::string path = Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
};

TEST_F(PrintVerbTest, ArgumentsAreCheckedBeforeAnythingPrints) {
  const std::string job = Job("job.txt", "page 612 792\n");
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{job}, kExitUsage, "ocelctl print: missing --printer"},
      {{job, "--printer", "LX44", "--copies", "0"},
       kExitUsage,
       "bad value \"0\" for --copies: expected a count from 1"},
      {{job, "--printer", "LX44", "--copies", "2x"}, kExitUsage, "bad value \"2x\" for --copies"},
      {{job, "--printer", "LX44", "--account", "A1\n@PJL"},
       kExitUsage,
       "for --account: the printer's job cannot carry the character U+000A of the account id; expected 1 to 100 "
       "characters of at most 255 bytes in the job's UTF-8 (85 characters such as \"\u20AC\" fill them), none of them "
       "a control character, a quotation mark, one beyond the basic plane (an emoji, say) "
       "or one the printer's job language leaves out (such as \"/\"), which the job's text would not send as "
       "typed"},
      {{job, "--printer", "LX44", "--account", std::string(101, 'x')},
       kExitUsage,
       "for --account: an account id of 101 characters; expected 1 to 100"},
      // The id typed is the id sent, or refused: no character is sent as another.
      {{job, "--printer", "LX44", "--account", "Proj\U0001F600"}, kExitUsage, "; expected 1 to 100"},
      {{job, "--printer", "LX44", "--account", "\U0001F600\U0001F600"}, kExitUsage, "for --account"},
      // 100 characters as a person counts them, the last beyond the basic plane: refused for that.
      {{job, "--printer", "LX44", "--account", std::string(99, 'x') + "\U0001F600"},
       kExitUsage,
       "cannot carry the character \"\U0001F600\" (U+1F600) of the account id"},
      {{job, "--printer", "LX44", "--account", "Proj\U0001D538"}, kExitUsage, "for --account"},
      {{job, "--printer", "LX44", "--account", "with\"quote"}, kExitUsage, "for --account"},
      // A stored job's PIN goes with keeping the job under a PIN, and no message repeats it.
      {{job, "--printer", "LX44", "--store", "pin"}, kExitUsage, "ocelctl print: --store pin needs --pin"},
      {{job, "--printer", "LX44", "--store", "store-only", "--pin", "4711"},
       kExitUsage,
       "ocelctl print: --pin goes with --store pin"},
      {{job, "--printer", "LX44", "--store", "pin", "--pin", "0471"},
       kExitUsage,
       "ocelctl print: for --pin: expected 4 digits, the first not 0"},
      {{job, "--printer", "LX44", "--store", "pin", "--pin", "1234567890"}, kExitUsage, "for --pin"},
      {{job, "--printer", "LX44", "--store", "pin", "--pin", "47a1"}, kExitUsage, "for --pin"},
      {{job, "--printer", "LX44", "--store", "later"},
       kExitUsage,
       "bad value \"later\" for --store: expected off, print-and-store, store-only or pin"},
      {{Root() + "/missing.pdf", "--printer", "LX44"},
       kExitFailure,
       "ocelctl print: cannot read " + Root() + "/missing.pdf: no such file, or it may not be read"},
      {{job, "--printer", "Nobody"}, kExitFailure, "ocelctl print: printer \"Nobody\" not found"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Print(c.args);
    EXPECT_EQ(c.code, outcome.code) << outcome.err;
    EXPECT_NE(std::string::npos, outcome.err.find(c.err)) << outcome.err;
    EXPECT_EQ("", outcome.out);
    EXPECT_EQ(std::string::npos, outcome.err.find("0471"));
  }
}

class PrintOnPrinterTest : public PrintVerbTest {
 protected:
  static inline const std::string kEndOfJob =
      "\x1b"
      "E\x1b%-12345X@PJL EOJ\r\n";

  void SetUp() override {
    PrintVerbTest::SetUp();
    PrinterVerb printer;
    std::ostringstream out, err;
    ASSERT_EQ(printer.Run({"add", "LX44"}, out, err), kExitOk) << err.str();
  }

  static std::string Read(const std::string& path) { return jobinputtest::ReadFile(path); }
};

TEST_F(PrintOnPrinterTest, AJobGoesThroughTheDriverToTheOutputFile) {
  const std::string job = Job("two-pages.txt",
                              "page 612 792\nfill #000000 rect 72 72 144 144\npage 612 792\n"
                              "stroke #FF0000 2 path M 72 72 L 500 700\n");
  const std::string output = Root() + "/two-pages.prn";
  const Outcome outcome = Print({job, "--printer", "LX44", "--copies", "2", "--output", output});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  const std::string stream = Read(output);
  // The sample model prints in raster mode: the printer makes the copies of each page sent once.
  EXPECT_NE(std::string::npos,
            outcome.out.find("printed 2 pages, " + std::to_string(stream.size()) + " bytes to " + output))
      << outcome.out;
  // After the zero padding (and a printer reset for the raster language): the universal exit and the
  // job-language job; its end at the end.
  const size_t start = stream.find_first_not_of('\0');
  ASSERT_NE(std::string::npos, start);
  EXPECT_LE(stream.find("\x1b%-12345X@PJL JOB", start), start + 2) << stream.substr(start, 40);
  EXPECT_NE(std::string::npos, stream.rfind("\x1b%-12345X@PJL EOJ\r\n"));
}

TEST_F(PrintOnPrinterTest, NamedSettingsChooseTheDriversOptions) {
  const std::string job = Job("one-page.txt", "page 612 792\nfill #000000 rect 72 72 144 144\n");
  const std::string output = Root() + "/settings.prn";
  const Outcome outcome = Print({job, "--printer", "LX44", "--paper", "a2", "--orientation", "Landscape", "--color",
                                 "grayscale", "--output", output});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  const std::string stream = Read(output);
  // A2 turned: 594 mm across, 420 mm down, in decipoints.
  EXPECT_NE(std::string::npos, stream.find("@PJL SET PAPERLENGTH = 11907\r\n@PJL SET PAPERWIDTH = 16839\r\n"));
  const Outcome unknown = Print({job, "--printer", "LX44", "--media", "Cardboard", "--output", output});
  EXPECT_EQ(kExitFailure, unknown.code);
  EXPECT_NE(std::string::npos,
            unknown.err.find("ocelctl print: unknown option \"Cardboard\" of Media type; the options are"))
      << unknown.err;
}

// Automatic rotation on the roll a USB printer reports loaded: the page is turned only when turned
// it fits that roll, so the paper's width across (the header's PAPERWIDTH, decipoints) never exceeds
// the roll when some way round fits it, and a page it turns is said to be; a page that fits neither
// way prints with a warning.
TEST_F(PrintOnPrinterTest, AutomaticRotationFitsThePageToTheLoadedRoll) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 USB", "--port", "USB001"}).code, kExitOk);
  const std::string job = Job("frame.txt", "page 612 792\nstroke #000000 2 path M 10 10 L 600 10 L 600 780\n");
  const std::string output = Root() + "/auto.prn";
  const struct {
    const char* roll;
    const char* paper;
    const char* orientation;
    long width;  // decipoints across
    bool warned;
    bool turned;  // and said to be
  } rows[] = {
      {"36in", "Arch E", "Portrait", 25922, false, false},      // 36 in upright, not 48 turned
      {"24in", "60 x 90 cm", "Landscape", 17009, false, true},  // 600 mm turned, not 900
      {"24in", "A2", "Portrait", 16839, false, true},           // turned: 594 mm fit the 609.6 mm roll
      {"24in", "A1", "Portrait", 16839, false, false},          // upright: 841 mm would not fit
      {"24in", "A1", "Landscape", 16839, false, true},          // turned to its 594 mm
      {"24in", "A0", "Portrait", 23841, true, false},           // 841 mm, wider than the roll either way
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.paper) + " " + row.orientation + " on " + row.roll);
    const Outcome set = RunVerb<MediaVerb>(
        {"set", "LX44 USB", "--input", std::string("kind=roll,index=1,width=") + row.roll + ",id=1"});
    ASSERT_EQ(set.code, kExitOk) << set.err;
    const Outcome outcome = Print({job, "--printer", "LX44 USB", "--paper", row.paper, "--orientation", row.orientation,
                                   "--rotate", "auto", "--mode", "vector", "--output", output});
    ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
    EXPECT_EQ(outcome.err.find("the page is turned by a quarter by the automatic rotation, to save roll\n") !=
                  std::string::npos,
              row.turned)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("wider than the widest roll loaded in LX44 USB") != std::string::npos, row.warned)
        << outcome.err;
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(Read(output));
    EXPECT_EQ(back.Setting("PAPERWIDTH").value_or("nothing"), std::to_string(row.width));
    EXPECT_EQ(back.Setting("AUTOROTATE").value_or("nothing"), "ON");
  }
}

// On the settings as they come (no roll width chosen for the automatic rotation, the data's default)
// the job lays the page out for the rolls loaded of its medium, as the preview does: a 36-inch roll
// of plain paper and a 24-inch roll of photo gloss, media ids 1 and 6 as the media types have them;
// plain paper prints on any unprotected roll. A page wider than every roll of its medium is warned
// of, whatever wider roll of another medium is loaded.
TEST_F(PrintOnPrinterTest, OnTheDefaultsTheAutomaticRotationLaysThePageOnTheRollsOfItsMedium) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 USB", "--port", "USB001"}).code, kExitOk);
  const Outcome set = RunVerb<MediaVerb>({"set", "LX44 USB", "--input", "kind=roll,index=1,width=36in,id=1", "--input",
                                          "kind=roll,index=2,width=24in,id=6"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  const std::string job = Job("frame.txt", "page 612 792\nstroke #000000 2 path M 10 10 L 600 10 L 600 780\n");
  const std::string output = Root() + "/auto.prn";
  const struct {
    const char* paper;
    const char* media;
    long width;  // decipoints across
    bool turned;
    const char* warning;  // empty when none
  } rows[] = {
      {"ANSI D", "Plain Paper", 15842, false, ""},  // 22 in upright, on the 24-inch roll
      {"ANSI D", "Photo Gloss", 15842, false, ""},  // not turned to 34 in, wider than its roll
      {"A1", "Photo Gloss", 16839, false, ""},      // 594 mm upright fit its roll
      {"A2", "Plain Paper", 16839, true, ""},       // turned to 594 mm, on the 24-inch roll
      {"A0", "Plain Paper", 23841, false, ""},      // 841 mm fit the 36-inch roll
      {"A0", "Photo Gloss", 23841, false,
       "the page is 841.0 mm across, wider than the widest roll loaded in "
       "LX44 USB (609.6 mm, of the job's medium): it is cut at the roll's edge"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.paper) + " on " + row.media);
    const Outcome outcome = Print({job, "--printer", "LX44 USB", "--paper", row.paper, "--media", row.media, "--rotate",
                                   "auto", "--output", output});
    ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
    EXPECT_EQ(Has(outcome.err, "the page is turned by a quarter by the automatic rotation"), row.turned) << outcome.err;
    EXPECT_EQ(Has(outcome.err, "wider than the widest roll"), *row.warning != 0) << outcome.err;
    if (*row.warning != 0) {
      EXPECT_TRUE(Has(outcome.err, row.warning)) << outcome.err;
    }
    EXPECT_EQ(streamread::ReadJobStream(Read(output)).Setting("PAPERWIDTH").value_or("nothing"),
              std::to_string(row.width));
  }
}

TEST_F(PrintOnPrinterTest, TheSourceIsChosenByItsBinNameAndIsTheJobsSource) {
  const std::string job = Job("one-page.txt", "page 612 792\nfill #000000 rect 72 72 144 144\n");
  const std::string output = Root() + "/source.prn";
  // The bin names of DeviceCapabilitiesW, and the printer's name of that input in the job.
  for (const auto& [bin, source] : {std::pair{"Roll 1", "ROLL1"}, {"sheet", "SHEET"}, {"Roll 2", "ROLL2"}}) {
    const Outcome outcome = Print({job, "--printer", "LX44", "--source", bin, "--output", output});
    ASSERT_EQ(kExitOk, outcome.code) << bin << ": " << outcome.err;
    EXPECT_NE(std::string::npos, Read(output).find(std::string("@PJL SET MEDIASOURCE = ") + source + "\r\n")) << bin;
  }
  const Outcome unknown = Print({job, "--printer", "LX44", "--source", "Roll 9", "--output", output});
  EXPECT_EQ(kExitFailure, unknown.code);
  EXPECT_NE(std::string::npos, unknown.err.find("unknown option \"Roll 9\" of Paper source")) << unknown.err;
}

// In raster mode the printer description's copy command reaches the job header: the page is
// rendered once and the printer makes the copies, collated or not.
TEST_F(PrintOnPrinterTest, RasterCopiesAreThePrintersCopyCommand) {
  const std::string job = Job("one-page.txt", "page 612 792\nfill #000000 rect 72 72 144 144\n");
  const std::string output = Root() + "/copies.prn";
  const Outcome outcome = Print({job, "--printer", "LX44", "--copies", "200", "--output", output});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  EXPECT_NE(outcome.out.find("printed 1 page, "), std::string::npos) << outcome.out;
  const std::string stream = Read(output);
  EXPECT_NE(stream.find("@PJL SET COPIES = 200\r\n"), std::string::npos) << stream.substr(0, 1500);
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  EXPECT_EQ(back.pages.size(), 1u);
  EXPECT_EQ(back.Sheets(), 200);
}

TEST_F(PrintOnPrinterTest, CopiesBeyondThePrintersMostAreRefusedWithTheMostNamed) {
  const std::string job = Job("one-page.txt", "page 612 792\n");
  const std::string output = Root() + "/copies.prn";
  const Outcome refused = Print({job, "--printer", "LX44", "--copies", "1000", "--output", output});
  EXPECT_EQ(kExitFailure, refused.code);
  EXPECT_EQ("ocelctl print: the printer makes at most 999 copies, not 1000\n", refused.err);
  EXPECT_FALSE(std::ifstream(output).good());
  // The printer makes the copies from one page. Vector mode is not offered on the port FILE:.
  PrinterVerb printer;
  std::ostringstream added, failed;
  ASSERT_EQ(printer.Run({"add", "OnLpt", "--port", "LPT1:"}, added, failed), kExitOk) << failed.str();
  const Outcome most = Print({job, "--printer", "OnLpt", "--copies", "999", "--mode", "vector", "--output", output});
  EXPECT_EQ(kExitOk, most.code) << most.err;
}

TEST_F(PrintOnPrinterTest, ChangesTheConstraintsMakeAreReportedAsOptionsReportsThem) {
  const std::string job = Job("one-page.txt", "page 612 792\n");
  const std::string output = Root() + "/fast.prn";
  const Outcome outcome = Print({job, "--printer", "LX44", "--quality", "Fast", "--output", output});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  EXPECT_EQ(0u, outcome.out.find("Resolution: 300 dpi (chosen by the driver's constraints, was 600 dpi)\n"))
      << outcome.out;
  EXPECT_NE(std::string::npos,
            outcome.out.find("Print quality level: Speed (chosen by the driver's constraints, was Standard)\n"))
      << outcome.out;
}

// A setting named on the command line that the printer refuses prints nothing: the command fails
// and names what stands in its way (the medium, the port).
TEST_F(PrintOnPrinterTest, ARefusedChoicePrintsNothingAndNamesWhatBlocksIt) {
  PrinterVerb printer;
  std::ostringstream added, failed;
  ASSERT_EQ(printer.Run({"add", "ToFile", "--port", "FILE:"}, added, failed), kExitOk) << failed.str();
  const std::string job = Job("one-page.txt", "page 612 792\n");
  const std::string output = Root() + "/refused.prn";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--printer", "LX44", "--borderless"},
       "Borderless printing: On was refused: it is not available with Media type: Plain Paper; "
       "Borderless printing stays Off\n"},
      {{"--printer", "LX44", "--quality", "Maximum detail"},
       "Print quality: Maximum detail was refused: it is not available with Media type: Plain Paper; "
       "Print quality stays Normal\n"},
      {{"--printer", "ToFile", "--mode", "vector"},
       "Print mode: Vector with raster was refused: it is not available on the port FILE:; Print mode stays "
       "Banded raster\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {job, "--output", output};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome outcome = Print(args);
    EXPECT_EQ(kExitFailure, outcome.code) << c.err;
    EXPECT_EQ("ocelctl print: " + c.err + "ocelctl print: nothing was printed\n", outcome.err);
    EXPECT_FALSE(std::ifstream(output).good()) << c.err;
  }
}

// An oversize paper, which no page offers, is asked for as an application asks for it: the job,
// in either mode, carries the paper's own size with no margins of its own and the oversize margin
// layout, the margins lying outside the page; its plain paper keeps its margins and the standard
// layout. The user's printing preferences stay as they were.
TEST_F(PrintOnPrinterTest, AnOversizePaperPrintsAtTheOversizeLayout) {
  // On a port of its own, as a printer that takes vector jobs.
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "OnLpt", "--port", "LPT1:"}).code, kExitOk);
  const std::string job = Job("one-page.txt", "page 144 144\n");
  const std::string output = Root() + "/oversize.prn";
  const auto header = [](const char* length, const char* width, const char* margin, const char* layout) {
    return std::string("@PJL SET PAPERLENGTH = ") + length + "\r\n@PJL SET PAPERWIDTH = " + width +
           "\r\n@PJL SET TOPMARGIN = " + margin + "\r\n@PJL SET LEFTMARGIN = " + margin +
           "\r\n@PJL SET RIGHTMARGIN = " + margin + "\r\n@PJL SET BOTTOMMARGIN = " + margin +
           "\r\n@PJL SET MARGINLAYOUT = " + layout + "\r\n";
  };
  const struct {
    const char* paper;
    std::string header;
  } cases[] = {
      {"Oversize: A4", header("8420", "5954", "0", "OVERSIZE")},
      {"A4", header("8421", "5954", "426", "STANDARD")},
  };
  for (const auto& c : cases) {
    for (const char* mode : {"raster", "vector"}) {
      const Outcome outcome =
          Print({job, "--printer", "OnLpt", "--paper", c.paper, "--mode", mode, "--output", output});
      ASSERT_EQ(kExitOk, outcome.code) << c.paper << ", " << mode << ": " << outcome.err;
      EXPECT_EQ("", outcome.err) << c.paper << ", " << mode;
      EXPECT_NE(std::string::npos, Read(output).find(c.header)) << c.paper << ", " << mode;
    }
  }
  const Outcome listed = RunVerb<OptionsVerb>({"OnLpt"});
  EXPECT_NE(std::string::npos, listed.out.find("\n  * Letter\n")) << listed.out;
}

// An oversize paper an application chose (here through a PrintTicket) takes oversize target papers
// only: a standard target is refused naming why, an oversize one is taken and the page printed on
// it, at the oversize layout.
TEST_F(PrintOnPrinterTest, AnOversizePaperTakesOversizeTargetsOnly) {
  const std::string ticket = Job("oversize.xml",
                                 "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/"
                                 "printschemaframework\" xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/"
                                 "printing/printschemakeywords\" xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/"
                                 "printschema/keywords\" version=\"1\"><psf:Feature name=\"psk:PageMediaSize\">"
                                 "<psf:Option name=\"ns0000:QX_OVERSIZE_ISOA4\"/></psf:Feature></psf:PrintTicket>");
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", ticket}).code, kExitOk);
  const Outcome standard =
      RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=Print document on", "--set", "Target paper=A3"});
  EXPECT_EQ(kExitFailure, standard.code);
  EXPECT_EQ(
      "ocelctl options: Target paper: A3 was refused: the paper is an oversize one, whose target is an "
      "oversize paper too; Target paper stays Oversize: A4\n",
      standard.err);
  const Outcome oversize = RunVerb<OptionsVerb>({"LX44", "--set", "Target paper=Oversize: A3"});
  ASSERT_EQ(kExitOk, oversize.code) << oversize.err;
  const std::string job = Job("one-page.txt", "page 144 144\n");
  const std::string output = Root() + "/on-a3.prn";
  const Outcome printed = Print({job, "--printer", "LX44", "--output", output});
  ASSERT_EQ(kExitOk, printed.code) << printed.err;
  EXPECT_NE(std::string::npos,
            Read(output).find("@PJL SET PAPERLENGTH = 11907\r\n@PJL SET PAPERWIDTH = 8420\r\n@PJL SET TOPMARGIN = 0\r\n"
                              "@PJL SET LEFTMARGIN = 0\r\n@PJL SET RIGHTMARGIN = 0\r\n@PJL SET BOTTOMMARGIN = 0\r\n"
                              "@PJL SET MARGINLAYOUT = OVERSIZE\r\n"));
}

// The target paper is kept in line with the paper: a paper of the other kind (oversize or
// standard) takes the target with it, and a paper that becomes the target at full scale ends the
// resizing.
TEST_F(PrintOnPrinterTest, TheTargetPaperFollowsThePaperOfTheOtherKind) {
  const std::string ticket = Job("oversize.xml",
                                 "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/"
                                 "printschemaframework\" xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/"
                                 "printing/printschemakeywords\" xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/"
                                 "printschema/keywords\" version=\"1\"><psf:Feature name=\"psk:PageMediaSize\">"
                                 "<psf:Option name=\"ns0000:QX_OVERSIZE_ISOA0\"/></psf:Feature></psf:PrintTicket>");
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", ticket}).code, kExitOk);
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=Print document on"}).code, kExitOk);
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=Letter"}).code, kExitOk);
  const std::string listing = RunVerb<OptionsVerb>({"LX44"}).out;
  const size_t target = listing.find("\nTarget paper");
  ASSERT_NE(target, std::string::npos) << listing;
  EXPECT_NE(listing.find("\n  * Letter\n", target), std::string::npos) << listing.substr(target, 400);
  const std::string job = Job("one-page.txt", "page 612 792\n");
  const std::string output = Root() + "/target.prn";
  ASSERT_EQ(kExitOk, Print({job, "--printer", "LX44", "--output", output}).code);
  EXPECT_NE(std::string::npos, Read(output).find("@PJL SET PAPERWIDTH = 6122\r\n")) << Read(output).substr(0, 600);
  EXPECT_NE(std::string::npos, Read(output).find("MARGINLAYOUT = STANDARD"));

  // The other way: a standard target gives way to an oversize paper an application asks for.
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A4", "--set", "Resizing options=Print document on",
                                  "--set", "Target paper=A3"})
                .code,
            kExitOk);
  ASSERT_EQ(kExitOk, Print({job, "--printer", "LX44", "--paper", "Oversize: A0", "--output", output}).code);
  EXPECT_NE(std::string::npos, Read(output).find("@PJL SET PAPERWIDTH = 23841\r\n")) << Read(output).substr(0, 600);

  // The paper chosen as the target at full scale: nothing is resized any more.
  const Outcome same = RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A3"});
  ASSERT_EQ(same.code, kExitOk) << same.err;
  EXPECT_TRUE(verbtest::Has(RunVerb<OptionsVerb>({"LX44"}).out, "    Print document on\n  * Actual size\n"))
      << RunVerb<OptionsVerb>({"LX44"}).out;
}

// A scale acts only in the resizing mode that uses it: left for "Actual size" or "Print document
// on", it waits (as the listing says) and the job prints the page at its size.
TEST_F(PrintOnPrinterTest, AScaleWaitsOutsideThePercentageMode) {
  const std::string job = Job("one-page.txt", "page 612 792\n");
  const std::string output = Root() + "/scaled.prn";
  const std::string actualSize = "@PJL SET PAPERWIDTH = 6122\r\n";
  const std::string halfSize = "@PJL SET PAPERWIDTH = 3062\r\n";
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=% of actual size", "--set", "Scale=50"}).code,
            kExitOk);
  ASSERT_EQ(kExitOk, Print({job, "--printer", "LX44", "--output", output}).code);
  EXPECT_NE(std::string::npos, Read(output).find(halfSize)) << Read(output).substr(0, 600);
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=Actual size"}).code, kExitOk);
  ASSERT_EQ(kExitOk, Print({job, "--printer", "LX44", "--output", output}).code);
  EXPECT_NE(std::string::npos, Read(output).find(actualSize)) << Read(output).substr(0, 600);
}

// A page scaled beyond the printer's widest paper, turned either way, is refused before anything
// is rendered: the driver refuses the scale as its pages do, naming the printer's width (the sample
// model's widest roll is 44 inches) and the scales that fit, and the scale is not kept.
TEST_F(PrintOnPrinterTest, APageScaledWiderThanThePrintersWidestPaperIsRefused) {
  const std::string job = Job("one-page.txt", "page 612 792\n");
  const std::string output = Root() + "/scaled.prn";
  const Outcome outcome = Print({job, "--printer", "LX44", "--paper", "Arch E", "--scale", "125", "--output", output});
  EXPECT_EQ(kExitFailure, outcome.code);
  EXPECT_EQ(
      "ocelctl print: the driver says: The page scaled to 125 % is wider than the widest paper of the printer (44 in). "
      "Scales from 25 to 122 % fit.\n"
      "ocelctl print: Scale: 125 was not kept; Scale stays 100\n"
      "ocelctl print: nothing was printed\n",
      outcome.err);
  EXPECT_FALSE(std::ifstream(output).good());
}

// A page the job turns so that its length lies across, wider than the printer's widest paper, is
// refused as a page scaled so wide is, before anything is rendered: a quarter turn of an upright
// Arch E page, or a half turn of a landscape one (which the driver otherwise turns to feed), in
// either mode, with or without a roll reported loaded.
TEST_F(PrintOnPrinterTest, APageTurnedWiderThanThePrintersWidestPaperIsRefused) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 USB", "--port", "USB001"}).code, kExitOk);
  const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/cad-roll.pdf";
  const std::string output = Root() + "/turned.prn";
  const std::vector<std::vector<std::string>> turns = {
      {"--rotate", "90"}, {"--rotate", "270"}, {"--orientation", "Landscape", "--rotate", "180"}};
  for (const char* roll : {"", "36in"}) {
    if (*roll != 0) {
      const Outcome set =
          RunVerb<MediaVerb>({"set", "LX44 USB", "--input", std::string("kind=roll,index=1,width=") + roll + ",id=1"});
      ASSERT_EQ(set.code, kExitOk) << set.err;
    }
    for (const char* mode : {"raster", "vector"}) {
      for (const std::vector<std::string>& turn : turns) {
        SCOPED_TRACE(std::string(mode) + " " + turn.back() + " roll " + roll);
        std::vector<std::string> args = {job,      "--printer", "LX44 USB", "--paper", "Arch E",
                                         "--mode", mode,        "--output", output};
        args.insert(args.end(), turn.begin(), turn.end());
        const Outcome outcome = Print(args);
        EXPECT_EQ(kExitFailure, outcome.code);
        // After what was done to lay the page on the paper, if anything.
        const std::string refusal =
            "ocelctl print: the page as it is turned for printing is 1219.2 mm across; the printer's widest paper is "
            "1117.6 mm (44.0 in)\n";
        EXPECT_EQ(outcome.err.substr(outcome.err.size() - std::min(outcome.err.size(), refusal.size())), refusal);
        EXPECT_FALSE(std::ifstream(output).good());
      }
    }
  }
  // Turned the other way, or not at all, the page lies 914.4 mm across and prints.
  for (const std::vector<std::string>& turn :
       std::vector<std::vector<std::string>>{{"--rotate", "180"}, {"--orientation", "Landscape", "--rotate", "90"}}) {
    std::vector<std::string> args = {job, "--printer", "LX44 USB", "--paper", "Arch E", "--output", output};
    args.insert(args.end(), turn.begin(), turn.end());
    const Outcome outcome = Print(args);
    EXPECT_EQ(kExitOk, outcome.code) << outcome.err;
    EXPECT_EQ(streamread::ReadJobStream(Read(output)).Setting("PAPERWIDTH").value_or("nothing"), "25922");
  }
}

// Every job of the sample printer starts with its accounting block: who printed from which machine
// and domain, when the job was handed in, a job id of its own, the account id the person gave (its
// quotation marks made harmless), the platform, the printer language and the driver. Two runs of
// the job differ in the time and the job id alone.
TEST_F(PrintOnPrinterTest, TheAccountIdReachesTheJobsAccountingBlock) {
  SYSTEMTIME handedIn = {};
  handedIn.wYear = 2026;
  handedIn.wMonth = 3;
  handedIn.wDay = 2;
  handedIn.wHour = 10;
  handedIn.wMinute = 4;
  handedIn.wSecond = 5;
  standin::SetFixedSystemTime(handedIn);
  const std::u16string previousUser = standin::CurrentUserName();
  standin::SetCurrentUser(u"plotter-operator");
  WCHAR computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD chars = MAX_COMPUTERNAME_LENGTH + 1;
  GetComputerNameW(computer, &chars);
  const std::string machine(computer, computer + chars);
  const std::string job = Job("plan.txt", "page 288 144\nfill #0000FF rect 144 72 36 36\n");
  std::string streams[2];
  for (std::string& stream : streams) {
    const std::string output = Root() + "/account.prn";
    const Outcome outcome = Print({job, "--printer", "LX44", "--account", "Bridge 7", "--output", output});
    EXPECT_EQ(kExitOk, outcome.code) << outcome.err;
    stream = Read(output);
    standin::AdvanceClockMs(61000);
  }
  standin::SetCurrentUser(previousUser);
  standin::ResetClock();
  const size_t start = streams[0].find("@PJL JOB\r\n");
  const size_t end = streams[0].find("@PJL SET RESOLUTION");
  ASSERT_LT(start, end);
  const std::string header = streams[0].substr(start, end - start);
  // The job id: a fresh UUID in its text form.
  const std::string idPrefix = "\"JobAcct5=";
  const size_t idAt = header.find(idPrefix);
  ASSERT_NE(std::string::npos, idAt) << header;
  const std::string id = header.substr(idAt + idPrefix.size(), 36);
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_TRUE(dash ? id[i] == '-' : std::isxdigit(static_cast<unsigned char>(id[i])) != 0) << id;
  }
  EXPECT_EQ(
      "@PJL JOB\r\n"
      "@PJL SET STRINGCODESET = UTF8\r\n"
      "@PJL SET JOBATTR = \"JobAcct1=plotter-operator\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct2=" +
          machine +
          "\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct3=" +
          machine +
          "\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct4=20260302100405\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct5=" +
          id +
          "\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct6=\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct7=\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct8=Bridge 7\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct9=\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct11=\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct12=6.2(Build 9200 : )\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct13=QXGL2\"\r\n"
          "@PJL SET JOBATTR = \"JobAcct14=1.0.0.0\"\r\n"
          "@PJL SET JOBNAME = \"plan.txt\"\r\n"
          "@PJL SET USERNAME = \"plotter-operator\"\r\n",
      header);
  // The printer reads the account back as the job's attribute.
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(streams[1]);
  std::vector<std::string> attributes;
  for (auto [at, last] = back.settings.equal_range("JOBATTR"); at != last; ++at) attributes.push_back(at->second);
  EXPECT_EQ(13u, attributes.size());
  EXPECT_NE(attributes.end(), std::find(attributes.begin(), attributes.end(), "\"JobAcct8=Bridge 7\""));
  EXPECT_NE(attributes.end(), std::find(attributes.begin(), attributes.end(), "\"JobAcct4=20260302100506\""));
  EXPECT_EQ(std::string::npos, streams[1].find(id));
  EXPECT_EQ(streamread::WithJobIdentityMasked(streams[0]), streamread::WithJobIdentityMasked(streams[1]));
}

// An account id as long as the help and the PrintCapabilities promise reaches the job, beside the
// longest name a custom form may have as the paper and as the target, and a stored job's PIN: the
// texts share the driver's settings' room, and each is held to its limit where it is typed.
TEST_F(PrintOnPrinterTest, AnAccountIdUpToThePromisedLengthPrintsBesideTheLongestTexts) {
  const std::string job = Job("plan.txt", "page 288 144\nfill #0000FF rect 144 72 36 36\n");
  const std::string output = Root() + "/account.prn";
  const std::string longest(100, 'L');
  const std::string form(63, 'F');
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", form, "500x700mm"}).code, kExitOk);
  const Outcome longer = RunVerb<FormsVerb>({"add", "LX44", form + "G", "500x700mm"});
  EXPECT_EQ(kExitUsage, longer.code);
  EXPECT_NE(std::string::npos, longer.err.find("for NAME: at most 63 characters")) << longer.err;
  for (const std::vector<std::string>& settings :
       {std::vector<std::string>{}, {"--paper", form, "--fit-to", form, "--store", "pin", "--pin", "4711"}}) {
    std::vector<std::string> args = {job, "--printer", "LX44", "--account", longest, "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome printed = Print(args);
    ASSERT_EQ(kExitOk, printed.code) << printed.err;
    EXPECT_EQ(streamread::ReadJobStream(Read(output)).JobAttribute("JobAcct8"), longest);
  }
}

// The job's header names its user in its USERNAME line (259 characters) and its accounting
// attribute JobAcct1 (255 bytes in UTF-8), each character the job's text leaves out (Greek letters
// in UTF-8) sent as "~", and a name of nothing else as "Untitled". A longer name is cut to those:
// the print says on standard error what the job names, limits and units; a name that fits is
// carried whole, unsaid.
TEST_F(PrintOnPrinterTest, AUserNameTheHeaderCannotCarryAsItIsIsSaid) {
  const std::string job = Job("plan.txt", "page 288 144\nfill #0000FF rect 144 72 36 36\n");
  const std::string output = Root() + "/user.prn";
  const std::u16string previousUser = standin::CurrentUserName();
  const auto repeated = [](const std::string& unit, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
  };
  const auto cut = [](size_t chars, size_t bytes) {
    return "the user name, of " + std::to_string(chars) + " characters (" + std::to_string(bytes) +
           " bytes in UTF-8), is longer than the job's header holds: the job names its first 259 characters as its "
           "user and its first 255 bytes in UTF-8 as its accounting user";
  };
  const std::string alpha = "\xCE\xB1";  // U+03B1, which the job's UTF-8 text leaves out
  const std::string untitled =
      "the printer's job cannot carry any character of the user name: the job names its user \"Untitled\"";
  const struct {
    std::string user;
    std::string header;      // the USERNAME line's name
    std::string accounting;  // JobAcct1
    std::string warning;     // empty: none
  } rows[] = {
      {std::string(255, 'u'), std::string(255, 'u'), std::string(255, 'u'), ""},
      {std::string(256, 'u'), std::string(256, 'u'), std::string(255, 'u'), cut(256, 256)},
      {std::string(300, 'u'), std::string(259, 'u'), std::string(255, 'u'), cut(300, 300)},
      {repeated("\xC3\xBC", 127), repeated("\xC3\xBC", 127), repeated("\xC3\xBC", 127), ""},
      {repeated("\xC3\xBC", 128), repeated("\xC3\xBC", 128), repeated("\xC3\xBC", 127), cut(128, 256)},
      {repeated(alpha, 10), "Untitled", "Untitled", untitled},
      {repeated(alpha, 130), "Untitled", "Untitled", untitled},
      {repeated(alpha, 140) + "x", std::string(140, '~') + "x", std::string(140, '~') + "x",
       "the printer's job cannot carry 140 of the user name's 141 characters: the job sends each as \"~\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.user.size());
    standin::SetCurrentUser(Utf8ToWide(row.user));
    const Outcome printed = Print({job, "--printer", "LX44", "--output", output});
    standin::SetCurrentUser(previousUser);
    ASSERT_EQ(kExitOk, printed.code) << printed.err;
    if (row.warning.empty()) {
      EXPECT_FALSE(Has(printed.err, "warning:")) << printed.err;
    } else {
      EXPECT_TRUE(Has(printed.err, "ocelctl print: warning: " + row.warning + "\n")) << printed.err;
    }
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(Read(output));
    EXPECT_EQ(back.Setting("USERNAME").value_or("none"), "\"" + row.header + "\"");
    EXPECT_EQ(back.JobAttribute("JobAcct1").value_or("none"), row.accounting);
  }
}

// A paper's name from before names were held to what the settings carry (a server's form here)
// can leave the account id too little room: the refusal names the account id. A form's name of
// such a length is no longer taken.
TEST_F(PrintOnPrinterTest, SettingsThatCannotBeKeptNameTheAccountId) {
  const std::u16string longName(200, u'S');
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &printer, nullptr));
  FORM_INFO_1W form{};
  form.Flags = FORM_USER;
  form.pName = const_cast<LPWSTR>(longName.c_str());
  form.Size = {600000, 900000};
  form.ImageableArea = {0, 0, 600000, 900000};
  ASSERT_TRUE(AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form)));
  ClosePrinter(printer);
  const std::string name(200, 'S');
  const Outcome refusedForm = RunVerb<FormsVerb>({"add", "LX44", name, "600x900mm", "--server"});
  EXPECT_EQ(kExitUsage, refusedForm.code);
  EXPECT_NE(std::string::npos, refusedForm.err.find("for NAME: at most 63 characters")) << refusedForm.err;
  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << std::string(100, 'A') << "\n";
  const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=" + name});
  EXPECT_EQ(kExitFailure, refused.code);
  EXPECT_NE(std::string::npos, refused.err.find("the account id of 100 characters shares their room")) << refused.err;
}

// With an account list, the id shown as chosen is the job's account, the first one too, whether
// the preferences were never stored or stored with it named again.
TEST_F(PrintOnPrinterTest, TheAccountListsChosenIdIsTheJobsAccount) {
  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << "A1;B2\n";
  const std::string job = Job("plan.txt", "page 288 144\nfill #0000FF rect 144 72 36 36\n");
  const std::string output = Root() + "/account.prn";
  const auto account = [&] {
    const Outcome printed = Print({job, "--printer", "LX44", "--output", output});
    EXPECT_EQ(kExitOk, printed.code) << printed.err;
    return streamread::ReadJobStream(Read(output)).JobAttribute("JobAcct8");
  };
  EXPECT_EQ(account(), "A1");
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=A1"}).code, kExitOk);
  EXPECT_EQ(account(), "A1");
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=B2"}).code, kExitOk);
  EXPECT_EQ(account(), "B2");
}

TEST_F(PrintOnPrinterTest, ADamagedFileEndsWithAMessageAndNoJob) {
  const std::string job = Job("damaged.pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 9 0 R >>\ntrailer\n");
  const std::string output = Root() + "/damaged.prn";
  const Outcome outcome = Print({job, "--printer", "LX44", "--output", output});
  EXPECT_EQ(kExitFailure, outcome.code);
  EXPECT_NE(std::string::npos, outcome.err.find("ocelctl print: cannot read " + job + ": ")) << outcome.err;
  EXPECT_FALSE(std::ifstream(output).good());
  // The file is named once.
  const std::string empty = Job("empty.txt", "");
  const Outcome nothing = Print({empty, "--printer", "LX44", "--output", output});
  EXPECT_EQ(kExitFailure, nothing.code);
  EXPECT_EQ("ocelctl print: cannot read " + empty + ": the job is empty\n", nothing.err);
}

// On the port FILE: the bytes go to a file of the root's C:\out named after the job's file, and
// the tool says which; the spool file is gone once the job printed.
TEST_F(PrintOnPrinterTest, EachSampleJobPrintsOnThePrintersPort) {
  // The preferences' Letter is smaller than the drawing and than the A4 letter: each is reduced to
  // fit the part of it that prints, and said so; the picture is fitted inside that part, and nothing is told of it.
  const std::map<std::string, std::string> told = {
      {"cad-roll.pdf", "ocelctl print: page 1 (914 x 1200 mm) is reduced to 20 % to fit the paper (216 x 279 mm)\n"},
      {"poster.png", ""},
      {"text-page.txt", "ocelctl print: page 1 (210 x 297 mm) is reduced to 84 % to fit the paper (216 x 279 mm)\n"}};
  for (const auto& [sample, said] : told) {
    const Outcome outcome = Print({std::string(OCEL_SAMPLE_JOBS_DIR) + "/" + sample, "--printer", "LX44"});
    ASSERT_EQ(kExitOk, outcome.code) << sample << ": " << outcome.err;
    const std::vector<standin::SpoolerJob> jobs = standin::SpoolerJobsOf(u"LX44");
    ASSERT_FALSE(jobs.empty());
    const standin::SpoolerJob& job = jobs.back();
    EXPECT_EQ(standin::SpoolerJobState::Printed, job.state) << sample;
    EXPECT_EQ(std::u16string(sample.begin(), sample.end()), job.documentName);
    const std::string stem = sample.substr(0, sample.find('.'));
    EXPECT_EQ(u"C:\\out\\" + std::u16string(stem.begin(), stem.end()) + u".prn", job.outputPath);
    const std::string file = standin::HostPath(u"C:\\out") + "/" + stem + ".prn";
    const std::string stream = Read(file);
    EXPECT_EQ("printed 1 page, " + std::to_string(stream.size()) + " bytes to the port FILE: of printer LX44, in " +
                  file + " (job " + std::to_string(job.id) + ")\n",
              outcome.out);
    EXPECT_EQ(said, outcome.err);
    ASSERT_GT(stream.size(), kEndOfJob.size());
    EXPECT_EQ(kEndOfJob, stream.substr(stream.size() - kEndOfJob.size())) << sample;
    EXPECT_TRUE(std::filesystem::is_empty(standin::HostPath(u"C:\\Windows\\System32\\spool\\PRINTERS")));
  }
}

// A port that names a file of the root (the README's "C:\out\plot.prn") works in a fresh root as
// the port FILE: does: its folder is made.
TEST_F(PrintVerbTest, APortThatIsAFileGetsItsFolder) {
  std::ostringstream out, err;
  ASSERT_EQ(PrinterVerb().Run({"add", "R", "--port", "C:\\plots\\today\\plot.prn"}, out, err), kExitOk) << err.str();
  const std::string file = standin::HostPath(u"C:\\plots\\today\\plot.prn");
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(file).parent_path()));
  const Outcome outcome = Print({std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt", "--printer", "R"});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  EXPECT_NE(std::string::npos, outcome.out.find("bytes to printer R, in " + file + " (job ")) << outcome.out;
  EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// A printer on the port NUL: takes the job and keeps nothing: the summary says so.
TEST_F(PrintVerbTest, APrinterOnNulSaysNothingWasKept) {
  std::ostringstream out, err;
  ASSERT_EQ(PrinterVerb().Run({"add", "Void", "--port", "NUL:"}, out, err), kExitOk) << err.str();
  const Outcome outcome = Print({std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt", "--printer", "Void"});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  EXPECT_NE(std::string::npos,
            outcome.out.find(" bytes to printer Void on the port NUL:, which keeps nothing of it (job "))
      << outcome.out;
}

// This machine has no device behind a network or USB port: the job is kept in the file of the root
// that the summary names, the bytes the same job sends on the port FILE:, never told printed and
// dropped.
TEST_F(PrintOnPrinterTest, AJobToANetworkOrUsbPortIsKeptWhereTheSummarySays) {
  const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
  const Outcome onFile = Print({job, "--printer", "LX44"});
  ASSERT_EQ(kExitOk, onFile.code) << onFile.err;
  const std::string filed = streamread::WithJobIdentityMasked(Read(standin::HostPath(u"C:\\out\\text-page.prn")));
  const struct {
    const char* printer;
    const char* port;
    const char* portName;
  } devices[] = {{"N", "192.0.2.15", "IP_192.0.2.15"}, {"U", "USB001", "USB001"}};
  for (const auto& device : devices) {
    std::ostringstream out, err;
    ASSERT_EQ(PrinterVerb().Run({"add", device.printer, "--port", device.port}, out, err), kExitOk) << err.str();
    const Outcome outcome = Print({job, "--printer", device.printer});
    ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
    const std::string file = standin::HostPath(u"C:\\ports\\" + Utf8ToWide(device.portName) + u".prn");
    const std::string kept = Read(file);
    const standin::SpoolerJob printed = standin::SpoolerJobsOf(Utf8ToWide(device.printer)).back();
    EXPECT_EQ("printed 1 page, " + std::to_string(kept.size()) + " bytes to printer " + device.printer +
                  " on the port " + device.portName + ", which has no device on this machine: the job is kept in " +
                  file + ", replaced by this account's next job to the port (job " + std::to_string(printed.id) + ")\n",
              outcome.out);
    EXPECT_EQ(filed, streamread::WithJobIdentityMasked(kept)) << device.port;
  }
}

// With --output -, the byte stream is all that reaches standard output; the summary goes to the
// error stream.
TEST_F(PrintOnPrinterTest, TheByteStreamGoesToStandardOutput) {
  const std::string job = Job("one-page.txt", "page 612 792\nfill #000000 rect 72 72 144 144\n");
  const Outcome outcome = Print({job, "--printer", "LX44", "--output", "-"});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  ASSERT_GT(outcome.out.size(), kEndOfJob.size());
  EXPECT_EQ(kEndOfJob, outcome.out.substr(outcome.out.size() - kEndOfJob.size()));
  EXPECT_NE(std::string::npos, outcome.out.find("\x1b%-12345X@PJL JOB"));
  const standin::SpoolerJob printed = standin::SpoolerJobsOf(u"LX44").back();
  EXPECT_EQ("printed 1 page, " + std::to_string(outcome.out.size()) + " bytes to standard output (job " +
                std::to_string(printed.id) + ")\n",
            outcome.err);
  // The temporary file that carried it is gone.
  EXPECT_FALSE(std::ifstream(standin::HostPath(printed.outputPath)).good());
}

// With --output -, the tool's standard output carries the job's bytes and nothing else, the same
// bytes as the job printed to a file; the settings the driver's constraints changed are said on the
// error stream with the summary. Run as a person runs it, the tool in a process of its own.
TEST_F(PrintOnPrinterTest, StandardOutputCarriesTheJobAloneWhenTheConstraintsChangeASetting) {
  const std::string job = Job("one-page.txt", "page 612 792\nfill #000000 rect 72 72 144 144\n");
  const std::string file = Root() + "/file.prn";
  // The preferences' rendering resolution is above 300 dpi: the constraints lower it to the resolution.
  const std::vector<std::string> args = {job, "--printer", "LX44", "--resolution", "300", "--output"};
  std::vector<std::string> toFile = args;
  toFile.push_back(file);
  const Outcome printed = Print(toFile);
  ASSERT_EQ(kExitOk, printed.code) << printed.err;
  const std::string notice = "Rendering resolution: 300 dpi (chosen by the driver's constraints";
  ASSERT_NE(std::string::npos, printed.out.find(notice)) << printed.out;

  const std::string tool = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ocelctl").string();
  const std::string out = Root() + "/stdout.prn";
  const std::string err = Root() + "/stderr.txt";
  std::string command = "'" + tool + "' print";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " - >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  ASSERT_EQ(kExitOk, WEXITSTATUS(status)) << Read(err);
  EXPECT_EQ(streamread::WithJobIdentityMasked(Read(file)), streamread::WithJobIdentityMasked(Read(out)));
  EXPECT_NE(std::string::npos, Read(err).find(notice)) << Read(err);
}

// A host limit on the size of a file (ulimit -f) fails the write of the job: the tool says so in
// words, exit 1, rather than being ended by the signal, and the output file there before stays.
TEST_F(PrintOnPrinterTest, AFileSizeLimitFailsTheJobInWordsAndKeepsTheOldOutput) {
  const std::string tool = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ocelctl").string();
  const std::string output = Root() + "/limited.prn";
  const std::string err = Root() + "/stderr.txt";
  std::ofstream(output, std::ios::binary) << "the job before\n";
  const std::string command = "ulimit -f 300; '" + tool + "' print '" + std::string(OCEL_SAMPLE_JOBS_DIR) +
                              "/text-page.txt' --printer LX44 --paper A0 --quality Best --output '" + output +
                              "' >/dev/null 2>'" + err + "'";
  const int status = std::system(("bash -c \"" + command + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  const int code = WEXITSTATUS(status);
  EXPECT_EQ(code, kExitFailure) << Read(err);
  EXPECT_EQ(Read(err).rfind("ocelctl print: ", 0), 0u) << Read(err);
  EXPECT_TRUE(Has(Read(err), output)) << Read(err);
  EXPECT_EQ(Read(output), "the job before\n");
}

// An output path that cannot be written ends the job as it starts, before anything is rendered,
// with the path and the reason.
TEST_F(PrintOnPrinterTest, AnOutputThatCannotBeWrittenFailsBeforeTheJobIsRendered) {
  const std::string job = Job("one-page.txt", "page 612 792\nfill #000000 rect 72 72 144 144\n");
  const std::string inRoot = standin::HostPath(u"C:\\missing\\x.prn");
  const std::string folder = Root() + "/a-folder";
  std::filesystem::create_directory(folder);
  const struct {
    std::string output;
    std::string err;
  } cases[] = {
      {inRoot, "ocelctl print: the job failed: cannot write " + inRoot + ": the folder does not exist\n"},
      {Root() + "/missing/x.prn",
       "ocelctl print: the job failed: cannot write " + Root() + "/missing/x.prn: the folder does not exist\n"},
      {folder, "ocelctl print: the job failed: cannot write " + folder + ": access is denied"},
      // A folder that is there but takes no new file.
      {"/proc/x", "ocelctl print: the job failed: cannot write /proc/x: no file can be made in that folder\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Print({job, "--printer", "LX44", "--output", c.output});
    EXPECT_EQ(kExitFailure, outcome.code);
    EXPECT_EQ(0u, outcome.err.find(c.err)) << outcome.err;
    EXPECT_EQ("", outcome.out);
    // The spooler refused the job: there is none.
    EXPECT_TRUE(standin::SpoolerJobsOf(u"LX44").empty());
  }
}

// A drive path, the form the README writes, names that file of the root's drives, its folders made
// as the port FILE: gets C:\out.
TEST_F(PrintOnPrinterTest, ADrivePathOutputIsAFileOfTheRootsDrives) {
  const Outcome outcome = Print(
      {std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt", "--printer", "LX44", "--output", "C:\\out\\today\\x.prn"});
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  const std::string file = standin::HostPath(u"C:\\out\\today\\x.prn");
  const std::string stream = Read(file);
  EXPECT_EQ(0u, outcome.out.find("printed 1 page, " + std::to_string(stream.size()) +
                                 " bytes to C:\\out\\today\\x.prn, in " + file + " (job "))
      << outcome.out;
  EXPECT_EQ(kEndOfJob, stream.substr(stream.size() - kEndOfJob.size()));
}

// A job that fails leaves what was at --output: a user's file byte for byte (the disk full on the
// job's way to it). A pipe is written in place: its reader gets the
// whole job, and the pipe stays.
TEST_F(PrintOnPrinterTest, AFailedJobLeavesWhatWasAtTheOutput) {
  const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
  const std::string folder = Root() + "/kept";
  std::filesystem::create_directory(folder);
  const std::string plan = folder + "/plan.prn";
  const std::string before = "the user's own plan\n";
  std::ofstream(plan, std::ios::binary) << before;
  standin::ArmFault(standin::FaultKind::kWritePrinter, 3);
  const Outcome failed = Print({job, "--printer", "LX44", "--output", plan});
  standin::DisarmFault();
  EXPECT_EQ(kExitFailure, failed.code);
  EXPECT_NE(std::string::npos, failed.err.find("ocelctl print: the job failed: ")) << failed.err;
  EXPECT_EQ(before, Read(plan));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder), {}));

  const std::string fifo = folder + "/pipe.prn";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  const Outcome outcome = Print({job, "--printer", "LX44", "--output", fifo});
  reader.join();
  ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
  EXPECT_NE(std::string::npos, outcome.out.find("printed 1 page, " + std::to_string(received.size()) + " bytes"))
      << outcome.out;
  ASSERT_GT(received.size(), kEndOfJob.size());
  EXPECT_EQ(kEndOfJob, received.substr(received.size() - kEndOfJob.size()));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A PDF cut short, as a broken download leaves it: the tool says why and nothing is printed.
// A page of another size and orientation than the paper, the first as a later one, is turned onto
// the job's paper when it fits so, else reduced to fit, and said so: its four red corner marks all
// reach the raster, as far apart as the page holds them.
TEST_F(PrintOnPrinterTest, APageOfAnotherSizeIsTurnedOrFittedOntoThePaper) {
  auto stream = [](const std::string& content) {
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
  };
  std::string marks;
  for (const char* corner : {"100 100", "1081 100", "100 732", "1081 732"})
    marks += std::string(corner) + " 10 10 re f\n";
  // An A4 upright page, then an A3 landscape one (points); and the A3 landscape page alone.
  const std::string a4Page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 5 0 R >>";
  const std::string a3Page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1191 842] /Contents 6 0 R >>";
  const std::string mixed = Job(
      "mixed.pdf",
      jobinputtest::AssemblePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                                 a4Page, a3Page, stream("0 0 1 rg 100 100 50 50 re f"), stream("1 0 0 rg\n" + marks)}));
  const std::string alone = Job(
      "alone.pdf",
      jobinputtest::AssemblePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
                                 a4Page, a3Page, stream("0 0 1 rg 100 100 50 50 re f"), stream("1 0 0 rg\n" + marks)}));
  const std::string output = Root() + "/mixed.prn";
  // A reduced page fits the printable area: the paper less the printer's margins of 0.59 inch.
  constexpr double kPrintedMargins = 2 * 0.59 * 72;  // points
  const struct {
    const std::string& job;
    const char* paper;
    double factor;
    const char* told;
  } rows[] = {
      {mixed, "A3", 1.0, "ocelctl print: page 2 (420 x 297 mm) is turned onto the paper (297 x 420 mm)\n"},
      {mixed, "A4", (210 / 25.4 * 72 - kPrintedMargins) / 842,
       "ocelctl print: page 2 (420 x 297 mm) is turned and reduced to 61 % to fit the paper (210 x 297 mm)\n"},
      {alone, "A3", 1.0, "ocelctl print: page 1 (420 x 297 mm) is turned onto the paper (297 x 420 mm)\n"},
      {alone, "Letter", (792 - kPrintedMargins) / 1191,
       "ocelctl print: page 1 (420 x 297 mm) is turned and reduced to 59 % to fit the paper (216 x 279 mm)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.job + " on " + row.paper);
    const Outcome outcome = Print({row.job, "--printer", "LX44", "--paper", row.paper, "--output", output});
    ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
    EXPECT_EQ(outcome.err, row.told);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(Read(output));
    ASSERT_GE(back.pages.size(), 1u);
    const streamread::PageReadBack& page = back.pages.back();
    const long dpi = std::strtol(back.Setting("RESOLUTION").value_or("0").c_str(), nullptr, 10);
    ASSERT_GT(dpi, 0);
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> ink = streamread::ReadPageInk(page, 0xFFFFFE, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(ink.count(0xFF0000), 1u);
    const RECTL& red = ink.at(0xFF0000);
    // The marks span 991 x 642 points; turned, the raster holds them the other way round.
    const long across = std::max(red.right - red.left, red.bottom - red.top);
    const long along = std::min(red.right - red.left, red.bottom - red.top);
    EXPECT_NEAR(across, 991 * row.factor * dpi / 72, 4);
    EXPECT_NEAR(along, 642 * row.factor * dpi / 72, 4);
  }
}

// A page reduced to fit is fitted into the part of the paper that prints: the printer's margins
// cut none of it. An A0 page with a square of its own colour in each corner, on Letter: each square
// prints whole, at the scale the tool tells, and the four lie as far apart as the page holds them.
TEST_F(PrintOnPrinterTest, APageReducedToFitKeepsEveryEdgeAtTheScaleTold) {
  constexpr double kAcross = 2384, kAlong = 3370, kSquare = 72;  // points
  std::string corners;
  const std::pair<const char*, std::pair<double, double>> squares[] = {{"1 0 0", {0, kAlong - kSquare}},
                                                                       {"0 1 0", {kAcross - kSquare, kAlong - kSquare}},
                                                                       {"0 0 1", {0, 0}},
                                                                       {"1 0 1", {kAcross - kSquare, 0}}};
  for (const auto& [colour, at] : squares) {
    corners += std::string(colour) + " rg " + std::to_string(at.first) + " " + std::to_string(at.second) + " " +
               std::to_string(kSquare) + " " + std::to_string(kSquare) + " re f\n";
  }
  const std::string job = Job("a0.pdf", jobinputtest::OnePagePdf(kAcross, kAlong, corners));
  const std::string output = Root() + "/a0.prn";
  // Not on the port FILE:, which sends every job in the default print mode.
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "Plotter", "--port", "LPT1:"}).code, kExitOk);
  for (const char* mode : {"raster", "vector"}) {
    SCOPED_TRACE(mode);
    const Outcome outcome = Print(
        {job, "--printer", "Plotter", "--paper", "Letter", "--resolution", "300", "--mode", mode, "--output", output});
    ASSERT_EQ(kExitOk, outcome.code) << outcome.err;
    const std::string told = "ocelctl print: page 1 (841 x 1189 mm) is reduced to ";
    ASSERT_EQ(0u, outcome.err.find(told)) << outcome.err;
    const double percent = std::strtod(outcome.err.c_str() + told.size(), nullptr);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(Read(output));
    ASSERT_EQ(back.pages.size(), 1u);
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> ink =
        streamread::LaidPageInk(back.pages.front(), 300, SIZE{1 << 14, 1 << 14}, 0xFFFFFE, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(ink.size(), 4u);
    // Whole pixels of the told percentage, which is rounded to a whole one.
    const auto pixels = [percent](double points) { return points * percent / 100 * 300 / 72; };
    const double slack = pixels(kAlong) / percent / 2 + 2;
    const std::vector<DWORD> colours = {0xFF0000, 0x00FF00, 0x0000FE, 0xFF00FE};
    for (const DWORD colour : colours) {
      ASSERT_EQ(ink.count(colour), 1u) << std::hex << colour;
      const RECTL& square = ink.at(colour);
      EXPECT_NEAR(square.right - square.left, pixels(kSquare), 2) << std::hex << colour;
      EXPECT_NEAR(square.bottom - square.top, pixels(kSquare), 2) << std::hex << colour;
    }
    EXPECT_NEAR(ink.at(0x00FF00).right - ink.at(0xFF0000).left, pixels(kAcross), slack);
    EXPECT_NEAR(ink.at(0x0000FE).bottom - ink.at(0xFF0000).top, pixels(kAlong), slack);
  }
}

TEST_F(PrintOnPrinterTest, ATruncatedPdfEndsWithAMessageAndNoPrintedJob) {
  const std::string whole = Read(std::string(OCEL_SAMPLE_JOBS_DIR) + "/cad-roll.pdf");
  for (const size_t kept : {size_t{9}, whole.size() / 2, whole.size() - 60}) {
    const std::string job = Job("cut-" + std::to_string(kept) + ".pdf", whole.substr(0, kept));
    const Outcome outcome = Print({job, "--printer", "LX44"});
    EXPECT_EQ(kExitFailure, outcome.code) << kept;
    EXPECT_EQ(0u, outcome.err.find("ocelctl print: ")) << outcome.err;
    EXPECT_NE(std::string::npos, outcome.err.find(job)) << outcome.err;
    EXPECT_EQ("", outcome.out);
    for (const standin::SpoolerJob& spooled : standin::SpoolerJobsOf(u"LX44")) {
      EXPECT_NE(standin::SpoolerJobState::Printed, spooled.state) << kept;
    }
  }
}

}  // namespace
