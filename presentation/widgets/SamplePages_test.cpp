// The sample model's pages and dialogs on the resource library's templates: every widget row of the
// data file makes its widget on its template control, and the widget shows the current option of a
// snapshot of the model's features at their defaults; a pick in a combo box and a number typed
// beside a spin control reach the snapshot. Each page is written as a picture for a person to look
// at.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Readability.h"
#include "ReferencePictures.h"
#include "WidgetPageTest.h"
#include "WindowPicture.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/WidgetTypes.h"
#include "standin/Locale.h"
#include "standin/Paths.h"
#include "standin/Resources.h"

namespace {

using widgettest::WidgetRow;

struct SampleWindow {
  int windowId;
  int containerId;
};

struct SampleOption {
  DWORD id;
  std::u16string name;
  DWORD state, bitmapId, iconId, stringId;
};

struct SampleFeature {
  DWORD defaultOption = 0;
  LONG rangeMax = 0;
  LONG rangeMin = 0;
  DWORD userInput = 0;
  DWORD nameLimit = 0;
  std::vector<SampleOption> options;
};

std::u16string ColumnText(const unsigned char* text) {
  std::u16string wide;
  for (const unsigned char* each = text; each != nullptr && *each != 0; ++each) wide.push_back(*each);
  return wide;
}

std::u16string DecimalText(LONG value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The layout and the features of the sample data file, read straight from its tables.
class SampleData {
 public:
  SampleData() { m_opened = sqlite3_open_v2(OCEL_PRODUCT_ZDF, &m_db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK; }
  ~SampleData() { sqlite3_close(m_db); }
  SampleData(const SampleData&) = delete;
  SampleData& operator=(const SampleData&) = delete;
  bool Opened() const { return m_opened; }

  // The windows made from templates: every window but those of the tree-view pages.
  std::vector<SampleWindow> Windows() {
    std::vector<SampleWindow> windows;
    Each("SELECT WindowID, ContainerID FROM UI_WINDOWS_INFO WHERE ContainerID NOT IN (11, 12) ORDER BY WindowID",
         [&](sqlite3_stmt* row) {
           windows.push_back({Int(row, 0), Int(row, 1)});
         });
    return windows;
  }

  std::vector<WidgetRow> Rows(int windowId) {
    std::vector<WidgetRow> rows;
    Each(
        "SELECT ControlID, GroupID, FeatureID, CtrlType, CtrlState, CtrlStringID, CtrlHelpID, BitampID, IconID, "
        "EndControl, MinValue, MaxValue, IncrementFactor, LabelID, LevelID FROM UI_WIDGETS_INFO WHERE WindowID = " +
            std::to_string(windowId),
        [&](sqlite3_stmt* row) {
          rows.push_back({Int(row, 0), Int(row, 1), Int(row, 2), Int(row, 3), Int(row, 4), Int(row, 5), Int(row, 6),
                          Int(row, 7), Int(row, 8), Int(row, 9), Int(row, 10), Int(row, 11), Int(row, 12), Int(row, 13),
                          Int(row, 14)});
        });
    return rows;
  }

  SampleFeature Feature(LONG featureId) {
    SampleFeature feature;
    const std::string id = std::to_string(featureId);
    Each(
        "SELECT DefaultOption, RangeMax, RangeMin, IsFeatureUserInput, OptionNameLenghtLimit FROM "
        "CAP_FEATURES_INFO WHERE FeatureID = " +
            id,
        [&](sqlite3_stmt* row) {
          feature.defaultOption = static_cast<DWORD>(Int(row, 0));
          feature.rangeMax = Int(row, 1);
          feature.rangeMin = Int(row, 2);
          feature.userInput = static_cast<DWORD>(Int(row, 3));
          feature.nameLimit = static_cast<DWORD>(Int(row, 4));
        });
    Each(
        "SELECT OptionID, OptionName, OptionState, BitmapID, IconID, StringID FROM CAP_OPTIONS_INFO WHERE FeatureID "
        "= " +
            id + " ORDER BY rowid",
        [&](sqlite3_stmt* row) {
          feature.options.push_back({static_cast<DWORD>(Int(row, 0)), ColumnText(sqlite3_column_text(row, 1)),
                                     static_cast<DWORD>(Int(row, 2)), static_cast<DWORD>(Int(row, 3)),
                                     static_cast<DWORD>(Int(row, 4)), static_cast<DWORD>(Int(row, 5))});
        });
    return feature;
  }

 private:
  template <typename Visit>
  void Each(const std::string& query, Visit visit) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, query.c_str(), -1, &statement, nullptr), SQLITE_OK) << query;
    while (sqlite3_step(statement) == SQLITE_ROW) visit(statement);
    sqlite3_finalize(statement);
  }
  static LONG Int(sqlite3_stmt* row, int column) { return sqlite3_column_int(row, column); }

