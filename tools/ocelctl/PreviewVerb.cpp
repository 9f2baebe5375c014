/*
 * Draws a printer's concept preview into a small on-screen window and saves that window's pixels
 * as a PNG. Draw settles all argument problems first, then the printer, and only then calls
 * OptionsVerb::WithChoices with a callback that receives the model bridge. In the callback the
 * window must exist and the resource module be loaded before DrawPreview, and Write must run while
 * the window still lives. The callback reports by text: an empty string is success, anything else
 * is the problem.
 */
#include "tools/ocelctl/PreviewVerb.h"

#include <windows.h>
#include <winuser.h>

#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/GdiObjects.h"
#include "standin/GdiDrawing.h"
#include "tools/ocelctl/JobSettingsArguments.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The concept-preview picture's feature, and the auto-rotate feature that tells it the loaded medium
// and whether automatic rotation turns the page.
constexpr DWORD kConceptPreview = kFeaturePreview;
constexpr DWORD kAutoRotate = 6432;

// A preview control on the screen, painted in a dialog's background, destroyed with the object.
class PreviewControl {
 public:
  // A popup style without a border makes the client area the full 150 by 150 pixels. The fill
  // gives every pixel the drawing leaves untouched the dialog colour.
  PreviewControl()
      : m_window(CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, PreviewVerb::PictureSide,
                                 PreviewVerb::PictureSide, nullptr, nullptr, nullptr, nullptr)) {
    // GetDC on a null window returns the whole screen's DC, so going on here would paint a grey
    // square on the desktop. The object stays usable only for the Window() test.
    if (m_window == nullptr) return;
    const HDC dc = GetDC(m_window);
    const RECT all = {0, 0, PreviewVerb::PictureSide, PreviewVerb::PictureSide};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(m_window, dc);
  }
  ~PreviewControl() {
    if (m_window != nullptr) DestroyWindow(m_window);
  }
  // Two objects holding one handle would both destroy the window.
  PreviewControl(const PreviewControl&) = delete;
  PreviewControl& operator=(const PreviewControl&) = delete;

  HWND Window() const { return m_window; }

  // What the control shows, as a PNG file at the host path.
  bool Write(const std::string& path) const {
    // Needs a non-null Window(), since a null one would copy the corner of the screen instead.
    const HDC dc = GetDC(m_window);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours.
    GdiObject<HBITMAP> copy(CreateCompatibleBitmap(dc, PreviewVerb::PictureSide, PreviewVerb::PictureSide));
    MemoryDC copyDC(CreateCompatibleDC(dc));
    bool copied = false;
    if (copy && copyDC) {
      // The inner block ends the selection before WriteBitmapPng is handed the bitmap and before
      // the bitmap and its DC are destroyed.
      SelectedObject selected(copyDC.get(), copy.get());
      copied = BitBlt(copyDC.get(), 0, 0, PreviewVerb::PictureSide, PreviewVerb::PictureSide, dc, 0, 0, SRCCOPY) != 0;
    }
    ReleaseDC(m_window, dc);
    // A failed copy stops here, so no file is written from an unfilled bitmap.
    return copied && standin::WriteBitmapPng(copy.get(), path.c_str()) != FALSE;
  }

 private:
  HWND m_window;
};

}  // namespace

// The size comes from PictureSide, so 150 reads as "150 by 150 pixels" and the text follows a
// change of the constant.
std::string PreviewVerb::Usage() const {
  return "usage: ocelctl preview PRINTER --png FILE [--quickset NAME] [--paper P] [--media M] [--quality Q]\n"
         "                        [--color C] [--orientation O] [--source S] [--resolution R]\n"
         "                        [--mode vector|raster] [--scale PERCENT | --fit-to PAPER] [--borderless]\n"
         "                        [--cutter on|off] [--rotate auto|0|90|180|270] [--page-order first|last]\n"
         "                        [--set FEATURE=OPTION]...\n\n"
         "Draws the concept preview the printing preferences show: the page with its orientation,\n"
         "rotation, mirror, margins and alignment on the medium loaded in the printer (a roll or a\n"
         "sheet), red dashed lines where the page overflows the medium, the cutter's mark. The picture\n"
         "shows your printing preferences for the printer with the settings named applied through the\n"
         "driver's model, without storing anything: the job settings as ocelctl print takes them (see\n"
         "ocelctl help print), then each --set choice as \"options --set\" applies it. It is written to\n"
         "FILE as a PNG picture of " +
         std::to_string(PictureSide) + " by " + std::to_string(PictureSide) +
         " pixels. A choice that the constraints change or refuse is\n"
         "reported, and the command then exits with 1; other features that the constraints or a\n"
         "QuickSet change are listed with the option they had, as \"options --set\" lists them.\n";
}

