// The driver's sheets on the sample printer as a person finds them: a fresh system root with the
// printer added and opened; the page made from a template, and the settings tree, each chosen
// (shown) first.
#pragma once

#include <windows.h>

#include "FreshSystemRootTest.h"
#include "standin/CommonPropertySheet.h"
#include "standin/TreeViewPage.h"

namespace sheettest {

inline constexpr WCHAR kSamplePrinter[] = u"LX44";

// The sample printer added ("ocelctl printer add LX44") and opened for use.
class SamplePrinterSheetTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  HANDLE printer = nullptr;
};

// The window of the page made from the template, chosen; null when the sheet has none.
HWND ChoosePage(standin::CommonPropertySheet& sheet, WORD templateId);
// The settings tree of the sheet, its page chosen; null when the sheet has none.
standin::TreeViewPage* SettingsTree(standin::CommonPropertySheet& sheet);

}  // namespace sheettest
