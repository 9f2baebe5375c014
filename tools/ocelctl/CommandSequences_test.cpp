// What a user meets across commands: each row is a short sequence of command lines run one after
// the other on one printer, as a person types them, and what the last one gives is read back (the
// job-language header of a printed job, or what any other command wrote). The whole-road tables
// start every choice afresh; these rows carry a choice from one command into the next.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;

// One row of the table.
//  commands: "ocelctl" command lines without the "ocelctl", on the printer P (a fresh LX44 on a USB
//    port). Words are split at blanks; "double quotes" keep blanks in a word. "$S/" names the sample
//    jobs' folder, "$D/" the tool's test jobs (testdata/jobs). A line starting with "!N " must end with exit code N,
//    every other with 0. A print without --output writes its job into the test's root.
//  expected: what the last command gives must hold each of these: for a print, the lines of the job's
//    header (from "@PJL JOB" to the language entry, without their line ends), the rest of the stream
//    as it is, and what the print said on its error stream; for any other command, texts of its
//    output and error streams.
//  absent: none of these may be there.
struct Sequence {
  std::string name;
  std::vector<std::string> commands;
  std::vector<std::string> expected;
  std::vector<std::string> absent = {};
};

void PrintTo(const Sequence& row, std::ostream* out) { *out << row.name; }

// Letter, A4 and A0 in the header's decipoints.
const std::string kLetterPaper = "@PJL SET PAPERLENGTH = 7922\n@PJL SET PAPERWIDTH = 6122";
const std::string kA4Paper = "@PJL SET PAPERLENGTH = 8421\n@PJL SET PAPERWIDTH = 5954";
// 914 x 3000 mm.
const std::string kBannerPaper = "@PJL SET PAPERLENGTH = 85041\n@PJL SET PAPERWIDTH = 25910";

// A quality chosen in the preferences, then a print: the print mode's resolution and its passes.
Sequence QualityInThePreferences(const char* quality, const std::string& resolution, const std::string& extraPasses) {
  return {std::string(quality) + "InThePreferences",
          {"options P --set \"Print quality=" + std::string(quality) + "\"", "print $S/text-page.txt --printer P"},
          {"@PJL SET RESOLUTION = " + resolution + "\n", "@PJL SET MAXDETAIL = OFF\n",
           "@PJL SET EXTRAPASSES = " + extraPasses + "\n"}};
}

// The option of a feature the job's header carries, the switch it waits for (if any), and the
// header's lines it gives.
struct HeaderChoice {
  std::string choice;
  std::vector<std::string> expected;
  std::string with = {};
};

// A choice kept in the preferences with its switch, then a print in the mode given: the name is the
// choice's letters (a minus sign as "Minus") and the mode's.
Sequence ChoiceInThePreferences(const HeaderChoice& row, const std::string& mode) {
  std::string name;
  const std::string named = row.choice + " " + mode;
  for (size_t i = 0; i < named.size(); ++i) {
    const bool minus =
        named[i] == '-' && i + 1 < named.size() && std::isdigit(static_cast<unsigned char>(named[i + 1]));
    if (minus) name += "Minus";
    if (std::isalnum(static_cast<unsigned char>(named[i]))) name += named[i];
  }
  const std::string with = row.with.empty() ? std::string() : " --set \"" + row.with + "\"";
  return {name,
          {"options P" + with + " --set \"" + row.choice + "\"", "print $S/text-page.txt --printer P --mode " + mode},
          row.expected};
}

