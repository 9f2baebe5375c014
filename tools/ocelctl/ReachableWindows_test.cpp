// Every window a person can reach on the sample printer, each opened on its own road as the person
// opens it, and held to the readability rule (texts whole, every input labelled, every button
// captioned, nothing overlapping): the printing preferences' pages and their settings tree, the
// About dialog from the tree's About button, the pop-ups the pages open (the custom paper editor and
// QuickSet Save As from their buttons, the conflict of a medium picked, the paper and media trees
// from the last entries of their lists, the colour adjustments from their check box in colour and
// in greyscale); the printer properties' pages; and under German every page of both sheets. The
// About dialog and every pop-up are held to their golden pictures too, taken on their roads.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "PreferencesSheetTestSupport.h"
#include "Readability.h"
#include "ReferencePictures.h"
#include "SheetPages.h"
#include "WindowPicture.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "common/data/Database.h"
#include "standin/CommonPropertySheet.h"
#include "standin/Locale.h"
#include "standin/ModalDialogs.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using usertest::WindowRobot;

// The About dialog, its plug-in line and its OK.
constexpr WORD kAboutDialog = 929;
constexpr int kPluginLine = 1664;
constexpr int kAboutOk = 1662;
// The conflict window, its lines (feature, ":", option; two of them placed) and its Undo.
constexpr WORD kConflictDialog = 216;
constexpr int kConflictLines[] = {1615, 1616, 1617, 1618, 1619, 1620};
constexpr int kUndo = 1634;
// The paper-size and media-type trees and their Cancel.
constexpr WORD kPaperTree = 920;
constexpr WORD kMediaTree = 243;
constexpr int kTreeCancel = 1577;
// The adjustments' before and after pictures.
constexpr int kBeforePicture = 1549;
constexpr int kAfterPicture = 1550;
// The paper page's QuickSet list.
constexpr int kQuickSetList = 1677;

// The texts a combo box lists, in any order.
std::set<std::u16string> ItemsOf(HWND combo) {
  const std::vector<std::u16string> entries = sheettest::Entries(combo);
  return std::set<std::u16string>(entries.begin(), entries.end());
}

class ReachableWindowsTest : public sheettest::SamplePrinterSheetTest {
 protected:
  // The window, reached, as a person reads it.
  void Read(const std::string& name, HWND window) {
    reached.push_back(name);
    ASSERT_NE(window, nullptr) << name;
    for (const std::string& fault : usertest::ReadabilityFaults(window)) ADD_FAILURE() << name << ": " << fault;
  }

  // The pop-up the action opens, read and closed with the button given.
  void ReadPopup(WORD templateId, const std::string& name, const std::function<void()>& open, int close,
                 const std::function<void(HWND)>& look = nullptr) {
    bool shown = false;
    standin::ExpectDialog(templateId, [&](const standin::ModalDialog& dialog) {
      shown = true;
      Read(name, dialog.window);
      if (look) look(dialog.window);
      EXPECT_TRUE(WindowRobot::Click(dialog.window, close)) << name;
    });
    open();
    EXPECT_TRUE(shown) << name << " never opened";
  }

  // Every page of the sheet shown in turn and read: each tab titled apart, each page captioned as
  // its tab.
  void ReadPages(standin::CommonPropertySheet& sheet) {
    std::set<std::u16string> titles;
    for (size_t index = 0; index < sheet.Pages().size(); ++index) {
      ASSERT_TRUE(sheet.SelectPage(index));
      const standin::CommonPropertySheet::Page& page = sheet.Pages()[index];
      EXPECT_TRUE(titles.insert(page.title).second) << "two tabs titled " << WideToUtf8(page.title);
      Read("page " + WideToUtf8(page.title), page.tree != nullptr ? page.tree->Window() : page.window);
      if (page.tree == nullptr) {
        EXPECT_EQ(usertest::TextOf(page.window), page.title);
      }
    }
  }

