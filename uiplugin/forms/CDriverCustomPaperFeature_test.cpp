#include "uiplugin/forms/CDriverCustomPaperFeature.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "common/ownership/RegistryKey.h"
#include "common/printer/CRegistry.h"
#include "ControllerTestSupport.h"
#include "standin/Locale.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/forms/UserFormStore.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

using Editor = CDriverCustomPaperFeature;

constexpr DWORD kPaperSizeFeature = 4114;
constexpr DWORD kPaperKind = 4161;
constexpr DWORD kTwinBit = 0x2000;
constexpr DWORD kLetter = 1;
constexpr DWORD kHidden = 0;
constexpr DWORD kDisabled = 2;
constexpr DWORD kEnabled = 3;
constexpr DWORD kFocused = 4;
constexpr WCHAR kSwapQuestion[] = u"The width is larger than the length. Swap them?";
constexpr WCHAR kReplaceQuestion[] = u"A custom paper of this name exists. Replace it?";
constexpr WCHAR kCannotSave[] = u"This paper cannot be saved.";
constexpr WCHAR kDeleteQuestion[] = u"Delete the selected entry?";
constexpr WCHAR kTooMany[] = u"You have more than ten custom papers.";

// The 56 bytes a form of the user is stored as: sizes at 16 and 20, the imageable area's right and
// bottom at 32 and 36, borderless at 40, the option id at 44, the user-form flag at 52.
std::vector<BYTE> StoredBytes(LONG width, LONG length, DWORD optionId, DWORD borderless = 0) {
  std::vector<BYTE> bytes(56, 0);
  const auto put = [&](size_t offset, DWORD value) {
    for (size_t index = 0; index < 4; ++index) bytes[offset + index] = static_cast<BYTE>(value >> (8 * index));
  };
  put(16, static_cast<DWORD>(width));
  put(20, static_cast<DWORD>(length));
  put(32, static_cast<DWORD>(width));
  put(36, static_cast<DWORD>(length));
  put(40, borderless);
  put(44, optionId);
  put(52, 1);
  return bytes;
}