  sqlite3* m_db = nullptr;
  bool m_opened = false;
};

class SamplePagesTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    ASSERT_TRUE(data.Opened());
  }

  // The page of a window with its rows' features in the snapshot at their defaults. A pop-up has
  // widgets of its own, as the driver shows each pop-up through a controller of its own: its
  // controls may be those of a page. The features of the rows of the hidden groups have their
  // controls hidden, as the model hides them.
  HWND ShowSamplePage(const SampleWindow& window, const std::set<LONG>& hiddenGroups = {}) {
    rows = data.Rows(window.windowId);
    for (const WidgetRow& row : rows) AddSampleFeature(row.featureId);
    for (const WidgetRow& row : rows) {
      const DWORD state = hiddenGroups.count(row.groupId) != 0 ? ControlState::Invisible : ControlState::ShownEnabled;
      EXPECT_EQ(snapshot.SetAssociatedControlState(static_cast<DWORD>(row.featureId), state), 0u);
    }
    const bool onSheet = window.containerId == kDocumentSheets || window.containerId == kDeviceSheets;
    popup = onSheet ? nullptr : std::make_unique<PopupPresentation>(&snapshot, callbacks, presentation.localizer);
    widgettest::TestPresentation& shown = onSheet ? presentation : popup->presentation;
    CZoruWidgetGroup* group = shown.AddPage(window.windowId, window.containerId, rows);
    shown.FillAll();
    // Child templates (pages of the sheet) need their parent.
    if (sheet == nullptr) sheet = Desktop();
    HWND page = CreatePage(group, static_cast<WORD>(window.windowId), sheet);
    // As the frames show it.
    group->HideUnusedControls();
    return page;
  }

  void AddSampleFeature(LONG featureId) {
    if (!added.insert(featureId).second) return;
    const SampleFeature feature = data.Feature(featureId);
    _FEATURE_BASIC_INFO* basic = snapshottest::BasicRecord(static_cast<DWORD>(featureId), feature.defaultOption);
    basic->lUpperLimit = feature.rangeMax;
    basic->lLowerLimit = feature.rangeMin;
    ASSERT_EQ(snapshot.AddFeature(basic), 0u);
    _FEATURE_UI_INFO* ui = snapshottest::UIRecord(static_cast<DWORD>(featureId), feature.userInput);
    ui->dwOptionNameLengthLimit = feature.nameLimit;
    ASSERT_EQ(snapshot.AddInfoToFeature(static_cast<DWORD>(featureId), ui), 0u);
    std::vector<SampleOption> options = feature.options;
    // A text the UI plug-in puts in at run time (a conflict's line, a message); the conflict
    // dialog's lines are feature, ":" and option.
    constexpr LONG kFirstConflictLine = 6533, kLastConflictLine = 6550;
    const bool colon =
        featureId >= kFirstConflictLine && featureId <= kLastConflictLine && (featureId - kFirstConflictLine) % 3 == 1;
    if (options.empty()) options.push_back({1, colon ? u":" : u"Text of " + DecimalText(featureId), 2, 0, 0, 0});
    for (const SampleOption& option : options) {
      _ZORU_OPTION* record = snapshottest::OptionRecord(static_cast<DWORD>(featureId), option.name, option.state);
      record->dwBitmapID = option.bitmapId;
      record->dwIconID = option.iconId;
      record->dwStringID = option.stringId;
      ASSERT_EQ(snapshot.AddOption(static_cast<DWORD>(featureId), option.id, record, 1), 0u);
    }
    snapshot.RemoveJournalEntry(static_cast<DWORD>(featureId));
  }

  std::u16string OptionName(LONG featureId, DWORD optionId) {
    _ZORU_OPTION option{};
    if (snapshot.GetOptionInfo(static_cast<DWORD>(featureId), optionId, &option) != 0) return u"(no option)";
    return option.wchDisplayName;
  }

  // What the control of a row shows agrees with the snapshot's current option of its feature.
  void ExpectShowsCurrentOption(HWND page, const WidgetRow& row) {
    const DWORD current = Current(static_cast<DWORD>(row.featureId));
    HWND control = GetDlgItem(page, row.controlId);
    ASSERT_NE(control, nullptr);
    switch (row.ctrlType) {
      case WidgetType::ComboBox:
      case WidgetType::ComboBoxLabelField: {
        const LRESULT picked = SendMessageW(control, CB_GETCURSEL, 0, 0);
        ASSERT_NE(picked, CB_ERR);
        std::u16string text(static_cast<size_t>(SendMessageW(control, CB_GETLBTEXTLEN, picked, 0)), u'\0');
        SendMessageW(control, CB_GETLBTEXT, picked, reinterpret_cast<LPARAM>(text.data()));
        EXPECT_EQ(text, OptionName(row.featureId, current));
        break;
      }
      case WidgetType::CheckBox:
        EXPECT_EQ(usertest::CheckOf(page, row.controlId), current == 2 ? BST_CHECKED : BST_UNCHECKED);
        break;
      case WidgetType::RadioButton: {
        const bool mine = usertest::CheckOf(page, row.controlId) == BST_CHECKED;
        EXPECT_EQ(mine, current == RadioOption(row));
        break;
      }
      case WidgetType::IntEditBoxWithSpinControl:
        EXPECT_EQ(usertest::TextOf(page, row.controlId), DecimalText(static_cast<LONG>(current)));
        break;
      case WidgetType::TrackBar:
        EXPECT_EQ(SendMessageW(control, TBM_GETPOS, 0, 0),
                  (static_cast<LONG>(current) - row.minValue) / std::max<LONG>(row.increment, 1));
        break;
      case WidgetType::EditBox:
        EXPECT_EQ(usertest::TextOf(page, row.controlId), OptionName(row.featureId, 1));
        break;
      default:
        // Buttons, texts, links and pictures show no option; they are there to be seen and used.
        EXPECT_TRUE(usertest::VisibleOf(page, row.controlId));
        break;
    }
  }

  // The option of a radio row: its place among the feature's radio rows, counted from option 1.
  DWORD RadioOption(const WidgetRow& radioRow) {
    DWORD option = 0;
    for (const WidgetRow& row : rows) {
      if (row.featureId != radioRow.featureId || row.ctrlType != WidgetType::RadioButton) continue;
      ++option;
      if (row.controlId == radioRow.controlId) break;
    }
    return option;
  }

  // The row of the shown page that puts the feature on a control a person uses (not its label);
  // null when none does.
  const WidgetRow* RowOf(LONG featureId) const {
    const auto found = std::find_if(rows.begin(), rows.end(), [featureId](const WidgetRow& row) {
      return row.featureId == featureId && row.ctrlType != WidgetType::StaticControl;
    });
    return found != rows.end() ? &*found : nullptr;
  }

  CZoruWidgetController& ShownController() { return popup != nullptr ? popup->controller : controller; }

  struct PopupPresentation {
    PopupPresentation(IZoruSnapShot* snapshot, widgettest::RecordingCallbacks& callbacks, CStringLocalize* localizer)
        : presentation(controller, snapshot, callbacks) {
      presentation.localizer = localizer;
    }
    CZoruWidgetController controller{1};
    widgettest::TestPresentation presentation;
  };
  static constexpr int kDocumentSheets = 2;
  static constexpr int kDeviceSheets = 3;

  SampleData data;
  std::unique_ptr<PopupPresentation> popup;
  HWND sheet = nullptr;
  std::vector<WidgetRow> rows;
  std::set<LONG> added;
};

