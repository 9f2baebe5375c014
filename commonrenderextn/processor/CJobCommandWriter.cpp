/*
 * Turns a command id into printer bytes in one shared buffer and writes them to the job output.
 * Build and BuildDocument look the id up in their own table and run its builder, which formats
 * from the PDEV record and answers whether there is something to send. Only after Send does the
 * buffer hold a command for Write. Clear has to come before each build, since the buffer and the
 * binary mark stay as the last command left them. Some builders call the processor instead, which
 * writes by itself and leaves the buffer unused.
 */
#include "commonrenderextn/processor/CJobCommandWriter.h"

#include <strsafe.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "common/autorotate/CAutoRotate.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/jobstorage/StoredJobPin.h"
#include "common/ports/PortType.h"
#include "common/printer/CPrinterService.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/output/CJobOutput.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/processor/CommandMethodNames.h"
#include "commonrenderextn/processor/JobValueTables.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

// A stored job's PIN stays out of the log: its command is named without the value.
std::string LoggedCommand(const char* command) {
  // The cut falls right after the setting's name, the -1 leaving out the array's terminating zero:
  // "@PJL SET PRIVACYPIN = 4711" is logged as "@PJL SET PRIVACYPIN". A command without the name is
  // returned whole.
  constexpr char kSecretSetting[] = "PRIVACYPIN";
  const char* secret = std::strstr(command, kSecretSetting);
  return secret != nullptr ? std::string(command, secret + sizeof(kSecretSetting) - 1) : std::string(command);
}

using jobcommands::kGenerateCommand;
using jobcommands::kProcessCommand;

// A PIN the printer can be given as the user gave it, by the one rule of stored-job PINs (a leading
// 0 would not survive the decimal number the job language sends).
bool IsUsablePin(LPCWSTR pin, size_t capacity) {
  if (pin == nullptr) return false;
  // The record text may fill its array without a terminating zero, so the count stops at the
  // capacity.
  size_t length = 0;
  while (length < capacity && pin[length] != 0) ++length;
  return StoredJobPin::IsPin(std::u16string_view(pin, length));
}

// A record text as 8-bit job-language text. Control characters, the quotation mark and characters
// outside 7-bit ASCII become "~", so that a setting can neither end its line nor its quotes.
void NarrowSettingText(LPCWSTR text, size_t capacity, char* out, size_t outBytes) {
  size_t used = 0;
  // The test on used + 1 keeps one byte for the terminating zero, so longer text is cut. Null text
  // gives an empty string. outBytes must be at least 1, as the zero is written in every case.
  for (size_t i = 0; text && i < capacity && text[i] && used + 1 < outBytes; ++i) {
    const WCHAR c = text[i];
    out[used++] = (c < 0x20 || c >= 0x7F || c == u'"') ? '~' : static_cast<char>(c);
  }
  out[used] = '\0';
}

}  // namespace

using namespace JobValueTables;
using Built = CJobCommandWriter::Built;
using Writer = CJobCommandWriter;

bool CJobCommandWriter::Banded() const { return m_processor.GetJobConfig()->Mode().IsBanded(); }

// Outside banded mode this is false whatever the printer did with the copy command, so the
// document builders then leave copies and collation to the job language.
bool CJobCommandWriter::CoreCopies() const { return Banded() && !m_processor.PrinterMakesCopies(); }

template <typename Member, typename... Arguments>
Built CJobCommandWriter::Itself(Member member, Arguments... arguments) {
  (m_processor.*member)(arguments...);
  // The member has put its own pieces out by now, so the caller must not write the buffer as well.
  // Whatever the member returns is dropped here.
  return Built::Nothing;
}