// The editor in the sample printer's model, opened as the property sheets open it, used through
// the notifications its controls send.
class CustomPaperEditorTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    standin::ClearModalDialogs();
    standin::ClearScreen();
  }
  void TearDown() override {
    controller.reset();
    standin::ClearScreen();
    SamplePrinterTest::TearDown();
  }

  // A new model (the store read again), the unit chosen and the pop-up opened over the paper.
  void Open(DWORD unit) {
    controller.reset();
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    editor = dynamic_cast<Editor*>(controller->FeatureObject(Editor::NameBox));
    ASSERT_NE(editor, nullptr);
    ChooseUnit(unit);
    EXPECT_EQ(editor->FeatureEscape(kPaperSizeFeature, escape::ESCAPE_FILL_CUSTOM_PAPER_EDITOR, nullptr, nullptr), 0u);
  }
  CZoruConfigWorker* Worker() { return controller->Worker(); }
  DWORD Now(DWORD featureId) { return Current(controller->GetSnapShot(), featureId); }
  void ChooseUnit(DWORD unit) {
    DWORD feature = Editor::UnitFeature;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(Worker()->SetCurrentSelectedOptionWithoutConstraints(Editor::CustomPaperClass, &feature, &unit));
    EXPECT_EQ(editor->OnNotify(Editor::UnitFeature), 0u);
  }
  std::u16string Text(DWORD box, DWORD option = 1) {
    _ZORU_OPTION record{};
    EXPECT_EQ(Worker()->GetOptionInfo(box, option, &record), 0u);
    return record.wchDisplayName;
  }
  // Typing into a box: its text changed, then its notification.
  void Type(DWORD box, const std::u16string& text) {
    _ZORU_OPTION record{};
    ASSERT_EQ(Worker()->GetOptionInfo(box, 1, &record), 0u);
    std::fill(std::begin(record.wchDisplayName), std::end(record.wchDisplayName), 0);
    text.copy(record.wchDisplayName, ZORU_TEXT_CHARS - 1);
    ASSERT_EQ(Worker()->SetOptionInfo(Editor::CustomPaperClass, box, 1, &record), 0u);
    EXPECT_EQ(editor->OnNotify(box), 0u);
  }
  void Leave(DWORD box) { EXPECT_EQ(editor->OnKillFocusNotify(box, nullptr, 0), 0u); }
  void TypePaper(const std::u16string& name, const std::u16string& width, const std::u16string& length) {
    Type(Editor::NameBox, name);
    Type(Editor::WidthBox, width);
    Leave(Editor::WidthBox);
    Type(Editor::LengthBox, length);
    Leave(Editor::LengthBox);
  }
  void Press(DWORD button) { EXPECT_EQ(editor->OnNotify(button), 0u); }
  DWORD State(DWORD control) { return Worker()->GetAssociatedCurrentControlState(control); }
  // The message boxes shown since the last look, by their texts.
  std::vector<std::u16string> Messages() {
    std::vector<std::u16string> texts;
    for (const standin::ShownMessageBox& box : standin::ShownMessageBoxes()) texts.push_back(box.text);
    standin::ClearScreen();
    return texts;
  }
  // The user's stored value of that name; empty when there is none.
  std::vector<BYTE> StoredValue(const std::u16string& name) {
    HKEY opened = nullptr;
    std::vector<BYTE> value(512);
    DWORD size = static_cast<DWORD>(value.size());
    if (!CRegistry::GetGUIDKeyForRestrictedUser(printer, u"QXCustomForms", &opened, 0)) return {};
    RegistryKey key(opened);
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, value.data(), &size) != ERROR_SUCCESS) return {};
    value.resize(size);
    return value;
  }
  size_t StoredCount() { return UserFormStore(printer).Forms().size(); }
  // The paper of the name: its option id and category; category 0xFF when there is none.
  std::pair<DWORD, DWORD> Paper(const std::u16string& name) {
    DWORD id = 0;
    DWORD category = 0xFF;
    if (Worker()->GetOptionIDForString(kPaperSizeFeature, name.c_str(), &id) == 0) {
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      static_cast<void>(Worker()->GetOptionCategoryForOptionID(kPaperSizeFeature, id, &category));
    }
    return {id, category};
  }
  std::vector<DWORD> Buttons() {
    return {State(Editor::SaveButton), State(Editor::DeleteButton), State(Editor::OkButton),
            State(Editor::CancelButton)};
  }
  // A paper saved in millimetres with every question answered yes.
  void Save(const std::u16string& name, const std::u16string& width, const std::u16string& length) {
    TypePaper(name, width, length);
    standin::ExpectMessageBox(
        [](const standin::ShownMessageBox& box) { return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; });
    Press(Editor::SaveButton);
    standin::ClearModalDialogs();
  }

  std::unique_ptr<CZoruConfigController> controller;
  Editor* editor = nullptr;
};

TEST(CustomPaperEditorTextTest, NamesAreTrimmedAndNumbersReadAsTyped) {
  const struct {
    std::u16string text;
    std::u16string trimmed;
  } names[] = {{u"  Banner  ", u"Banner"}, {u"   ", u""}, {u"", u""}, {u"Two  words ", u"Two  words"}};
  for (const auto& n : names) EXPECT_EQ(Editor::TrimSpaces(n.text), n.trimmed);
  const struct {
    std::u16string text;
    DWORD unit;
    LONG micrometres;  // -1: does not read
  } numbers[] = {
      {u"3.5", Editor::UnitInches, 88900},
      {u"2.999", Editor::UnitInches, 76174},
      {u"1117.60", Editor::UnitMillimetres, 1117600},
      {u" 12abc", Editor::UnitMillimetres, 12000},
      {u"abc", Editor::UnitMillimetres, -1},
      {u"", Editor::UnitInches, -1},
      {u"1e30", Editor::UnitInches, std::numeric_limits<LONG>::max()},
      {u"inf", Editor::UnitInches, -1},
  };
  for (const auto& n : numbers) {
    SCOPED_TRACE(std::string(n.text.begin(), n.text.end()));
    const std::optional<double> value = Editor::ReadNumber(n.text);
    ASSERT_EQ(value.has_value(), n.micrometres != -1);
    if (value) {
      EXPECT_EQ(Editor::ToMicrometres(*value, n.unit), n.micrometres);
    }
  }
}

