// The bytes of each job-level command id.
#include <cstring>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/processor/JobValueTables.h"
#include "commonrenderextn/output/COrderedDriverCmds.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr LPCWSTR kProcessCommand = u"CPrintJobProcessor::ProcessCommand";

}  // namespace

// Turns one command id into bytes and tells the caller what to do with them: Send when the text
// was formatted, Failed when formatting failed, Nothing when the id does not apply or a helper has
// dealt with it. The binary flag is only ever set to true here, for raster commands, so the caller
// must clear it beforehand. The settings and the record must exist, as neither is checked.
CPrintJobProcessor::Built CPrintJobProcessor::BuildCommand(DWORD commandId, bool* binary) {
  using namespace JobValueTables;
  _TOemPdev& record = *Record();
  const DWORD language = record.m_ePdlType;
  const auto line = [](bool formatted) { return formatted ? Built::Send : Built::Failed; };
  switch (commandId) {
    case 6:
      // Every later page enters its language again with a job-language line, which the printer
      // reads only after the universal exit, whichever language the pages are in.
      if (record.m_dwPageCount == 1) return Built::Nothing;
      // The text is a format string, so the percent sign of the universal exit is doubled to come
      // out once.
      return line(Format("\x1B%%-12345X"));
    case 7:
      if (language == kPdlPcl3) {
        // The stored orientation counts from 1 and the escape sequence from 0: a stored 1 gives
        // "0O", a stored 2 gives "1O".
        return line(Format("\x1B&l%dO", static_cast<LONG>(record.m_eOrientation - 1)));
      }
      // This language is announced as portrait whatever orientation the record holds.
      if (language == kPdlQxGl2) return line(Format("@PJL SET ORIENTATION = PORTRAIT\r\n"));
      return Built::Nothing;
    case 8:
      return BuildPaperSource("@PJL SET MEDIASOURCE = %s\r\n", u"Failure in getting autorotate value for paper source");
    case 9:
      return FormatSetting("COLORSPACE", ColorSpace, ColorSpaceIndex());
    case 10:
      return FormatSetting("RENDERMODE", RenderMode, record.m_eColorMode);
    case 11:
      return line(Format("@PJL SET RENDERINTENT=PERCEPTUAL\r\n"));
    case 12:
      return FormatSetting("CROPMARKS", OffOn, record.m_bCropMarks);
    case 13:
      // The setting is the option of keeping the cutter off.
      return FormatSetting("CUTTER", OffOn, record.m_bCutterOption ? 0 : 1);
    case 14:
      return FormatSetting("PRINTAREA", PrintArea, record.m_bPrintArea);
    case 15:
      return FormatText("@PJL SET GLOSSENHANCER = %s\r\n", record.m_wszGlossEnhancer);
    case 16:
      return FormatSetting("EXTRAPASSES", OffOn, record.m_bExtraPasses);
    case 17:
      return FormatSetting("MAXDETAIL", OffOn, record.m_bMaxDetail);
    case 18:
      // The paper size and margin helpers do their own work, so no text is left to send from here
      // and Nothing follows whatever they return.
      GeneratePJLPaperSize();
      return Built::Nothing;
    case 19:
      GenerateMarginsPJL("TOP", record.m_dwTopMarginMicrons);
      return Built::Nothing;
    case 20:
      GenerateMarginsPJL("LEFT", record.m_dwLeftMarginMicrons);
      return Built::Nothing;
    case 21:
      GenerateMarginsPJL("RIGHT", record.m_dwRightMarginMicrons);
      return Built::Nothing;
    case 22:
      GenerateMarginsPJL("BOTTOM", record.m_dwBottomMarginMicrons);
      return Built::Nothing;
    case 23:
      return FormatText("@PJL SET MARGINS = %s\r\n", record.m_wszMargins);
    case 24:
      return BuildMarginLayout();
    case 25:
      return BuildColorAdjustments();
    case 26:
      // With the adjustment off, 0 is sent instead of the stored lightness, so a leftover value
      // has no effect.
      return line(Format("@PJL SET LIGHTNESS = %u\r\n", record.m_bLightnessEnabled ? record.m_dwLightness : 0));
    case 27:
      GenerateGrayAdjustmentsPJL();
      return Built::Nothing;
    case 28:
      // Entering a language ends the printer's reading of PJL lines, so the version line has to
      // stand before it in the same command. For the other languages the name comes from a table,
      // and a language without a name there sends nothing.
      if (language == kPdlQxGl2) {
        return line(Format("@PJL SET GLVERSION = 2.3\r\n@PJL ENTER LANGUAGE = QXGL2\r\n"));
      } else {
        const LPCSTR name = Text(Language, language);
        return name ? line(Format("@PJL ENTER LANGUAGE = %s\r\n", name)) : Built::Nothing;
      }
    case 29:
      return FormatText("@PJL SET MEDIAID = \"%s\"\r\n", record.m_wszString7);
    case 32:
      ZLogMessage(LogCategory::Performance, kProcessCommand, __LINE__, u"End job");
      // The printer reset comes first, then the universal exit returns to PJL, where the
      // end-of-job line can be read.
      return line(
          Format("\x1B"
                 "E\x1B%%-12345X@PJL EOJ\r\n"));
    case 39:
      return line(Format("@PJL SET RESOLUTION = %u\r\n", record.m_dwDeviceResolution));
    case 40:
      return FormatSetting("MIRROR", OffOn, record.m_bMirror);
    case 44:
      // The same value goes out in two notations: an escape sequence for the two PCL3 languages, a
      // QL instruction for all others.
      if (language == kPdlPcl3 || language == kPdlPcl3Gui) {
        return line(Format("\x1B*o%uM", record.m_dwDword330));
      }
      return line(Format("QL%u", record.m_dwDword330));
    case 53:
      return FormatSetting("ECONOMODE", OffOn, record.m_bEconomode);
    case 58: {
      // The stored choice counts only when both settings match; otherwise the command is still
      // sent, with table entry 0.
      const bool emulated = record.m_eColorManagement == 2 && record.m_eColorSpaceOption == 4;
      return FormatSetting("EMULATEDPRINTER", EmulatedPrinter, emulated ? record.m_eEnum5 : 0);
    }
    case 59:
      return line(Format("@PJL SET PALETTESOURCE = SOFTWARE\r\n"));
    case 60:
      return FormatSetting("UNIDIRECTIONAL", OffOn, record.m_bUnidirectional);
    case 61:
      // The && binds tighter than the conditional, so entry 1 needs both the render setting and
      // the record's flag.
      return FormatSetting("AUTOROTATE", OffOn, m_pJobConfig->AutoRotateRender() && record.m_bBool29 ? 1 : 0);
    case 62:
      return FormatSetting("PREVIEW", Preview, PreviewIndex());
    case 63:
      return FormatSetting("RET", OffOn, record.m_bRet);
    case 64:
      if (record.m_eScaleMode != kScaleModeFitToMedia && record.m_eScaleMode != 3) return Built::Nothing;
      return line(Format("@PJL SET SCALE = 100\r\n"));
    case 65:
      return BuildPaperSource("\x1B&l%sH", u"Failure in getting the autorotate paper source value");
    case 66: {
      // Raster colour mode: grey for true black and greyscale, black and white as mode 3.
      const DWORD mode = record.m_eColorMode;
      // The "$" holds the place of a zero byte, which would end the text early if written as such.
      // The 5 before the W counts the bytes behind it: mode 2 gives 0B 01 $ $ 04, mode 4 ends in
      // 03, and any mode other than 2, 3 or 4 ends in a third "$".
      const char value = mode == 2 || mode == 3 ? 4 : mode == 4 ? 3 : '$';
      *binary = true;
      return line(Format("\x1B*o5W\x0B\x01$$%c", value));
    }
    case 67:
      if (!BSendCustomPaperSizeCommand()) {
        ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, u"Failure in creating paper size raster commands");
      }
      return Built::Nothing;
    case 68:
      // Sent only when the option is set, whereas the CUTTER lines of ids 13 and 82 are sent for
      // both states.
      if (!record.m_bCutterOption) return Built::Nothing;
      *binary = true;
      return line(Format("\x1B*o5W\x0E\x14$$$"));
    case 69:
      if (!record.m_bPrintArea) return Built::Nothing;
      *binary = true;
      return line(Format("\x1B*o5W\x0E\x15$$\x01"));
    case 70: {
      // Colour management 1 gives 5 whatever the colour space option is; management 2 gives 4 only
      // with option 3; every other combination gives the zero placeholder.
      const char value = record.m_eColorManagement == 1                                      ? 5
                         : record.m_eColorManagement == 2 && record.m_eColorSpaceOption == 3 ? 4
                                                                                             : '$';
      *binary = true;
      return line(Format("\x1B*o5W\x0E\x03$$%c", value));
    }
    case 71:
      SendPCL3GUIMediaCommand();
      return Built::Nothing;
    case 72:
      // Folder output takes precedence over the destination stored in the record.
      return FormatSetting("MEDIADESTINATION", MediaDestination,
                           record.m_bFolderOutput ? kDestinationFolder : record.m_dwMediaDestination);
    case 73:
      return FormatSetting("COLLATESCOPE", CollateScope, record.m_bCollate);
    case 76:
      return FormatSetting("ATTENDEDMODE", OffOn, record.m_bAttendedMode);
    case 77:
      // Same variable and index as id 9, but the names come from another table.
      return FormatSetting("COLORSPACE", ColorSpaceIcc, ColorSpaceIndex());
    case 80:
      if (record.m_dwMediaDestination == kDestinationDefault) return Built::Nothing;
      return line(Format("@PJL SET FOLDINGMETHODTYPE = STANDARD\r\n"));
    case 81: {
      if (record.m_dwMediaDestination == kDestinationDefault) return Built::Nothing;
      DWORD index = 0;
      // Without folder output the index stays 0. With it, the folding accessory uses its own
      // destination number as the table index, and every other destination uses the stored folding
      // method.
      if (record.m_bFolderOutput) {
        index = record.m_dwMediaDestination == kDestinationFoldingAccessory ? kDestinationFoldingAccessory
                                                                            : record.m_eFoldingMethod;
      }
      return FormatSetting("FOLDINGMETHODENUM", FoldingMethod, index);
    }
    case 82:
      return FormatSetting("CUTTER", CutterJob, record.m_bCutterOption ? 0 : 1);
    default:
      // An unknown id is logged but does not count as a failed command.
      ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, u"CommandID %d not known", commandId);
      return Built::Nothing;
  }
}

