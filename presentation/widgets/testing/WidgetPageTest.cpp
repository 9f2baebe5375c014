/*
 * Shows widget groups on real dialogs, so that tests can drive them with window messages. A test
 * first adds its features to the snapshot; ShowPage or ShowBuiltPage then makes a group from the
 * rows, fills its widgets and creates the dialog. The group's pointer travels as the creation
 * parameter, and PageProcedure keeps it in the window's user data to pass later messages on.
 */
#include "WidgetPageTest.h"

#include "DialogTemplateBuilder.h"

namespace widgettest {

void WidgetPageTest::SetUp() {
  WindowSystemTest::SetUp();
  // Track bars, up-down controls and tree views of the templates.
  RegisterCommonControls();
  // Checked here because the templates of ShowPage and the callbacks use this module.
  ASSERT_NE(resources.Get(), nullptr);
  snapshot.SetController(&modelOwner);
}

// A failed ASSERT leaves this helper but not the test that called it, which goes on with a partly
// built feature.
void WidgetPageTest::AddFeature(DWORD featureId, DWORD defaultOption, const std::vector<DWORD>& options) {
  ASSERT_EQ(snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption)), 0u);
  ASSERT_EQ(snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
  for (DWORD option : options) {
    // Digits are plain ASCII, so copying them one by one into UTF-16 is exact: option 12 is named
    // "Option 12".
    const std::string digits = std::to_string(option);
    ASSERT_EQ(snapshot.AddOption(
                  featureId, option,
                  snapshottest::OptionRecord(featureId, u"Option " + std::u16string(digits.begin(), digits.end())), 1),
              0u);
  }
  snapshot.RemoveJournalEntry(featureId);
}

void WidgetPageTest::AddOptions(DWORD featureId, DWORD defaultOption, const std::vector<OptionRow>& options) {
  ASSERT_EQ(snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption)), 0u);
  ASSERT_EQ(snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
  for (const OptionRow& row : options) {
    // The ids are set while the record is still in hand, before AddOption passes it to the
    // snapshot.
    _ZORU_OPTION* record = snapshottest::OptionRecord(featureId, row.name, row.state);
    record->dwBitmapID = row.bitmapId;
    record->dwIconID = row.iconId;
    record->dwStringID = row.stringId;
    ASSERT_EQ(snapshot.AddOption(featureId, row.id, record, 1), 0u);
  }
  snapshot.RemoveJournalEntry(featureId);
}

DWORD WidgetPageTest::Current(DWORD featureId) {
  DWORD option = 0;
  DWORD userValue = 0;
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(snapshot.GetCurrentSelectedOption(featureId, &option, &userValue), 0u);
  return option;
}

HWND WidgetPageTest::CreatePage(CZoruWidgetGroup* group, WORD templateId, HWND parent) {
  HWND page = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(templateId), parent, PageProcedure,
                                 reinterpret_cast<LPARAM>(group));
  // Makes the page visible even when its template lacks WS_VISIBLE; a failed creation is returned
  // as null for the test to check.
  if (page != nullptr) ShowWindow(page, SW_SHOW);
  return page;
}

HWND WidgetPageTest::ShowPage(WORD templateId, const std::vector<WidgetRow>& rows) {
  CZoruWidgetGroup* group = presentation.AddPage(templateId, 2, rows);
  // Filled before the dialog exists, so the widgets already hold their values when WM_INITDIALOG
  // attaches them to the controls.
  presentation.FillAll();
  return CreatePage(group, templateId, nullptr);
}

HWND WidgetPageTest::ShowBuiltPage(int windowId, const std::vector<BYTE>& dialogTemplate,
                                   const std::vector<WidgetRow>& rows) {
  CZoruWidgetGroup* group = presentation.AddPage(windowId, 2, rows);
  presentation.FillAll();
  HWND page = CreateDialogIndirectParamW(nullptr, usertest::AsTemplate(dialogTemplate), nullptr, PageProcedure,
                                         reinterpret_cast<LPARAM>(group));
  if (page != nullptr) ShowWindow(page, SW_SHOW);
  return page;
}

INT_PTR CALLBACK WidgetPageTest::PageProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before AttachWindow, so messages that reach the dialog while the group attaches
    // already find the group.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    reinterpret_cast<CZoruWidgetGroup*>(lParam)->AttachWindow(dialog);
    return TRUE;
  }
  auto* group = reinterpret_cast<CZoruWidgetGroup*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
  // Messages such as WM_SETFONT can arrive before WM_INITDIALOG, when no group is stored yet;
  // FALSE leaves them to the dialog's default handling.
  return group != nullptr ? group->HandleMessage(message, wParam, lParam, 0, dialog) : FALSE;
}

}  // namespace widgettest