TEST_F(CustomPaperEditorTest, BoxesKeepToTheLimitsInEitherUnit) {
  Open(Editor::UnitInches);
  EXPECT_EQ(editor->DefaultPaperName(), u"Custom");
  EXPECT_EQ(editor->CustomPaperLimits().minWidth, 76200);
  EXPECT_EQ(editor->CustomPaperLimits().maxWidth, 1117600);
  // The pop-up opens over Letter.
  EXPECT_EQ(Text(Editor::WidthBox), u"8.50");
  EXPECT_EQ(Text(Editor::LengthBox), u"11.00");
  EXPECT_EQ(Text(Editor::WidthRangeLabel), u"(3.00 - 44.00)");
  EXPECT_EQ(Text(Editor::LengthRangeLabel), u"(5.51 - 3600.00)");
  // Leaving a box writes what it holds within what either side of a paper may be: a width is
  // kept to the width limits only once the paper is saved, after a width above the length is
  // turned.
  const struct {
    DWORD unit;
    DWORD box;
    std::u16string typed;
    std::u16string left;
  } leaving[] = {
      {Editor::UnitInches, Editor::WidthBox, u"2.999", u"3.00"},
      {Editor::UnitInches, Editor::WidthBox, u"3.5", u"3.50"},
      {Editor::UnitInches, Editor::LengthBox, u"4000", u"3600.00"},
      {Editor::UnitMillimetres, Editor::WidthBox, u"50", u"76.20"},
      {Editor::UnitMillimetres, Editor::WidthBox, u"2000", u"2000.00"},
      {Editor::UnitMillimetres, Editor::WidthBox, u"100000", u"91440.00"},
      {Editor::UnitMillimetres, Editor::LengthBox, u"abc", u"76.20"},
      {Editor::UnitMillimetres, Editor::LengthBox, u"100", u"100.00"},
      {Editor::UnitMillimetres, Editor::LengthBox, u"1500.5", u"1500.50"},
  };
  for (const auto& l : leaving) {
    SCOPED_TRACE(std::string(l.typed.begin(), l.typed.end()));
    ChooseUnit(l.unit);
    Type(l.box, l.typed);
    Leave(l.box);
    EXPECT_EQ(Text(l.box), l.left);
  }
  // A change of unit converts what the boxes show; a width above the maximum shows the maximum.
  const struct {
    DWORD from;
    std::u16string width, length;
    DWORD to;
    std::u16string widthShown, lengthShown, widthRange;
  } switching[] = {
      {Editor::UnitInches, u"10.00", u"12.00", Editor::UnitMillimetres, u"254.00", u"304.80", u"(76.20 - 1117.60)"},
      {Editor::UnitMillimetres, u"1000.00", u"2000.00", Editor::UnitInches, u"39.37", u"78.74", u"(3.00 - 44.00)"},
      {Editor::UnitInches, u"50.00", u"60.00", Editor::UnitMillimetres, u"1117.60", u"1524.00", u"(76.20 - 1117.60)"},
  };
  for (const auto& s : switching) {
    SCOPED_TRACE(std::string(s.width.begin(), s.width.end()));
    ChooseUnit(s.from);
    Type(Editor::WidthBox, s.width);
    Type(Editor::LengthBox, s.length);
    ChooseUnit(s.to);
    EXPECT_EQ(Text(Editor::WidthBox), s.widthShown);
    EXPECT_EQ(Text(Editor::LengthBox), s.lengthShown);
    EXPECT_EQ(Text(Editor::WidthRangeLabel), s.widthRange);
  }
}