// Ids are found by comparison, so gaps and order do not matter, but an id listed twice would only
// ever reach its first builder. The lambdas capture nothing, which lets them be stored as plain
// function pointers; all they need comes in through the writer and the record.
const CJobCommandWriter::Command CJobCommandWriter::kCommands[] = {
    {6,
     [](Writer& w, _TOemPdev& r) {
       // Every later page enters its language again with a job-language line, which the printer
       // reads only after the universal exit, whichever language the pages are in.
       if (r.m_dwPageCount == 1) return Built::Nothing;
       return w.Line(w.Format("\x1B%%-12345X"));
     }},
    {7,
     [](Writer& w, _TOemPdev& r) {
       // The command counts orientations from 0 and the record from 1: a value of 1 is sent as 0,
       // a value of 2 as 1.
       if (r.m_ePdlType == kPdlPcl3) return w.Line(w.Format("\x1B&l%dO", static_cast<LONG>(r.m_eOrientation - 1)));
       if (r.m_ePdlType == kPdlQxGl2) return w.Line(w.Format("@PJL SET ORIENTATION = PORTRAIT\r\n"));
       return Built::Nothing;
     }},
    {8,
     [](Writer& w, _TOemPdev&) {
       return w.BuildPaperSource("@PJL SET MEDIASOURCE = %s\r\n",
                                 u"Failure in getting autorotate value for paper source");
     }},
    {9, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("COLORSPACE", ColorSpace, ColorSpaceIndex(r)); }},
    {10, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("RENDERMODE", RenderMode, r.m_eColorMode); }},
    {11, [](Writer& w, _TOemPdev&) { return w.Line(w.Format("@PJL SET RENDERINTENT=PERCEPTUAL\r\n")); }},
    {12, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("CROPMARKS", OffOn, r.m_bCropMarks); }},
    // The setting is the option of keeping the cutter off.
    {13, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("CUTTER", OffOn, r.m_bCutterOption ? 0 : 1); }},
    {14, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("PRINTAREA", PrintArea, r.m_bPrintArea); }},
    {15, [](Writer& w, _TOemPdev& r) { return w.FormatText("@PJL SET GLOSSENHANCER = %s\r\n", r.m_wszGlossEnhancer); }},
    {16, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("EXTRAPASSES", OffOn, r.m_bExtraPasses); }},
    {17, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("MAXDETAIL", OffOn, r.m_bMaxDetail); }},
    {18, [](Writer& w, _TOemPdev&) { return w.Itself(&CPrintJobProcessor::GeneratePJLPaperSize); }},
    {19,
     [](Writer& w, _TOemPdev& r) {
       return w.Itself(&CPrintJobProcessor::GenerateMarginsPJL, "TOP", r.m_dwTopMarginMicrons);
     }},
    {20,
     [](Writer& w, _TOemPdev& r) {
       return w.Itself(&CPrintJobProcessor::GenerateMarginsPJL, "LEFT", r.m_dwLeftMarginMicrons);
     }},
    {21,
     [](Writer& w, _TOemPdev& r) {
       return w.Itself(&CPrintJobProcessor::GenerateMarginsPJL, "RIGHT", r.m_dwRightMarginMicrons);
     }},
    {22,
     [](Writer& w, _TOemPdev& r) {
       return w.Itself(&CPrintJobProcessor::GenerateMarginsPJL, "BOTTOM", r.m_dwBottomMarginMicrons);
     }},
    {23, [](Writer& w, _TOemPdev& r) { return w.FormatText("@PJL SET MARGINS = %s\r\n", r.m_wszMargins); }},
    {24, [](Writer& w, _TOemPdev& r) { return w.BuildMarginLayout(r); }},
    {25, [](Writer& w, _TOemPdev& r) { return w.BuildColorAdjustments(r); }},
    {26,
     [](Writer& w, _TOemPdev& r) {
       // The lightness runs from -50 to 50: the printer reads it signed.
       const int lightness = r.m_bLightnessEnabled ? static_cast<int>(r.m_dwLightness) : 0;
       // The record keeps the value in an unsigned DWORD, so -50 is stored as 4294967246; the cast
       // brings the sign back before %d prints it. A disabled lightness is sent as 0 rather than
       // left out.
       return w.Line(w.Format("@PJL SET LIGHTNESS = %d\r\n", lightness));
     }},
    {27, [](Writer& w, _TOemPdev&) { return w.Itself(&CPrintJobProcessor::GenerateGrayAdjustmentsPJL); }},
    {28,
     [](Writer& w, _TOemPdev& r) {
       if (r.m_ePdlType == kPdlQxGl2) {
         // The version has to precede the language entry, because after ENTER LANGUAGE the printer
         // no longer reads job-language lines.
         return w.Line(w.Format("@PJL SET GLVERSION = 2.3\r\n@PJL ENTER LANGUAGE = QXGL2\r\n"));
       }
       // A language with no text in the table sends no entry line at all.
       const LPCSTR name = Text(Language, r.m_ePdlType);
       return name ? w.Line(w.Format("@PJL ENTER LANGUAGE = %s\r\n", name)) : Built::Nothing;
     }},
    {29, [](Writer& w, _TOemPdev& r) { return w.FormatText("@PJL SET MEDIAID = \"%s\"\r\n", r.m_wszMediaId); }},
    {32,
     [](Writer& w, _TOemPdev&) {
       ZLogMessage(LogCategory::Performance, kProcessCommand, __LINE__, u"End job");
       // The literal is split after the escape byte because E is a hexadecimal digit: written
       // together, the compiler would read it as part of the escape. The printer reset comes
       // first, while the page language is still active, then the universal exit, and only then
       // the job-language end of job.
       return w.Line(
           w.Format("\x1B"
                    "E\x1B%%-12345X@PJL EOJ\r\n"));
     }},
    {39,
     [](Writer& w, _TOemPdev& r) { return w.Line(w.Format("@PJL SET RESOLUTION = %u\r\n", r.m_dwDeviceResolution)); }},
    {40, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("MIRROR", OffOn, r.m_bMirror); }},
    {44,
     [](Writer& w, _TOemPdev& r) {
       // The same quality value goes out as a raster escape for the two PCL3 types and as a vector
       // QL instruction for every other type.
       if (r.m_ePdlType == kPdlPcl3 || r.m_ePdlType == kPdlPcl3Gui) {
         return w.Line(w.Format("\x1B*o%uM", r.m_dwPrintQuality));
       }
       return w.Line(w.Format("QL%u", r.m_dwPrintQuality));
     }},
    {53, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("ECONOMODE", OffOn, r.m_bEconomode); }},
    {58,
     [](Writer& w, _TOemPdev& r) {
       // The emulated printer counts only under colour management 2 with colour space option 4. In
       // other cases index 0 is sent, so a value left in the record from another choice has no
       // effect.
       const bool emulated = r.m_eColorManagement == 2 && r.m_eColorSpaceOption == 4;
       return w.FormatSetting("EMULATEDPRINTER", EmulatedPrinter, emulated ? r.m_eEmulatedPrinter : 0);
     }},
    {59, [](Writer& w, _TOemPdev&) { return w.Line(w.Format("@PJL SET PALETTESOURCE = SOFTWARE\r\n")); }},
    {60, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("UNIDIRECTIONAL", OffOn, r.m_bUnidirectional); }},
    {61,
     [](Writer& w, _TOemPdev& r) {
       // Bool 29 says the model offers automatic rotation; the header says whether the job asks for it.
       const bool on = w.m_processor.GetJobConfig()->AutoRotateRender() && r.m_bAutoRotateEnabled &&
                       r.m_dwRotationOption == kRotationOptionAutomatic;
       return w.FormatSetting("AUTOROTATE", OffOn, on ? 1 : 0);
     }},
    {62, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("PREVIEW", Preview, w.PreviewIndex(r)); }},
    {63, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("RET", OffOn, r.m_bRet); }},
    {64,
     [](Writer& w, _TOemPdev& r) {
       // Scale modes other than these two build nothing, so the printer keeps its own scale
       // setting.
       if (r.m_eScaleMode != kScaleModeFitToMedia && r.m_eScaleMode != 3) return Built::Nothing;
       return w.Line(w.Format("@PJL SET SCALE = 100\r\n"));
     }},
    {65,
     [](Writer& w, _TOemPdev&) {
       return w.BuildPaperSource("\x1B&l%sH", u"Failure in getting the autorotate paper source value");
     }},
    {66,
     [](Writer& w, _TOemPdev& r) {
       // Raster colour mode: grey for true black and greyscale, black and white as mode 3.
       const DWORD mode = r.m_eColorMode;
       // The "$" stands for a zero byte, which Write puts in later; a real zero here would end the
       // string and cut the command short. Mode 2 gives 4, mode 4 gives 3 and mode 1 gives zero.
       const char value = mode == 2 || mode == 3 ? 4 : mode == 4 ? 3 : '$';
       // The 5 before W announces five data bytes: 0x0B, 0x01, two zeros and the value. A changed
       // payload needs a changed count, or the printer takes the wrong number of bytes as data.
       return w.Binary(w.Format("\x1B*o5W\x0B\x01$$%c", value));
     }},
    {67,
     [](Writer& w, _TOemPdev&) {
       // The processor writes this command itself. A failure is logged but answered with Nothing,
       // not Failed.
       if (!w.m_processor.BSendCustomPaperSizeCommand()) {
         ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, u"Failure in creating paper size raster commands");
       }
       return Built::Nothing;
     }},
    {68,
     [](Writer& w, _TOemPdev& r) {
       // Only the set option is sent; there is no command for the other state. The three "$"
       // become zero bytes and complete the five announced.
       if (!r.m_bCutterOption) return Built::Nothing;
       return w.Binary(w.Format("\x1B*o5W\x0E\x14$$$"));
     }},
    {69,
     [](Writer& w, _TOemPdev& r) {
       if (!r.m_bPrintArea) return Built::Nothing;
       return w.Binary(w.Format("\x1B*o5W\x0E\x15$$\x01"));
     }},
    {70,
     [](Writer& w, _TOemPdev& r) {
       // Management 1 gives 5, management 2 with colour space option 3 gives 4, and all else gives
       // a zero byte through "$".
       const char value = r.m_eColorManagement == 1                                 ? 5
                          : r.m_eColorManagement == 2 && r.m_eColorSpaceOption == 3 ? 4
                                                                                    : '$';
       return w.Binary(w.Format("\x1B*o5W\x0E\x03$$%c", value));
     }},
    {71, [](Writer& w, _TOemPdev&) { return w.Itself(&CPrintJobProcessor::SendPCL3GUIMediaCommand); }},
    {72,
     [](Writer& w, _TOemPdev& r) {
       // Folder output overrides the destination in the record, whatever that holds.
       return w.FormatSetting("MEDIADESTINATION", MediaDestination,
                              r.m_bFolderOutput ? kDestinationFolder : r.m_dwMediaDestination);
     }},
    {73, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("COLLATESCOPE", CollateScope, r.m_bCollate); }},
    {76, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("ATTENDEDMODE", OffOn, r.m_bAttendedMode); }},
    {77, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("COLORSPACE", ColorSpaceIcc, ColorSpaceIndex(r)); }},
    {80,
     [](Writer& w, _TOemPdev& r) {
       if (r.m_dwMediaDestination == kDestinationDefault) return Built::Nothing;
       return w.Line(w.Format("@PJL SET FOLDINGMETHODTYPE = STANDARD\r\n"));
     }},
    {81,
     [](Writer& w, _TOemPdev& r) {
       if (r.m_dwMediaDestination == kDestinationDefault) return Built::Nothing;
       DWORD index = 0;
       if (r.m_bFolderOutput) {
         // Without folder output the index stays 0. With it, the folding accessory picks the entry
         // at its own destination number, and other destinations take the folding method from the
         // record.
         index = r.m_dwMediaDestination == kDestinationFoldingAccessory ? kDestinationFoldingAccessory : r.m_eFoldingMethod;
       }
       return w.FormatSetting("FOLDINGMETHODENUM", FoldingMethod, index);
     }},
    {82, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("CUTTER", CutterJob, r.m_bCutterOption ? 0 : 1); }},
};

