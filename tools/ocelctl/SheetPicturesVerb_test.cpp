// "ocelctl preferences|properties PRINTER --png FOLDER": one picture a page and a pop-up, each as
// large as the dialog its template makes, and nothing written for a printer that is not there.
#include "tools/ocelctl/SheetPicturesVerb.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winuser.h>
#include <commctrl.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>
#include <set>
#include <sstream>
#include <string>

#include "FreshSystemRootTest.h"
#include "common/data/Database.h"
#include "standin/PngPicture.h"
#include "standin/Resources.h"
#include "standin/Screen.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;

class SheetPicturesVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // The templates' track bars and up-down controls, as the sheets have them.
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    ASSERT_EQ(verbtest::RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
    resources = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str());
    ASSERT_NE(resources, nullptr);
  }
  void TearDown() override {
    if (resources != nullptr) FreeLibrary(resources);
    Database::RemoveAndCloseConnection();
    FreshSystemRootTest::TearDown();
  }

  static Outcome Run(SheetPicturesVerb::Sheets sheets, const std::vector<std::string>& args) {
    SheetPicturesVerb verb(sheets);
    std::ostringstream out, err;
    const int code = verb.Run(args, out, err);
    return {code, out.str(), err.str()};
  }

  // The size of the dialog the template makes (its frame included for a pop-up).
  SIZE TemplateSize(WORD templateId) const {
    // A page's template makes a child window: it needs a parent.
    HWND parent = standin::CreateHeadlessWindow(&DefWindowProcW, nullptr);
    HWND dialog = CreateDialogParamW(resources, MAKEINTRESOURCEW(templateId), parent, &Quiet, 0);
    EXPECT_NE(dialog, nullptr) << templateId;
    RECT frame{};
    if (dialog != nullptr) GetWindowRect(dialog, &frame);
    if (dialog != nullptr) DestroyWindow(dialog);
    standin::DestroyHeadlessWindow(parent);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
  }

  // A picture of each page and pop-up whose template the resource library holds (0: the common
  // property sheet's own page), each as large as its template's dialog; the verb fails, naming
  // each one, when a template is missing.
  void ExpectPictures(const Outcome& outcome, const std::string& folder,
                      const std::vector<std::pair<std::string, WORD>>& pictures) const {
    std::set<std::string> expected;
    bool whole = true;
    for (const auto& [name, templateId] : pictures) {
      if (templateId == 0 || FindResourceW(resources, MAKEINTRESOURCEW(templateId), RT_DIALOG) != nullptr) {
        expected.insert(name);
      } else {
        whole = false;
        EXPECT_TRUE(verbtest::Has(outcome.err, name) || verbtest::Has(outcome.err, std::to_string(templateId)))
            << outcome.err;
      }
    }
    EXPECT_EQ(outcome.code, whole ? kExitOk : kExitFailure) << outcome.err;
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) written.insert(entry.path().filename());
    EXPECT_EQ(written, expected);
    for (const auto& [name, templateId] : pictures) {
      if (expected.count(name) == 0) continue;
      EXPECT_TRUE(verbtest::Has(outcome.out, folder + "/" + name + "\n")) << outcome.out;
      std::string error;
      const std::optional<PngPicture> picture = PngPicture::Read(folder + "/" + name, error);
      ASSERT_TRUE(picture.has_value()) << name << ": " << error;
      if (templateId == 0) continue;
      const SIZE size = TemplateSize(templateId);
      EXPECT_EQ(picture->Width(), size.cx) << name;
      EXPECT_EQ(picture->Height(), size.cy) << name;
    }
  }

  static INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

  HMODULE resources = nullptr;
};

TEST_F(SheetPicturesVerbTest, ThePreferencesPagesAndPopUpsArePicturedAtTheirTemplatesSize) {
  const std::string folder = Root() + "/preferences";
  const Outcome outcome = Run(SheetPicturesVerb::Sheets::Preferences, {"LX44", "--png", folder});
  ExpectPictures(outcome, folder,
                 {{"page-1-Paper.png", 101},
                  {"page-2-Color.png", 102},
                  {"page-3-Layout.png", 103},
                  {"page-4-Services.png", 104},
                  {"page-5-About.png", 163},
                  {"page-6-Settings.png", 0},  // the common property sheet's own tree page
                  {"popup-188-AdvancedColorBalanceAdjustments.png", 188},
                  {"popup-216-Conflicts.png", 216},
                  {"popup-217-Information.png", 217},
                  {"popup-243-MediaTypeTree.png", 243},
                  {"popup-258-QuicksetSave.png", 258},
                  {"popup-259-CustomPaper.png", 259},
                  {"popup-920-PaperSizeTree.png", 920}});
}