const Sequence kSequences[] = {
    // A form chosen, then a standard paper: the standard paper is printed.
    {"FormThenStandardPaperOnThePrint",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "options P --set \"Paper size=A4\"",
      "print $S/text-page.txt --printer P --paper A4"},
     {kA4Paper}},
    {"FormThenStandardPaperInThePreferences",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "options P --set \"Paper size=A4\"",
      "print $S/text-page.txt --printer P"},
     {kA4Paper}},
    {"FormChosenIsPrintedOnIt",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "print $S/text-page.txt --printer P"},
     {kBannerPaper}},
    {"FormOnThePrintThenStandardPaperOnTheNext",
     {"forms add P Banner 914x3000mm", "print $S/text-page.txt --printer P --paper Banner",
      "print $S/text-page.txt --printer P --paper A4"},
     {kA4Paper}},
    {"FormDeletedWhileChosen",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "forms delete P Banner",
      "print $S/text-page.txt --printer P"},
     {kLetterPaper}},
    // A predefined set keeps the paper of the preferences, a user's set applies its own.
    {"FormThenStandardPaperThenDefaultSettings",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "options P --set \"Paper size=A4\"",
      "quickset apply P \"Default settings\"", "print $S/text-page.txt --printer P"},
     {kA4Paper}},
    {"FormThenAnotherForm",
     {"forms add P Banner 914x3000mm", "forms add P Sheet 500x700mm", "options P --set \"Paper size=Banner\"",
      "options P --set \"Paper size=Sheet\"", "print $S/text-page.txt --printer P"},
     {"@PJL SET PAPERLENGTH = 19844\n@PJL SET PAPERWIDTH = 14175"}},
    // A QuickSet holding a form, applied, then another paper.
    {"QuickSetWithAFormThenStandardPaper",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "quickset save P Banners",
      "options P --set \"Paper size=Letter\"", "quickset apply P Banners", "options P --set \"Paper size=A4\"",
      "print $S/text-page.txt --printer P"},
     {kA4Paper}},
    {"QuickSetWithAFormPrintsOnTheForm",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "quickset save P Banners",
      "options P --set \"Paper size=Letter\"", "quickset apply P Banners", "print $S/text-page.txt --printer P"},
     {kBannerPaper}},
    {"QuickSetWithAFormThenStandardPaperOnThePrint",
     {"forms add P Banner 914x3000mm", "options P --set \"Paper size=Banner\"", "quickset save P Banners",
      "quickset apply P \"Default settings\"", "quickset apply P Banners",
      "print $S/text-page.txt --printer P --paper A4"},
     {kA4Paper}},
    // The printer leaves out the blank areas above and below the drawing when the user asks for it.
    // The page as objects ends by feeding the inked area only (PG;) or the whole page (PG1;).
    {"RemoveBlankAreasFeedsTheInkedArea",
     {"options P --set \"Remove top and bottom blank areas=On\"", "print $S/text-page.txt --printer P --mode vector"},
     {"PG;"},
     {"PG1;"}},
    {"BlankAreasKeptFeedTheWholePage",
     {"options P --set \"Remove top and bottom blank areas=Off\"", "print $S/text-page.txt --printer P --mode vector"},
     {"PG1;"}},
    // A printer removed and added again starts from its defaults.
    {"PrinterRemovedAndAdded",
     {"options P --set \"Paper size=A0\" --set Orientation=Landscape", "printer remove P",
      "printer add P --port USB001", "print $S/text-page.txt --printer P"},
     {kLetterPaper}},
    {"PrinterRemovedAndAddedListsItsDefaults",
     {"options P --set \"Paper size=A0\" --set Orientation=Landscape", "printer remove P",
      "printer add P --port USB001", "options P"},
     {"  * Portrait\n"},
     {"  * A0\n", "  * Landscape\n"}},
    {"PrinterRemovedAndAddedHasNoOldForms",
     {"forms add P Banner 914x3000mm", "printer remove P", "printer add P --port USB001", "forms list P"},
     {"user forms:\nserver forms:\n"},
     {"Banner"}},
    // Sizes of a form added: turned first, then kept within the limits, always with a unit.
    {"FormsAddTurnsABannerBeforeTheLimits", {"forms add P Wide 3000x914mm"}, {"form Wide stored: 914.0 x 3000.0 mm"}},
    {"FormsAddTurnedBannerPrintsUpright",
     {"forms add P Wide 3000x914mm", "print $S/text-page.txt --printer P --paper Wide"},
     {kBannerPaper}},
    {"FormsAddInInches", {"forms add P Arch 36inx48in"}, {"form Arch stored: 914.4 x 1219.2 mm"}},
    {"FormsAddNeedsAUnit", {"!2 forms add P X 914x3000"}, {"bad value \"914x3000\" for SIZE", "mm or in"}},
    {"FormsAddSaysWhatTheLimitsChanged",
     {"forms add P Big 2000x3000mm"},
     {"form Big stored: 1117.6 x 3000.0 mm", "width 2000.0 mm"}},
    {"FormsAddSaysWhatTheLimitsChangedOfASmallPaper",
     {"forms add P Tiny 10x20mm"},
     {"form Tiny stored:", "width 10.0 mm", "length 20.0 mm"}},
    // Each quality chosen in the preferences prints its print mode: the resolution and the switches.
    QualityInThePreferences("Fast", "300", "OFF"),
    QualityInThePreferences("Normal", "600", "OFF"),
    QualityInThePreferences("Best", "1200", "ON"),
    QualityInThePreferences("Custom", "600", "OFF"),
    {"MaximumDetailOnPhotoMediaInThePreferences",
     {"options P --set \"Media type=Photo Gloss\" --set \"Print quality=Maximum detail\"",
      "print $S/text-page.txt --printer P"},
     {"@PJL SET RESOLUTION = 1200\n", "@PJL SET MEDIAID = \"6\"\n", "@PJL SET MAXDETAIL = ON\n"}},
    {"QualityOnThePrintOverThePreferences",
     {"options P --set \"Print quality=Best\"", "print $S/text-page.txt --printer P --quality Fast"},
     {"@PJL SET RESOLUTION = 300\n", "@PJL SET EXTRAPASSES = OFF\n"}},
    {"PreferencesQualityAfterAPrintThatChoseAnother",
     {"options P --set \"Print quality=Best\"", "print $S/text-page.txt --printer P --quality Fast",
      "print $S/text-page.txt --printer P"},
     {"@PJL SET RESOLUTION = 1200\n", "@PJL SET EXTRAPASSES = ON\n"}},
    // A choice the printer refuses after the medium changed back: exit 1, nothing printed, the
    // blocking setting named.
    {"MaximumDetailRefusedOnceThePaperIsPlainAgain",
     {"options P --set \"Media type=Photo Gloss\"", "options P --set \"Media type=Plain Paper\"",
      "!1 print $S/text-page.txt --printer P --quality \"Maximum detail\""},
     {"Print quality: Maximum detail was refused: it is not available with Media type: Plain Paper",
      "nothing was printed"}},
    {"BorderlessRefusedOnceThePaperIsPlainAgain",
     {"options P --set \"Media type=Photo Gloss\"", "options P --set \"Media type=Plain Paper\"",
      "!1 print $S/text-page.txt --printer P --borderless"},
     {"Borderless printing: On was refused: it is not available with Media type: Plain Paper", "nothing was printed"}},
    {"VectorRefusedOnAFilePortInThePreferences",
     {"printer add F --port FILE:", "!1 options F --set \"Print mode=Vector with raster\""},
     {"Print mode: Vector with raster was refused: it is not available on the port FILE:"}},
    {"VectorRefusedOnAFilePortOnThePrint",
     {"printer add F --port FILE:", "options F --set \"Print quality=Best\"",
      "!1 print $S/text-page.txt --printer F --mode vector"},
     {"it is not available on the port FILE:", "nothing was printed"}},
    {"ScaledWiderThanThePrinterAfterAFittingPrint",
     {"print $S/text-page.txt --printer P --paper \"Arch E\" --scale 100",
      "!1 print $S/text-page.txt --printer P --paper \"Arch E\" --scale 125"},
     {"wider than the widest paper of the printer (44 in). Scales from 25 to 122 % fit.",
      "Scale: 125 was not kept; Scale stays 100"}},
    // A photo-only choice kept in the preferences while the medium goes back to plain paper: the
    // constraints take it back and say so, and the job prints what the preferences hold.
    {"MaximumDetailLeftWhenThePaperIsPlainAgain",
     {"options P --set \"Media type=Photo Gloss\" --set \"Print quality=Maximum detail\"",
      "options P --set \"Media type=Plain Paper\"", "print $S/text-page.txt --printer P"},
     {"@PJL SET RESOLUTION = 600\n", "@PJL SET MAXDETAIL = OFF\n"}},
    {"MaximumDetailTakenBackWhenThePaperIsPlainAgain",
     {"options P --set \"Media type=Photo Gloss\" --set \"Print quality=Maximum detail\"",
      "options P --set \"Media type=Plain Paper\""},
     {"Print quality: Normal (chosen by the driver's constraints, was Maximum detail)"}},
    {"BorderlessLeftWhenThePaperIsPlainAgain",
     {"options P --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "options P --set \"Media type=Plain Paper\"", "print $S/text-page.txt --printer P"},
     {"@PJL SET TOPMARGIN = 426\n", "@PJL SET LEFTMARGIN = 426\n", "@PJL SET RIGHTMARGIN = 426\n",
      "@PJL SET BOTTOMMARGIN = 426\n", kLetterPaper}},
    // Borderless printing turned off by hand on photo media gives the margins back.
    {"BorderlessTurnedOffOnPhotoMedia",
     {"options P --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "options P --set \"Borderless printing=Off\"", "print $S/text-page.txt --printer P"},
     {"@PJL SET TOPMARGIN = 426\n", "@PJL SET LEFTMARGIN = 426\n", "@PJL SET RIGHTMARGIN = 426\n",
      "@PJL SET BOTTOMMARGIN = 426\n", "@PJL SET MEDIAID = \"6\"\n"}},
    // A QuickSet keeps the settings of the data file's QuickSet list, which its save line names:
    // borderless printing is none of them, so a job from the set takes it from the preferences, or
    // from the print line beside the set.
    {"QuickSetSaveNamesTheSettingsItKeeps",
     {"options P --set \"Paper size=A1\" --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "quickset save P \"A1 photo\""},
     {"QuickSet \"A1 photo\" saved (for everyone); it keeps Paper size, Print quality, Media type, Paper source, "
      "Orientation, Color and Copies\n"},
     {"Borderless"}},
    {"QuickSetPrintsTheBorderlessOfThePreferences",
     {"options P --set \"Paper size=A1\" --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "quickset save P \"A1 photo\"", "options P --set \"Borderless printing=Off\"",
      "print $S/text-page.txt --printer P --quickset \"A1 photo\""},
     {"@PJL SET TOPMARGIN = 426\n", "@PJL SET MEDIAID = \"6\"\n"}},
    {"QuickSetWithBorderlessNamedBesideIt",
     {"options P --set \"Paper size=A1\" --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "quickset save P \"A1 photo\"", "options P --set \"Borderless printing=Off\"",
      "print $S/text-page.txt --printer P --quickset \"A1 photo\" --borderless"},
     {"@PJL SET TOPMARGIN = 0\n", "@PJL SET BORDERLESSMETHOD = AUTOFIT\n", "@PJL SET MEDIAID = \"6\"\n"}},
    // A job to be stored under a PIN goes with its PIN, or is refused in words when it has none;
    // never sent to be kept for anyone.
    {"StoreWithPinInThePreferencesAndThePinOnThePrint",
     {"options P --set \"Job storage=Store with PIN\" --pin 1234",
      "print $S/text-page.txt --printer P --store pin --pin 4711"},
     {"@PJL SET PRIVACYLEVEL = PIN\n@PJL SET PRIVACYPIN = 4711\n"}},
    {"StoreWithPinInThePreferencesWithoutAPinIsRefused",
     {"!1 options P --set \"Job storage=Store with PIN\"", "print $S/text-page.txt --printer P"},
     {kLetterPaper},
     {"PRIVACYLEVEL = PIN", "PRIVACYLEVEL = PUBLIC"}},
    {"StoreWithPinOnThePrintWithoutAPinIsRefused",
     {"!2 print $S/text-page.txt --printer P --store pin --mode vector"},
     {"--store pin needs --pin"}},
    // The page order of the preferences: in vector mode the header has the printer turn the order; in
    // raster mode the print processor plays the pages so, and the header names no order.
    {"PageOrderInThePreferencesReachesAVectorJob",
     {"options P --set \"Page order=Last page on top\"", "print $S/text-page.txt --printer P --mode vector"},
     {"@PJL SET PRINTINGORDER = REVERSE\n"}},
    {"UncollatedCopiesInThePreferencesPrintTheLastPageFirst",
     {"options P --set Collate=Uncollated", "print $S/text-page.txt --printer P --copies 2 --mode vector"},
     {"@PJL SET PRINTINGORDER = REVERSE\n"}},
    {"PageOrderInTheRasterHeaderIsLeftToThePrintProcessor",
     {"options P --set \"Page order=Last page on top\"", "print $S/text-page.txt --printer P"},
     {kLetterPaper},
     {"PRINTINGORDER"}},
    // A first page larger than the preferences' paper is reduced to fit the part of it that prints,
    // and the print says so.
    {"FirstPageLargerThanThePreferencesPaperIsFitted",
     {"options P --set \"Paper size=A4\"", "print $S/cad-roll.pdf --printer P"},
     {kA4Paper, "page 1 (914 x 1200 mm) is reduced to 20 % to fit the paper (210 x 297 mm)"}},
    // A page turned wider than the printer's widest paper is refused as a page scaled so wide is.
    {"TurnedPageWiderThanThePrinterIsRefused",
     {"options P --set \"Paper size=Arch E\"", "!1 print $S/cad-roll.pdf --printer P --rotate 90"},
     {"the page as it is turned for printing is 1219.2 mm across; the printer's widest paper is 1117.6 mm (44.0 in)"}},
    {"LandscapeTurnedByAHalfWiderThanThePrinterIsRefused",
     {"options P --set Orientation=Landscape", "!1 print $S/cad-roll.pdf --printer P --paper \"Arch E\" --rotate 180"},
     {"the printer's widest paper is 1117.6 mm (44.0 in)"}},
    // What a failed job met at its output is left as it was: the full device stays a device, so the
    // next job to it fails the same way (and says why) instead of printing into a plain file.
    {"AFailedJobKeepsTheDeviceItWroteTo",
     {"!1 print $S/text-page.txt --printer P --output /dev/full",
      "!1 print $S/text-page.txt --printer P --output /dev/full"},
     {"ocelctl print: the job failed: cannot write /dev/full: the disk is full\n"},
     {"registry"}},
    // Messages that say what happened: a QuickSet's name is the driver's on every verb, trimmed and
    // compared without regard to case for every letter; a delete is not asked back; what an
    // applied set changes is the set's; a drive path is the root's file; a usage error is its line.
    {"AQuickSetSavedWithSpacesIsFoundByItsName",
     {"quickset save P \" Vellum set\"", "quickset apply P \"  vellum SET  \""},
     {"QuickSets: Vellum set\n"}},
    {"AQuickSetNameComparesWithoutCaseForEveryLetter",
     {"quickset save P Fotoqualit\u00e4t", "quickset apply P FOTOQUALIT\u00c4T"},
     {"QuickSets: Fotoqualit\u00e4t\n"}},
    {"AQuickSetDeleteIsNotAskedBack",
     {"quickset save P Mine", "quickset delete P \" mine\""},
     {"QuickSet \"Mine\" deleted\n"},
     {"Delete the selected entry?"}},
    {"WhatASetChangesIsTheSetsAndWhatItsConstraintsChangeTheirs",
     {"options P --set \"Media type=Vellum\"", "quickset save P V", "options P --set \"Media type=Plain Paper\"",
      "quickset apply P V"},
     {"Media type: Vellum (from the QuickSet V, was Plain Paper)\n",
      "Media group: Technical (chosen by the driver's constraints, was Plain and bond)\n"}},
    {"ADrivePathOutputIsTheRootsFile",
     {"print $S/text-page.txt --printer P --output C:\\out\\x.prn"},
     {"bytes to C:\\out\\x.prn, in ", "/drives/c/out/x.prn (job "}},
    {"AnAccountIdAsLongAsPromisedIsPrinted",
     {"print $S/text-page.txt --printer P --output /dev/null --account " + std::string(100, 'L')},
     {"printed 1 page, "}},
    // The colour choices take no room of the texts': the longest account id prints beside them.
    {"AnAccountIdAsLongAsPromisedIsPrintedWithTheColourChoices",
     {"options P --set \"Color management=Application\" --set \"Advanced color adjustments=On\" --set "
      "Cyan-red=-50 --set Magenta-green=50 --set Yellow-blue=-50",
      "print $S/text-page.txt --printer P --account " + std::string(100, 'L')},
     {"@PJL SET COLORSPACE = SRGB\n",
      "@PJL SET REDBRIGHTNESS = -50\n@PJL SET GREENBRIGHTNESS = 50\n@PJL SET BLUEBRIGHTNESS = -50\n"}},
    // A form's name is held to what the settings carry beside the longest account id.
    {"AnAccountIdAsLongAsPromisedIsPrintedOnTheLongestFormName",
     {"forms add P " + std::string(63, 'F') + " 500x700mm", "!2 forms add P " + std::string(64, 'G') + " 500x700mm",
      "print $S/text-page.txt --printer P --paper " + std::string(63, 'F') + " --account " + std::string(100, 'L')},
     {"@PJL JOB\n", "@PJL ENTER LANGUAGE"},
     {"could not make the job's devmode", "does not fit"}},
    {"APageTheAutomaticRotationTurnsIsSaid",
     {"media set P --input kind=roll,index=1,width=24in,id=1",
      "print $S/text-page.txt --printer P --paper A2 --rotate auto --output /dev/null"},
     {"ocelctl print: the page is turned by a quarter by the automatic rotation, to save roll\n"}},
    // Without --rotate the rotation is the printing preferences' own.
    {"APageThePreferredAutomaticRotationTurnsIsSaid",
     {"media set P --input kind=roll,index=1,width=24in,id=1", "options P --set \"Rotation=Automatic rotation\"",
      "print $S/text-page.txt --printer P --paper A2 --output /dev/null"},
     {"ocelctl print: the page is turned by a quarter by the automatic rotation, to save roll\n"}},
    {"AUsageErrorIsTheLineAtFaultAndWhereToReadMore",
     {"!2 print $S/text-page.txt --printer P --copies none"},
     {"ocelctl print: bad value \"none\" for --copies: expected a count from 1\nsee \"ocelctl help print\" for the "
      "usage\n"},
     {"usage:"}},
    // Vector mode fits a page as raster mode does: a form's page fitted onto A3 is drawn over A3's
    // printable area (at 600 dpi, as raster mode and a standard paper's page draw it), not at its
    // own size; and a picture with transparency covers with its opaque white, which is never sent
    // as transparent.
    {"VectorFitsAFormsPageOntoAnotherPaper",
     {"forms add P F 500x700mm", "print $S/text-page.txt --printer P --paper F --fit-to A3 --mode vector"},
     {"@PJL SET PAPERLENGTH = 11907\n@PJL SET PAPERWIDTH = 8421", "PS15602,10683"},
     {"PS26802,18803"}},
    {"VectorPictureWithTransparencyCoversWithItsWhite",
     {"print $D/picture-over-fill.txt --printer P --mode vector"},
     {"\x1b*r1A"},
     {"\x1b*v0N"}},
    // A custom form's own borderless setting holds while the form is the paper; leaving the form
    // gives the person's own choice back, and the report names the form.
    {"ABorderlessFormPrintsBorderless",
     {"forms add P BL 600x800mm --borderless", "options P --set \"Media type=Photo Gloss\"",
      "options P --set \"Paper size=BL\"", "print $S/text-page.txt --printer P"},
     {"@PJL SET TOPMARGIN = 0\n", "@PJL SET LEFTMARGIN = 0\n"}},
    {"ABorderlessFormLeftGivesTheMarginsBack",
     {"forms add P BL 600x800mm --borderless", "options P --set \"Media type=Photo Gloss\"",
      "options P --set \"Paper size=BL\"", "options P --set \"Paper size=A4\"", "print $S/text-page.txt --printer P"},
     {"@PJL SET TOPMARGIN = 426\n", "@PJL SET LEFTMARGIN = 426\n", "@PJL SET RIGHTMARGIN = 426\n",
      "@PJL SET BOTTOMMARGIN = 426\n", kA4Paper}},
    {"AFormWithoutBorderlessNamesItself",
     {"forms add P NB 600x800mm", "options P --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "options P --set \"Paper size=NB\""},
     {"Borderless printing: Off (the form NB's own setting, was On)"}},
    {"AFormWithoutBorderlessLeftGivesBorderlessBack",
     {"forms add P NB 600x800mm", "options P --set \"Media type=Photo Gloss\" --set \"Borderless printing=On\"",
      "options P --set \"Paper size=NB\"", "options P --set \"Paper size=A4\""},
     {"Borderless printing: On (your own setting again, the form NB left, was Off)"}},
};