// Builds the ids that depend on the whole document, under stricter conditions than BuildCommand:
// id 73 needs printer support and an unbanded job here. An id it does not know gives Nothing
// without a log line.
CPrintJobProcessor::Built CPrintJobProcessor::BuildDocumentCommand(DWORD commandId) {
  using namespace JobValueTables;
  _TOemPdev& record = *Record();
  const bool sleek = m_pJobConfig->Mode().IsBanded();
  switch (commandId) {
    case 73:
      if (!record.m_bCollateScopeSupported || sleek) return Built::Nothing;
      return FormatSetting("COLLATESCOPE", CollateScope, record.m_bCollate);
    case 74:
      // COPIES is sent only when the job language makes the copies, the job is not banded, and any
      // collation asked for can also be stated. Three collated copies on a printer without
      // collation scope send nothing, as COPIES = 3 alone would not ask for collation.
      if (record.m_eCopiesMode != kCopiesByJobLanguage || sleek ||
          (record.m_bCollate && !record.m_bCollateScopeSupported)) {
        return Built::Nothing;
      }
      return Format("@PJL SET COPIES = %u\r\n", record.m_dwCopies) ? Built::Send : Built::Failed;
    case 75:
      if (!record.m_bPrintingOrderSupported || sleek) return Built::Nothing;
      // Only the low 16 bits of the setting select the table entry.
      return FormatSetting("PRINTINGORDER", PrintingOrder, LOWORD(record.m_bReversePrintingOrder));
    case 78:
      // Level 4 needs a PIN; with an empty one it drops to 1. The change is written into the
      // record, so id 79 then sends no PIN line, provided that id 78 is built first.
      if (record.m_dwPrivacyLevel == 4 && record.m_wszPrivacyPin[0] == 0) record.m_dwPrivacyLevel = 1;
      return FormatSetting("PRIVACYLEVEL", PrivacyLevel, record.m_dwPrivacyLevel);
    case 79:
      if (record.m_dwPrivacyLevel != 4) return Built::Nothing;
      return Format("@PJL SET PRIVACYPIN = %d\r\n", DecimalValue(record.m_wszPrivacyPin, OEMPDEV_TEXT_CHARS))
                 ? Built::Send
                 : Built::Failed;
    case 83:
      // Sets the same variable as id 75, but with names from another table and without the checks
      // for support and banding.
      return FormatSetting("PRINTINGORDER", PageStacking, LOWORD(record.m_bReversePrintingOrder));
    case 84:
      return FormatSetting("MARGINSPOLICY", MarginsPolicy, record.m_eMarginsPolicy);
    default:
      return Built::Nothing;
  }
}