TEST_F(CustomPaperEditorTest, TheNameDecidesTheButtons) {
  Open(Editor::UnitMillimetres);
  Save(u"Banner", u"1000", u"3000");
  FORM_INFO_1W server{};
  server.Flags = FORM_USER;
  server.pName = const_cast<LPWSTR>(u"Shared");
  server.Size = {500000, 700000};
  server.ImageableArea = {0, 0, 500000, 700000};
  ASSERT_TRUE(AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&server)));
  Open(Editor::UnitMillimetres);
  const struct {
    std::u16string name;
    std::u16string width, length;
    std::vector<DWORD> buttons;  // Save, Delete, OK, Cancel
  } cases[] = {
      {u"   ", u"200", u"300", {kDisabled, kHidden, kDisabled, kEnabled}},
      {u"custom", u"200", u"300", {kDisabled, kHidden, kDisabled, kEnabled}},
      {u" CUSTOM ", u"200", u"300", {kDisabled, kHidden, kDisabled, kEnabled}},
      {u"Poster", u"200", u"300", {kEnabled, kHidden, kDisabled, kEnabled}},
      {u"A4", u"200", u"300", {kDisabled, kHidden, kDisabled, kEnabled}},
      // The user's own paper unchanged: Delete instead of Save; changed: Save.
      {u"banner", u"1000.00", u"3000.00", {kHidden, kEnabled, kDisabled, kEnabled}},
      {u"Banner", u"1000", u"2999", {kEnabled, kHidden, kDisabled, kEnabled}},
      {u"Shared", u"500", u"700", {kEnabled, kHidden, kDisabled, kEnabled}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    TypePaper(c.name, c.width, c.length);
    EXPECT_EQ(Buttons(), c.buttons);
  }
}

TEST_F(CustomPaperEditorTest, SavingWarnsSwapsAndStoresTheUsersPaper) {
  Open(Editor::UnitMillimetres);
  // 600 x 500 mm: the swap is asked first; Cancel keeps the boxes and focuses the width.
  TypePaper(u"Wide", u"600", u"500");
  standin::ExpectMessageBox(IDCANCEL);
  Press(Editor::SaveButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kSwapQuestion});
  EXPECT_EQ(Text(Editor::WidthBox), u"600.00");
  EXPECT_EQ(State(Editor::WidthBox), kFocused);
  EXPECT_EQ(StoredCount(), 0u);
  // OK swaps the boxes to 500.00 and 600.00 and saves.
  standin::ExpectMessageBox(IDOK);
  Press(Editor::SaveButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kSwapQuestion});
  EXPECT_EQ(Text(Editor::WidthBox), u"500.00");
  EXPECT_EQ(Text(Editor::LengthBox), u"600.00");
  EXPECT_EQ(Buttons(), (std::vector<DWORD>{kDisabled, kHidden, kFocused, kDisabled}));
  EXPECT_EQ(StoredCount(), 1u);
  EXPECT_EQ(StoredValue(u"Wide"), StoredBytes(500000, 600000, 1000));
  // The paper and its oversize twin are options of the paper size.
  EXPECT_EQ(Paper(u"Wide"), std::make_pair(DWORD{1000}, DWORD{2}));
  EXPECT_EQ(Paper(u"Oversize: Wide"), std::make_pair(DWORD{1000 | kTwinBit}, DWORD{7}));
  LONG size[2] = {};
  DWORD wide = 1000;
  EXPECT_EQ(Worker()->FeatureEscape(6023, kPaperSizeFeature, 29, &wide, size), 0u);
  EXPECT_EQ(size[0], 500000);
  EXPECT_EQ(size[1], 600000);

  // Another size under the same name asks before replacing: No keeps everything.
  Open(Editor::UnitMillimetres);
  TypePaper(u"Wide", u"550", u"650");
  standin::ExpectMessageBox(IDNO);
  Press(Editor::SaveButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kReplaceQuestion});
  EXPECT_EQ(StoredValue(u"Wide"), StoredBytes(500000, 600000, 1000));
  EXPECT_EQ(Worker()->FeatureEscape(6023, kPaperSizeFeature, 29, &wide, size), 0u);
  EXPECT_EQ(size[0], 500000);
  // Yes replaces it under its id, borderless as checked.
  DWORD on = Editor::BorderlessOn;
  DWORD borderless = Editor::BorderlessBox;
  // A refused selection is logged by the worker and leaves the one before.
  static_cast<void>(Worker()->SetCurrentSelectedOptionWithoutConstraints(Editor::CustomPaperClass, &borderless, &on));
  standin::ExpectMessageBox(IDYES);
  Press(Editor::SaveButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kReplaceQuestion});
  EXPECT_EQ(StoredValue(u"Wide"), StoredBytes(550000, 650000, 1000, 1));
  EXPECT_EQ(Worker()->FeatureEscape(6023, kPaperSizeFeature, 29, &wide, size), 0u);
  EXPECT_EQ(size[0], 550000);

  // The name of the twin, or of a print server's form, is not saved.
  Open(Editor::UnitMillimetres);
  TypePaper(u"Oversize: Wide", u"300", u"400");
  standin::ExpectMessageBox(IDOK);
  Press(Editor::SaveButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kCannotSave});
  EXPECT_EQ(StoredCount(), 1u);
}