// The language entry of each page, and the colour-management command that follows it in the
// raster language, entered for it and left again: the value byte names who manages colour (5 the
// driver).
const std::string kQxglEntry = "@PJL ENTER LANGUAGE = QXGL2\r\n";
std::string ColourManagedBy(char value) {
  return "\x1b%1B\x1b%1A" + std::string("\x1b*o5W\x0e\x03\0\0", 9) + value + "\x1b%1B";
}

// The three balances' lines of the header, cyan-red, magenta-green and yellow-blue.
std::string Balances(int red, int green, int blue) {
  return "@PJL SET REDBRIGHTNESS = " + std::to_string(red) + "\n@PJL SET GREENBRIGHTNESS = " + std::to_string(green) +
         "\n@PJL SET BLUEBRIGHTNESS = " + std::to_string(blue) + "\n";
}
const std::string kAdjustmentsOn = "Advanced color adjustments=On";

// Every option of the features whose setting the job's header carries, each printed in both modes.
const HeaderChoice kHeaderChoices[] = {
    {"Mirror image=Off", {"@PJL SET MIRROR = OFF\n"}},
    {"Mirror image=On", {"@PJL SET MIRROR = ON\n"}},
    {"Output destination=Basket", {"@PJL SET MEDIADESTINATION = BIN\n"}},
    {"Output destination=Stacker", {"@PJL SET MEDIADESTINATION = STACKER\n"}},
    {"Hold for attended printing=Off", {"@PJL SET ATTENDEDMODE = OFF\n"}},
    // The basket holds no job for attended printing.
    {"Hold for attended printing=On", {"@PJL SET ATTENDEDMODE = ON\n"}, "Output destination=Stacker"},
    {"Gloss enhancer=Off", {"@PJL SET GLOSSENHANCER = OFF\n"}},
    {"Gloss enhancer=Inked area", {"@PJL SET GLOSSENHANCER = INKEDAREA\n"}},
    {"Gloss enhancer=Full page", {"@PJL SET GLOSSENHANCER = FULLPAGE\n"}},
    // Who manages colour: the header's colour space, and each page's colour-management command
    // once its language is entered.
    {"Color management=Driver", {"@PJL SET COLORSPACE = DEVICE\n", kQxglEntry + ColourManagedBy(5) + "\x1b%1B"}},
    {"Color management=Application", {"@PJL SET COLORSPACE = SRGB\n", kQxglEntry + ColourManagedBy(0) + "\x1b%1B"}},
    {"Color management=Printer", {"@PJL SET COLORSPACE = DEVICE\n", kQxglEntry + ColourManagedBy(0) + "\x1b%1B"}},
    // The colour balances, each at a bound and between, while the adjustments are on.
    {"Cyan-red=-50", {Balances(-50, 0, 0)}, kAdjustmentsOn},
    {"Cyan-red=25", {Balances(25, 0, 0)}, kAdjustmentsOn},
    {"Magenta-green=50", {Balances(0, 50, 0)}, kAdjustmentsOn},
    {"Magenta-green=-25", {Balances(0, -25, 0)}, kAdjustmentsOn},
    {"Yellow-blue=-50", {Balances(0, 0, -50)}, kAdjustmentsOn},
    {"Yellow-blue=25", {Balances(0, 0, 25)}, kAdjustmentsOn},
};