// The document phase's own set: collation, copies and printing order only outside sleek mode.
const CJobCommandWriter::Command CJobCommandWriter::kDocumentCommands[] = {
    {73,
     [](Writer& w, _TOemPdev& r) {
       // Id 73 is in both tables. The job table sends it unconditionally, while here it is dropped
       // when the device has no collation scope or the core driver makes the copies.
       if (!r.m_bCollateScopeSupported || w.CoreCopies()) return Built::Nothing;
       return w.FormatSetting("COLLATESCOPE", CollateScope, r.m_bCollate);
     }},
    {74,
     [](Writer& w, _TOemPdev& r) {
       // Three collated copies on a device without collation scope send no COPIES line, since the
       // printer could not be told to collate them; three uncollated copies send COPIES = 3.
       if (r.m_eCopiesMode != kCopiesByJobLanguage || w.CoreCopies() || (r.m_bCollate && !r.m_bCollateScopeSupported)) {
         return Built::Nothing;
       }
       return w.Line(w.Format("@PJL SET COPIES = %u\r\n", r.m_dwCopies));
     }},
    {75,
     [](Writer& w, _TOemPdev& r) {
       // Banded pages leave the order to the core driver, so the printer must not be asked to
       // reverse it as well.
       if (!r.m_bPrintingOrderSupported || w.Banded()) return Built::Nothing;
       return w.FormatSetting("PRINTINGORDER", PrintingOrder, LOWORD(r.m_bReversePrintingOrder));
     }},
    {78,
     [](Writer& w, _TOemPdev& r) {
       // A job to be locked under a PIN goes with its PIN or not at all: sent at a weaker level it
       // would lie at the printer for anyone to print.
       if (r.m_dwPrivacyLevel == kPrivacyLevelPin && !IsUsablePin(r.m_wszPrivacyPin, OEMPDEV_TEXT_CHARS)) {
         ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__,
                     u"The job is to be stored under a PIN and has no usable PIN: it is not sent");
         // Refused differs from Failed: the bytes could have been built, but the settings forbid
         // sending the job.
         return Built::Refused;
       }
       return w.FormatSetting("PRIVACYLEVEL", PrivacyLevel, r.m_dwPrivacyLevel);
     }},
    {79,
     [](Writer& w, _TOemPdev& r) {
       if (r.m_dwPrivacyLevel != kPrivacyLevelPin) return Built::Nothing;
       // The PIN goes out as a number, and only at the PIN level; id 78 is the builder that checks
       // whether it is usable.
       const LONG pin = CPrintJobProcessor::DecimalValue(r.m_wszPrivacyPin, OEMPDEV_TEXT_CHARS);
       return w.Line(w.Format("@PJL SET PRIVACYPIN = %d\r\n", pin));
     }},
    {83,
     [](Writer& w, _TOemPdev& r) {
       // The printing order as the pages are stacked: sent when and as id 75's is.
       if (!r.m_bPrintingOrderSupported || w.Banded()) return Built::Nothing;
       return w.FormatSetting("PRINTINGORDER", PageStacking, LOWORD(r.m_bReversePrintingOrder));
     }},
    {84, [](Writer& w, _TOemPdev& r) { return w.FormatSetting("MARGINSPOLICY", MarginsPolicy, r.m_eMarginsPolicy); }},
};