std::vector<Verb::Action> PreviewVerb::Actions() {
  std::vector<Arguments::Option> options{{"--set", true, true}, {"--png", true, false}};
  // Taken from the class whose Parse reads them in Draw, so the accepted flags and the parsed ones
  // stay together.
  const std::vector<Arguments::Option> settings = JobSettingsArguments::Options();
  options.insert(options.end(), settings.begin(), settings.end());
  return {{"", {"PRINTER"}, options, Calls(&PreviewVerb::Draw)}};
}

int PreviewVerb::Draw(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const auto file = args.Value("--png");
  // An empty file name counts as a missing one.
  if (!file || file->empty()) return report.UsageError(ToolTexts::Text(ToolText::PngRequired));
  JobSettings settings;
  if (const std::string problem = JobSettingsArguments::Parse(args, settings); !problem.empty()) {
    return report.UsageError(problem);
  }
  // Keeps the choices in command-line order, repeated features included.
  std::vector<std::pair<std::string, std::string>> choices;
  for (const std::string& text : args.Values("--set")) {
    const auto choice = OptionsVerb::ParseChoice(text);
    if (!choice) return report.UsageError(CommandReport::BadValue("--set", text, OptionsVerb::ExpectedChoice()));
    choices.push_back(*choice);
  }
  // Comes after the argument checks: an unknown printer without --png is a usage error, not a
  // printer failure.
  if (const auto missing = PrinterCheck::Problem(printerName)) return report.Failure(*missing);

  std::string usage;
  const PreferencesModel::ChoiceOutcome outcome = OptionsVerb::WithChoices(
      printerName, settings, choices,
      [&](DevmodeModelBridge& bridge) -> std::string {
        CZoruConfigController* controller = bridge.Controller();
        if (controller == nullptr || controller->Worker() == nullptr) return ToolTexts::Text(ToolText::NoFeatureModel);
        // Local to the callback, so every return below destroys the window.
        PreviewControl control;
        if (control.Window() == nullptr) return ToolTexts::Text(ToolText::NoPreviewControl);
        // The bitmaps of the resource library, and the auto-rotate decision on the medium the
        // printer has loaded, as the printing preferences have them when they open.
        controller->LoadResourceModule(nullptr);
        // A notification: the object acts on it and logs its own failure.
        if (IZoruFeature* autoRotate = controller->FeatureObject(kAutoRotate))
          static_cast<void>(autoRotate->OnUserOpen(nullptr));
        if (controller->DrawPreview(kConceptPreview, control.Window(),
                                    reinterpret_cast<LONG_PTR>(controller->GetResourceModule())) != ZORU_SUCCESS) {
          return ToolTexts::Text(ToolText::NoConceptPreview);
        }
        return control.Write(*file) ? std::string() : ToolTexts::Text(ToolText::CannotWriteFile, {*file});
      },
      &usage);
  // Both early returns come before any notKept or changed line is printed.
  if (!usage.empty()) return report.UsageError(usage);
  if (!outcome.failed.empty()) return report.Failure(outcome.failed);
  for (const std::string& line : outcome.notKept) report.Err() << report.Command() << ": " << line << "\n";
  for (const std::string& line : outcome.changed) out << line << "\n";
  // Printed after the changed lines, so the confirmation is the last line of the output.
  out << ToolTexts::Text(ToolText::PreviewWritten, {printerName, *file}) << "\n";
  // The picture has been written even when this fails: one choice not kept gives the PNG, a line
  // on the error stream and kExitFailure.
  return outcome.notKept.empty() ? kExitOk : kExitFailure;
}