TEST_F(SamplePagesTest, EveryRowOfEverySamplePageMakesItsWidgetShowingTheCurrentOption) {
  const std::vector<SampleWindow> windows = data.Windows();
  ASSERT_FALSE(windows.empty());
  std::filesystem::create_directories(OCEL_PICTURES_FOLDER);
  for (const SampleWindow& window : windows) {
    SCOPED_TRACE(testing::Message() << "window " << window.windowId);
    HWND page = ShowSamplePage(window);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(rows.empty());
    for (const WidgetRow& row : rows) {
      SCOPED_TRACE(testing::Message() << "control " << row.controlId << " type " << row.ctrlType);
      EXPECT_NE(ShownController().FeatureOfControl(row.controlId), 0);
      if (row.ctrlType == WidgetType::RadioButton) {
        EXPECT_NE(ShownController().WidgetOf(row.groupId), nullptr);
      } else {
        EXPECT_NE(ShownController().WidgetOf(row.controlId), nullptr);
      }
      ExpectShowsCurrentOption(page, row);
    }
    EXPECT_TRUE(usertest::WriteWindowPng(
        page, std::string(OCEL_PICTURES_FOLDER) + "/sample-window-" + std::to_string(window.windowId) + ".png"));
    DestroyWindow(page);
  }
}