// The zeroed buffer and the cleared mark are the state Clear restores, so a new writer can build
// at once.
CJobCommandWriter::CJobCommandWriter(CPrintJobProcessor& processor, CJobOutput& output, PDEVOBJ pdevobj)
    : m_processor(processor), m_output(output), m_pDevObj(pdevobj), m_bBinary(false), m_szCommand{} {}

Built CJobCommandWriter::Run(const Command* begin, const Command* end, DWORD commandId, CJobCommandWriter& writer,
                             _TOemPdev& record, bool logUnknown) {
  // The first match ends the search, and the builder's answer is passed on unchanged.
  for (const Command* command = begin; command != end; ++command) {
    if (command->id == commandId) return command->build(writer, record);
  }
  if (logUnknown) ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, u"CommandID %d not known", commandId);
  return Built::Nothing;
}

Built CJobCommandWriter::Build(DWORD commandId) {
  return Run(std::begin(kCommands), std::end(kCommands), commandId, *this, *m_processor.GetOemPdev(), true);
}

Built CJobCommandWriter::BuildDocument(DWORD commandId) {
  // The document table is small, so an id outside it is ordinary here and passes without a log
  // entry.
  return Run(std::begin(kDocumentCommands), std::end(kDocumentCommands), commandId, *this, *m_processor.GetOemPdev(),
             false);
}