  // The click on the page's control tells the person, under the caption given, why no window opens.
  static void ExpectNotice(HWND page, int control, const std::u16string& caption) {
    std::u16string told;
    standin::ExpectMessageBox([&told](const standin::ShownMessageBox& box) {
      told = box.caption;
      EXPECT_FALSE(box.text.empty());
      return IDOK;
    });
    EXPECT_TRUE(WindowRobot::Click(page, control));
    EXPECT_EQ(told, caption) << "control " << control;
  }

  // The conflict window's lines, in order.
  static void ExpectConflictLines(HWND dialog, const std::vector<std::u16string>& lines) {
    std::vector<std::u16string> shown;
    for (int line : kConflictLines) shown.push_back(usertest::TextOf(dialog, line));
    EXPECT_EQ(shown, lines);
  }

  // The About dialog as its golden shows it. The plug-in's date is the day the driver was
  // installed, so the picture is taken with one fixed date in its place.
  static void ExpectAboutAsPictured(HWND dialog) {
    const std::u16string line = usertest::TextOf(dialog, kPluginLine);
    EXPECT_EQ(line.rfind(u"Version: ", 0), 0u) << WideToUtf8(line);
    EXPECT_EQ(line.substr(line.size() - 9), u", 1.0.0.0") << WideToUtf8(line);
    SetDlgItemTextW(dialog, kPluginLine, u"Version: 1/6/2026, 1.0.0.0");
    ExpectAsPictured(dialog, "about-1033");
  }

  // The pixels of the dialog's picture inside a control's client area whose red, green and blue
  // are not all the same.
  static int ColouredPixels(const PngPicture& picture, HWND dialog, int control) {
    RECT place{};
    GetClientRect(GetDlgItem(dialog, control), &place);
    MapWindowPoints(GetDlgItem(dialog, control), dialog, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_LT(place.left, place.right);
    EXPECT_LE(place.right, picture.Width());
    EXPECT_LE(place.bottom, picture.Height());
    int coloured = 0;
    for (int y = std::max<LONG>(0, place.top); y < std::min<LONG>(place.bottom, picture.Height()); ++y) {
      for (int x = std::max<LONG>(0, place.left); x < std::min<LONG>(place.right, picture.Width()); ++x) {
        const uint32_t rgb = picture.Pixel(x, y);
        if ((rgb >> 16 & 0xFF) != (rgb & 0xFF) || (rgb >> 8 & 0xFF) != (rgb & 0xFF)) ++coloured;
      }
    }
    return coloured;
  }

  // The window as its golden picture shows it.
  static void ExpectAsPictured(HWND window, const std::string& name) {
    const std::optional<PngPicture> picture = usertest::PictureOf(window, name + ".png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(
        ReferencePictures(OCEL_GOLDEN_PICTURES, OCEL_PICTURES_FOLDER).Check(name, *picture, PictureTolerance::Exact()),
        "");
  }

  // The sheets of the preferences run by the handler on the driver's defaults, and cancelled.
  void Preferences(const std::function<void(standin::CommonPropertySheet&)>& handler) {
    const LONG size = DocumentPropertiesW(nullptr, printer, sheettest::kSamplePrinter, nullptr, nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<BYTE> devmode(static_cast<size_t>(size));
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, sheettest::kSamplePrinter,
                                  reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, DM_OUT_BUFFER),
              IDOK);
    bool shown = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      shown = true;
      handler(sheet);
      sheet.Close(false);
    });
    DocumentPropertiesW(nullptr, printer, sheettest::kSamplePrinter, nullptr,
                        reinterpret_cast<DEVMODEW*>(devmode.data()), DM_IN_BUFFER | DM_IN_PROMPT);
    EXPECT_TRUE(shown);
  }

  std::vector<std::string> reached;
};