std::vector<Sequence> AllSequences() {
  std::vector<Sequence> all(std::begin(kSequences), std::end(kSequences));
  for (const HeaderChoice& row : kHeaderChoices) {
    for (const char* mode : {"raster", "vector"}) all.push_back(ChoiceInThePreferences(row, mode));
  }
  return all;
}

// Rows that give something else today, each kept in the table and expected to differ until its
// fault is mended. A listed row that starts to give what it expects fails, so that it leaves the list.
const std::set<std::string> kRowsWithKnownFaults = {};

// The command line's words.
std::vector<std::string> Words(const std::string& line, const std::string& samples) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool inWord = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  for (std::string& each : words) {
    if (each.rfind("$S/", 0) == 0) each = samples + each.substr(2);
    if (each.rfind("$D/", 0) == 0) each = OCEL_TOOL_TEST_JOBS + each.substr(2);
  }
  return words;
}

// The job-language header of a job, one line a line end, then the rest of the job.
std::string JobHeader(const std::string& path) {
  const std::string stream = streamread::WithoutCommonHeader(jobinputtest::ReadFile(path));
  const size_t start = stream.find("@PJL JOB");
  const size_t end = stream.find("@PJL ENTER LANGUAGE");
  if (start == std::string::npos || end == std::string::npos) return std::string();
  std::string header;
  for (char c : stream.substr(start, end - start)) {
    if (c != '\r') header += c;
  }
  return header + stream.substr(end);
}