// The user's UI language for a scope.
class UserLanguage {
 public:
  explicit UserLanguage(LANGID language) : m_before(GetUserDefaultUILanguage()) {
    standin::SetUserDefaultUILanguage(language);
  }
  ~UserLanguage() { standin::SetUserDefaultUILanguage(m_before); }
  UserLanguage(const UserLanguage&) = delete;
  UserLanguage& operator=(const UserLanguage&) = delete;

 private:
  LANGID m_before;
};

// The ways a window is shown: a name for its picture and the groups of rows hidden. The colour
// balance pop-up shows its colour sliders (group 1) in colour and its greyscale part (group 3) in
// greyscale, each where the other lies.
struct WindowView {
  std::string suffix;
  std::set<LONG> hiddenGroups;
};

std::vector<WindowView> ViewsOf(const SampleWindow& window) {
  constexpr int kColourBalancePopup = 188;
  if (window.windowId == kColourBalancePopup) return {{"", {3}}, {"-grayscale", {1}}};
  return {{"", {}}};
}

class SampleLayoutTest : public SamplePagesTest, public testing::WithParamInterface<LANGID> {
 protected:
  // The controls the page's rows bind: each row's control, a radio group's caption, a combo
  // box's label.
  std::set<int> BoundControls() const {
    std::set<int> bound;
    for (const WidgetRow& row : rows) {
      bound.insert(row.controlId);
      if (row.ctrlType == WidgetType::RadioButton) bound.insert(row.groupId);
      if (row.ctrlType == WidgetType::ComboBoxLabelField) bound.insert(row.labelId);
    }
    return bound;
  }

  void ExpectLaidOut(HWND page) {
    const std::set<int> bound = BoundControls();
    for (HWND control : usertest::ShownChildren(page)) {
      EXPECT_EQ(bound.count(GetDlgCtrlID(control)), 1u)
          << "control " << GetDlgCtrlID(control) << " shown without a row";
    }
    // The sample's windows shown on a stand-in snapshot, untitled: their layout is read here, what a
    // person reads on each is read on its road (tools/ocelctl/ReachableWindows_test.cpp).
    for (const std::string& fault : usertest::ReadabilityFaults(page, usertest::Reading::LayoutOnly)) {
      ADD_FAILURE() << fault;
    }
  }

  // The window in the view laid out readably, and its picture as its golden shows it.
  void ExpectLaidOutAsPictured(const SampleWindow& window, const WindowView& view) {
    HWND page = ShowSamplePage(window, view.hiddenGroups);
    ASSERT_NE(page, nullptr);
    ExpectLaidOut(page);
    // What a person sees, pixel for pixel: the drawing and the window system stand-in alone make it.
    const std::string name =
        "sample-" + std::to_string(GetParam()) + "-" + std::to_string(window.windowId) + view.suffix;
    const std::optional<PngPicture> picture = usertest::PictureOf(page, name + ".png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(
        ReferencePictures(OCEL_GOLDEN_PICTURES, OCEL_PICTURES_FOLDER).Check(name, *picture, PictureTolerance::Exact()),
        "");
    DestroyWindow(page);
  }
};