// Needs neither a writer nor a record and logs nothing, so an id can be tested before anything is
// built.
bool CJobCommandWriter::Knows(DWORD commandId) {
  for (const Command& command : kCommands) {
    if (command.id == commandId) return true;
  }
  return false;
}

bool CJobCommandWriter::KnowsDocument(DWORD commandId) {
  for (const Command& command : kDocumentCommands) {
    if (command.id == commandId) return true;
  }
  return false;
}

void CJobCommandWriter::Clear() {
  // Without this, a binary mark left by a raster command would make Write turn a "$" in the next
  // text command into a zero byte.
  std::memset(m_szCommand, 0, sizeof(m_szCommand));
  m_bBinary = false;
}

bool CJobCommandWriter::Format(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  // The limit counts the terminating zero, so a command may have at most 1023 characters.
  const HRESULT result = StringCchVPrintfA(m_szCommand, CommandBytes, format, args);
  va_end(args);
  if (SUCCEEDED(result)) return true;
  // On overflow the call leaves a truncated string behind. It is wiped so that no half command can
  // be sent, and the log gets the format string, not the values filled into it.
  std::memset(m_szCommand, 0, sizeof(m_szCommand));
  ZLogMessage(LogLevel::Error, kGenerateCommand, __LINE__, u"Failed to generate the PJL command:%S", format);
  return false;
}