// A paper typed across is turned first, then each side meets its own limits: a banner typed
// 3000 x 914 mm stays a banner; a side beyond its limits is brought within them, the boxes
// showing what is saved.
TEST_F(CustomPaperEditorTest, APaperIsTurnedBeforeTheLimitsApply) {
  const struct {
    const char16_t* name;
    const char16_t* width;
    const char16_t* length;
    LONG storedWidth;
    LONG storedLength;
    const char16_t* widthShown;
    const char16_t* lengthShown;
    bool turned;
  } rows[] = {
      {u"Banner", u"3000", u"914", 914000, 3000000, u"914.00", u"3000.00", true},
      {u"Wide", u"2000", u"4000", 1117600, 4000000, u"1117.60", u"4000.00", false},
      {u"Small", u"500", u"100", 100000, 500000, u"100.00", u"500.00", true},
      {u"Tiny", u"50", u"100", 76200, 140000, u"76.20", u"140.00", false},
  };
  DWORD id = 1000;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.width, row.width + std::u16string(row.width).size()));
    Open(Editor::UnitMillimetres);
    TypePaper(row.name, row.width, row.length);
    if (row.turned) standin::ExpectMessageBox(IDOK);
    Press(Editor::SaveButton);
    EXPECT_EQ(Messages(), row.turned ? std::vector<std::u16string>{kSwapQuestion} : std::vector<std::u16string>{});
    EXPECT_EQ(StoredValue(row.name), StoredBytes(row.storedWidth, row.storedLength, id++));
    EXPECT_EQ(Text(Editor::WidthBox), row.widthShown);
    EXPECT_EQ(Text(Editor::LengthBox), row.lengthShown);
  }
}

TEST_F(CustomPaperEditorTest, TheEleventhPaperIsSavedWithAWarning) {
  Open(Editor::UnitMillimetres);
  for (int index = 1; index <= 11; ++index) {
    const std::string name = "Sheet " + std::to_string(index);
    Save(std::u16string(name.begin(), name.end()), u"200", u"300");
    EXPECT_EQ(Messages(), index <= 10 ? std::vector<std::u16string>{} : std::vector<std::u16string>{kTooMany}) << index;
  }
  EXPECT_EQ(StoredCount(), 11u);
  EXPECT_EQ(Paper(u"Sheet 11").first, 1010u);
}

