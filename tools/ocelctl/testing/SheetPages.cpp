/*
 * Adds and opens the sample printer for sheet tests, and finds a page by its dialog template or by
 * the settings tree it holds. Both searches take the first match and select it before handing out
 * its window or tree, so a call changes the sheet's current page. The tree stays owned by the
 * sheet.
 */
#include "SheetPages.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include "common/data/Database.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace sheettest {

void SamplePrinterSheetTest::SetUp() {
  FreshSystemRootTest::SetUp();
  ASSERT_EQ(verbtest::RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kSamplePrinter), &printer, &defaults));
}

void SamplePrinterSheetTest::TearDown() {
  standin::ClearPropertySheets();
  // Still null when SetUp stopped at a failed assertion, after which TearDown runs all the same.
  if (printer != nullptr) ClosePrinter(printer);
  Database::RemoveAndCloseConnection();
  FreshSystemRootTest::TearDown();
}

HWND ChoosePage(standin::CommonPropertySheet& sheet, WORD templateId) {
  for (size_t each = 0; each < sheet.Pages().size(); ++each) {
    const standin::CommonPropertySheet::Page& page = sheet.Pages()[each];
    // A record shorter than PROPSHEETPAGEW is passed over, since the cast below would read beyond
    // its end.
    if (page.tree != nullptr || page.record.size() < sizeof(PROPSHEETPAGEW)) continue;
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(page.record.data());
    if (static_cast<WORD>(reinterpret_cast<ULONG_PTR>(record->pszTemplate)) != templateId) continue;
    EXPECT_TRUE(sheet.SelectPage(each));
    return sheet.Pages()[each].window;
  }
  return nullptr;
}

standin::TreeViewPage* SettingsTree(standin::CommonPropertySheet& sheet) {
  for (size_t each = 0; each < sheet.Pages().size(); ++each) {
    if (sheet.Pages()[each].tree != nullptr) {
      EXPECT_TRUE(sheet.SelectPage(each));
      return sheet.Pages()[each].tree.get();
    }
  }
  return nullptr;
}

}  // namespace sheettest