BOOL CJobCommandWriter::Write(LPCWSTR where) {
  // The length is taken before the "$" bytes are replaced; measured afterwards it would stop at
  // the first zero. The raster colour mode command stays 10 bytes long, five for the escape and
  // five of data.
  const DWORD length = static_cast<DWORD>(strnlen(m_szCommand, CommandBytes));
  if (m_bBinary) {
    // Every "$" in the buffer is replaced, so a binary command cannot carry a real "$" as data.
    for (DWORD i = 0; i < length; ++i) {
      if (m_szCommand[i] == '$') m_szCommand[i] = '\0';
    }
  }
  if (!m_output.WriteCommand(m_szCommand, length)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"WritePrinter is failed for command %S",
                LoggedCommand(m_szCommand).c_str());
    return FALSE;
  }
  return TRUE;
}

Built CJobCommandWriter::Binary(bool formatted) {
  // The mark is set even when formatting failed; it then stays until the next Clear.
  m_bBinary = true;
  if (!formatted || m_processor.GetOemPdev()->m_ePdlType != kPdlQxGl2) return Line(formatted);
  // The QX-GL/2 language entry leaves the printer reading vector commands, where a raster-language
  // escape is no command: the command goes into the raster language, entered as a page enters it
  // (the vector language first, then the raster language), and the printer is left reading vector
  // commands again, which the page's first commands are.
  const std::string command = m_szCommand;
  // The copy is needed because Format writes into the very buffer the command stands in. The three
  // language switches add 12 bytes, so a 10-byte command becomes 22, and one too long for the
  // buffer comes back as Failed.
  return Line(Format("\x1B%%1B\x1B%%1A%s\x1B%%1B", command.c_str()));
}

Built CJobCommandWriter::FormatSetting(LPCSTR name, const JobValueTable& table, DWORD index) {
  // An index outside the table has no text, and the setting is then left out instead of being sent
  // with a wrong value.
  const LPCSTR value = Text(table, index);
  if (!value) return Built::Nothing;
  return Line(Format("@PJL SET %s = %s\r\n", name, value));
}