// The pop-ups are pictured on the stored settings, as the sheets open them: the greyscale pop-up's
// After preview is darker with the stored lightness and takes the stored colour cast, where the
// defaults leave it grey.
TEST_F(SheetPicturesVerbTest, TheGreyscalePopUpShowsTheStoredAdjustments) {
  const auto afterPreviewPixel = [&](const std::string& folder) -> std::uint32_t {
    EXPECT_EQ(Run(SheetPicturesVerb::Sheets::Preferences, {"LX44", "--png", folder}).code, kExitOk);
    std::string error;
    const std::optional<PngPicture> picture =
        PngPicture::Read(folder + "/popup-188-AdvancedColorBalanceAdjustments.png", error);
    EXPECT_TRUE(picture.has_value()) << error;
    // The sky of the After picture.
    return picture.has_value() ? picture->Pixel(260, 70) : 0;
  };
  const auto channel = [](std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
  ASSERT_EQ(
      verbtest::RunVerb<OptionsVerb>({"LX44", "--set", "Advanced color adjustments=On", "--set", "Color=Grayscale"})
          .code,
      kExitOk);
  const std::uint32_t plain = afterPreviewPixel(Root() + "/plain");
  EXPECT_EQ(channel(plain, 16), channel(plain, 8));
  EXPECT_EQ(channel(plain, 8), channel(plain, 0));
  ASSERT_EQ(
      verbtest::RunVerb<OptionsVerb>({"LX44", "--set", "Grayscale lightness=-20", "--set", "Midtone color X=20"}).code,
      kExitOk);
  const std::uint32_t adjusted = afterPreviewPixel(Root() + "/adjusted");
  EXPECT_GT(channel(adjusted, 16), channel(adjusted, 8)) << std::hex << adjusted;
  EXPECT_LT(channel(adjusted, 8), channel(plain, 8)) << std::hex << adjusted << " " << plain;
}

TEST_F(SheetPicturesVerbTest, ThePrinterPropertiesPagesArePictured) {
  const std::string folder = Root() + "/properties";
  const Outcome outcome = Run(SheetPicturesVerb::Sheets::Properties, {"LX44", "--png", folder});
  ExpectPictures(outcome, folder,
                 {{"page-1-Device-settings.png", 0},  // the device tree first
                  {"page-2-Printer-options.png", 120},
                  {"popup-188-AdvancedColorBalanceAdjustments.png", 188},
                  {"popup-216-Conflicts.png", 216},
                  {"popup-217-Information.png", 217},
                  {"popup-243-MediaTypeTree.png", 243},
                  {"popup-258-QuicksetSave.png", 258},
                  {"popup-259-CustomPaper.png", 259},
                  {"popup-920-PaperSizeTree.png", 920}});
}

TEST_F(SheetPicturesVerbTest, AnUnknownPrinterWritesNothing) {
  for (const auto sheets : {SheetPicturesVerb::Sheets::Preferences, SheetPicturesVerb::Sheets::Properties}) {
    const std::string folder = Root() + "/nothing";
    const Outcome outcome = Run(sheets, {"NoSuchPrinter", "--png", folder});
    EXPECT_NE(outcome.code, kExitOk);
    EXPECT_TRUE(verbtest::Has(outcome.err, "NoSuchPrinter")) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

TEST_F(SheetPicturesVerbTest, PictureNamesSayWhichIsWhich) {
  EXPECT_EQ(SheetPicturesVerb::PictureName("page", 2, u"Color"), "page-2-Color.png");
  EXPECT_EQ(SheetPicturesVerb::PictureName("page", 1, u"Device Settings"), "page-1-Device-Settings.png");
  EXPECT_EQ(SheetPicturesVerb::PictureName("popup", 216, u"../Conflicts /"), "popup-216-Conflicts.png");
  EXPECT_EQ(SheetPicturesVerb::PictureName("page", 3, u""), "page-3.png");
}

}  // namespace