// Every page and pop-up of the sample as a person reads it, in each language of the strings
// library: only what a row binds is shown, every text whole, nothing on top of anything else or
// outside the dialog, every input control labelled; and the picture of each as its golden shows it.
TEST_P(SampleLayoutTest, EverySamplePageIsLaidOutReadably) {
  const UserLanguage language(GetParam());
  CStringLocalize strings(standin::ModuleBesideProgram("QXSTRINGS.DLL").c_str());
  presentation.localizer = &strings;
  for (const SampleWindow& window : data.Windows()) {
    for (const WindowView& view : ViewsOf(window)) {
      SCOPED_TRACE(testing::Message() << "window " << window.windowId << view.suffix << " language " << GetParam());
      ExpectLaidOutAsPictured(window, view);
    }
  }
  presentation.localizer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleLayoutTest, testing::Values(LANGID{1033}, LANGID{1031}));

TEST_F(SamplePagesTest, APickInTheComboBoxAndANumberBesideTheSpinControlReachTheSnapshot) {
  constexpr LONG kPrintQuality = 4115, kCopies = 4235;
  constexpr DWORD kBest = 3;
  HWND paper = ShowSamplePage({101, 2});
  ASSERT_NE(paper, nullptr);
  const WidgetRow* quality = RowOf(kPrintQuality);
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(quality->ctrlType, WidgetType::ComboBoxLabelField);
  // The list shows the options last first: the line above the current one (normal) is the best.
  ASSERT_TRUE(usertest::WindowRobot::Focus(GetDlgItem(paper, quality->controlId)));
  usertest::WindowRobot::Key(paper, VK_UP);
  EXPECT_EQ(Current(kPrintQuality), kBest);
  ExpectShowsCurrentOption(paper, *quality);

  HWND layout = ShowSamplePage({103, 2});
  ASSERT_NE(layout, nullptr);
  const WidgetRow* copies = RowOf(kCopies);
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(copies->ctrlType, WidgetType::IntEditBoxWithSpinControl);
  HWND copiesBox = GetDlgItem(layout, copies->controlId);
  ASSERT_TRUE(usertest::WindowRobot::Focus(copiesBox));
  SendMessageW(copiesBox, EM_SETSEL, 0, -1);
  ASSERT_TRUE(usertest::WindowRobot::Type(copiesBox, u"12"));
  EXPECT_EQ(Current(kCopies), 12u);
  ExpectShowsCurrentOption(layout, *copies);
}

// The printer services page: every link is a picture button, its bitmap painted on it, and a click
// on it reaches the feature of its link.
TEST_F(SamplePagesTest, EveryLinkButtonOfTheServicesPageShowsItsPictureAndReportsItsLink) {
  HWND services = ShowSamplePage({123, 3});
  ASSERT_NE(services, nullptr);
  std::vector<LONG> clicked, links;
  for (const WidgetRow& row : rows) {
    if (row.ctrlType != WidgetType::ButtonWithHyperLink) continue;
    SCOPED_TRACE(testing::Message() << "control " << row.controlId);
    EXPECT_NE(row.bitmapId, 0);
    HWND button = GetDlgItem(services, row.controlId);
    ASSERT_TRUE(usertest::VisibleOf(services, row.controlId));
    EXPECT_NE(GetWindowLongW(button, GWL_STYLE) & BS_BITMAP, 0);
    links.push_back(row.featureId);
    callbacks.calls.clear();
    ASSERT_TRUE(usertest::WindowRobot::Click(services, row.controlId));
    for (const std::string& call : callbacks.calls) {
      if (call == "OnNotify " + std::to_string(row.featureId)) clicked.push_back(row.featureId);
    }
  }
  EXPECT_EQ(links, (std::vector<LONG>{6610, 6611, 6612, 6613, 6615}));
  EXPECT_EQ(clicked, links);
  DestroyWindow(services);
}

}  // namespace