class CommandSequences : public standin::testing::FreshSystemRootTest, public ::testing::WithParamInterface<Sequence> {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    std::ostringstream out, err;
    ASSERT_EQ(VerbTable::Ocelctl().Dispatch({"printer", "add", "P", "--port", "USB001"}, out, err), kExitOk)
        << err.str();
  }
};

TEST_P(CommandSequences, TheLastCommandGivesWhatTheSequenceLeft) {
  const Sequence& row = GetParam();
  std::string reading;
  for (size_t index = 0; index < row.commands.size(); ++index) {
    std::string line = row.commands[index];
    int expectedCode = kExitOk;
    if (line.size() > 3 && line[0] == '!' && line[2] == ' ') {
      expectedCode = line[1] - '0';
      line = line.substr(3);
    }
    std::vector<std::string> words = Words(line, OCEL_SAMPLE_JOBS_DIR);
    std::string job;
    if (!words.empty() && words[0] == "print" && !Has(line, "--output")) {
      job = Root() + "/job-" + std::to_string(index) + ".prn";
      words.push_back("--output");
      words.push_back(job);
    }
    std::ostringstream out, err;
    const int code = VerbTable::Ocelctl().Dispatch(words, out, err);
    ASSERT_EQ(code, expectedCode) << line << "\n" << out.str() << err.str();
    // A print that fails leaves no job: what it said is read instead.
    if (code != kExitOk && !job.empty()) {
      EXPECT_FALSE(std::ifstream(job).good()) << line << ": a job was written";
      job.clear();
    }
    reading = job.empty() ? out.str() + err.str() : JobHeader(job) + err.str();
  }
  bool holds = true;
  for (const std::string& text : row.expected) holds = holds && Has(reading, text);
  for (const std::string& text : row.absent) holds = holds && !Has(reading, text);
  if (kRowsWithKnownFaults.count(row.name) != 0) {
    EXPECT_FALSE(holds) << row.name << " gives what it expects now; take it out of the rows with known faults";
    return;
  }
  for (const std::string& text : row.expected) EXPECT_TRUE(Has(reading, text)) << text << "\nin:\n" << reading;
  for (const std::string& text : row.absent) EXPECT_FALSE(Has(reading, text)) << text << "\nin:\n" << reading;
}

INSTANTIATE_TEST_SUITE_P(Table, CommandSequences, ::testing::ValuesIn(AllSequences()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