TEST_F(ReachableWindowsTest, EveryWindowOfThePreferencesReadsWholeOnItsRoad) {
  Preferences([&](standin::CommonPropertySheet& sheet) {
    ReadPages(sheet);
    standin::TreeViewPage* tree = sheettest::SettingsTree(sheet);
    ASSERT_NE(tree, nullptr);
    // The media offered are the model's own, and nothing else.
    ASSERT_TRUE(WindowRobot::SelectTreeItem(tree->Tree(), u"Media type: Plain Paper"));
    EXPECT_EQ(ItemsOf(tree->Choices()),
              (std::set<std::u16string>{u"Plain Paper", u"Bright White Bond", u"Coated Paper",
                                        u"Heavyweight Coated Paper", u"Super Heavyweight Matte", u"Photo Gloss",
                                        u"Photo Satin", u"Clear Film", u"Natural Tracing Paper", u"Vellum",
                                        u"Backlit Display Film", u"Recycled Bond", u"Canvas"}));
    // Canvas picked where every medium is offered, at the normal quality: its conflict names both
    // settings and asks whether to keep the new one; answered Undo.
    ReadPopup(
        kConflictDialog, "medium conflict", [&] { WindowRobot::PickItem(tree->Choices(), u"Canvas"); }, kUndo,
        [](HWND dialog) {
          ExpectConflictLines(dialog, {u"Media type", u":", u"Canvas", u"Print quality", u":", u"Normal"});
          ExpectAsPictured(dialog, "conflict-1033");
        });
    // Undo took the canvas back.
    EXPECT_TRUE(WindowRobot::SelectTreeItem(tree->Tree(), u"Media type: Plain Paper"));
    ReadPopup(
        kAboutDialog, "About", [&] { WindowRobot::Click(tree->Window(), standin::TreeViewPage::AboutId); }, kAboutOk,
        &ExpectAboutAsPictured);
    const HWND paper = sheettest::ChoosePage(sheet, 101);
    ASSERT_NE(paper, nullptr);
    ReadPopup(
        259, "custom paper", [&] { WindowRobot::Click(paper, 1411); }, 1811,
        [](HWND dialog) { ExpectAsPictured(dialog, "custom-paper-1033"); });
    // Settings that are no QuickSet's can be saved as one.
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(paper, 1014), u"Best"));
    ReadPopup(
        258, "QuickSet save", [&] { WindowRobot::Click(paper, 1678); }, 1682,
        [](HWND dialog) {
          EXPECT_EQ(usertest::TextOf(dialog), u"Save QuickSet");
          ExpectAsPictured(dialog, "quickset-save-1033");
        });
    // The last entries of the paper and media lists open the trees of every paper and medium.
    ReadPopup(
        kPaperTree, "paper size tree", [&] { WindowRobot::PickItem(GetDlgItem(paper, 1458), u"All paper sizes..."); },
        kTreeCancel, [](HWND dialog) { ExpectAsPictured(dialog, "paper-size-tree-1033"); });
    ReadPopup(
        kMediaTree, "media type tree", [&] { WindowRobot::PickItem(GetDlgItem(paper, 1459), u"All media types..."); },
        kTreeCancel, [](HWND dialog) { ExpectAsPictured(dialog, "media-type-tree-1033"); });
    const HWND colour = sheettest::ChoosePage(sheet, 102);
    ASSERT_NE(colour, nullptr);
    // The adjustments' check box, turned on, opens them; turned off again for the next opening.
    const auto adjustments = [&](const std::string& name, const std::string& picture,
                                 const std::function<void(HWND)>& check) {
      ReadPopup(
          188, name, [&] { WindowRobot::Click(colour, 1397); }, 1515,
          [&picture, &check](HWND dialog) {
            ExpectAsPictured(dialog, picture);
            check(dialog);
          });
      WindowRobot::Click(colour, 1397);
    };
    adjustments("colour adjustments", "colour-adjustments-1033", [](HWND) {});
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(colour, 1686), u"Grayscale"));
    // The greyscale adjustments show the photograph before in colour and after in grey, as the job
    // prints it.
    const auto greyAfter = [](HWND dialog) {
      const std::optional<PngPicture> shown = usertest::PictureOf(dialog, "greyscale-adjustments-pictures.png");
      ASSERT_TRUE(shown.has_value());
      EXPECT_GT(ColouredPixels(*shown, dialog, kBeforePicture), 0);
      EXPECT_EQ(ColouredPixels(*shown, dialog, kAfterPicture), 0);
    };
    adjustments("greyscale adjustments", "greyscale-adjustments-1033", greyAfter);
  });
  EXPECT_EQ(reached, (std::vector<std::string>{"page Paper", "page Color", "page Layout", "page Services", "page About",
                                               "page Settings", "medium conflict", "About", "custom paper",
                                               "QuickSet save", "paper size tree", "media type tree",
                                               "colour adjustments", "greyscale adjustments"}));
}

