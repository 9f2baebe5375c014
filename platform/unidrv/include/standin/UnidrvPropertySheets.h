// The property sheets of the core driver's UI host: the common property sheet and the state the
// plug-ins' property-sheet calls work on (their parameters and the devmode copy).
#pragma once

#include <windows.h>
#include <compstui.h>
#include <printoem.h>

#include <memory>
#include <vector>

#include "standin/CommonPropertySheet.h"
#include "standin/UnidrvUI.h"

namespace standin {

class UnidrvUI::PropertySheets {
 public:
  PropertySheets(UnidrvUI& driver, bool document);
  ~PropertySheets();
  PropertySheets(const PropertySheets&) = delete;
  PropertySheets& operator=(const PropertySheets&) = delete;

  // Runs the sheets' INIT; false when the sheet does not open.
  bool Open();
  // For sheets that another caller's common property sheet runs: the plug-ins' parameters made
  // (Open does this first), then each reason forwarded to the plug-ins with that sheet's functions.
  void Prepare();
  // 1, or kSheetsFailed when a plug-in failed the sheets' INIT (the plug-ins after it are not asked).
  LONG Forward(PPROPSHEETUI_INFO info);
  static constexpr LONG kSheetsFailed = -1;
  CommonPropertySheet& Sheet() { return *m_sheet; }
  // The devmode the plug-ins see while the sheets are open.
  std::vector<BYTE>& WorkingDevmode() { return m_devmode; }
  // Each plug-in's property-sheet parameters (its lParamInit).
  const std::vector<OEMUIPSPARAM>& Parameters() const { return m_parameters; }
  // What the plug-ins answered to the last reason, in plug-in order.
  const std::vector<HRESULT>& Answers() const { return m_answers; }

 private:
  static LONG SheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam);

  UnidrvUI& m_driver;
  bool m_document;
  std::vector<BYTE> m_devmode;
  std::vector<OEMUIPSPARAM> m_parameters;
  std::vector<PROPSHEETUI_INFO> m_infos;
  std::vector<HRESULT> m_answers;
  OEMUIOBJ m_oemuiobj{sizeof(OEMUIOBJ), nullptr};
  // Last member: the sheet closes (and calls the plug-ins) before the state above goes.
  std::unique_ptr<CommonPropertySheet> m_sheet;
};

}  // namespace standin