TEST_F(CustomPaperEditorTest, DeleteAsksAndRemovesThePaperAndItsTwin) {
  Open(Editor::UnitMillimetres);
  Save(u"Banner", u"1000", u"3000");
  Open(Editor::UnitMillimetres);
  // Named with its own size, as the box leaves it.
  TypePaper(u"Banner", u"1000.00", u"3000.00");
  ASSERT_EQ(State(Editor::DeleteButton), kEnabled);
  standin::ExpectMessageBox(IDCANCEL);
  Press(Editor::DeleteButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kDeleteQuestion});
  EXPECT_EQ(StoredValue(u"Banner"), StoredBytes(1000000, 3000000, 1000));
  EXPECT_EQ(Paper(u"Banner").second, 2u);
  standin::ExpectMessageBox(IDOK);
  Press(Editor::DeleteButton);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kDeleteQuestion});
  EXPECT_EQ(StoredCount(), 0u);
  EXPECT_EQ(Paper(u"Banner").second, 0xFFu);
  EXPECT_EQ(Paper(u"Oversize: Banner").second, 0xFFu);
  EXPECT_EQ(Buttons(), (std::vector<DWORD>{kHidden, kDisabled, kFocused, kDisabled}));
}

// The user's paper is named unchanged, and offered for deletion, when its sizes are typed with
// either separator the region takes or with fewer decimals than the boxes show: the boxes are
// compared with it as numbers at their hundredths.
TEST_F(CustomPaperEditorTest, TheUsersPaperIsKnownByItsNumbersInEveryRegion) {
  const std::vector<DWORD> unchanged{kHidden, kEnabled, kDisabled, kEnabled};
  const std::vector<DWORD> changed{kEnabled, kHidden, kDisabled, kEnabled};
  const struct {
    GEOID nation;
    std::u16string width, length;
    std::vector<DWORD> buttons;
  } cases[] = {
      {94, u"914,40", u"3000,00", unchanged}, {94, u"914,4", u"3000", unchanged},
      {94, u"914.4", u"3000.0", unchanged},   {94, u"914,41", u"3000", changed},
      {84, u"914,4", u"3000", unchanged},     {244, u"914.40", u"3000.00", unchanged},
      {244, u"914.4", u"3000", unchanged},    {244, u"914,4", u"3000", changed},
  };
  Open(Editor::UnitMillimetres);
  Save(u"Banner", u"914.4", u"3000");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nation) + " " + std::string(c.width.begin(), c.width.end()));
    standin::SetUserGeoID(c.nation);
    Open(Editor::UnitMillimetres);
    TypePaper(u"Banner", c.width, c.length);
    EXPECT_EQ(Buttons(), c.buttons);
  }
  standin::ResetLocale();
}

TEST_F(CustomPaperEditorTest, OkSelectsTheNamedPaperAndCancelRestores) {
  Open(Editor::UnitMillimetres);
  Save(u"Banner", u"1000", u"3000");
  Press(Editor::OkButton);
  EXPECT_EQ(Now(kPaperSizeFeature), 1000u);
  EXPECT_EQ(Now(kPaperKind), 4u);
  // Cancel brings the texts of option 2 back and the paper before.
  Open(Editor::UnitMillimetres);
  ASSERT_EQ(Now(kPaperSizeFeature), kLetter);
  const std::u16string restoredName = Text(Editor::NameBox, 2);
  TypePaper(u"Poster", u"600", u"900");
  Press(Editor::CancelButton);
  EXPECT_EQ(Text(Editor::NameBox), restoredName);
  EXPECT_EQ(Text(Editor::WidthBox), Text(Editor::WidthBox, 2));
  EXPECT_NE(Now(kPaperSizeFeature), 1000u);
  EXPECT_TRUE(StoredValue(u"Poster").empty());
}

TEST_F(CustomPaperEditorTest, RightToLeftLanguagesReadTheBoxesRightToLeft) {
  for (const LANGID language : {LANGID{1033}, LANGID{1037}}) {
    standin::SetUserDefaultUILanguage(language);
    Open(Editor::UnitMillimetres);
    TypePaper(u"Wide", u"600", u"500");
    standin::ExpectMessageBox(IDCANCEL);
    Press(Editor::SaveButton);
    const std::vector<standin::ShownMessageBox> shown = standin::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << language;
    EXPECT_EQ((shown[0].style & MB_RTLREADING) != 0, language == 1037) << language;
    EXPECT_EQ(shown[0].style & ~MB_RTLREADING, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
    standin::ClearScreen();
  }
}

}  // namespace