TEST_F(ReachableWindowsTest, EveryWindowOfThePrinterPropertiesReadsWholeOnItsRoad) {
  bool shown = false;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    shown = true;
    ReadPages(sheet);
    // The fonts are substituted on the device settings tree.
    const HWND options = sheettest::ChoosePage(sheet, 120);
    ASSERT_NE(options, nullptr);
    ExpectNotice(options, 1502, u"Font substitution");
    sheet.Close(false);
  });
  PrinterProperties(nullptr, printer);
  EXPECT_TRUE(shown);
  EXPECT_EQ(reached, (std::vector<std::string>{"page Device settings", "page Printer options"}));
}

// Under German every page of both sheets reads whole, and the QuickSet list the longest names of
// its sets, in its list and in its field once picked.
TEST_F(ReachableWindowsTest, EveryPageReadsWholeInGerman) {
  const std::u16string longest[] = {u"A1-Zeichnung, Normalpapier, Entwurf",
                                    u"Poster auf Fotopapier gl\u00e4nzend, beste Qualit\u00e4t"};
  standin::SetUserDefaultUILanguage(1031);
  Preferences([&](standin::CommonPropertySheet& sheet) {
    ReadPages(sheet);
    const HWND paper = sheettest::ChoosePage(sheet, 101);
    ASSERT_NE(paper, nullptr);
    const std::set<std::u16string> sets = ItemsOf(GetDlgItem(paper, kQuickSetList));
    for (const std::u16string& name : longest) {
      EXPECT_EQ(sets.count(name), 1u) << WideToUtf8(name);
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(paper, kQuickSetList), name));
      EXPECT_EQ(sheettest::Shown(GetDlgItem(paper, kQuickSetList)), name);
      Read("paper page with a QuickSet picked", paper);
    }
  });
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    ReadPages(sheet);
    sheet.Close(false);
  });
  PrinterProperties(nullptr, printer);
  standin::ResetLocale();
  EXPECT_EQ(reached, (std::vector<std::string>{"page Papier", "page Farbe", "page Layout", "page Dienste", "page Info",
                                               "page Einstellungen", "paper page with a QuickSet picked",
                                               "paper page with a QuickSet picked", "page Ger\u00e4teeinstellungen",
                                               "page Druckeroptionen"}));
}

// The buttons that open no window on the sample printer say why: the preview picture what it
// shows, the printer's status page that the printer has no network address.
TEST_F(ReachableWindowsTest, AButtonThatOpensNoWindowSaysWhy) {
  Preferences([&](standin::CommonPropertySheet& sheet) {
    const HWND paper = sheettest::ChoosePage(sheet, 101);
    ASSERT_NE(paper, nullptr);
    ExpectNotice(paper, 1752, u"Preview");
    const HWND services = sheettest::ChoosePage(sheet, 104);
    ASSERT_NE(services, nullptr);
    ExpectNotice(services, 1089, u"Printer status");
  });
}

}  // namespace