Built CJobCommandWriter::FormatText(LPCSTR format, LPCWSTR text) {
  char narrow[OEMPDEV_TEXT_CHARS];
  // The format must hold exactly one %s. Text is cut to one character less than the record's
  // field, and an empty field still sends the setting, with an empty value.
  NarrowSettingText(text, OEMPDEV_TEXT_CHARS, narrow, sizeof(narrow));
  return Line(Format(format, narrow));
}

Built CJobCommandWriter::BuildPaperSource(LPCSTR format, LPCWSTR failureText) {
  CJobSettings* settings = m_processor.GetJobConfig();
  WCHAR source[CAutoRotate::PaperSourceChars] = {};
  // The paper source is asked for only when the job configuration has automatic rotation. Its
  // absence and a failed query end the same way: the caller's text is logged and no command is
  // sent.
  if (!settings->AutoRotateRender() || settings->GetAutoRotatePaperSource(source) == ZORU_FAILURE) {
    ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, failureText);
    return Built::Nothing;
  }
  char narrow[CAutoRotate::PaperSourceChars];
  NarrowSettingText(source, CAutoRotate::PaperSourceChars, narrow, sizeof(narrow));
  return Line(Format(format, narrow));
}

Built CJobCommandWriter::BuildMarginLayout(const _TOemPdev& record) {
  Built built;
  // Borderless wins over the other two cases. Input source margins force the STANDARD layout only
  // for PCL3; other languages send the layout text from the record.
  if (record.m_bBorderless) {
    built = FormatText("@PJL SET BORDERLESSMETHOD = %s\r\n", record.m_wszMarginLayout);
  } else if (record.m_bInputSourceMargins && record.m_ePdlType == kPdlPcl3) {
    built = Line(Format("@PJL SET MARGINLAYOUT = STANDARD\r\n"));
  } else {
    built = FormatText("@PJL SET MARGINLAYOUT = %s\r\n", record.m_wszMarginLayout);
  }
  // Format has already logged the overflow; this entry adds which setting was lost.
  if (built == Built::Failed) {
    ZLogMessage(LogLevel::Error, u"CPrintJobProcessor::GenerateMarginLayoutPJL", __LINE__,
                u"Failed to generate the margin layout command");
  }
  return built;
}

// The three balances form one command in the buffer, so either all of them are sent or none.
Built CJobCommandWriter::BuildColorAdjustments(const _TOemPdev& record) {
  // The balances run from -50 to 50, as the lightness does: the printer reads them signed.
  if (Format("@PJL SET REDBRIGHTNESS = %d\r\n@PJL SET GREENBRIGHTNESS = %d\r\n@PJL SET BLUEBRIGHTNESS = %d\r\n",
             static_cast<int>(record.m_dwRedBrightness), static_cast<int>(record.m_dwGreenBrightness),
             static_cast<int>(record.m_dwBlueBrightness))) {
    return Built::Send;
  }
  ZLogMessage(LogLevel::Error, u"CPrintJobProcessor::GenerateColorAdjustmentsPJL", __LINE__,
              u"Failed to generate color adjustment command");
  return Built::Failed;
}

DWORD CJobCommandWriter::ColorSpaceIndex(const _TOemPdev& record) {
  // Gives 0 unless colour management is 2, then 2 for colour space option 3 and 1 for the other
  // options. Ids 9 and 77 use the same index in different value tables, so both tables have to
  // keep this order.
  if (record.m_eColorManagement != 2) return 0;
  return record.m_eColorSpaceOption == 3 ? 2 : 1;
}

DWORD CJobCommandWriter::PreviewIndex(const _TOemPdev& record) const {
  CPrinterService service(m_pDevObj->hPrinter);
  const PortType port = service.IdentifyPort();
  // The network query runs only when the port is not USB. Each preview flag counts only on its own
  // kind of port: m_bPreview on USB or network gives 1, m_bPreview2 on an EPS port gives 2, and a
  // flag set for the wrong port gives 0.
  if ((port == port_usbprint || service.bIsNetworkPort() == 1) && record.m_bPreview) return 1;
  if (port == port_eps && record.m_bPreview2) return 2;
  return 0;
}
